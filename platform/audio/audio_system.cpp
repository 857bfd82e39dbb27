#include "platform/audio/audio_system.hpp"

#include <algorithm>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/null_audio_backend.hpp"

namespace plat {

AudioSystem& AudioSystem::current() {
  Engine& e = Engine::current();
  AudioSystem& s = e.local<AudioSystem>();
  if (!s.engine_) {
    s.engine_ = &e;
    e.addSystem(&s);
  }
  return s;
}

AudioBackend& AudioSystem::backend() {
  if (!backend_) backend_ = std::make_unique<NullAudioBackend>();
  return *backend_;
}

void AudioSystem::setBackend(std::unique_ptr<AudioBackend> backend) {
  for (auto& r : sources_)
    if (AudioSource* s = r.get()) s->forgetVoices();
  backend_ = std::move(backend);
}

void AudioSystem::addSource(AudioSource& s) {
  if (std::find(sources_.begin(), sources_.end(), &s) == sources_.end()) sources_.emplace_back(&s);
}

void AudioSystem::removeSource(AudioSource& s) {
  std::erase(sources_, Ref<AudioSource>(&s));
}

void AudioSystem::addListener(AudioListener& l) {
  if (std::find(listeners_.begin(), listeners_.end(), &l) == listeners_.end()) listeners_.emplace_back(&l);
}

void AudioSystem::removeListener(AudioListener& l) {
  std::erase(listeners_, Ref<AudioListener>(&l));
}

AudioListener* AudioSystem::listener() const {
  for (auto& r : listeners_)
    if (AudioListener* l = r.get(); l && l->isActiveAndEnabled()) return l;
  return nullptr;
}

void AudioSystem::lateUpdate(float) {
  AudioBackend& b = backend();
  b.update();
  std::erase_if(sources_, [](const Ref<AudioSource>& r) { return !r; });
  // A refresh calls no hooks, so the list cannot change under it.
  for (auto& r : sources_)
    if (AudioSource* s = r.get()) s->refresh(b);
}

AudioBackend& audioBackend() {
  return AudioSystem::current().backend();
}

void setAudioBackend(std::unique_ptr<AudioBackend> backend) {
  AudioSystem::current().setBackend(std::move(backend));
}

}  // namespace plat
