#pragma once
// An engine as the boot scene leaves it for the shell: the start flag set,
// the game's configuration and some of the generated sounds in a scratch
// asset folder, a logging audio backend and a settings object, and the
// shell's hooks installed in each engine.
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio/null_audio_backend.hpp"
#include "platform/core/resources.hpp"
#include "tests/support/engine_fixture.hpp"

class SettingData;
namespace plat {
class GameObject;
}

namespace tenring::testing {

class ShellFixture : public EngineFixture {
 protected:
  void SetUp() override;
  // Every engine gets the shell's hooks (installShell), as the game's do.
  void engineMade(plat::Engine& engine) override;
  // Writes the named sounds under resources/sounds/, switches to the
  // scratch assets and makes the settings object. Files written before
  // (writeAsset) stay.
  void startShell(std::initializer_list<const char*> sounds);

  // A press and release at the middle of a screen element, as a finger
  // gives them (two frames).
  void tap(const plat::GameObject& element);
  // The back key, and the frame in which it is answered.
  void pressBack();

  plat::NullAudioBackend& log() { return *log_; }
  SettingData& settings();
  std::shared_ptr<plat::AudioClip> clip(const std::string& name);
  // The clips started, in order.
  std::vector<std::string> plays() const;
  const plat::AudioLogEntry* last(plat::AudioEvent e) const;

 private:
  plat::NullAudioBackend* log_ = nullptr;
};

}  // namespace tenring::testing
