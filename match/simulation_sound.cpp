#include "match/simulation_sound.hpp"

#include "platform/core/engine.hpp"

namespace {
struct ShotSoundSlot {
  SimulationSound::ShotSoundHook hook;
};
ShotSoundSlot& slot() {
  return plat::Engine::current().local<ShotSoundSlot>();
}
}  // namespace

namespace SimulationSound {

void SetShotSoundHook(ShotSoundHook hook) {
  slot().hook = std::move(hook);
}

void PlayShot(std::string_view soundName, float volume) {
  if (const ShotSoundHook& hook = slot().hook) hook(soundName, volume);
}

}  // namespace SimulationSound
