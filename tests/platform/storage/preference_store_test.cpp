#include "platform/storage/preference_store.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <nlohmann/json.hpp>
#include <regex>

#include "platform/crypto/crypto.hpp"
#include "platform/crypto/utf8.hpp"
#include "platform/storage/faulty_file_system.hpp"
#include "tests/platform/storage/temp_dir.hpp"
#include "tests/support/result_assertions.hpp"

namespace plat::storage {
namespace {

class PreferenceStoreTest : public testing::TempDirTest {
 protected:
  std::filesystem::path prefs() const { return path("prefs.json"); }

  // Files next to prefs.json whose names mark them as moved-aside copies.
  std::vector<std::filesystem::path> damagedCopies() const {
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir_)) {
      if (entry.path().filename().string().rfind("prefs.json.damaged-", 0) == 0) {
        out.push_back(entry.path());
      }
    }
    std::sort(out.begin(), out.end());
    return out;
  }
};

std::uint32_t bitsOf(float f) {
  std::uint32_t b;
  std::memcpy(&b, &f, sizeof b);
  return b;
}

TEST_F(PreferenceStoreTest, ValuesPersistAcrossStoresExactly) {
  const float floats[] = {0.0f,
                          -0.0f,
                          0.1f,
                          1.0f / 3.0f,
                          -123.456f,
                          16777217.0f,
                          std::numeric_limits<float>::denorm_min(),
                          std::numeric_limits<float>::min(),
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::lowest(),
                          std::numeric_limits<float>::epsilon(),
                          std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()};
  const std::int32_t ints[] = {0, 1, -1, 60, INT_MAX, INT_MIN};
  const std::string strings[] = {"", "english", "h\xC3\xA9llo \xF0\x9F\x8E\xAF", "quote\" back\\slash\nnewline",
                                 std::string("nul\0in", 6)};
  {
    PreferenceStore store(prefs());
    EXPECT_EQ(store.load(), std::nullopt) << "a missing file is not a problem";
    for (std::size_t i = 0; i < std::size(floats); ++i) store.setFloat("f" + std::to_string(i), floats[i]);
    for (std::size_t i = 0; i < std::size(ints); ++i) store.setInt("i" + std::to_string(i), ints[i]);
    for (std::size_t i = 0; i < std::size(strings); ++i) store.setString("s" + std::to_string(i), strings[i]);
    store.setFloat("nan", std::numeric_limits<float>::quiet_NaN());
    ASSERT_OK(store.save());
  }
  PreferenceStore store(prefs());
  ASSERT_EQ(store.load(), std::nullopt);
  for (std::size_t i = 0; i < std::size(floats); ++i) {
    EXPECT_EQ(bitsOf(store.getFloat("f" + std::to_string(i), 42.0f)), bitsOf(floats[i])) << floats[i];
  }
  for (std::size_t i = 0; i < std::size(ints); ++i) {
    EXPECT_EQ(store.getInt("i" + std::to_string(i), 42), ints[i]);
  }
  for (std::size_t i = 0; i < std::size(strings); ++i) {
    EXPECT_EQ(store.getString("s" + std::to_string(i), "default"), strings[i]);
  }
  EXPECT_TRUE(std::isnan(store.getFloat("nan")));
  EXPECT_FALSE(store.dirty());
}

TEST_F(PreferenceStoreTest, WritesTheDocumentedFormat) {
  PreferenceStore store(prefs());
  store.setInt("fps", 60);
  store.setFloat("musicVolume", 0.5f);
  store.setString("language", "english");
  ASSERT_TRUE(store.save());
  const auto json = nlohmann::json::parse(slurp(prefs()));
  EXPECT_EQ(json, nlohmann::json::parse(R"({"version":1,"entries":{
      "fps":{"i":60},"musicVolume":{"f":0.5},"language":{"s":"english"}}})"));
}

