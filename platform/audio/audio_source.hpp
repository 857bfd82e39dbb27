#pragma once
// A sound in the scene: plays its clip (and one-shots) through the engine's
// audio backend, heard louder or softer by its distance from the listener.
#include <memory>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/core/component.hpp"

namespace plat {

class AudioListener;

// Logarithmic roll-off of a 3D sound: full volume up to minDistance, then
// minDistance / distance, and silence beyond maxDistance.
float distanceGain(float distance, float minDistance, float maxDistance);

class AudioSource : public Behaviour {
 public:
  std::shared_ptr<AudioClip> clip;
  float volume = 1;  // 0..1
  float pitch = 1;
  bool loop = false;
  // Plays the clip each time the source is enabled (so also on every reuse
  // of a pooled object).
  bool playOnAwake = false;
  bool mute = false;  // keeps playing, silently
  // 0 plays the sound flat (no distance effect, centred); 1 places it fully
  // at the object; in between mixes the two.
  float spatialBlend = 0;
  float minDistance = 1, maxDistance = 500;
  // Degrees 0..360: 0 pans a 3D sound fully to its side, 360 not at all.
  float spread = 0;

  // Starts the clip from its beginning, stopping the one playing (one-shots
  // go on). Does nothing without a clip or while the source is not active
  // and enabled.
  void play();
  // Plays `clip` once at volume x volumeScale beside the main clip. Nothing
  // when it is null or the source is not active and enabled.
  void playOneShot(std::shared_ptr<AudioClip> clip, float volumeScale = 1);
  // Stops the clip and every one-shot.
  void stop();
  // Holds the clip and one-shots where they are, and lets them go on.
  void pause();
  void unPause();
  // The clip (not a one-shot) plays and is not paused.
  bool isPlaying() const;
  bool isPaused() const;
  // Seconds into the clip (also while paused); 0 when it is not playing.
  float time() const;
  // What the backend gets now for the clip, and for a one-shot at
  // volumeScale: volume with distance, spatial blend and mute applied.
  VoiceParams voiceParams(float volumeScale = 1) const;

  // Enabling plays the clip when playOnAwake; disabling (the object
  // deactivated, the source disabled or destroyed) stops every sound.
  void onEnable() override;
  void onDisable() override;

  // For the audio system: sends the current parameters to every voice and
  // forgets finished ones; forgetVoices drops them when the backend changes.
  void refresh(AudioBackend& backend);
  void forgetVoices();

 private:
  struct Voice {
    VoiceId id = kNoVoice;
    std::shared_ptr<AudioClip> clip;  // kept alive while it sounds
    float scale = 1;
    bool paused = false;
  };
  Voice main_;
  std::vector<Voice> oneShots_;
};

}  // namespace plat
