#pragma once
// How the rival simulators reach the sound pops, which live in the shell
// above this layer: the shell installs the hook when it registers its types
// (TqUtility::soundPopVolume at the origin). Without one the shots are
// silent; the simulators draw their volumes all the same, so that a run
// with and without sound makes the same random draws.
#include <string_view>

namespace SimulationSound {

using ShotSoundHook = void (*)(std::string_view soundName, float volume);

void SetShotSoundHook(ShotSoundHook hook);
// Plays `soundName` at `volume` (a factor of the sound's own volume)
// through the hook, if one is installed.
void PlayShot(std::string_view soundName, float volume);

}  // namespace SimulationSound
