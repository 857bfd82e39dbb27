/*
 * Checks how the game's settings file is turned into a TqGameConfig and what the error says when
 * the file is bad. Most tests write a small JSON text to game.json in the fixture's root directory
 * through readText and read it back with TqGameConfigFile::read, so a real file is involved. One
 * test uses the shipped configuration through current() and TqConst instead, and another calls
 * seedFromStride directly.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "data/tq_const.hpp"
#include "data/tq_const_config.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

class GameConfigTest : public tenring::testing::EngineFixture {
 protected:
  plat::Result<TqGameConfig> readText(const std::string& text) {
    const auto file = rootDir() / "game.json";
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // read opens the file. With trunc, a test can call this repeatedly without leftovers of a
    // longer earlier text.
    std::ofstream(file, std::ios::binary | std::ios::trunc) << text;
    return TqGameConfigFile::read(file.string());
  }
};

const char* const kGood = R"({
  "saveFile": {"encryptKey1": "K3y-one!", "encryptKey2": "iv-two-#"},
  "protectedEntries": {"seedFirstLetter": "e", "seedStride": 7},
  "store": {"reviewURL": "https://example.com/store"},
  "timeService": {"host": "elsewhere"}
})";

TEST_F(GameConfigTest, TheShippedConfigurationHoldsTheSaveFileKeyAndVector) {
  // The shipped values are those of the save files already in players' hands.
  ASSERT_OK(TqGameConfigFile::current());
  EXPECT_EQ(TqConst::encryptKey1(), "q7!r=k2$");
  EXPECT_EQ(TqConst::encryptKey2(), "w9*t#p5m");
  EXPECT_EQ(TqGameConfigFile::current()->protectedEntrySeed.size(), 10u);
  EXPECT_EQ(TqConst::reviewURL().rfind("https://", 0), 0u);
}

TEST_F(GameConfigTest, AGoodFileGivesEveryValueAndIgnoresOtherSections) {
  plat::Result<TqGameConfig> read = readText(kGood);
  ASSERT_OK(read);
  const TqGameConfig& c = *read;
  EXPECT_EQ(c.encryptKey1, "K3y-one!");
  EXPECT_EQ(c.encryptKey2, "iv-two-#");
  // From e (4) in steps of 7, modulo 26: 4, 11, 18, 25, then 32 wraps to 6, which gives e, l, s,
  // z, g and so on.
  EXPECT_EQ(c.protectedEntrySeed, "elszgnubip");
  EXPECT_EQ(c.reviewURL, "https://example.com/store");
}

TEST_F(GameConfigTest, SeedsStepThroughTheAlphabetAndWrap) {
  EXPECT_EQ(TqGameConfigFile::seedFromStride(0, 1), "abcdefghij");
  EXPECT_EQ(TqGameConfigFile::seedFromStride(20, 1), "uvwxyzabcd");
  // A stride of 25 is one step back modulo 26: 25 + 25 = 50, and 50 - 26 = 24, so z is followed by
  // y.
  EXPECT_EQ(TqGameConfigFile::seedFromStride(25, 25), "zyxwvutsrq");
}

TEST_F(GameConfigTest, ABadFileNamesTheKeyButNeverAValue) {
  struct Case {
    std::string text;
    std::string names;  // what the message must name
  };
  const std::string keys = R"("saveFile": {"encryptKey1": "K3y-one!", "encryptKey2": "iv-two-#"})";
  const std::string seed = R"("protectedEntries": {"seedFirstLetter": "e", "seedStride": 7})";
  const std::string store = R"("store": {"reviewURL": "https://example.com/store"})";
  // The syntax cases pin the column: the unterminated string text has 38 characters and fails at
  // 39, just past its end, while the stray x is itself character 38. A missing section is named
  // alone; a missing or bad key is named together with its section.
  const Case cases[] = {
      {"not json", "not valid JSON (line 1, column 2"},
      {R"({"saveFile": {"encryptKey1": "K3y-one!)", "not valid JSON (line 1, column 39"},
      {R"({"saveFile": {"encryptKey1": 12345678x}})", "not valid JSON (line 1, column 38"},
      {"[1, 2]", "expected a JSON object"},
      {"{" + seed + "," + store + "}", "saveFile"},
      {R"({"saveFile": {"encryptKey1": "K3y-one!"},)" + seed + "," + store + "}", "saveFile.encryptKey2"},
      {R"({"saveFile": {"encryptKey1": "short", "encryptKey2": "iv-two-#"},)" + seed + "," + store + "}",
       "saveFile.encryptKey1: expected exactly 8 characters"},
      {R"({"saveFile": {"encryptKey1": 12345678, "encryptKey2": "iv-two-#"},)" + seed + "," + store + "}",
       "saveFile.encryptKey1"},
      {"{" + keys + "," + store + "}", "protectedEntries"},
      {"{" + keys + R"(, "protectedEntries": {"seedFirstLetter": "E", "seedStride": 7},)" + store + "}",
       "protectedEntries.seedFirstLetter"},
      {"{" + keys + R"(, "protectedEntries": {"seedFirstLetter": "e", "seedStride": 0},)" + store + "}",
       "protectedEntries.seedStride"},
      {"{" + keys + R"(, "protectedEntries": {"seedFirstLetter": "e", "seedStride": 2.5},)" + store + "}",
       "protectedEntries.seedStride"},
      {"{" + keys + "," + seed + "}", "store"},
      {"{" + keys + "," + seed + R"(, "store": {"reviewURL": "file:///etc/passwd"}})", "store.reviewURL"},
  };
  for (const Case& c : cases) {
    plat::Result<TqGameConfig> config = readText(c.text);
    ASSERT_FALSE(config) << c.text;
    const std::string error = config.error().message();
    EXPECT_NE(error.find(c.names), std::string::npos) << c.text << "\n gave: " << error;
    EXPECT_NE(error.find("game.json"), std::string::npos) << "the message names the file";
    // The refused values are in this list too, so a message that quotes the text it objects to
    // fails here.
    for (const char* secret : {"K3y-one!", "iv-two-#", "short", "12345678"})
      EXPECT_EQ(error.find(secret), std::string::npos) << "a key value in the message: " << error;
  }
  const std::string missing =
      tenring::testing::messageOf(TqGameConfigFile::read((rootDir() / "missing.json").string()));
  EXPECT_NE(missing.find("missing.json: no such file"), std::string::npos) << missing;
}

}  // namespace
