#include "platform/audio/audio_source.hpp"

#include <algorithm>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_system.hpp"
#include "platform/core/game_object.hpp"

namespace plat {

float distanceGain(float distance, float minDistance, float maxDistance) {
  minDistance = std::max(minDistance, 1e-4f);
  if (distance <= minDistance) return 1.f;
  if (distance > maxDistance) return 0.f;
  return minDistance / distance;
}

VoiceParams AudioSource::voiceParams(float volumeScale) const {
  VoiceParams p;
  p.pitch = pitch;
  p.loop = loop;
  float gain = 1.f;
  const float blend = math::clamp01(spatialBlend);
  if (blend > 0.f) {
    if (AudioListener* l = AudioSystem::current().listener()) {
      Vec3 offset = transform().position() - l->transform().position();
      float d = glm::length(offset);
      gain = (1.f - blend) + blend * distanceGain(d, minDistance, maxDistance);
      if (d > 1e-6f) {
        float side = glm::dot(offset / d, l->transform().right());
        p.pan = side * blend * (1.f - std::clamp(spread, 0.f, 360.f) / 360.f);
      }
    }
  }
  p.volume = mute ? 0.f : math::clamp01(math::clamp01(volume) * volumeScale * gain);
  return p;
}

void AudioSource::play() {
  if (!clip || !isActiveAndEnabled()) return;
  AudioBackend& b = AudioSystem::current().backend();
  if (main_.id != kNoVoice) b.stop(main_.id);
  main_ = Voice{b.play(*clip, voiceParams()), clip, 1.f, false};
}

void AudioSource::playOneShot(std::shared_ptr<AudioClip> c, float volumeScale) {
  if (!c || !isActiveAndEnabled()) return;
  AudioBackend& b = AudioSystem::current().backend();
  VoiceParams p = voiceParams(volumeScale);
  p.loop = false;
  VoiceId id = b.play(*c, p);
  if (id != kNoVoice) oneShots_.push_back(Voice{id, std::move(c), volumeScale, false});
}

void AudioSource::stop() {
  if (main_.id == kNoVoice && oneShots_.empty()) return;
  AudioBackend& b = AudioSystem::current().backend();
  if (main_.id != kNoVoice) b.stop(main_.id);
  main_ = Voice{};
  for (Voice& v : oneShots_) b.stop(v.id);
  oneShots_.clear();
}

void AudioSource::pause() {
  if (main_.id == kNoVoice && oneShots_.empty()) return;
  AudioBackend& b = AudioSystem::current().backend();
  if (main_.id != kNoVoice && !main_.paused) {
    b.pause(main_.id, true);
    main_.paused = true;
  }
  for (Voice& v : oneShots_)
    if (!v.paused) {
      b.pause(v.id, true);
      v.paused = true;
    }
}

void AudioSource::unPause() {
  if (main_.id == kNoVoice && oneShots_.empty()) return;
  AudioBackend& b = AudioSystem::current().backend();
  if (main_.id != kNoVoice && main_.paused) {
    b.pause(main_.id, false);
    main_.paused = false;
  }
  for (Voice& v : oneShots_)
    if (v.paused) {
      b.pause(v.id, false);
      v.paused = false;
    }
}

bool AudioSource::isPlaying() const {
  return main_.id != kNoVoice && !main_.paused && AudioSystem::current().backend().isPlaying(main_.id);
}

bool AudioSource::isPaused() const {
  return main_.id != kNoVoice && main_.paused && AudioSystem::current().backend().isPlaying(main_.id);
}

float AudioSource::time() const {
  if (main_.id == kNoVoice) return 0.f;
  return static_cast<float>(AudioSystem::current().backend().position(main_.id));
}

void AudioSource::onEnable() {
  AudioSystem::current().addSource(*this);
  if (playOnAwake) play();
}

void AudioSource::onDisable() {
  stop();
  AudioSystem::current().removeSource(*this);
}

void AudioSource::refresh(AudioBackend& b) {
  if (main_.id != kNoVoice) {
    if (b.isPlaying(main_.id)) {
      b.setParams(main_.id, voiceParams());
    } else {
      main_ = Voice{};
    }
  }
  std::erase_if(oneShots_, [&](const Voice& v) { return !b.isPlaying(v.id); });
  for (Voice& v : oneShots_) {
    VoiceParams p = voiceParams(v.scale);
    p.loop = false;
    b.setParams(v.id, p);
  }
}

void AudioSource::forgetVoices() {
  main_ = Voice{};
  oneShots_.clear();
}

}  // namespace plat
