/*
 * Checks the translation tables on disk, then the run-time lookup that serves them. The table
 * tests parse the JSON files afresh through readTable() and mostly take English as the reference:
 * keys, format items and language names are compared with it. The keys that must exist come from
 * requiredKeys() or from a walk over the catalogue files. These tests share no changing state, so
 * they can run in any order. The last test goes through plat::Localization instead, so it uses the
 * engine fixture and changes the current language.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/i18n/localization.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

const char* const kShipped[] = {"english", "korean", "japanese"};

// Parses with exceptions turned off, so a missing file (read as empty text) or broken JSON comes
// back as a discarded value. Callers notice it because it is not an object and contains() finds no
// key in it.
nlohmann::ordered_json readTable(const std::string& language) {
  std::ifstream in(std::filesystem::path(TENRING_ASSET_DIR) / "localization" / (language + ".json"), std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return nlohmann::ordered_json::parse(ss.str(), nullptr, false);
}

// The keys the game's screens and records look up.
const std::vector<std::string>& requiredKeys() {
  static const std::vector<std::string> keys = {
      // common
      "yes", "no", "ok", "buy", "cancel", "coin", "bucks", "free", "play", "stage", "season", "pts",
      // disciplines and modes
      "airgun", "airgun2", "skeetShotgun", "airPistol", "airPistol2", "randomBattle", "vsPlay", "bonusGame", "qualify",
      "finalRound",
      // season and stage grids
      "unlockSeason2", "notEnoughStar", "unlockDlg", "totalScore",
      // missions
      "missionBullseye", "missionSpecScore", "missionTargetScore", "missionContinueShot", "missionPerfectDouble",
      "missionPerfectHit", "missionClear",
      // options, review, in-game and results
      "sensitive", "review01", "reviewLike", "review", "noThank", "noConnect", "targetScore", "medalScore",
      "qualifyClear", "qualifyFailed",
      // VS
      "checkConnect", "notEnoughGameFee", "shootOff", "ready", "youWin", "youLose",
      // shop
      "licenseRequire", "notEnoughCoin", "notEnoughBucks", "scope", "bullet", "goggle", "aGun", "sGun",
      // games service
      "pleaseLogin", "cloudSaveDec", "cloudLoadDec", "noCloud", "cloudSaveOK", "cloudSaveNO", "cloudLoadNO",
      // option and boost descriptions
      "optTimeScale", "optBarrelScale", "optStability", "optZoom", "optSlowScale", "optTimeScale2", "optZoom2",
      "boostZoomDesc", "boostSlowDesc",
      // captions
      "single", "vs", "shop", "options", "sound", "music", "language", "flag", "playService", "login", "logout",
      "cloudSave", "cloudLoad", "leaderboard", "achievements", "attendance", "freeBucks", "exitGame", "exit", "stay",
      "pause", "resume", "quitMatch", "next", "home", "retry", "start", "searching", "entryFee", "winReward",
      "totalVsReward", "bestRecord", "newRecord", "reward", "lives", "time", "rank", "help",
      // the language codes, which are also the keys of the language names
      "english", "korean", "japanese", "arabic", "french", "german", "indonesia", "Italy", "portuguese", "russian",
      "spanish", "chinese",
      // kept from the demo
      "demoTitle", "demoBeaconOn", "demoBeaconOff"};
  return keys;
}

// The format items of a text ("{0}", "{1:0.0}"), as a sorted set of indices.
std::set<std::string> formatItems(const std::string& text) {
  std::set<std::string> out;
  // Group 1 is the index alone; whatever follows up to the closing brace is dropped, so "{1:0.0}"
  // gives "1". Order and repeats do not count: "{1} of {0}, {0}" and "{0}/{1}" both give the set 0
  // and 1, which leaves a translation free to reorder its arguments.
  static const std::regex item(R"(\{(\d+)[^}]*\})");
  for (auto it = std::sregex_iterator(text.begin(), text.end(), item); it != std::sregex_iterator(); ++it)
    out.insert((*it)[1]);
  return out;
}

TEST(LocalizationTables, AreWellFormedAndHoldTheSameKeys) {
  const auto english = readTable("english");
  ASSERT_TRUE(english.is_object());
  for (const char* language : kShipped) {
    const auto table = readTable(language);
    ASSERT_TRUE(table.is_object()) << language << " is not a JSON object";
    for (auto& [key, value] : table.items()) {
      // get<std::string>() throws on any other JSON type, so a value that is not a string has to
      // stop the test before the next line.
      ASSERT_TRUE(value.is_string()) << language << ": " << key;
      EXPECT_FALSE(value.get<std::string>().empty()) << language << ": " << key;
      EXPECT_TRUE(english.contains(key)) << language << " has a key English lacks: " << key;
    }
    // The loop above finds keys that English lacks, this one finds keys that the translation
    // lacks; together they prove equal key sets. The check with contains() must come first,
    // because operator[] on a const table requires the key to exist.
    for (auto& [key, value] : english.items()) {
      ASSERT_TRUE(table.contains(key)) << language << " lacks " << key;
      EXPECT_EQ(formatItems(table[key].get<std::string>()), formatItems(value.get<std::string>()))
          << language << ": the format items of " << key;
    }
  }
}

TEST(LocalizationTables, HoldEveryKeyTheGameLooksUp) {
  for (const char* language : kShipped) {
    const auto table = readTable(language);
    // An expectation rather than an assertion, so one run lists all the missing keys of all the
    // languages.
    for (const std::string& key : requiredKeys()) EXPECT_TRUE(table.contains(key)) << language << " lacks " << key;
  }
}

TEST(LocalizationTables, TranslationsAreNotEnglishCopies) {
  // Short words shared by all three ("OK", "VS") may match; the sentences
  // must not.
  const auto english = readTable("english");
  for (const char* language : {"korean", "japanese"}) {
    const auto table = readTable(language);
    int same = 0;
    for (const char* key : {"notEnoughCoin", "cloudLoadDec", "missionBullseye", "exitGame", "review01"})
      if (table[key] == english[key]) ++same;
    EXPECT_EQ(same, 0) << language;
  }
}

TEST(LocalizationTables, LanguageNamesAreWrittenInTheirOwnLanguageEverywhere) {
  // Two names of the English table are pinned to literals first, then each table is compared with
  // English. The comparison alone would also pass if all tables held the same wrong name.
  const auto english = readTable("english");
  EXPECT_EQ(english["korean"], "한국어");
  EXPECT_EQ(english["japanese"], "日本語");
  for (const char* language : kShipped) {
    const auto table = readTable(language);
    for (const char* code : {"english", "korean", "japanese", "arabic", "french", "german", "indonesia", "Italy",
                             "portuguese", "russian", "spanish", "chinese"})
      EXPECT_EQ(table[code], english[code]) << language << ": " << code;
  }
}

TEST(LocalizationTables, CatalogueTextKeysAreInEveryTable) {
  // Every record of the catalogues names its text by key.
  std::set<std::string> keys;
  // A std::function, because the lambda calls itself by name to go down through nested objects and
  // arrays. Keys are gathered at every depth, and the set keeps a key shared by several records
  // once.
  std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& j) {
    if (j.is_object()) {
      for (auto& [k, v] : j.items()) {
        // An empty string names no text, so it is not looked for in the tables.
        if ((k == "itemName" || k == "descString" || k == "boostDescString") && v.is_string() &&
            !v.get<std::string>().empty())
          keys.insert(v.get<std::string>());
        collect(v);
      }
    } else if (j.is_array()) {
      for (auto& v : j) collect(v);
    }
  };
  std::error_code ec;
  for (auto& e :
       std::filesystem::recursive_directory_iterator(std::filesystem::path(TENRING_ASSET_DIR) / "catalogues", ec)) {
    if (!e.is_regular_file() || e.path().extension() != ".json") continue;
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    const auto doc = nlohmann::json::parse(ss.str(), nullptr, false);
    ASSERT_FALSE(doc.is_discarded()) << e.path();
    collect(doc);
  }
  for (const char* language : kShipped) {
    const auto table = readTable(language);
    for (const std::string& key : keys) EXPECT_TRUE(table.contains(key)) << language << " lacks " << key;
  }
}

class LocalizationFallbackTest : public tenring::testing::EngineFixture {};

TEST_F(LocalizationFallbackTest, EveryLanguageCodeOfTheSettingsFindsEveryText) {
  const auto english = readTable("english");
  // Twelve codes against three shipped tables: for the other nine, get() still has to return some
  // text for each English key.
  for (const char* code : {"english", "korean", "japanese", "arabic", "french", "german", "indonesia", "Italy",
                           "portuguese", "russian", "spanish", "chinese"}) {
    plat::Localization::setLanguage(code);
    for (auto& [key, value] : english.items())
      EXPECT_FALSE(plat::Localization::get(key).empty()) << code << ": " << key;
  }
  // Selecting a language without a shipped table must not count as a load error.
  EXPECT_TRUE(plat::Localization::loadErrors().empty());
  // The loop above would also pass if get() answered in English for every code. These two lookups
  // show that a shipped language uses its own table.
  plat::Localization::setLanguage("korean");
  EXPECT_EQ(plat::Localization::get("yes"), "예");
  plat::Localization::setLanguage("japanese");
  EXPECT_EQ(plat::Localization::get("yes"), "はい");
}

}  // namespace
