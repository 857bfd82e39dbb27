/*
 * Plays sound effects through TqUtility and the pop components, then reads the backend's event log
 * to see what was heard. The fixture starts the shell with four clips and fills one AudioProvider
 * with a table entry for each; tests compare logged clips, pitches and volumes with that table.
 * Time is stepped by hand, and the order matters: pops are refused for about the first half
 * second, so a test that expects one usually steps past that window first. Later tests cover the
 * limit on groups, pooled players, delayed pops, the table read from scene data and a player that
 * fades in.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game_object_provider.hpp"
#include "data/setting_data.hpp"
#include "data/start_flag_state.hpp"
#include "match/simulation_sound.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/null_audio_backend.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/pool/pools.hpp"
#include "shell/audio/audio_provider.hpp"
#include "shell/audio/sound_components.hpp"
#include "shell/audio/sound_pop.hpp"
#include "shell/audio/tq_audio_control.hpp"
#include "shell/register_types.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::AudioEvent;

class AudioTest : public tenring::testing::ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // Runs before the shell starts, so that a derived fixture's files are already in place when
    // the shell looks for assets.
    beforeStart();
    // A fatal assertion inside startShell returns from that function alone; the wrapper makes
    // SetUp stop as well.
    ASSERT_NO_FATAL_FAILURE(startShell({"pop", "click", "skeetShot", "win"}));
    provider_ = engine().createObject("Audio").addComponent<AudioProvider>();
    ASSERT_EQ(AudioProvider::Instance(), provider_);
    // "pop" and "click" share a group, so one can block the other. "win" has no group and can be
    // repeated at once, which is why tests that count plays use it. "pop" alone has a pitch and
    // volume other than 1, which shows whether the entry's settings are applied.
    provider_->audioData = {
        entry("pop", "ui", 1.2f, 0.8f),
        entry("click", "ui"),
        entry("skeetShot", "shot"),
        entry("win", ""),
    };
  }
  TqAudioData entry(const std::string& name, const std::string& group, float pitch = 1, float volume = 1) {
    TqAudioData d;
    d.name = name;
    d.clip = clip(name);
    d.groupName = group;
    d.pitch = pitch;
    d.volume = volume;
    return d;
  }
  // Writes what the scratch assets need besides the sounds.
  virtual void beforeStart() {}
  // Steps past the start-up mute window.
  void pastMuteWindow() { stepSeconds(0.6f); }

  // Belongs to its game object. The scene data test destroys that object, and the pointer must not
  // be used after that.
  AudioProvider* provider_ = nullptr;
};

TEST_F(AudioTest, APooledPopPlaysTheEntryWithItsSettingsOrTheGivenOnes) {
  pastMuteWindow();
  plat::GameObject* player = TqUtility::SoundPopAtOrigin("pop");
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(plat::Pools::get("audio")->isSpawned(player->transform()));
  const plat::AudioLogEntry* played = last(AudioEvent::Play);
  ASSERT_NE(played, nullptr);
  EXPECT_EQ(played->clip, "pop");
  EXPECT_FLOAT_EQ(played->pitch, 1.2f);
  EXPECT_FLOAT_EQ(played->volume, 0.8f);
  auto* src = player->getComponent<plat::AudioSource>();
  // The entry sets no range, so these distances do not come from a value in this table.
  EXPECT_FLOAT_EQ(src->maxDistance, 10);
  EXPECT_FLOAT_EQ(src->minDistance, 5);

  TqUtility::soundPopAtOrigin("win", 1.5f, 0.3f);
  played = last(AudioEvent::Play);
  EXPECT_EQ(played->clip, "win");
  EXPECT_FLOAT_EQ(played->pitch, 1.5f);
  EXPECT_FLOAT_EQ(played->volume, 0.3f);

  // 0 stands for the entry's value.
  TqUtility::soundPopPoolSpawn("win", plat::Vec3(1, 2, 3), 0.f, 0.f);
  played = last(AudioEvent::Play);
  EXPECT_FLOAT_EQ(played->pitch, 1);
  EXPECT_FLOAT_EQ(played->volume, 1);

  // An unknown name logs nothing: the count stays at one "pop" and two "win".
  TqUtility::soundPopAtOrigin("no such sound");
  EXPECT_EQ(plays().size(), 3u);
}

// Brackets the end of the window: silent at 0.4 s, audible at 0.4 + 0.15 = 0.55 s. The sound has
// no group, so the refusals cannot come from the group limit.
TEST_F(AudioTest, PopsAreSilentDuringTheStartUpMuteWindow) {
  stepSeconds(0.4f);
  TqUtility::soundPopAtOrigin("win");
  TqUtility::soundPop("win", plat::Vec3(0));
  EXPECT_EQ(TqUtility::SoundPopAtOrigin("win"), nullptr);
  EXPECT_TRUE(plays().empty());
  stepSeconds(0.15f);
  TqUtility::soundPopAtOrigin("win");
  EXPECT_EQ(plays(), std::vector<std::string>{"win"});
}

TEST_F(AudioTest, EffectVolumeZeroSilencesEveryPop) {
  pastMuteWindow();
  settings().effectVolume = 0;
  plat::GameObject& holder = engine().createObject("holder");
  TqUtility::soundPopAtOrigin("win");
  TqUtility::soundPopPoolSpawn("win", plat::Vec3(0), 1.f, 1.f);
  TqUtility::soundPop("win", plat::Vec3(0));
  TqUtility::soundPopVolume("win", 0.5f, plat::Vec3(0));
  TqUtility::soundPop(holder, "win");
  plat::GameObject& popper = engine().createObject("popper");
  // TqSoundPop pops when it is enabled. The object stays inactive until soundName is set, or the
  // component would be enabled without a name.
  popper.setActive(false);
  popper.addComponent<TqSoundPop>()->soundName = "win";
  popper.setActive(true);
  // Gives anything put off to the next frame a chance to play before the log is checked.
  step();
  EXPECT_TRUE(plays().empty());

  // The setting is looked up at each pop, so raising it is enough. One play comes from the holder,
  // the other from switching the popper off and on, which enables its component again.
  settings().effectVolume = 1;
  TqUtility::soundPop(holder, "win");
  popper.setActive(false);
  popper.setActive(true);
  EXPECT_EQ(plays(), (std::vector<std::string>{"win", "win"}));
}

TEST_F(AudioTest, WithoutSettingsNothingPlays) {
  pastMuteWindow();
  engine().destroy(settings().gameObject());
  // The destroyed settings object is gone after a step; the assertion below makes sure of it
  // before the pops are tried.
  step();
  ASSERT_EQ(SettingData::Instance(), nullptr);
  TqUtility::soundPopAtOrigin("win");
  TqUtility::soundPop("win", plat::Vec3(0));
  EXPECT_TRUE(plays().empty());
}

TEST_F(AudioTest, AVenueLoopFollowsTheEffectSetting) {
  pastMuteWindow();
  for (float effect : {1.f, 0.f}) {
    settings().effectVolume = effect;
    plat::GameObject& venue = engine().createObject("venue");
    // Kept inactive until both components are set up, so that activation finds the source, its
    // clip and BgSoundPop complete.
    venue.setActive(false);
    auto* loop = venue.addComponent<plat::AudioSource>();
    loop->clip = clip("skeetShot");
    loop->loop = true;
    loop->playOnAwake = true;  // the loop would start by itself
    venue.addComponent<BgSoundPop>()->audioSource = loop;
    venue.setActive(true);
    EXPECT_EQ(loop->isPlaying(), effect > 0) << "effect volume " << effect;
  }
}

// The group is judged by the time since its last play. After 0.05 s "click" is refused; 0.6 s
// later the gap to "pop" is 0.65 s, beyond the default window of 0.5 s, so it plays without
// depending on chance.
TEST_F(AudioTest, AGroupPlaysOnceWithinAShortGapAndAgainAfterTheWindow) {
  pastMuteWindow();
  TqUtility::soundPopAtOrigin("pop");
  stepSeconds(0.05f);
  TqUtility::soundPopAtOrigin("click");      // same group
  TqUtility::soundPopAtOrigin("skeetShot");  // another group
  EXPECT_EQ(plays(), (std::vector<std::string>{"pop", "skeetShot"}));
  stepSeconds(0.6f);
  TqUtility::soundPopAtOrigin("click");
  EXPECT_EQ(plays(), (std::vector<std::string>{"pop", "skeetShot", "click"}));
  // No group: never limited.
  TqUtility::soundPopAtOrigin("win");
  TqUtility::soundPopAtOrigin("win");
  EXPECT_EQ(plays().size(), 5u);
}

TEST_F(AudioTest, TheChanceToPlayGrowsWithTheGap) {
  pastMuteWindow();
  const TqAudioData& pop = *provider_->GetAudioData("pop");
  struct Case {
    float gap;
    // Bounds around the expected count. A gap of 0.2 gives (0.2 - 0.1) / 0.4 = 0.25, so about 250
    // of 1000; 0.45 gives 0.875, so about 875. The margins exceed three standard deviations (about
    // 14 tries at 0.25), which keeps random failures rare. Gaps below 0.1 or above 0.5 are certain
    // and get exact bounds.
    int least, most;  // of 1000 tries
  };
  // With the default window the chance is (gap - 0.1) / 0.4.
  for (Case c : {Case{0.05f, 0, 0}, Case{0.099f, 0, 0}, Case{0.2f, 200, 300}, Case{0.3f, 450, 550},
                 Case{0.45f, 830, 920}, Case{0.51f, 1000, 1000}}) {
    int allowed = 0;
    for (int i = 0; i < 1000; ++i) {
      const float now = engine().realtimeSinceStartup();
      // Set again for each try, because an allowed play overwrites it with the current time and
      // the next try would then see a gap of 0.
      provider_->audioGroupCount["ui"] = now - c.gap;
      if (provider_->GetSoundIsAvailable(pop)) {
        ++allowed;
        EXPECT_FLOAT_EQ(provider_->audioGroupCount["ui"], now) << "an allowed play records its time";
      }
    }
    EXPECT_GE(allowed, c.least) << "gap " << c.gap;
    EXPECT_LE(allowed, c.most) << "gap " << c.gap;
  }
}

TEST_F(AudioTest, APooledPlayerGoesBackToThePoolWhenItsClipEnds) {
  pastMuteWindow();
  plat::GameObject* first = TqUtility::SoundPopAtOrigin("win");
  ASSERT_NE(first, nullptr);
  plat::SpawnPool* pool = plat::Pools::get("audio");
  EXPECT_EQ(pool->spawnedCount(), 1);
  stepSeconds(1.0f);
  EXPECT_EQ(pool->spawnedCount(), 1) << "win lasts 1.24 s";
  // Brings the total to 1.35 s, past the clip's 1.24 s, so the player must be back in the pool,
  // inactive and ready for reuse.
  stepSeconds(0.35f);
  EXPECT_EQ(pool->spawnedCount(), 0);
  EXPECT_EQ(pool->availableCount(), 1);
  EXPECT_FALSE(first->activeSelf());
  plat::GameObject* second = TqUtility::SoundPopAtOrigin("win");
  EXPECT_EQ(second, first) << "the player is reused";
  EXPECT_EQ(plays().size(), 2u);
}

TEST_F(AudioTest, ALoopingPooledPopEndsAfterOneClipLength) {
  pastMuteWindow();
  // A looping source does not end by itself, so the return to the pool and the logged Stop show
  // that the player is ended after the clip's length.
  plat::GameObject* player = TqUtility::SoundPopAtOrigin("pop", true);
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->getComponent<plat::AudioSource>()->loop);
  stepSeconds(0.3f);
  EXPECT_FALSE(plat::Pools::get("audio")->isSpawned(player->transform()));
  ASSERT_NE(last(AudioEvent::Stop), nullptr);
  EXPECT_EQ(last(AudioEvent::Stop)->clip, "pop");
}

// The shell installs the rivals' shot sound in every engine.
TEST_F(AudioTest, TheRivalSimulatorsShotsAreHeard) {
  pastMuteWindow();
  SimulationSound::PlayShot("pop", 0.5f);
  // Fatal on purpose: back() below needs a log that is not empty.
  ASSERT_EQ(plays(), (std::vector<std::string>{"pop"}));
  EXPECT_FLOAT_EQ(log().log().back().volume, 0.4f) << "the entry's 0.8 times the rival's 0.5";
}

TEST_F(AudioTest, ANewObjectPopHasItsOwnPlayerAndNoGroupLimit) {
  pastMuteWindow();
  TqUtility::soundPop("pop", plat::Vec3(4, 0, 0));
  // Played in the same frame as another sound of group "ui". A pooled pop would be refused at a
  // gap of 0, so two logged plays show that this path skips the group limit.
  TqUtility::soundPopVolume("pop", 0.5f, plat::Vec3(0));
  ASSERT_EQ(plays(), (std::vector<std::string>{"pop", "pop"}));
  EXPECT_FLOAT_EQ(log().log().back().volume, 0.4f) << "the entry's 0.8 times 0.5";
  plat::GameObject* player = engine().find("audio-pop");
  ASSERT_NE(player, nullptr);
  // Both pops make an object of this name; x = 4 identifies the first, as the second was placed at
  // 0.
  EXPECT_FLOAT_EQ(player->transform().position().x, 4);
  EXPECT_EQ(plat::Pools::get("audio"), nullptr) << "no pool involved";
  stepSeconds(0.3f);
  EXPECT_EQ(engine().find("audio-pop"), nullptr) << "destroyed when its clip ended";
}

// Deliberately does not step past the mute window: a pop on an object's own source is not held
// back by it.
TEST_F(AudioTest, AnOwnSourcePopPlaysOnTheObjectEvenDuringTheMuteWindow) {
  plat::GameObject& obj = engine().createObject("gun");
  TqUtility::soundPop(obj, "pop", true, true);
  auto* src = obj.getComponent<plat::AudioSource>();
  ASSERT_NE(src, nullptr) << "a source is added";
  EXPECT_TRUE(src->playOnAwake);
  EXPECT_TRUE(src->loop);
  EXPECT_TRUE(src->isPlaying());
  EXPECT_FLOAT_EQ(src->pitch, 1.2f);
  EXPECT_EQ(plays(), std::vector<std::string>{"pop"});
  TqUtility::removeSound(obj);
  EXPECT_FALSE(src->isPlaying());
  // The lookup fails before the source is touched, so it returns false and the old clip stays.
  EXPECT_FALSE(provider_->PlayAudioSource(*src, "unknown"));
  EXPECT_EQ(src->clip, clip("pop")) << "an unknown name changes nothing";
}

TEST_F(AudioTest, EffectPopStartsTheRegisteredObjectAndPlaysOnIt) {
  pastMuteWindow();
  engine().createObject("registry").addComponent<GameObjectProvider>();
  plat::GameObject& effect = engine().createObject("win");
  // Inactive at first, so that activeSelf below proves effectPop switched it on.
  effect.setActive(false);
  GameObjectProvider::InsertObject(&effect);
  // With "=" as the sound, the effect's own name is used, here "win".
  plat::GameObject* popped = TqUtility::effectPop("win", plat::Vec3(1, 1, 0), "=");
  ASSERT_EQ(popped, &effect);
  EXPECT_TRUE(effect.activeSelf());
  EXPECT_FLOAT_EQ(effect.transform().position().x, 1);
  EXPECT_EQ(plays(), std::vector<std::string>{"win"});
  // Without a registered object the result is null, even though "pop" is a valid sound.
  EXPECT_EQ(TqUtility::effectPop("nothing", plat::Vec3(0), "pop"), nullptr);
}

TEST_F(AudioTest, DelayedPopsShareOneClock) {
  stepSeconds(1.2f);
  auto make = [&](const char* name) {
    plat::GameObject& obj = engine().createObject(name);
    // The component pops on being enabled, so its name and delay are set while the object is
    // inactive.
    obj.setActive(false);
    auto* c = obj.addComponent<TqSoundPopDelay>();
    c->soundName = "win";
    c->delayTime = 1;
    return &obj;
  };
  plat::GameObject* a = make("a");
  plat::GameObject* b = make("b");
  a->setActive(true);
  b->setActive(true);
  EXPECT_EQ(plays().size(), 1u) << "two enabled in the same frame pop once";
  stepSeconds(0.5f);
  plat::GameObject* c = make("c");
  c->setActive(true);
  EXPECT_EQ(plays().size(), 1u) << "within the delay of the last pop";
  // Now 0.5 + 0.6 = 1.1 s after the first pop, past the delay of 1 s. The refused try at 0.5 s
  // must not have restarted the clock: counted from there only 0.6 s have passed and this pop
  // would be refused too.
  stepSeconds(0.6f);
  c->setActive(false);
  c->setActive(true);
  EXPECT_EQ(plays().size(), 2u);
}

// The delay of 5 s is far longer than the time stepped so far. The pop still sounds, so having no
// earlier pop must not be treated as a pop at time 0.
TEST_F(AudioTest, TheFirstDelayedPopSoundsWhateverItsDelay) {
  pastMuteWindow();
  plat::GameObject& obj = engine().createObject("first");
  obj.setActive(false);
  auto* c = obj.addComponent<TqSoundPopDelay>();
  c->soundName = "win";
  c->delayTime = 5;
  obj.setActive(true);
  EXPECT_EQ(plays(), std::vector<std::string>{"win"});
}

// A delayed pop that did not sound does not hold the next one back.
TEST_F(AudioTest, ARefusedDelayedPopIsNotRecorded) {
  // One reason for a refusal: refuse brings the condition about, and allow lifts it before the
  // next pop is tried.
  struct Case {
    const char* why;
    const char* sound;
    std::function<void()> refuse, allow;
  };
  // Lives outside the fixture, so it is saved here and put back, or the changed value could reach
  // later tests.
  const float sceneStart = TqUtility::sceneStartTime;
  // Moving the scene start to the present opens the mute window again. The group row marks "ui" as
  // played just now and needs no undoing, because the pop that follows is "win", which has no
  // group.
  const std::vector<Case> cases = {
      {"start-up mute window", "win", [&] { TqUtility::sceneStartTime = engine().time(); },
       [&] { TqUtility::sceneStartTime = sceneStart; }},
      {"effects off", "win", [&] { settings().effectVolume = 0; }, [&] { settings().effectVolume = 1; }},
      {"unknown name", "no such sound", [] {}, [] {}},
      {"group limit", "click", [&] { provider_->audioGroupCount["ui"] = engine().realtimeSinceStartup(); }, [] {}},
  };
  auto delayed = [&](const char* sound) {
    plat::GameObject& obj = engine().createObject("delayed");
    obj.setActive(false);
    auto* c = obj.addComponent<TqSoundPopDelay>();
    c->soundName = sound;
    c->delayTime = 1;
    obj.setActive(true);
  };
  pastMuteWindow();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.why);
    // The previous case ended with a pop that sounded, which would block this one for its delay of
    // 1 s.
    stepSeconds(1.2f);  // past the delay of any earlier pop
    const size_t before = plays().size();
    c.refuse();
    delayed(c.sound);
    c.allow();
    EXPECT_EQ(plays().size(), before) << "refused";
    // Much shorter than the delay of 1 s, so if the refused pop had been recorded, "win" would be
    // held back here.
    stepSeconds(0.1f);
    delayed("win");
    EXPECT_EQ(plays().size(), before + 1) << "the refused pop holds nothing back";
  }
  TqUtility::sceneStartTime = sceneStart;
}

// Fields left out of the JSON keep their defaults: repeatMinimumInterval stays 0.1, and "shot"
// gets volume 1 and an empty group.
TEST_F(AudioTest, TheSoundTableIsReadFromSceneData) {
  writeAsset("scenes/boot.json", R"({"objects": [{"name": "Sounds", "components": [{"type": "AudioProvider",
    "repeatTimeWindow": 0.6,
    "audioData": [{"name": "pop", "clip": "sounds/pop", "groupName": "ui", "volume": 0.7},
                  {"name": "shot", "clip": "sounds/skeetShot", "pitch": 0.9, "range": 40, "spread": 90}]}]}]})");
  writeSceneList({"boot"});
  // The fixture's provider goes first, so that Instance() can only be the one loaded from the
  // scene. provider_ is dangling from here on.
  engine().destroy(provider_->gameObject());
  step();
  ASSERT_OK(engine().scenes().loadImmediately("boot", plat::LoadMode::Additive));
  AudioProvider* loaded = AudioProvider::Instance();
  ASSERT_NE(loaded, nullptr);
  EXPECT_FLOAT_EQ(loaded->repeatTimeWindow, 0.6f);
  EXPECT_FLOAT_EQ(loaded->repeatMinimumInterval, 0.1f);
  ASSERT_EQ(loaded->audioData.size(), 2u);
  const TqAudioData* shot = loaded->GetAudioData("shot");
  ASSERT_NE(shot, nullptr);
  EXPECT_EQ(shot->clip, clip("skeetShot"));
  EXPECT_FLOAT_EQ(shot->pitch, 0.9f);
  EXPECT_FLOAT_EQ(shot->volume, 1);
  EXPECT_FLOAT_EQ(shot->range, 40);
  EXPECT_EQ(shot->groupName, "");
  EXPECT_EQ(loaded->GetAudioClip("pop"), clip("pop"));
  EXPECT_EQ(loaded->GetAudioClip("none"), nullptr);

  // A clip that cannot be found must fail the load, with a message naming both the field's path
  // and the missing asset.
  writeAsset("scenes/bad.json", R"({"objects": [{"name": "Sounds", "components": [{"type": "AudioProvider",
    "audioData": [{"name": "pop", "clip": "sounds/missing"}]}]}]})");
  writeSceneList({"boot", "bad"});
  const std::string error =
      tenring::testing::messageOf(engine().scenes().loadImmediately("bad", plat::LoadMode::Additive));
  EXPECT_NE(error.find("audioData[0].clip"), std::string::npos) << error;
  EXPECT_NE(error.find("sounds/missing"), std::string::npos) << error;
}

// Repeats the audio fixture with a player prefab that fades in over 0.5 s.
class FadingPlayerTest : public AudioTest {
 protected:
  void beforeStart() override {
    writeAsset("resources/audioPrefab.prefab.json", R"({"object": {"name": "audioPrefab", "components": [
      {"type": "AudioSource"}, {"type": "TqAudioControlPoolSpawner", "fadeTime": 0.5}]}})");
  }
};

// Follows the fade step by step: 12 frames give 12 of 30 steps, a volume of 0.4, and 18 more
// complete it. The entry for "win" has volume 1, so that is where the fade ends.
TEST_F(FadingPlayerTest, APlayerFadesInOverItsFadeTimeAndIsNotRestartedMeanwhile) {
  pastMuteWindow();
  plat::GameObject* player = TqUtility::SoundPopAtOrigin("win");
  ASSERT_NE(player, nullptr);
  auto* src = player->getComponent<plat::AudioSource>();
  auto* control = player->getComponent<TqAudioControl>();
  EXPECT_EQ(control->stat, TqAudioControl::Stat::fadein);
  EXPECT_FLOAT_EQ(src->volume, 0);
  // Frames a little longer than a step (0.5 s / 30 steps at the settings'
  // 60 fps), so that every frame takes one step.
  const float dt = 0.02f;
  float previous = 0;
  int rises = 0;
  for (int frame = 0; frame < 12; ++frame) {
    step(1, dt);
    EXPECT_GE(src->volume, previous);
    if (src->volume > previous) ++rises;
    previous = src->volume;
  }
  EXPECT_EQ(rises, 12) << "one step a frame";
  EXPECT_NEAR(src->volume, 12.f / 30.f, 1e-5) << "12 of 30 steps";
  const size_t playsBefore = plays().size();
  // Starting again during the fade must neither log a second play nor set the volume back to 0.
  control->Startup();
  EXPECT_EQ(plays().size(), playsBefore) << "no restart while fading in";
  EXPECT_FLOAT_EQ(src->volume, previous);
  step(18, dt);
  EXPECT_EQ(control->stat, TqAudioControl::Stat::play);
  EXPECT_FLOAT_EQ(src->volume, 1);
}

}  // namespace
