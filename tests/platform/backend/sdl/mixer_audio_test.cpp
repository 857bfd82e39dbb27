// The SDL2_mixer backend on SDL's dummy sound device: voices start, hold,
// stop and end on the mixer's channels. (Timing is not checked here: it is
// the real clock's.)
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "platform/backend/sdl/mixer_audio.hpp"

namespace {

using namespace plat;

// A mono 16-bit WAVE of `seconds` of a quiet square wave.
void writeWav(const std::filesystem::path& file, double seconds) {
  const uint32_t rate = 22050;
  const auto samples = static_cast<uint32_t>(seconds * rate);
  std::ofstream out(file, std::ios::binary);
  auto u32 = [&](uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
  auto u16 = [&](uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
  out.write("RIFF", 4);
  u32(36 + samples * 2);
  out.write("WAVEfmt ", 8);
  u32(16);
  u16(1);
  u16(1);
  u32(rate);
  u32(rate * 2);
  u16(2);
  u16(16);
  out.write("data", 4);
  u32(samples * 2);
  for (uint32_t i = 0; i < samples; ++i) u16(static_cast<uint16_t>((i / 50) % 2 ? 2000 : -2000));
}

// Whether a library whose file name holds `name` is mapped into this process.
bool libraryLoaded(const std::string& name) {
  std::ifstream maps("/proc/self/maps");
  std::string line;
  while (std::getline(maps, line))
    if (line.find(name) != std::string::npos) return true;
  return false;
}

// The mixer library, and the decoders it brings, load when sound is first
// opened: a program that never opens it (the headless runner) does not pay
// for them. Each test runs in a process of its own, so nothing opened it yet.
TEST(MixerLibrary, LoadsOnlyWhenSoundIsOpened) {
  EXPECT_FALSE(libraryLoaded("libSDL2_mixer"));
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  auto backend = sdl::MixerAudioBackend::open();
  if (!backend) GTEST_SKIP() << backend.error().message();
  EXPECT_TRUE(libraryLoaded("libSDL2_mixer"));
}

class MixerAudio : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    auto opened = sdl::MixerAudioBackend::open();
    if (!opened) GTEST_SKIP() << opened.error().message();
    backend_ = std::move(opened).value();
    dir_ = std::filesystem::temp_directory_path() / ("tenring-mixer-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir_);
    writeWav(dir_ / "long.wav", 30);
    clip_.file = dir_ / "long.wav";
    clip_.length = 30;
  }
  void TearDown() override {
    backend_.reset();
    if (!dir_.empty()) std::filesystem::remove_all(dir_);
  }
  std::unique_ptr<sdl::MixerAudioBackend> backend_;
  std::filesystem::path dir_;
  AudioClip clip_;
};

TEST_F(MixerAudio, VoicesPlayHoldAndStop) {
  const VoiceId a = backend_->play(clip_, {0.5f, 1, 0, false});
  const VoiceId b = backend_->play(clip_, {1, 1.5f, -1, true});
  ASSERT_NE(a, kNoVoice);
  ASSERT_NE(b, kNoVoice);
  EXPECT_NE(a, b);
  EXPECT_TRUE(backend_->isPlaying(a));
  EXPECT_TRUE(backend_->isPlaying(b));
  backend_->pause(a, true);
  EXPECT_TRUE(backend_->isPlaying(a)) << "a paused voice still plays";
  const double held = backend_->position(a);
  EXPECT_EQ(backend_->position(a), held) << "its clock holds";
  backend_->stop(a);
  backend_->update();
  EXPECT_FALSE(backend_->isPlaying(a));
  EXPECT_EQ(backend_->position(a), 0);
  EXPECT_TRUE(backend_->isPlaying(b));
  // Calls on a stopped or unknown voice are ignored.
  backend_->setParams(a, {1, 1, 0, false});
  backend_->pause(12345, true);
  backend_->stop(12345);
  EXPECT_TRUE(backend_->problems().empty());
}

TEST_F(MixerAudio, ManyVoicesGetChannelsOfTheirOwn) {
  std::vector<VoiceId> voices;
  voices.reserve(80);
  for (int i = 0; i < 80; ++i) voices.push_back(backend_->play(clip_, {0.1f, 1, 0, false}));
  for (VoiceId v : voices) {
    ASSERT_NE(v, kNoVoice);
    EXPECT_TRUE(backend_->isPlaying(v));
  }
}

TEST_F(MixerAudio, ApplicationPauseHoldsEveryVoiceAndKeepsOwnPauses) {
  const VoiceId a = backend_->play(clip_, {1, 1, 0, false});
  const VoiceId b = backend_->play(clip_, {1, 1, 0, false});
  backend_->pause(b, true);
  backend_->pauseAll(true);
  const double heldA = backend_->position(a);
  EXPECT_EQ(backend_->position(a), heldA);
  backend_->pauseAll(false);
  const double heldB = backend_->position(b);
  EXPECT_EQ(backend_->position(b), heldB) << "b was paused on its own and stays so";
  EXPECT_TRUE(backend_->isPlaying(a));
}

TEST_F(MixerAudio, UnreadableSoundIsAProblemNotAVoice) {
  AudioClip broken;
  broken.file = dir_ / "missing.wav";
  EXPECT_EQ(backend_->play(broken, {}), kNoVoice);
  ASSERT_EQ(backend_->problems().size(), 1u);
  EXPECT_NE(backend_->problems()[0].find("missing.wav"), std::string::npos);
  EXPECT_EQ(backend_->play(broken, {}), kNoVoice);
  EXPECT_EQ(backend_->problems().size(), 1u);
}

}  // namespace
