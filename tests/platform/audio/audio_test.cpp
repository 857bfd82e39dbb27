#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/audio/null_audio_backend.hpp"
#include "platform/audio/register_types.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::AudioEvent;
using plat::AudioSource;
using plat::NullAudioBackend;

constexpr float kDt = 0.1f;
constexpr double kEps = 1e-4;

// A mono 8-bit RIFF WAVE of silence lasting `seconds` at `rate` samples per second.
std::string wav(double seconds, uint32_t rate = 8000) {
  const auto samples = static_cast<uint32_t>(std::lround(seconds * rate));
  std::string out;
  auto u32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
  };
  auto u16 = [&](uint16_t v) {
    out.push_back(static_cast<char>(v & 0xff));
    out.push_back(static_cast<char>(v >> 8));
  };
  out += "RIFF";
  u32(36 + samples);
  out += "WAVEfmt ";
  u32(16);
  u16(1);     // PCM
  u16(1);     // mono
  u32(rate);  // samples per second
  u32(rate);  // bytes per second
  u16(1);     // bytes per frame
  u16(8);     // bits per sample
  out += "data";
  u32(samples);
  out.append(samples, static_cast<char>(0x80));
  return out;
}

class AudioTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    plat::registerAudioTypes();
    EngineFixture::SetUp();
    writeAsset("resources/sounds/pop.wav", wav(1.0));
    writeAsset("resources/sounds/click.wav", wav(0.25));
    useScratchAssets();
    auto backend = std::make_unique<NullAudioBackend>();
    log_ = backend.get();
    plat::setAudioBackend(std::move(backend));
    pop = engine().resources().load<plat::AudioClip>("sounds/pop");
    click = engine().resources().load<plat::AudioClip>("sounds/click");
    ASSERT_TRUE(pop && click);
  }

  AudioSource& source(const std::string& name = "speaker") {
    auto* s = engine().createObject(name).addComponent<AudioSource>();
    s->clip = pop;
    return *s;
  }
  double now() const { return engine().realtimeAsDouble(); }
  // The log as "event clip" texts, for whole-sequence checks.
  std::vector<std::string> events() const {
    std::vector<std::string> out;
    const char* names[] = {"play", "stop", "end", "pause", "resume"};
    for (auto& e : log_->log()) out.push_back(std::string(names[static_cast<int>(e.event)]) + " " + e.clip);
    return out;
  }
  const plat::AudioLogEntry* last(AudioEvent e) const {
    const plat::AudioLogEntry* found = nullptr;
    for (auto& entry : log_->log())
      if (entry.event == e) found = &entry;
    return found;
  }

  NullAudioBackend* log_ = nullptr;
  std::shared_ptr<plat::AudioClip> pop, click;
};

using Log = std::vector<std::string>;

TEST_F(AudioTest, ClipLengthComesFromTheWaveHeader) {
  EXPECT_NEAR(pop->length, 1.0, kEps);
  EXPECT_NEAR(click->length, 0.25, kEps);
}

TEST_F(AudioTest, PlayOnAwakeFromSceneDataPlaysOnEveryEnable) {
  writeAsset("scenes/room.json", R"({"objects": [
    {"name": "music", "components": [{"type": "AudioSource", "clip": "sounds/pop", "playOnAwake": true,
                                      "loop": true, "volume": 0.5}]},
    {"name": "quiet", "components": [{"type": "AudioSource", "clip": "sounds/click"}]}]})");
  ASSERT_OK(engine().scenes().loadImmediately("room"));
  plat::GameObject* music = engine().find("music");
  ASSERT_TRUE(music);
  auto* s = music->getComponent<AudioSource>();
  EXPECT_TRUE(s->isPlaying());
  EXPECT_EQ(events(), (Log{"play pop"}));
  EXPECT_FLOAT_EQ(log_->log()[0].volume, 0.5f);
  music->setActive(false);
  music->setActive(true);
  EXPECT_EQ(events(), (Log{"play pop", "stop pop", "play pop"}));
}

