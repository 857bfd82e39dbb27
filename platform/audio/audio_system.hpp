#pragma once
// The per-engine audio state: the backend, the enabled sources and the
// listeners. Each frame (late update phase, after motion) it lets the backend
// retire finished voices, then sends every source's final volume, pitch and
// pan to its voices.
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/core/engine.hpp"

namespace plat {

class AudioSource;
class AudioListener;

class AudioSystem final : public EngineSystem {
 public:
  // The system of the current engine, added to its frame on first use.
  static AudioSystem& current();

  AudioBackend& backend();
  void setBackend(std::unique_ptr<AudioBackend> backend);

  void addSource(AudioSource& s);
  void removeSource(AudioSource& s);
  void addListener(AudioListener& l);
  void removeListener(AudioListener& l);
  AudioListener* listener() const;

  void lateUpdate(float dt) override;

 private:
  Engine* engine_ = nullptr;
  std::unique_ptr<AudioBackend> backend_;
  std::vector<Ref<AudioSource>> sources_;
  std::vector<Ref<AudioListener>> listeners_;
};

}  // namespace plat
