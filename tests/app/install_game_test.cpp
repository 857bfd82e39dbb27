// The hooks that connect the layers belong to one engine: what one engine
// installed is gone in the next, and installGame connects each new engine
// of the game. (The games service's toast hook is tested with the service.)
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/install_game.hpp"
#include "core/register_types.hpp"
#include "data/character_data.hpp"
#include "data/setting_data.hpp"
#include "data/settings_register_types.hpp"
#include "data/start_flag_state.hpp"
#include "match/simulation_sound.hpp"
#include "platform/audio/audio_backend.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/null_audio_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/resources.hpp"
#include "shell/audio/audio_provider.hpp"
#include "shell/audio/music_manager.hpp"
#include "shell/register_types.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

class InstallGameTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    registerShellTypes();
    EngineFixture::SetUp();
  }
  void engineMade(plat::Engine& /*engine*/) override { StartFlagState::isStart(true); }
};

// Each hook: how a test installs a recorder in the current engine, and what
// makes the layer below call it.
struct HookCase {
  const char* name;
  // The installed hook keeps a reference to `calls`, so the vector must live for as long as the
  // hook can be called.
  std::function<void(std::vector<std::string>& calls)> install;
  std::function<void()> fire;
};

// Each case fires twice with a restart between. The count must be 1 after the first and still 1
// after the second; a hook that outlived its engine would make it 2.
TEST_F(InstallGameTest, AHookBelongsToTheEngineThatInstalledIt) {
  const HookCase cases[] = {
      {"settings' music switch",
       [](std::vector<std::string>& calls) {
         // Only the number of calls is checked, so what a recorder stores, here the volume as
         // text, is just there to be counted.
         SettingData::SetMusicVolumeHook([&calls](float v) { calls.push_back(std::to_string(v)); });
       },
       [] { plat::Engine::current().createObject("Settings").addComponent<SettingData>(); }},
      {"rivals' shot sounds",
       [](std::vector<std::string>& calls) {
         SimulationSound::SetShotSoundHook([&calls](std::string_view name, float) { calls.emplace_back(name); });
       },
       [] { SimulationSound::PlayShot("skeetShot", 0.5f); }},
      {"opponents' pictures",
       [](std::vector<std::string>& calls) {
         CharacterData::SetAvatarCacheHook([&calls](const std::string& url) { calls.push_back(url); });
       },
       [] { CharacterData bot(true, true); }},
  };
  for (const HookCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Made anew for each case, so counts don't add up from one to the next. The restart below
    // drops the hook before this vector goes away.
    std::vector<std::string> calls;
    c.install(calls);
    c.fire();
    EXPECT_EQ(calls.size(), 1u) << "the engine that installed the hook calls it";
    restartEngine();
    c.fire();
    EXPECT_EQ(calls.size(), 1u) << "the next engine starts without it";
  }
}

TEST_F(InstallGameTest, EachEngineOfTheGameIsConnected) {
  // The second round runs on the engine made by the restart at the end of the first. It calls
  // installGame again, because the hooks of the first are gone by then.
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "first engine" : "second engine");
    app::installGame();
    auto backend = std::make_unique<plat::NullAudioBackend>();
    // Taken before the move. Moving a unique_ptr leaves the object where it is, so the reference
    // still reads the log once the backend has been handed over.
    plat::NullAudioBackend& log = *backend;
    plat::setAudioBackend(std::move(backend));
    // The music starts switched on, so the zero checked at the end has to come from the change
    // made below.
    plat::Engine::current().createObject("Settings").addComponent<SettingData>()->musicVolume = 1;
    auto* provider = engine().createObject("Audio").addComponent<AudioProvider>();
    TqAudioData shot;
    // The same name that PlayShot is given below, which ties the rival's shot to this clip.
    shot.name = "skeetShot";
    shot.clip = engine().resources().load<plat::AudioClip>("sounds/skeetShot");
    ASSERT_TRUE(shot.clip);
    provider->audioData = {shot};
    stepSeconds(0.6f);  // past the start-up mute window

    SimulationSound::PlayShot("skeetShot", 0.5f);
    // Fatal when the log is empty, since back() on an empty list is undefined. The last entry must
    // then carry the clip's name and the volume of 0.5 unchanged.
    ASSERT_FALSE(log.log().empty()) << "a rival's shot reaches the sound pops";
    EXPECT_EQ(log.log().back().clip, "skeetShot");
    EXPECT_FLOAT_EQ(log.log().back().volume, 0.5f);

    SettingData& settings = *SettingData::Instance();
    settings.musicVolume = 0;
    // The zero is saved and loaded back, and the result is read from the music's own audio source,
    // so the check covers the whole way from the settings to the sound.
    settings.SaveSetting();
    settings.LoadSetting();
    EXPECT_FLOAT_EQ(MusicManager::getMusicEmitter()->getComponent<plat::AudioSource>()->volume, 0)
        << "the settings switch the music off";
    restartEngine();
  }
}

}  // namespace
