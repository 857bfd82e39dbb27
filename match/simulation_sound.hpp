#pragma once
// How the rival simulators reach the sound pops, which live in the shell
// beside this layer: the game installs the hook in each engine it runs on
// (TqUtility::soundPopVolume at the origin). The hook belongs to the current
// engine; without one the shots are silent. The simulators draw their
// volumes all the same, so that a run with and without sound makes the same
// random draws.
#include <functional>
#include <string_view>

namespace SimulationSound {

using ShotSoundHook = std::function<void(std::string_view soundName, float volume)>;

void SetShotSoundHook(ShotSoundHook hook);
// Plays `soundName` at `volume` (a factor of the sound's own volume)
// through the current engine's hook, if one is installed.
void PlayShot(std::string_view soundName, float volume);

}  // namespace SimulationSound
