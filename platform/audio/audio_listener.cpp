#include "platform/audio/audio_listener.hpp"

#include "platform/audio/audio_system.hpp"

namespace plat {

AudioListener* AudioListener::active() {
  return AudioSystem::current().listener();
}

void AudioListener::onEnable() {
  AudioSystem::current().addListener(*this);
}

void AudioListener::onDisable() {
  AudioSystem::current().removeListener(*this);
}

}  // namespace plat
