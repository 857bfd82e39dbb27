/*
 * Runs the two installers, then hooks simulated shots to the shell's sound pops, passing name and
 * volume on with a zero vector.
 */
#include "app/install_game.hpp"

#include "match/simulation_sound.hpp"
#include "platform/service_ui/install.hpp"
#include "shell/audio/sound_pop.hpp"
#include "shell/install.hpp"

namespace app {

void installGame() {
  plat::service_ui::installServiceUi();
  installShell();
  SimulationSound::SetShotSoundHook(
      [](std::string_view soundName, float volume) { TqUtility::soundPopVolume(soundName, volume, plat::Vec3(0)); });
}

}  // namespace app
