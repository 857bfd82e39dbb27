#include "shell/audio/tq_audio_control.hpp"

#include <algorithm>
#include <cmath>

#include "core/pool_utility.hpp"
#include "core/tq_animation.hpp"
#include "data/setting_data.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

void TqAudioControl::init() {
  stat = Stat::ready;
  aSrc = getComponent<plat::AudioSource>();
  if (plat::AudioSource* src = aSrc.get()) {
    volume = src->volume;
    src->setEnabled(false);
  }
  isStart = true;
}

void TqAudioControl::start() {
  if (!isStart) init();
}

void TqAudioControl::onDisable() {
  isStart = false;
}

int TqAudioControl::fadeSteps() const {
  const SettingData* settings = SettingData::Instance();
  const int fps = settings ? settings->fps : 60;
  // A count of no steps would never move: a fade always takes at least one.
  return std::max(1, static_cast<int>(std::floor(fadeTime * static_cast<float>(fps))));
}

void TqAudioControl::audioStart() {
  plat::AudioSource* src = aSrc.get();
  if (!src) return;
  src->setEnabled(true);
  src->play();
}

void TqAudioControl::audioFade(int64_t n) {
  if (plat::AudioSource* src = aSrc.get()) src->volume = static_cast<float>(n) / 100.f * volume;
}

void TqAudioControl::audioFadeInEnd() {
  stat = Stat::play;
  if (plat::AudioSource* src = aSrc.get()) src->volume = volume;
}

void TqAudioControl::Startup() {
  if (stat == Stat::fadein || stat == Stat::play) return;
  if (!isStart) init();
  audioStart();
  plat::AudioSource* src = aSrc.get();
  if (fadeTime > 0) {
    stat = Stat::fadein;
    if (src) src->volume = 0;
    TqAnimation::Stop(gameObject());
    TqAnimation::AddCountAnim(
        gameObject(), 0, 100, fadeSteps(), fadeTime, false, [this](int64_t n) { audioFade(n); },
        [this] { audioFadeInEnd(); }, true);
  } else {
    stat = Stat::play;
    if (src) src->volume = volume;
  }
  const float length = src && src->clip ? src->clip->length : 0.f;
  soundEndTime = plat::Engine::current().time() + length;
  TqObject::Startup();
}

void TqAudioControl::Quit() {
  if (stat != Stat::fadein && stat != Stat::play) return;
  if (fadeTime > 0) {
    stat = Stat::fadeout;
    TqAnimation::Stop(gameObject());
    TqAnimation::AddCountAnim(
        gameObject(), 100, 0, fadeSteps(), fadeTime, false, [this](int64_t n) { audioFade(n); }, [this] { audioEnd(); },
        true);
  } else {
    stat = Stat::ready;
    audioEnd();
  }
  TqObject::Quit();
}

void TqAudioControl::audioEnd() {
  if (plat::AudioSource* src = aSrc.get()) {
    src->volume = 0;
    src->stop();
    src->setEnabled(false);
  }
  stat = Stat::ready;
  if (endWithSoundOver) WaitAndSoundEnd();
}

void TqAudioControl::WaitAndSoundEnd() {
  plat::Engine::current().destroy(gameObject());
}

void TqAudioControl::update() {
  if (soundEndTime <= 0 || plat::Engine::current().time() <= soundEndTime) return;
  plat::AudioSource* src = aSrc.get();
  if (!src || !src->loop) {
    stat = Stat::ready;
    soundEndTime = 0;
  }
  if (endWithSoundOver) {
    WaitAndSoundEnd();
    soundEndTime = 0;
  }
}

void TqAudioControlPoolSpawner::WaitAndSoundEnd() {
  PoolUtility::Despawn("audio", &gameObject());
}
