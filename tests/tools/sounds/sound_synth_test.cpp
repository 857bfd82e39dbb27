/*
 * Checks the sounds made in code from the name to the engine: synthesize turns a name into
 * samples, or nothing for an unknown name, and encodeWav turns the samples into the bytes of a
 * wave file. The tests look at the samples for repeatability, length and loudness, and at the
 * bytes for their header fields. The last test writes the files as scratch assets and loads them
 * back through the engine's resources. kEffects is kept by hand and is held against the
 * generator's own list.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/resources.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tools/sounds/synth.hpp"

namespace {

using tenring::sounds::encodeWav;
using tenring::sounds::synthesize;

// Joins the bytes lowest first, whatever the machine's own byte order: 0x10, 0x27, 0, 0 gives
// 0x2710, or 10000. Each byte is widened before its shift so the top one can't run into a sign
// bit.
uint32_t le32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
uint16_t le16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}

// Every sound the game's code and screens play by name.
const char* const kEffects[] = {"pop",     "click",     "clap",       "win",        "win2",        "failed",
                                "buy",     "skeetShot", "airgunShot", "bonusBreak", "ready",       "uiPop",
                                "pop_yes", "pop_no",    "help_bt",    "clayBreak",  "reloadClick", "shellDrop"};

TEST(SoundSynth, EverySoundTheGamePlaysIsMade) {
  for (const char* name : kEffects) {
    auto s = synthesize(name);
    ASSERT_TRUE(s) << name;
    EXPECT_EQ(s->name, name);
  }
  // The loop above finds a listed effect that isn't made; equal counts find one that is made but
  // not listed.
  EXPECT_EQ(tenring::sounds::effectNames().size(), std::size(kEffects));
  EXPECT_FALSE(tenring::sounds::musicNames().empty());
  for (const std::string& name : tenring::sounds::allNames()) EXPECT_TRUE(synthesize(name)) << name;
  EXPECT_FALSE(synthesize("no such sound"));
}

TEST(SoundSynth, OutputIsTheSameOnEveryRun) {
  for (const std::string& name : tenring::sounds::allNames())
    EXPECT_EQ(encodeWav(*synthesize(name)), encodeWav(*synthesize(name))) << name;
  // Two different shots must differ, or a generator that ignored the name would pass the
  // comparison above.
  EXPECT_NE(synthesize("skeetShot")->samples, synthesize("airgunShot")->samples);
}

TEST(SoundSynth, SoundsAreAudibleShortAndEndQuietly) {
  struct Bound {
    float least, most;  // seconds
  };
  for (const std::string& name : tenring::sounds::allNames()) {
    const auto s = *synthesize(name);
    const bool music = name.rfind("music-", 0) == 0;
    const Bound b = music ? Bound{10, 30} : Bound{0.02f, 2};
    EXPECT_GE(s.seconds(), b.least) << name;
    EXPECT_LE(s.seconds(), b.most) << name;
    int peak = 0;
    // As an int, the lowest sample, -32768, becomes 32768, so clipping on the negative side fails
    // the limit below too.
    for (int16_t v : s.samples) peak = std::max(peak, std::abs(static_cast<int>(v)));
    EXPECT_GT(peak, 16000) << name << " is too quiet";
    EXPECT_LT(peak, 32767) << name << " clips";
    if (!music) {
      // No click at either end of an effect.
      EXPECT_LT(std::abs(s.samples.front()), 1000) << name;
      EXPECT_LT(std::abs(s.samples.back()), 1000) << name;
    }
  }
}

TEST(SoundSynth, WaveFilesAreSixteenBitMonoPcm) {
  const auto s = *synthesize("buy");
  const auto bytes = encodeWav(s);
  ASSERT_GE(bytes.size(), 44u);
  EXPECT_EQ(std::memcmp(bytes.data(), "RIFF", 4), 0);
  // The RIFF size leaves out the eight bytes of the tag and of the size itself.
  EXPECT_EQ(le32(bytes.data() + 4), bytes.size() - 8);
  EXPECT_EQ(std::memcmp(bytes.data() + 8, "WAVEfmt ", 8), 0);
  EXPECT_EQ(le16(bytes.data() + 20), 1) << "PCM";
  EXPECT_EQ(le16(bytes.data() + 22), 1) << "mono";
  EXPECT_EQ(le32(bytes.data() + 24), static_cast<uint32_t>(tenring::sounds::kSampleRate));
  EXPECT_EQ(le16(bytes.data() + 34), 16);
  EXPECT_EQ(std::memcmp(bytes.data() + 36, "data", 4), 0);
  EXPECT_EQ(le32(bytes.data() + 40), s.samples.size() * 2);
  // Sample 100 starts 200 bytes after the 44-byte header. The cast brings back the sign that le16
  // drops.
  EXPECT_EQ(static_cast<int16_t>(le16(bytes.data() + 44 + 200)), s.samples[100]);
}

class SoundFilesTest : public tenring::testing::EngineFixture {};

TEST_F(SoundFilesTest, TheEngineReadsTheFilesWithTheirLength) {
  for (const std::string& name : tenring::sounds::allNames()) {
    const auto s = *synthesize(name);
    const auto bytes = encodeWav(s);
    // Built from a range, the string keeps the zero bytes that wave data contains.
    writeAsset("resources/sounds/" + name + ".wav", std::string(bytes.begin(), bytes.end()));
  }
  useScratchAssets();
  for (const std::string& name : tenring::sounds::allNames()) {
    auto clip = engine().resources().load<plat::AudioClip>("sounds/" + name);
    ASSERT_TRUE(clip) << name << ": " << engine().resources().lastError().value_or(plat::Error()).message();
    EXPECT_NEAR(clip->length, synthesize(name)->seconds(), 1e-4) << name;
    EXPECT_EQ(clip->channels, 1);
    EXPECT_EQ(clip->frequency, tenring::sounds::kSampleRate);
  }
}

}  // namespace