TEST_F(PreferenceStoreTest, MissingKeysAndOtherKindsGiveTheDefault) {
  PreferenceStore store(prefs());
  store.setInt("int", 7);
  store.setFloat("float", 2.5f);
  store.setString("string", "text");
  ASSERT_TRUE(store.save());
  PreferenceStore reloaded(prefs());
  ASSERT_EQ(reloaded.load(), std::nullopt);
  for (PreferenceStore* s : {&store, &reloaded}) {
    EXPECT_EQ(s->getInt("int", -1), 7);
    EXPECT_EQ(s->getFloat("int", -1.5f), -1.5f);
    EXPECT_EQ(s->getString("int", "def"), "def");
    EXPECT_EQ(s->getInt("float", -1), -1);
    EXPECT_EQ(s->getFloat("float", -1.5f), 2.5f);
    EXPECT_EQ(s->getString("float", "def"), "def");
    EXPECT_EQ(s->getInt("string", -1), -1);
    EXPECT_EQ(s->getFloat("string", -1.5f), -1.5f);
    EXPECT_EQ(s->getString("string", "def"), "text");
    EXPECT_FALSE(s->hasKey("missing"));
    EXPECT_EQ(s->getInt("missing"), 0);
    EXPECT_EQ(s->getFloat("missing"), 0.0f);
    EXPECT_EQ(s->getString("missing"), "");
    EXPECT_TRUE(s->hasKey("string"));
  }
  // Setting another kind replaces the kind.
  store.setFloat("int", 1.25f);
  EXPECT_EQ(store.getInt("int", -1), -1);
  EXPECT_EQ(store.getFloat("int"), 1.25f);
}

TEST_F(PreferenceStoreTest, UnicodeKeysRoundTrip) {
  const std::string R = "\xEF\xBF\xBD";
  const std::string digestKey = crypto::utf8DecodeLossy(crypto::md5(crypto::utf8Bytes("bucks")));
  const std::string keys[] = {"",
                              "plain",
                              "Plain",
                              "\xC3\xA9t\xC3\xA9",
                              "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E",
                              "\xF0\x9F\x8E\xAF",
                              R,
                              R + R,
                              std::string("a\0b", 3),
                              "quote\" back\\slash",
                              "\t\n",
                              digestKey};
  {
    PreferenceStore store(prefs());
    for (std::size_t i = 0; i < std::size(keys); ++i) store.setInt(keys[i], static_cast<int>(i) + 100);
    ASSERT_TRUE(store.save());
  }
  PreferenceStore store(prefs());
  ASSERT_EQ(store.load(), std::nullopt);
  for (std::size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(store.getInt(keys[i], -1), static_cast<int>(i) + 100) << i;
  }
  EXPECT_FALSE(store.hasKey("a"));
}

TEST_F(PreferenceStoreTest, IllFormedKeysAndValuesAreTakenInTheirLossyForm) {
  const std::string R = "\xEF\xBF\xBD";
  {
    PreferenceStore store(prefs());
    store.setInt("k\xFF", 5);
    store.setString("v", "x\xC0\xAFy");
    ASSERT_TRUE(store.save());
    EXPECT_EQ(store.getInt("k" + R), 5);
  }
  PreferenceStore store(prefs());
  ASSERT_EQ(store.load(), std::nullopt);
  EXPECT_EQ(store.getInt("k\xFF"), 5);
  EXPECT_EQ(store.getInt("k" + R), 5);
  EXPECT_EQ(store.getInt("k\xFE"), 5) << "every ill-formed byte reads as U+FFFD";
  EXPECT_EQ(store.getString("v"), "x" + R + R + "y");
  store.deleteKey("k\xFF");
  EXPECT_FALSE(store.hasKey("k" + R));
}

