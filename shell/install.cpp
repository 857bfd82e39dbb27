#include "shell/install.hpp"

#include "data/setting_data.hpp"
#include "shell/audio/music_manager.hpp"

void installShell() {
  SettingData::SetMusicVolumeHook([](float volume) { MusicManager::setVolume(volume, 0); });
}
