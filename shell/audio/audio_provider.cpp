#include "shell/audio/audio_provider.hpp"

#include "data/start_flag_state.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/math/random.hpp"

namespace {
struct Live {
  plat::Ref<AudioProvider> instance;
};
Live& live() {
  return plat::Engine::current().local<Live>();
}
}  // namespace

AudioProvider* AudioProvider::Instance() {
  return live().instance.get();
}

void AudioProvider::awake() {
  AudioProvider* current = Instance();
  if ((current && current != this) || !StartFlagState::isStart()) {
    plat::Engine::current().destroy(gameObject());
    return;
  }
  live().instance = this;
}

void AudioProvider::onDestroy() {
  if (Instance() == this) live().instance.reset();
}

const TqAudioData* AudioProvider::GetAudioData(std::string_view name) const {
  for (const TqAudioData& d : audioData)
    if (d.name == name) return &d;
  return nullptr;
}

std::shared_ptr<plat::AudioClip> AudioProvider::GetAudioClip(std::string_view name) const {
  const TqAudioData* d = GetAudioData(name);
  return d ? d->clip : nullptr;
}

bool AudioProvider::GetSoundIsAvailable(const TqAudioData& data) {
  if (data.groupName.empty()) return true;
  const float now = plat::Engine::current().realtimeSinceStartup();
  auto it = audioGroupCount.find(data.groupName);
  if (it != audioGroupCount.end()) {
    const float elapsed = now - it->second;
    const float jitter = plat::rnd::range(0.f, repeatTimeWindow - repeatMinimumInterval);
    if (elapsed + jitter < repeatTimeWindow) return false;
    it->second = now;
    return true;
  }
  audioGroupCount.emplace(data.groupName, now);
  return true;
}

bool AudioProvider::PlayAudioSource(plat::AudioSource& audio, std::string_view name) {
  const TqAudioData* d = GetAudioData(name);
  if (!d) return false;
  audio.clip = d->clip;
  audio.pitch = d->pitch;
  audio.volume = d->volume;
  audio.play();
  return true;
}
