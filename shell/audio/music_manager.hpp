#pragma once
// MusicManager: the static front of the music. The emitter is one object,
// "Music Emitter", with a looping audio source and a MusicPlayer, made on
// first use and kept across scene loads for the life of the engine.
#include <memory>
#include <string_view>

#include "platform/core/resources.hpp"

namespace plat {
class GameObject;
}
class MusicPlayer;

struct MusicManager {
  // Scales every music volume; 1 unless changed.
  static float masterVolume();
  static void masterVolume(float value);
  // When set, playing the clip that is already on restarts it.
  static bool sameMusicRepeatStart();
  static void sameMusicRepeatStart(bool value);

  // The emitter and its player, made when there is none.
  static plat::GameObject* getMusicEmitter();
  static MusicPlayer* getMusicPlayer();

  static void play(std::shared_ptr<plat::AudioClip> clip, float fadeOut, float fadeIn);
  // The clip at a built-in resource path ("sounds/music-menu"); a missing
  // clip is ignored.
  static void play(std::string_view name, float fadeOut, float fadeIn);
  static void setLoop(bool t);
  static void pause();
  // Resumes a paused clip, or plays the clip again when it is not playing.
  static void unpause();
  static void stop(float fadeOut);
  static void setVolume(float volume, float duration);
};