TEST_F(PreferenceStoreTest, DamagedFileIsMovedAsideWithItsBytesAndDefaultsUsed) {
  const std::pair<const char*, std::string> cases[] = {
      {"empty file", ""},
      {"not JSON", "volume=3"},
      {"truncated", R"({"version":1,"entries":{"a":{"i":)"},
      {"not an object", R"([1,2,3])"},
      {"no version", R"({"entries":{}})"},
      {"other version", R"({"version":2,"entries":{}})"},
      {"no entries", R"({"version":1})"},
      {"entries not an object", R"({"version":1,"entries":[]})"},
      {"unknown kind", R"({"version":1,"entries":{"a":{"i":1},"b":{"x":1}}})"},
      {"two kinds", R"({"version":1,"entries":{"a":{"i":1,"s":"x"}}})"},
      {"bare value", R"({"version":1,"entries":{"a":1}})"},
      {"fractional int", R"({"version":1,"entries":{"a":{"i":1.5}}})"},
      {"int out of range", R"({"version":1,"entries":{"a":{"i":2147483648}}})"},
      {"float out of range", R"({"version":1,"entries":{"a":{"f":1e39}}})"},
      {"float as other text", R"({"version":1,"entries":{"a":{"f":"one"}}})"},
      {"string as number", R"({"version":1,"entries":{"a":{"s":5}}})"},
      {"ill-formed UTF-8", "{\"version\":1,\"entries\":{\"\xFF\":{\"i\":1}}}"},
      {"lone surrogate", R"({"version":1,"entries":{"\ud800":{"i":1}}})"},
  };
  const std::regex stamped(R"(prefs\.json\.damaged-\d{8}-\d{6}(-\d+)?)");
  for (const auto& [name, content] : cases) {
    SCOPED_TRACE(name);
    for (const auto& p : damagedCopies()) std::filesystem::remove(p);
    spit(prefs(), content);

    PreferenceStore store(prefs());
    store.setInt("stale", 1);
    const auto warning = store.load();
    ASSERT_TRUE(warning.has_value());
    EXPECT_NE(warning->message().find(prefs().string()), std::string::npos) << warning->message();
    EXPECT_FALSE(store.hasKey("a"));
    EXPECT_FALSE(store.hasKey("stale"));
    EXPECT_EQ(store.getInt("a", 9), 9);
    EXPECT_FALSE(store.dirty());

    EXPECT_FALSE(std::filesystem::exists(prefs()));
    const auto copies = damagedCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_TRUE(std::regex_match(copies[0].filename().string(), stamped)) << copies[0];
    EXPECT_NE(warning->message().find(copies[0].string()), std::string::npos) << warning->message();
    EXPECT_EQ(slurp(copies[0]), content);

    store.setInt("a", 2);
    ASSERT_TRUE(store.save());
    EXPECT_EQ(slurp(copies[0]), content) << "saving must not touch the moved copy";
    PreferenceStore reloaded(prefs());
    EXPECT_EQ(reloaded.load(), std::nullopt);
    EXPECT_EQ(reloaded.getInt("a"), 2);
  }
}

TEST_F(PreferenceStoreTest, LenientWhereTheFormatAllows) {
  spit(prefs(), R"({"version":1,"comment":"ignored","entries":{
      "a":{"f":3},"b":{"f":"-Infinity"},"c":{"i":-2147483648}}})");
  PreferenceStore store(prefs());
  EXPECT_EQ(store.load(), std::nullopt);
  EXPECT_EQ(store.getFloat("a"), 3.0f);
  EXPECT_EQ(store.getFloat("b"), -std::numeric_limits<float>::infinity());
  EXPECT_EQ(store.getInt("c"), INT_MIN);
}

TEST_F(PreferenceStoreTest, EachDamagedFileKeepsItsOwnCopy) {
  for (const char* content : {"first damage", "second damage", "third damage"}) {
    spit(prefs(), content);
    PreferenceStore store(prefs());
    ASSERT_TRUE(store.load().has_value());
  }
  std::vector<std::string> contents;
  for (const auto& p : damagedCopies()) contents.push_back(slurp(p));
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, (std::vector<std::string>{"first damage", "second damage", "third damage"}));
}

TEST_F(PreferenceStoreTest, UnreadableFileIsMovedAsideToo) {
  spit(prefs(), R"({"version":1,"entries":{"a":{"i":1}}})");
  FaultyFileSystem fs;
  fs.failNext(FileOp::Read);
  PreferenceStore store(prefs(), fs);
  const auto warning = store.load();
  ASSERT_TRUE(warning.has_value());
  EXPECT_NE(warning->message().find("read"), std::string::npos) << warning->message();
  ASSERT_EQ(damagedCopies().size(), 1u);
  EXPECT_EQ(slurp(damagedCopies()[0]), R"({"version":1,"entries":{"a":{"i":1}}})");
}

TEST_F(PreferenceStoreTest, DamagedFileThatCannotBeMovedIsNeverOverwritten) {
  spit(prefs(), "damaged");
  FaultyFileSystem fs;
  fs.failNext(FileOp::Rename);
  PreferenceStore store(prefs(), fs);
  const auto warning = store.load();
  ASSERT_TRUE(warning.has_value());
  EXPECT_NE(warning->message().find("injected"), std::string::npos) << warning->message();
  EXPECT_EQ(slurp(prefs()), "damaged");
  EXPECT_TRUE(damagedCopies().empty());

  store.setInt("a", 1);
  fs.failNext(FileOp::Rename);
  EXPECT_FALSE(store.save());
  EXPECT_EQ(slurp(prefs()), "damaged");
  EXPECT_TRUE(store.dirty());

  ASSERT_OK(store.save());
  ASSERT_EQ(damagedCopies().size(), 1u);
  EXPECT_EQ(slurp(damagedCopies()[0]), "damaged");
  PreferenceStore reloaded(prefs());
  EXPECT_EQ(reloaded.load(), std::nullopt);
  EXPECT_EQ(reloaded.getInt("a"), 1);
}

