#include "shell/audio/music_manager.hpp"

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "shell/audio/music_player.hpp"

namespace {
struct State {
  float masterVolume = 1;
  bool sameMusicRepeatStart = false;
  plat::Ref<plat::GameObject> me;
  plat::Ref<MusicPlayer> mp;
};
State& state() {
  return plat::Engine::current().local<State>();
}
}  // namespace

float MusicManager::masterVolume() {
  return state().masterVolume;
}
void MusicManager::masterVolume(float value) {
  state().masterVolume = value;
}
bool MusicManager::sameMusicRepeatStart() {
  return state().sameMusicRepeatStart;
}
void MusicManager::sameMusicRepeatStart(bool value) {
  state().sameMusicRepeatStart = value;
}

plat::GameObject* MusicManager::getMusicEmitter() {
  State& s = state();
  if (!s.me || !s.mp) {
    plat::Engine& engine = plat::Engine::current();
    plat::GameObject& obj = engine.createObject("Music Emitter");
    engine.dontDestroyOnLoad(obj);
    auto* src = obj.addComponent<plat::AudioSource>();
    src->loop = true;
    s.me = &obj;
    s.mp = obj.addComponent<MusicPlayer>();
  }
  return s.me.get();
}

MusicPlayer* MusicManager::getMusicPlayer() {
  getMusicEmitter();
  return state().mp.get();
}

void MusicManager::play(std::shared_ptr<plat::AudioClip> clip, float fadeOut, float fadeIn) {
  getMusicPlayer()->playMusic(std::move(clip), fadeOut, fadeIn);
}

void MusicManager::play(std::string_view name, float fadeOut, float fadeIn) {
  auto clip = plat::Engine::current().resources().load<plat::AudioClip>(name);
  // The game's debug log writes nothing, so a missing clip is simply skipped.
  if (!clip) return;
  play(std::move(clip), fadeOut, fadeIn);
}

void MusicManager::setLoop(bool t) {
  getMusicEmitter()->getComponent<plat::AudioSource>()->loop = t;
}

void MusicManager::pause() {
  getMusicEmitter()->getComponent<plat::AudioSource>()->pause();
}

void MusicManager::unpause() {
  auto* src = getMusicEmitter()->getComponent<plat::AudioSource>();
  if (src->isPaused())
    src->unPause();
  else if (!src->isPlaying())
    src->play();
}

void MusicManager::stop(float fadeOut) {
  getMusicPlayer()->stopMusic(fadeOut);
}

void MusicManager::setVolume(float volume, float duration) {
  getMusicPlayer()->setMusicVolume(volume, duration);
}
