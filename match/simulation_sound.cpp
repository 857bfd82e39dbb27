#include "match/simulation_sound.hpp"

namespace {
SimulationSound::ShotSoundHook gHook = nullptr;
}  // namespace

namespace SimulationSound {

void SetShotSoundHook(ShotSoundHook hook) {
  gHook = hook;
}

void PlayShot(std::string_view soundName, float volume) {
  if (gHook) gHook(soundName, volume);
}

}  // namespace SimulationSound