TEST_F(AudioTest, ASoundNamedInSceneDataMustExist) {
  writeAsset("scenes/bad.json", R"({"objects": [
    {"name": "broken", "components": [{"type": "AudioSource", "clip": "sounds/missing"}]}]})");
  std::string error = tenring::testing::messageOf(engine().scenes().loadImmediately("bad"));
  EXPECT_NE(error.find("field 'clip'"), std::string::npos) << error;
  EXPECT_NE(error.find("sounds/missing"), std::string::npos) << error;
}

TEST_F(AudioTest, AClipEndsWhenItRunsOutUnlessItLoops) {
  AudioSource& once = source("once");
  AudioSource& looped = source("looped");
  looped.loop = true;
  step(2, kDt);
  const double start = now();
  once.play();
  looped.play();
  step(5, kDt);
  EXPECT_TRUE(once.isPlaying());
  EXPECT_NEAR(once.time(), 0.5, kEps);
  step(6, kDt);
  EXPECT_FALSE(once.isPlaying());
  EXPECT_EQ(once.time(), 0);
  ASSERT_TRUE(last(AudioEvent::End));
  EXPECT_NEAR(last(AudioEvent::End)->time, start + 1.0, kEps);
  step(14, kDt);
  EXPECT_TRUE(looped.isPlaying());
  EXPECT_NEAR(looped.time(), 0.5, kEps);  // 2.5 s into a 1 s loop
  EXPECT_EQ(events(), (Log{"play pop", "play pop", "end pop"}));
}

TEST_F(AudioTest, PlayRestartsAndPitchSpeedsTheClipUp) {
  AudioSource& s = source();
  s.pitch = 2;
  s.play();
  step(2, kDt);
  EXPECT_NEAR(s.time(), 0.4, kEps);
  s.play();
  EXPECT_NEAR(s.time(), 0, kEps);
  const double start = now();
  step(6, kDt);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_NEAR(last(AudioEvent::End)->time, start + 0.5, kEps);
  EXPECT_FLOAT_EQ(last(AudioEvent::End)->pitch, 2.f);
  EXPECT_EQ(events(), (Log{"play pop", "stop pop", "play pop", "end pop"}));
}

TEST_F(AudioTest, OneShotsPlayBesideTheClipAndStopWithIt) {
  AudioSource& s = source();
  s.volume = 0.8f;
  s.playOneShot(click, 0.5f);
  EXPECT_FALSE(s.isPlaying());  // a one-shot is not the clip
  EXPECT_FLOAT_EQ(last(AudioEvent::Play)->volume, 0.4f);
  step(3, kDt);
  EXPECT_EQ(events(), (Log{"play click", "end click"}));

  s.play();
  s.playOneShot(click);
  s.playOneShot(nullptr);
  step(1, kDt);
  EXPECT_EQ(log_->voiceCount(), 2);
  s.stop();
  EXPECT_EQ(log_->voiceCount(), 0);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_EQ(events(), (Log{"play click", "end click", "play pop", "play click", "stop pop", "stop click"}));
}

TEST_F(AudioTest, PauseHoldsTheClipAndUnPauseGoesOn) {
  AudioSource& s = source();
  s.play();
  const double start = now();
  step(3, kDt);
  s.pause();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(s.isPaused());
  step(5, kDt);
  EXPECT_NEAR(s.time(), 0.3, kEps);
  s.unPause();
  EXPECT_TRUE(s.isPlaying());
  step(2, kDt);
  EXPECT_NEAR(s.time(), 0.5, kEps);
  step(6, kDt);
  EXPECT_FALSE(s.isPlaying());
  EXPECT_NEAR(last(AudioEvent::End)->time, start + 1.5, kEps);
  EXPECT_EQ(events(), (Log{"play pop", "pause pop", "resume pop", "end pop"}));
}

TEST_F(AudioTest, SoundsKeepRealTimeWhileTheGameIsPaused) {
  AudioSource& s = source();
  s.play();
  engine().setTimeScale(0);
  step(4, kDt);
  EXPECT_NEAR(s.time(), 0.4, kEps);
}

