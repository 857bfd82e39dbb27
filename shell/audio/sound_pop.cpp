#include "shell/audio/sound_pop.hpp"

#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "core/game_object_provider.hpp"
#include "core/pool_utility.hpp"
#include "data/setting_data.hpp"
#include "data/tq_const.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/template.hpp"
#include "shell/audio/audio_provider.hpp"
#include "shell/audio/tq_audio_control.hpp"

namespace TqUtility {

namespace {

// The player template: "audioPrefab" among the built-in resources, or, until
// one is authored, a plain player (a flat, non-spatial audio source and the
// pooled control).
struct PlayerTemplate {
  std::shared_ptr<plat::TemplateAsset> asset;
  bool looked = false;
};

const plat::Template& builtInPlayer() {
  static const plat::Template t{
      "audioPrefab", "(built-in audioPrefab)",
      std::make_shared<const nlohmann::json>(
          nlohmann::json{{"name", "audioPrefab"},
                         {"components", nlohmann::json::array({{{"type", "AudioSource"}, {"spatialBlend", 0}},
                                                               {{"type", "TqAudioControlPoolSpawner"}}})}})};
  return t;
}

const plat::Template& playerTemplate() {
  PlayerTemplate& p = plat::Engine::current().local<PlayerTemplate>();
  if (!p.looked) {
    p.looked = true;
    p.asset = plat::Engine::current().resources().load<plat::TemplateAsset>("audioPrefab");
  }
  return p.asset ? p.asset->templ : builtInPlayer();
}

// Settings present, effects on and, when asked, past the start-up mute window.
bool gateOpen(bool muteWindow) {
  if (muteWindow && plat::Engine::current().time() - sceneStartTime < TqConst::soundDisableTime) return false;
  const SettingData* settings = SettingData::Instance();
  return settings && settings->effectVolume != 0;
}

void configure(plat::AudioSource& src, const TqAudioData& d, bool isLoop, float pitch, float volume) {
  src.clip = d.clip;
  src.loop = isLoop;
  src.volume = volume == 0 ? d.volume : volume;
  src.maxDistance = d.range;
  src.minDistance = d.range / 2;
  src.spread = d.spread;
  src.pitch = pitch == 0 ? d.pitch : pitch;
}

plat::GameObject* pooledPop(std::string_view name, plat::Vec3 pos, float pitch, float volume, bool isLoop) {
  if (!gateOpen(true)) return nullptr;
  AudioProvider* provider = AudioProvider::Instance();
  const TqAudioData* d = provider ? provider->GetAudioData(name) : nullptr;
  if (!d || !provider->GetSoundIsAvailable(*d)) return nullptr;
  plat::GameObject* obj = PoolUtility::Spawn("audio", playerTemplate(), pos, plat::Quat(1, 0, 0, 0));
  if (!obj) return nullptr;
  auto* src = obj->getComponent<plat::AudioSource>();
  if (!src) src = obj->addComponent<plat::AudioSource>();
  configure(*src, *d, isLoop, pitch, volume);
  auto* control = obj->getComponent<TqAudioControl>();
  if (!control) control = obj->addComponent<TqAudioControlPoolSpawner>();
  control->endWithSoundOver = true;
  control->init();
  control->Startup();
  return obj;
}

void newObjectPop(std::string_view name, plat::Vec3 pos, float pitch, float volumeScale, bool scaleVolume,
                  bool isLoop) {
  if (!gateOpen(true)) return;
  AudioProvider* provider = AudioProvider::Instance();
  const TqAudioData* d = provider ? provider->GetAudioData(name) : nullptr;
  if (!d) return;
  plat::Engine& engine = plat::Engine::current();
  plat::GameObject& obj = engine.createObject("audio-" + std::string(name));
  obj.transform().setPosition(pos);
  engine.dontDestroyOnLoad(obj);
  auto* src = obj.addComponent<plat::AudioSource>();
  configure(*src, *d, isLoop, pitch, 0);
  if (scaleVolume) src->volume = d->volume * volumeScale;
  auto* control = obj.addComponent<TqAudioControl>();
  control->endWithSoundOver = true;
  control->init();
  control->Startup();
}

}  // namespace

void soundPopAtOrigin(std::string_view name, bool isLoop) {
  pooledPop(name, plat::Vec3(0), 0, 0, isLoop);
}

void soundPopAtOriginPoolSpawn(std::string_view name, bool isLoop) {
  pooledPop(name, plat::Vec3(0), 0, 0, isLoop);
}

void soundPopAtOrigin(std::string_view name, float pitch, bool isLoop) {
  pooledPop(name, plat::Vec3(0), pitch, 0, isLoop);
}

void soundPopAtOriginPoolSpawn(std::string_view name, float pitch, bool isLoop) {
  pooledPop(name, plat::Vec3(0), pitch, 0, isLoop);
}

void soundPopAtOrigin(std::string_view name, float pitch, float volume, bool isLoop) {
  pooledPop(name, plat::Vec3(0), pitch, volume, isLoop);
}

void soundPopPoolSpawn(std::string_view name, plat::Vec3 pos, float pitch, bool isLoop) {
  pooledPop(name, pos, pitch, 0, isLoop);
}

void soundPopPoolSpawn(std::string_view name, plat::Vec3 pos, float pitch, float volume, bool isLoop) {
  pooledPop(name, pos, pitch, volume, isLoop);
}

plat::GameObject* SoundPopPoolSpawn(std::string_view name, plat::Vec3 pos, float pitch, bool isLoop) {
  return pooledPop(name, pos, pitch, 0, isLoop);
}

plat::GameObject* SoundPopAtOrigin(std::string_view name, bool isLoop) {
  return pooledPop(name, plat::Vec3(0), 0, 0, isLoop);
}

void soundPop(std::string_view name, plat::Vec3 pos, bool isLoop) {
  newObjectPop(name, pos, 0, 1, false, isLoop);
}

void soundPop(std::string_view name, plat::Vec3 pos, float pitch, bool isLoop) {
  newObjectPop(name, pos, pitch, 1, false, isLoop);
}

void soundPopVolume(std::string_view name, float volume, plat::Vec3 pos, bool isLoop) {
  newObjectPop(name, pos, 0, volume, true, isLoop);
}

void soundPop(plat::GameObject& obj, std::string_view name, bool isLoop) {
  soundPop(obj, name, false, isLoop);
}

void soundPop(plat::GameObject& obj, std::string_view name, bool playMode, bool loopMode) {
  if (!gateOpen(false)) return;
  AudioProvider* provider = AudioProvider::Instance();
  if (!provider) return;
  auto* src = obj.getComponent<plat::AudioSource>();
  if (!src) src = obj.addComponent<plat::AudioSource>();
  src->playOnAwake = playMode;
  src->loop = loopMode;
  provider->PlayAudioSource(*src, name);
}

void removeSound(plat::GameObject& obj) {
  if (auto* src = obj.getComponent<plat::AudioSource>()) src->stop();
}

plat::GameObject* effectPop(std::string_view oType, plat::Vec3 pos, std::string_view audioName) {
  plat::GameObject* obj = GameObjectProvider::GetObject(oType);
  if (!obj) return nullptr;
  obj->transform().setPosition(pos);
  GameObjectProvider::StartupObject(obj);
  soundPop(*obj, audioName == "=" ? oType : audioName, false, false);
  return obj;
}

}  // namespace TqUtility
