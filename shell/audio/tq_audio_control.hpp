#pragma once
// TqAudioControl: the behaviour of one sound player object. Startup plays
// its audio source (fading in over fadeTime seconds of real time when set),
// Quit stops it (fading out), and once its clip has run out (game time) a
// player that ends with its sound disposes of itself. The pooled form,
// TqAudioControlPoolSpawner, goes back to the pool "audio" instead of being
// destroyed.
#include <cstdint>

#include "core/tq_object.hpp"
#include "platform/core/object.hpp"

namespace plat {
class AudioSource;
}

class TqAudioControl : public TqObject {
 public:
  enum class Stat : int32_t { ready = 0, fadein = 1, fadeout = 2, play = 3 };

  plat::Ref<plat::AudioSource> aSrc;
  // The source's volume taken at init: the full volume of fades.
  float volume = 1;
  bool isStart = false;  // initialised
  // Seconds of fade in and out; 0 for none. Set on the player template.
  float fadeTime = 0;
  // Dispose of the player when its clip ends.
  bool endWithSoundOver = false;
  // Game time when the clip ends; 0 for none.
  float soundEndTime = 0;
  Stat stat = Stat::ready;

  // State ready; remembers the object's audio source and its volume, and
  // disables the source until Startup.
  void init();
  using TqObject::Startup;
  // Plays the source; nothing while fading in or playing.
  void Startup() override;
  // Stops the source (fading out when fadeTime is set); nothing unless
  // fading in or playing.
  void Quit() override;
  // Enables the source and plays it.
  void audioStart();
  // One fade step: the source at n percent of `volume`.
  void audioFade(int64_t n);
  void audioFadeInEnd();
  // Silences, stops and disables the source; disposes of the player when
  // endWithSoundOver.
  void audioEnd();
  // Disposes of the player: destroys its object.
  virtual void WaitAndSoundEnd();

  void start() override;
  void update() override;
  void onDisable() override;

 private:
  // Fade steps: floor(fadeTime x the settings' fps), at least one.
  int fadeSteps() const;
};

class TqAudioControlPoolSpawner : public TqAudioControl {
 public:
  // Returns the player to the pool "audio".
  void WaitAndSoundEnd() override;
};