TEST_F(AudioTest, DeactivatingOrDisablingStopsEverySound) {
  struct Case {
    const char* name;
    void (*silence)(plat::Engine&, AudioSource&);
  };
  const Case cases[] = {
      {"object deactivated", [](plat::Engine&, AudioSource& s) { s.gameObject().setActive(false); }},
      {"source disabled", [](plat::Engine&, AudioSource& s) { s.setEnabled(false); }},
      {"object destroyed", [](plat::Engine& e, AudioSource& s) { e.destroy(s.gameObject()); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    log_->clearLog();
    AudioSource& s = source(c.name);
    s.loop = true;
    s.play();
    s.playOneShot(click);
    step(1, kDt);
    c.silence(engine(), s);
    step(1, kDt);
    EXPECT_EQ(log_->voiceCount(), 0);
    EXPECT_EQ(events(), (Log{"play pop", "play click", "stop pop", "stop click"}));
  }
  AudioSource& off = source("off");
  off.gameObject().setActive(false);
  off.play();
  off.playOneShot(click);
  EXPECT_EQ(log_->voiceCount(), 0);
}

TEST_F(AudioTest, VolumeFallsOffWithDistanceFromTheListener) {
  auto& ear = engine().createObject("ear");
  ear.addComponent<plat::AudioListener>();
  ear.transform().setPosition({0, 1, 0});
  struct Case {
    float distance, blend, expected;
  };
  // minDistance 2, maxDistance 20, volume 0.8.
  const Case cases[] = {
      {1, 1, 0.8f}, {2, 1, 0.8f}, {4, 1, 0.4f}, {10, 1, 0.16f}, {25, 1, 0.f}, {4, 0.5f, 0.8f * 0.75f}, {25, 0, 0.8f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "distance " << c.distance << ", blend " << c.blend);
    AudioSource& s = source();
    s.volume = 0.8f;
    s.minDistance = 2;
    s.maxDistance = 20;
    s.spatialBlend = c.blend;
    s.transform().setPosition({0, 1, c.distance});
    s.play();
    EXPECT_NEAR(last(AudioEvent::Play)->volume, c.expected, 1e-5);
    // Moving is heard from the next frame on.
    s.transform().setPosition({0, 1, 2 * c.distance});
    step(1, kDt);
    const float moved = (1 - c.blend) + c.blend * plat::distanceGain(2 * c.distance, 2, 20);
    EXPECT_NEAR(s.voiceParams().volume, 0.8f * moved, 1e-5);
    s.stop();
  }
}

TEST_F(AudioTest, BackendGetsTheFinalVolumeEachFrame) {
  auto& ear = engine().createObject("ear");
  ear.addComponent<plat::AudioListener>();
  AudioSource& s = source();
  s.spatialBlend = 1;
  s.loop = true;
  s.transform().setPosition({3, 0, 0});  // on the listener's right
  s.play();
  plat::VoiceId voice = log_->log().back().voice;
  step(1, kDt);
  ASSERT_TRUE(log_->params(voice));
  EXPECT_NEAR(log_->params(voice)->volume, 1.f / 3.f, 1e-5);
  EXPECT_GT(log_->params(voice)->pan, 0.9f);
  s.transform().setPosition({-6, 0, 0});
  s.mute = true;
  step(1, kDt);
  EXPECT_EQ(log_->params(voice)->volume, 0.f);
  EXPECT_LT(log_->params(voice)->pan, -0.9f);
  EXPECT_TRUE(s.isPlaying());  // muted, not stopped
  s.mute = false;
  ear.setActive(false);  // no listener: heard as if at it
  step(1, kDt);
  EXPECT_EQ(log_->params(voice)->volume, 1.f);
}

TEST_F(AudioTest, ReplacingTheBackendStopsEverySound) {
  AudioSource& s = source();
  s.loop = true;
  s.play();
  plat::setAudioBackend(nullptr);
  EXPECT_FALSE(s.isPlaying());
  step(1, kDt);
  auto& fresh = dynamic_cast<NullAudioBackend&>(plat::audioBackend());
  EXPECT_EQ(fresh.voiceCount(), 0);
  s.play();
  EXPECT_EQ(fresh.voiceCount(), 1);
}

TEST_F(AudioTest, NothingPlaysWithoutAClip) {
  AudioSource& s = source();
  s.clip = nullptr;
  s.play();
  EXPECT_FALSE(s.isPlaying());
  EXPECT_TRUE(log_->log().empty());
}

}  // namespace