TEST_F(PreferenceStoreTest, SavesOnlyWhenSomethingChanged) {
  FaultyFileSystem fs;
  PreferenceStore store(prefs(), fs);
  ASSERT_EQ(store.load(), std::nullopt);
  const auto writes = [&] { return fs.callCount(FileOp::Write); };

  EXPECT_TRUE(store.save());
  EXPECT_EQ(writes(), 0);
  EXPECT_FALSE(std::filesystem::exists(prefs()));

  store.setInt("a", 1);
  store.setFloat("f", 0.0f);
  store.setString("s", "x");
  EXPECT_TRUE(store.dirty());
  EXPECT_TRUE(store.save());
  EXPECT_EQ(writes(), 1);
  EXPECT_FALSE(store.dirty());
  EXPECT_TRUE(store.save());
  EXPECT_EQ(writes(), 1);

  struct Step {
    const char* name;
    std::function<void()> act;
    bool changes;
  };
  const Step steps[] = {
      {"same int", [&] { store.setInt("a", 1); }, false},
      {"same float", [&] { store.setFloat("f", 0.0f); }, false},
      {"same string", [&] { store.setString("s", "x"); }, false},
      {"delete missing", [&] { store.deleteKey("nope"); }, false},
      {"other int", [&] { store.setInt("a", 2); }, true},
      {"negative zero", [&] { store.setFloat("f", -0.0f); }, true},
      {"same value, other kind", [&] { store.setFloat("a", 2.0f); }, true},
      {"other string", [&] { store.setString("s", "y"); }, true},
      {"delete present", [&] { store.deleteKey("s"); }, true},
      {"delete all", [&] { store.deleteAll(); }, true},
      {"delete all again", [&] { store.deleteAll(); }, false},
  };
  int expectedWrites = 1;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(store.dirty(), step.changes);
    EXPECT_TRUE(store.save());
    expectedWrites += step.changes ? 1 : 0;
    EXPECT_EQ(writes(), expectedWrites);
  }
  PreferenceStore reloaded(prefs());
  ASSERT_EQ(reloaded.load(), std::nullopt);
  EXPECT_FALSE(reloaded.hasKey("a"));
}

TEST_F(PreferenceStoreTest, FailedSaveKeepsTheOldFileLoadableAndRetries) {
  const FileOp failing[] = {FileOp::Write, FileOp::Rename, FileOp::CreateDirectories};
  for (FileOp op : failing) {
    SCOPED_TRACE(static_cast<int>(op));
    FaultyFileSystem fs;
    PreferenceStore store(prefs(), fs);
    ASSERT_EQ(store.load(), std::nullopt);
    store.setInt("coins", 1);
    ASSERT_TRUE(store.save());

    store.setInt("coins", 2);
    fs.failNext(op);
    const std::string error = tenring::testing::messageOf(store.save());
    EXPECT_NE(error.find("injected"), std::string::npos) << error;
    EXPECT_TRUE(store.dirty());
    EXPECT_FALSE(std::filesystem::exists(temporaryPathFor(prefs())));

    PreferenceStore other(prefs());
    EXPECT_EQ(other.load(), std::nullopt);
    EXPECT_EQ(other.getInt("coins"), 1);

    ASSERT_OK(store.save());
    EXPECT_EQ(other.load(), std::nullopt);
    EXPECT_EQ(other.getInt("coins"), 2);
    std::filesystem::remove(prefs());
  }
}

TEST_F(PreferenceStoreTest, SaveCreatesTheFolder) {
  const auto file = path("config/tenring/prefs.json");
  PreferenceStore store(file);
  ASSERT_EQ(store.load(), std::nullopt);
  store.setString("language", "korean");
  ASSERT_OK(store.save());
  PreferenceStore reloaded(file);
  ASSERT_EQ(reloaded.load(), std::nullopt);
  EXPECT_EQ(reloaded.getString("language"), "korean");
}

}  // namespace
}  // namespace plat::storage
