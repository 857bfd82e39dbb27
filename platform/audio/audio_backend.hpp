#pragma once
// What plays sounds: the scene's audio sources hand their voices to the
// current backend of the engine. The default is the null backend, which plays
// nothing but keeps time (null_audio_backend.hpp).
#include <cstdint>
#include <memory>

#include "platform/core/resources.hpp"

namespace plat {

using VoiceId = uint32_t;
inline constexpr VoiceId kNoVoice = 0;

// How a voice sounds right now; the audio system sends it every frame.
struct VoiceParams {
  float volume = 1;  // final gain, 0..1: source volume, distance and mute applied
  float pitch = 1;   // playback rate; 2 plays twice as fast
  float pan = 0;     // -1 left .. 1 right
  bool loop = false;
};

class AudioBackend {
 public:
  virtual ~AudioBackend();
  // Starts `clip` from its beginning. The clip outlives the voice (its source
  // holds it). Returns kNoVoice when it cannot be played.
  virtual VoiceId play(const AudioClip& clip, const VoiceParams& params) = 0;
  // Unknown or finished voices are ignored by every call below.
  virtual void stop(VoiceId voice) = 0;
  virtual void pause(VoiceId voice, bool paused) = 0;
  virtual void setParams(VoiceId voice, const VoiceParams& params) = 0;
  // True until the voice is stopped or its clip has run out (while paused too).
  virtual bool isPlaying(VoiceId voice) const = 0;
  // Seconds into the clip; 0 for a voice that is not playing.
  virtual double position(VoiceId voice) const = 0;
  // Called once a frame by the audio system, before the sources refresh
  // their voices: the place to retire finished voices.
  virtual void update() {}
};

// The backend of the current engine (a NullAudioBackend until one is set).
AudioBackend& audioBackend();
// Replaces the backend of the current engine; nullptr puts a fresh null
// backend back. Every sound of the old backend stops: sources forget their
// voices without a call to the old one, which is then dropped.
void setAudioBackend(std::unique_ptr<AudioBackend> backend);

}  // namespace plat
