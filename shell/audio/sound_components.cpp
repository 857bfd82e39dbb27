#include "shell/audio/sound_components.hpp"

#include "data/setting_data.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/fx/particle_system.hpp"
#include "platform/math/random.hpp"
#include "shell/audio/sound_pop.hpp"

namespace {
struct Shared {
  float popTime = 0;
  bool popped = false;  // popTime holds a pop; the first pop waits for nothing
};
Shared& sharedPops() {
  return plat::Engine::current().local<Shared>();
}
}  // namespace

void TqSoundPop::onEnable() {
  TqUtility::soundPopAtOrigin(soundName);
}

float TqSoundPopDelay::popTime() {
  return sharedPops().popTime;
}
void TqSoundPopDelay::popTime(float value) {
  sharedPops().popTime = value;
  sharedPops().popped = true;
}

void TqSoundPopDelay::onEnable() {
  const float now = plat::Engine::current().time();
  const Shared& shared = sharedPops();
  if (shared.popped && now - shared.popTime < delayTime) return;
  // Only a pop that sounded holds the others back: one refused (mute
  // window, effects off, unknown name, group limit) leaves the time alone.
  if (TqUtility::SoundPopAtOrigin(soundName)) popTime(now);
}

void TqAnimToSound::SoundPop(const std::string& soundName) {
  TqUtility::soundPopAtOrigin(soundName);
}

void BgSoundPop::onEnable() {
  plat::AudioSource* src = audioSource.get();
  if (!src) return;
  const SettingData* settings = SettingData::Instance();
  if (settings && settings->effectVolume > 0)
    src->play();
  else
    src->stop();
}

void SubEmitterSoundPop::onEnable() {
  _numberOfParticles = 0;
}

void SubEmitterSoundPop::update() {
  plat::ParticleSystem* system = ptc.get();
  if (!system) return;
  const int count = system->particleCount();
  if (count < _numberOfParticles && !deathSoundName.empty()) {
    const float p = pitch2 + plat::rnd::range(-pitchRandomRange2, pitchRandomRange2);
    const float v = volume2 + plat::rnd::range(-volumeRandomRange2, volumeRandomRange2);
    TqUtility::soundPopAtOrigin(deathSoundName, p, v);
  } else if (count > _numberOfParticles && !bornSoundName.empty()) {
    const float p = pitch + plat::rnd::range(-pitchRandomRange, pitchRandomRange);
    const float v = volume + plat::rnd::range(-volumeRandomRange, volumeRandomRange);
    TqUtility::soundPopAtOrigin(bornSoundName, p, v);
  }
  _numberOfParticles = count;
}
