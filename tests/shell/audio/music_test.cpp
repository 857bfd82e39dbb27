/*
 * Drives the one music emitter through MusicManager and checks its volume frame by frame against a
 * separately written ease curve. A request to play passes through the player's status: the old
 * clip fades out and stops, then the new one starts from silence and fades in. Tests step frames
 * of fixed length and read the source, the player and the backend's log, so they show both the
 * intended volume and the plays that really happened.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "data/setting_data.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/prefs.hpp"
#include "platform/core/scene.hpp"
#include "shell/audio/music_manager.hpp"
#include "shell/audio/music_on_start.hpp"
#include "shell/audio/music_player.hpp"
#include "tests/shell/shell_fixture.hpp"

namespace {

using plat::AudioEvent;

// Twenty frames make one second, so a fade of 1 s is sampled at 20 points.
constexpr float kDt = 0.05f;

// The cubic in-out ease written in its usual closed form, from 0 to 1 over
// the fade (x = elapsed / duration).
float easeInOutCubic(float x) {
  // Tests step beyond the end of a fade, where the curve has to stay at its end value.
  if (x <= 0) return 0;
  if (x >= 1) return 1;
  // For x = 0.25 this gives 4 * 0.015625 = 0.0625, and for x = 0.75 it gives 1 - 0.125 / 2 =
  // 0.9375. Both halves meet at 0.5.
  return x < 0.5f ? 4 * x * x * x : 1 - std::pow(-2 * x + 2, 3.f) / 2;
}

class MusicTest : public tenring::testing::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    ASSERT_NO_FATAL_FAILURE(startShell({"music-menu", "music-bonus"}));
    menu_ = clip("music-menu");
    bonus_ = clip("music-bonus");
  }
  plat::AudioSource& source() { return *MusicManager::getMusicEmitter()->getComponent<plat::AudioSource>(); }
  // The volume the backend was last given for the emitter's playing voice.
  float heardVolume() {
    const plat::AudioLogEntry* played = last(AudioEvent::Play);
    const plat::VoiceParams* p = played ? log().params(played->voice) : nullptr;
    // -1 means that nothing has played or the voice has no parameters; no expected volume comes
    // near it.
    return p ? p->volume : -1;
  }

  std::shared_ptr<plat::AudioClip> menu_, bonus_;
};

TEST_F(MusicTest, TheEmitterIsMadeOnceAndKeptAcrossScenes) {
  plat::GameObject* emitter = MusicManager::getMusicEmitter();
  ASSERT_NE(emitter, nullptr);
  EXPECT_EQ(emitter->name(), "Music Emitter");
  EXPECT_TRUE(source().loop);
  EXPECT_EQ(MusicManager::getMusicEmitter(), emitter);
  // The persistent scene is what keeps the emitter alive when other scenes are unloaded.
  EXPECT_EQ(emitter->scene(), &engine().scenes().persistentScene());
  EXPECT_NE(MusicManager::getMusicPlayer(), nullptr);
}

TEST_F(MusicTest, ClipsCrossFadeOverSteppedFrames) {
  // The first number is the fade out of the current clip, the second the fade in of the new one,
  // both in seconds.
  MusicManager::play(menu_, 0, 1);
  EXPECT_EQ(MusicManager::getMusicEmitter()->name(), "Music Emitter - music-menu");
  EXPECT_EQ(plays(), std::vector<std::string>{"music-menu"});
  // Covers 1.2 s for a fade of 1 s, so the last frames also check that the volume stays at 1.
  for (int k = 1; k <= 24; ++k) {
    step(1, kDt);
    EXPECT_NEAR(source().volume, easeInOutCubic(k * kDt), 1e-4) << "fade in, frame " << k;
    EXPECT_NEAR(heardVolume(), source().volume, 1e-5) << "the backend hears it";
  }
  EXPECT_EQ(MusicManager::getMusicPlayer()->status, MusicPlayerStatus::Playing);

  MusicManager::play(bonus_, 0.5f, 1);
  EXPECT_EQ(MusicManager::getMusicPlayer()->status, MusicPlayerStatus::FadingOut);
  // Stops at 0.45 s. Rounding in the summed frame times could put the frame at 0.5 s on either
  // side of the switch.
  for (int k = 1; k < 10; ++k) {
    step(1, kDt);
    EXPECT_NEAR(source().volume, 1 - easeInOutCubic(k * kDt / 0.5f), 1e-4) << "fade out, frame " << k;
  }
  EXPECT_EQ(plays().size(), 1u) << "the next clip waits for the fade out";
  step(2, kDt);  // past 0.5 s: the old clip stops, the new one starts from silence
  ASSERT_NE(last(AudioEvent::Stop), nullptr);
  EXPECT_EQ(last(AudioEvent::Stop)->clip, "music-menu");
  EXPECT_EQ(plays(), (std::vector<std::string>{"music-menu", "music-bonus"}));
  EXPECT_EQ(source().clip, bonus_);
  // The switch may fall in either of the two frames just stepped, so the start is read from the
  // player.
  const float fadeInStart = MusicManager::getMusicPlayer()->fadeStart;
  for (int k = 1; k <= 22; ++k) {
    step(1, kDt);
    EXPECT_NEAR(source().volume, easeInOutCubic(engine().time() - fadeInStart), 1e-4) << "second fade in, frame " << k;
  }
  EXPECT_EQ(MusicManager::getMusicPlayer()->status, MusicPlayerStatus::Playing);
  EXPECT_TRUE(source().isPlaying());
}

TEST_F(MusicTest, PlayingTheSameClipDoesNothingUnlessAsked) {
  MusicManager::play(menu_, 0, 0);
  step(2, kDt);
  // Ignored despite its fade times: the status stays Playing and no second play is logged.
  MusicManager::play(menu_, 1, 1);
  EXPECT_EQ(MusicManager::getMusicPlayer()->status, MusicPlayerStatus::Playing);
  step(5, kDt);
  EXPECT_EQ(plays().size(), 1u);
  MusicManager::sameMusicRepeatStart(true);
  MusicManager::play(menu_, 0.1f, 0);
  // 0.25 s, enough for the fade out of 0.1 s and the restart after it.
  step(5, kDt);
  EXPECT_EQ(plays().size(), 2u) << "restarted through a fade out";
}

TEST_F(MusicTest, VolumeChangesAreClampedAndEased) {
  MusicManager::play(menu_, 0, 0);
  step(1, kDt);
  MusicManager::setVolume(1.5f, 0);
  EXPECT_FLOAT_EQ(MusicManager::getMusicPlayer()->volume, 1);
  EXPECT_FLOAT_EQ(source().volume, 1);
  MusicManager::setVolume(-2, 0);
  EXPECT_FLOAT_EQ(source().volume, 0);
  MusicManager::setVolume(1, 0);

  MusicManager::setVolume(0.25f, 1);
  for (int k = 1; k <= 20; ++k) {
    step(1, kDt);
    // From 1 down to 0.25 is a drop of 0.75; halfway, at frame 10, the volume is 1 - 0.75 * 0.5 =
    // 0.625.
    EXPECT_NEAR(source().volume, 1 - 0.75f * easeInOutCubic(k * kDt), 1e-4) << "frame " << k;
  }
  step(2, kDt);
  EXPECT_FLOAT_EQ(source().volume, 0.25f);

  MusicManager::masterVolume(0.5f);
  MusicManager::setVolume(1, 0);
  EXPECT_FLOAT_EQ(source().volume, 0.5f) << "scaled by the master volume";
}

TEST_F(MusicTest, StopFadesOutWithoutANextClip) {
  MusicManager::play(menu_, 0, 0);
  step(1, kDt);
  MusicManager::stop(0.2f);
  stepSeconds(0.3f, kDt);
  EXPECT_FALSE(source().isPlaying());
  EXPECT_EQ(plays().size(), 1u);
  // After a stop this starts the clip afresh and logs a second play, while after a pause it
  // resumes the same one. Hence the final count of two.
  MusicManager::unpause();
  EXPECT_TRUE(source().isPlaying()) << "played again";
  MusicManager::pause();
  EXPECT_TRUE(source().isPaused());
  MusicManager::unpause();
  EXPECT_TRUE(source().isPlaying());
  EXPECT_EQ(plays().size(), 2u) << "a pause resumes without restarting";
}

TEST_F(MusicTest, MusicByNameLoadsTheBuiltInClipAndSkipsAMissingOne) {
  // An unknown name is skipped without a play, and the request after it still works.
  MusicManager::play("sounds/no-such-music", 0, 0);
  step(1, kDt);
  EXPECT_TRUE(plays().empty());
  MusicManager::play("sounds/music-bonus", 0, 0);
  step(1, kDt);
  EXPECT_EQ(plays(), std::vector<std::string>{"music-bonus"});
}

// Two scenes that name the same music: the second start does not restart it.
TEST_F(MusicTest, ASceneStartsItsMusicAndTheNextSceneKeepsTheSameClipPlaying) {
  auto musicObject = [&](const char* name) {
    plat::GameObject& g = engine().createObject("Music");
    g.addComponent<MusicOnStart>()->musicName = name;
  };
  musicObject("sounds/music-menu");
  step(1, kDt);
  EXPECT_EQ(plays(), std::vector<std::string>{"music-menu"});
  musicObject("sounds/music-menu");
  step(30, kDt);
  EXPECT_EQ(plays(), std::vector<std::string>{"music-menu"});
  musicObject("sounds/music-bonus");
  // 1.5 s leaves time for the old clip to fade out, since the new one is logged only when it
  // starts.
  step(30, kDt);
  EXPECT_EQ(plays(), (std::vector<std::string>{"music-menu", "music-bonus"}));
}

TEST_F(MusicTest, LoadingTheSettingsSwitchesTheMusicOnOrOff) {
  MusicManager::play(menu_, 0, 0);
  step(1, kDt);
  settings().musicVolume = 0;
  // Stores the 0 so that LoadSetting reads it back; below, the stored value is changed directly
  // instead.
  settings().SaveSetting();
  settings().LoadSetting();
  EXPECT_FLOAT_EQ(source().volume, 0);
  plat::Prefs::setFloat("musicVolume", 0.3f);
  settings().LoadSetting();
  EXPECT_FLOAT_EQ(source().volume, 1) << "any volume above 0 is full volume";
}

}  // namespace
