#pragma once
// MusicPlayer: the behaviour of the one music emitter. It cross-fades from
// the playing clip to the next (fade out, then fade in) and eases volume
// changes, all on game time with the cubic in-out ease. MusicManager is its
// static front.
#include <cstdint>
#include <memory>

#include "platform/core/component.hpp"
#include "platform/core/resources.hpp"

enum class MusicPlayerStatus : int32_t { Playing = 0, FadingOut = 1, FadingIn = 2 };

class MusicPlayer : public plat::Behaviour {
 public:
  static inline float highVolume = 1;
  MusicPlayerStatus status = MusicPlayerStatus::Playing;
  std::shared_ptr<plat::AudioClip> nextclip;
  float fadeOut = 0, fadeIn = 0;  // seconds
  float fadeStart = 0;            // game time
  float volume = 1;
  bool smoothVolume = false;
  float smoothVolumeBeginValue = 0, smoothVolumeDuration = 0, smoothVolumeStart = 0;

  // Nothing when `clip` is already the emitter's clip (unless
  // MusicManager::sameMusicRepeatStart). Otherwise a playing clip fades out
  // over fadeOut seconds and then `clip` fades in over fadeIn; with nothing
  // playing, `clip` fades in at once.
  void playMusic(std::shared_ptr<plat::AudioClip> clip, float fadeOut, float fadeIn);
  // Fades out over fadeOut seconds and stops, with no next clip.
  void stopMusic(float fadeOut);
  // Stores `v` clamped to 0..1 as `volume` and eases the source to it over
  // `duration` seconds; with 0 and no fade running, sets it at once.
  void setMusicVolume(float v, float duration);

  void update() override;

  // The cubic in-out ease of a change `c` over `d` seconds, `t` seconds in.
  static float ease(float t, float c, float d);
};
