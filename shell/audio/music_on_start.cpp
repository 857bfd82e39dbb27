#include "shell/audio/music_on_start.hpp"

#include "shell/audio/music_manager.hpp"

void MusicOnStart::start() {
  if (!musicName.empty()) MusicManager::play(musicName, fadeOut, fadeIn);
}
