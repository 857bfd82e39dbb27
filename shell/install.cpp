#include "shell/install.hpp"

#include "data/setting_data.hpp"
#include "match/simulation_sound.hpp"
#include "shell/audio/music_manager.hpp"
#include "shell/audio/sound_pop.hpp"
#include "shell/dialogs/dialog_services.hpp"

void installShell() {
  SettingData::SetMusicVolumeHook([](float volume) { MusicManager::setVolume(volume, 0); });
  // The rivals' shots, heard from where the shooter stands.
  SimulationSound::SetShotSoundHook(
      [](std::string_view soundName, float volume) { TqUtility::soundPopVolume(soundName, volume, plat::Vec3(0.f)); });
  installDialogServices();
}
