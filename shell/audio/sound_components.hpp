#pragma once
// Components that pop sounds from the scene: when enabled, after a shared
// delay, from animation events, for a venue's ambient loop, and when a
// particle system gains or loses particles.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class AudioSource;
class ParticleSystem;
}  // namespace plat

// Pops `soundName` at the origin whenever its object is enabled.
class TqSoundPop : public plat::Behaviour {
 public:
  std::string soundName;
  void onEnable() override;
};

// Pops `soundName` when enabled unless any TqSoundPopDelay popped less than
// `delayTime` seconds of game time ago. Only pops that sounded count, and
// the first one of all waits for nothing.
class TqSoundPopDelay : public plat::Behaviour {
 public:
  std::string soundName;
  float delayTime = 0;
  // Game time of the last pop of any instance (shared by all); 0 before the
  // first. Setting it counts as a pop at that time.
  static float popTime();
  static void popTime(float value);
  void onEnable() override;
};

// For animation events: SoundPop(name) pops at the origin.
class TqAnimToSound : public plat::Behaviour {
 public:
  void SoundPop(const std::string& soundName);
};

// A venue's ambient loop: plays its source when enabled while sound effects
// are on, else stops it.
class BgSoundPop : public plat::Behaviour {
 public:
  plat::Ref<plat::AudioSource> audioSource;
  void onEnable() override;
};

// Pops a sound when the particle system's live count falls (a death) or
// rises (a birth) from one frame to the next, with pitch and volume varied
// by a uniform random offset within their ranges.
class SubEmitterSoundPop : public plat::Behaviour {
 public:
  plat::Ref<plat::ParticleSystem> ptc;
  std::string bornSoundName;
  float volume = 1, volumeRandomRange = 0, pitch = 1, pitchRandomRange = 0;
  std::string deathSoundName;
  float volume2 = 1, volumeRandomRange2 = 0, pitch2 = 1, pitchRandomRange2 = 0;
  int _numberOfParticles = 0;

  void onEnable() override;
  void update() override;
};
