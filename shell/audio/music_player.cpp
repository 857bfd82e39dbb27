#include "shell/audio/music_player.hpp"

#include <algorithm>

#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "shell/audio/music_manager.hpp"

namespace {
float now() {
  return plat::Engine::current().time();
}
}  // namespace

float MusicPlayer::ease(float t, float c, float d) {
  if (d <= 0) return c;
  float x = t / (d / 2);
  if (x < 1) return c / 2 * x * x * x;
  x -= 2;
  return c / 2 * (x * x * x + 2);
}

void MusicPlayer::playMusic(std::shared_ptr<plat::AudioClip> clip, float fadeOutSeconds, float fadeInSeconds) {
  auto* src = getComponent<plat::AudioSource>();
  if (!src || !clip) return;
  if (clip == src->clip && !MusicManager::sameMusicRepeatStart()) return;
  gameObject().setName("Music Emitter - " + clip->name());
  if (src->isPlaying()) {
    fadeOut = fadeOutSeconds;
    fadeIn = fadeInSeconds;
    nextclip = std::move(clip);
    status = MusicPlayerStatus::FadingOut;
  } else {
    fadeIn = fadeInSeconds;
    src->volume = 0;
    src->clip = std::move(clip);
    src->play();
    status = MusicPlayerStatus::FadingIn;
  }
  fadeStart = now();
}

void MusicPlayer::stopMusic(float fadeOutSeconds) {
  fadeOut = fadeOutSeconds;
  nextclip = nullptr;
  status = MusicPlayerStatus::FadingOut;
  fadeStart = now();
}

void MusicPlayer::setMusicVolume(float v, float duration) {
  auto* src = getComponent<plat::AudioSource>();
  volume = std::clamp(v, 0.f, 1.f);
  smoothVolumeBeginValue = src ? src->volume : 0.f;
  smoothVolumeDuration = duration;
  smoothVolumeStart = now();
  smoothVolume = duration > 0;
  if (!smoothVolume && status == MusicPlayerStatus::Playing && src) src->volume = volume * MusicManager::masterVolume();
}

void MusicPlayer::update() {
  auto* src = getComponent<plat::AudioSource>();
  if (!src) return;
  const float master = MusicManager::masterVolume();
  const float t = now();
  switch (status) {
    case MusicPlayerStatus::FadingIn: {
      smoothVolume = false;
      const float elapsed = t - fadeStart;
      if (elapsed < fadeIn) {
        src->volume = ease(elapsed, volume, fadeIn) * master;
      } else {
        src->volume = volume * master;
        status = MusicPlayerStatus::Playing;
      }
      break;
    }
    case MusicPlayerStatus::FadingOut: {
      smoothVolume = false;
      const float elapsed = t - fadeStart;
      if (elapsed < fadeOut) {
        src->volume = (volume - ease(elapsed, volume, fadeOut)) * master;
      } else {
        src->stop();
        src->volume = 0;
        status = MusicPlayerStatus::Playing;
        if (nextclip) {
          src->clip = std::move(nextclip);
          nextclip = nullptr;
          src->play();
          fadeStart = t;
          status = MusicPlayerStatus::FadingIn;
        }
      }
      break;
    }
    case MusicPlayerStatus::Playing:
      if (smoothVolume) {
        const float elapsed = t - smoothVolumeStart;
        const float target = volume * master;
        if (elapsed < smoothVolumeDuration) {
          src->volume = smoothVolumeBeginValue + ease(elapsed, target - smoothVolumeBeginValue, smoothVolumeDuration);
        } else {
          src->volume = target;
          smoothVolume = false;
        }
      }
      break;
  }
}
