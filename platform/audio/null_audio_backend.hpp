#pragma once
// A backend that plays nothing but keeps time: voices advance with a clock
// (the engine's real time by default, as sounds go on while the game is
// paused), end when their clip runs out unless they loop, and every start,
// stop, end, pause and resume is written to a log that tests read.
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.hpp"

namespace plat {

enum class AudioEvent { Play, Stop, End, Pause, Resume };

struct AudioLogEntry {
  double time = 0;   // clock seconds when it happened (for End, when the clip ran out)
  std::string clip;  // the clip's name
  AudioEvent event = AudioEvent::Play;
  float volume = 0;
  float pitch = 0;
  VoiceId voice = kNoVoice;
};

class NullAudioBackend final : public AudioBackend {
 public:
  // `clock` gives seconds; empty means the current engine's real time.
  explicit NullAudioBackend(std::function<double()> clock = {});

  VoiceId play(const AudioClip& clip, const VoiceParams& params) override;
  void stop(VoiceId voice) override;
  void pause(VoiceId voice, bool paused) override;
  void setParams(VoiceId voice, const VoiceParams& params) override;
  bool isPlaying(VoiceId voice) const override;
  double position(VoiceId voice) const override;
  // Logs the ends of voices whose clip ran out, in the order they ended.
  void update() override;

  const std::vector<AudioLogEntry>& log() const { return log_; }
  void clearLog() { log_.clear(); }
  // The last parameters of a playing voice, or nullptr.
  const VoiceParams* params(VoiceId voice) const;
  bool isPaused(VoiceId voice) const;
  // Voices started and not yet stopped or ended.
  int voiceCount() const;

 private:
  struct Voice {
    std::string clip;
    double length = 0;
    VoiceParams params;
    double position = 0;  // seconds into the clip at `since`, not wrapped
    double since = 0;     // clock time of `position`
    bool paused = false;
  };
  double now() const;
  // Seconds into the clip now, not wrapped for looping voices.
  double progress(const Voice& v, double at) const;
  bool ended(const Voice& v, double at) const;
  // Brings a voice up to now; logs its end and drops it if it ran out.
  // Returns the voice when it still plays.
  Voice* settle(VoiceId id);
  void record(double time, const Voice& v, AudioEvent e, VoiceId id);

  std::function<double()> clock_;
  std::map<VoiceId, Voice> voices_;
  VoiceId next_ = 1;
  std::vector<AudioLogEntry> log_;
};

}  // namespace plat
