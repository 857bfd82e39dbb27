#pragma once
// MusicOnStart: the music of a scene, named in its data. When the object
// starts, the clip at the built-in path musicName ("sounds/music-menu")
// plays through MusicManager, cross-fading from whatever played before; the
// same clip already playing goes on undisturbed, so scenes that share their
// music carry it across the change.
#include <string>

#include "platform/core/component.hpp"

class MusicOnStart : public plat::Behaviour {
 public:
  std::string musicName;
  float fadeOut = 0.5f;
  float fadeIn = 0.5f;

  void start() override;
};
