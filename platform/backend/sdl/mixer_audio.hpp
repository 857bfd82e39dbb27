#pragma once
// Sound through SDL2_mixer: each voice plays on a mixer channel of its own,
// with its volume and pan; sounds are decoded once per file and kept. A
// pitch other than 1 plays a copy resampled once for that pitch (to the
// nearest 1/32), as the mixer has no rate control. Looping is fixed when a
// voice starts. Positions are counted from the real clock while a voice
// plays, so they go on as the mixer plays.
#include <SDL.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/audio_backend.hpp"
#include "platform/core/result/result.hpp"

struct Mix_Chunk;

namespace plat::sdl {

class MixerAudioBackend final : public AudioBackend {
 public:
  // Opens the default sound device; an error says why when there is none
  // (the engine's null backend then keeps time silently).
  static Result<std::unique_ptr<MixerAudioBackend>> open();
  ~MixerAudioBackend() override;

  VoiceId play(const AudioClip& clip, const VoiceParams& params) override;
  void stop(VoiceId voice) override;
  void pause(VoiceId voice, bool paused) override;
  void setParams(VoiceId voice, const VoiceParams& params) override;
  bool isPlaying(VoiceId voice) const override;
  double position(VoiceId voice) const override;
  void update() override;

  // Holds every sound while the application is in the background, and lets
  // them go on after (voices paused on their own stay paused).
  void pauseAll(bool paused);
  // Sounds that could not be loaded, once each.
  const std::vector<std::string>& problems() const { return problems_; }

 private:
  MixerAudioBackend() = default;
  struct Voice {
    int channel = -1;
    double length = 0;  // seconds of the clip
    float pitch = 1;
    bool loop = false;
    bool paused = false;
    double played = 0;   // seconds of the clip played before `since`
    uint64_t since = 0;  // counter ticks when it last started running
  };
  Mix_Chunk* chunk(const AudioClip& clip, float pitch);
  void retire(VoiceId id);
  bool alive(VoiceId id, const Voice& v) const;
  void hold(Voice& v, bool held);

  std::map<std::pair<std::string, int>, Mix_Chunk*> chunks_;  // (file, pitch in 1/32) -> chunk
  std::map<VoiceId, Voice> voices_;
  std::vector<VoiceId> owners_;  // channel -> voice
  VoiceId next_ = 1;
  int frequency_ = 44100, channels_ = 2;
  Uint16 format_ = AUDIO_S16SYS;
  bool allPaused_ = false;
  std::vector<std::string> problems_;
};

}  // namespace plat::sdl
