#include "shell/install.hpp"

#include "data/setting_data.hpp"
#include "shell/audio/music_manager.hpp"
#include "shell/dialogs/dialog_services.hpp"

void installShell() {
  SettingData::SetMusicVolumeHook([](float volume) { MusicManager::setVolume(volume, 0); });
  installDialogServices();
}
