// The localization table: lookups, fallbacks, the language-change message
// and bad table files.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/i18n/localization.hpp"
#include "tests/support/engine_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

namespace L = plat::Localization;

// Counts the "OnLocalize" messages it receives.
class LocalizeProbe : public plat::Behaviour {
 public:
  int calls = 0;
  void OnLocalize() { ++calls; }
};

void registerProbe() {
  static const int key = 0;
  auto& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;
  reg.component<LocalizeProbe>("LocalizeProbe").method("OnLocalize", &LocalizeProbe::OnLocalize);
}

class LocalizationTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    registerProbe();
    useScratchAssets();
    writeAsset("localization/english.json", R"({"title": "Title", "start": "Start", "onlyEnglish": "Only",
                                               "emptyElsewhere": "Filled"})");
    writeAsset("localization/korean.json", R"({"title": "제목", "start": "시작", "onlyKorean": "한국어",
                                              "emptyElsewhere": ""})");
    writeAsset("localization/Italy.json", R"({"title": "Titolo"})");
  }
};

TEST_F(LocalizationTest, LookupsFallBackToEnglishThenToNothing) {
  struct Case {
    const char* language;
    const char* key;
    const char* text;
  };
  const Case cases[] = {
      {"english", "title", "Title"},     {"korean", "title", "제목"},
      {"korean", "onlyEnglish", "Only"}, {"korean", "onlyKorean", "한국어"},
      {"english", "onlyKorean", ""},     {"korean", "emptyElsewhere", "Filled"},
      {"Italy", "title", "Titolo"},      {"Italy", "start", "Start"},
      {"italy", "title", "Title"},  // codes are exact: "italy" is not "Italy"
      {"klingon", "title", "Title"},     {"klingon", "nowhere", ""},
      {"korean", "nowhere", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.language) + " / " + c.key);
    L::setLanguage(c.language);
    EXPECT_EQ(L::language(), c.language);
    EXPECT_EQ(L::get(c.key), c.text);
    EXPECT_EQ(L::has(c.key), *c.text != '\0');
  }
  EXPECT_TRUE(L::loadErrors().empty());
}

TEST_F(LocalizationTest, EachEngineStartsInEnglishWithItsOwnTables) {
  L::setLanguage("korean");
  EXPECT_EQ(L::get("start"), "시작");
  restartEngine();
  EXPECT_EQ(L::language(), "english");
  writeAsset("localization/english.json", R"({"start": "Go"})");
  EXPECT_EQ(L::get("start"), "Go");  // read on first use by this engine
}

TEST_F(LocalizationTest, LanguagesListsTheTablesInTheGamesOrder) {
  writeAsset("localization/zulu.json", "{}");
  writeAsset("localization/chinaSimple.json", "{}");
  writeAsset("localization/notes.txt", "not a table");
  const std::vector<std::string> expected = {"english", "korean", "Italy", "chinaSimple", "zulu"};
  EXPECT_EQ(L::languages(), expected);
}

TEST_F(LocalizationTest, ALanguageChangeTellsEveryActiveObjectOnce) {
  auto* seen = engine().createObject("Label").addComponent<LocalizeProbe>();
  plat::GameObject& hidden = engine().createObject("HiddenLabel");
  auto* unseen = hidden.addComponent<LocalizeProbe>();
  hidden.setActive(false);

  struct Step {
    const char* language;
    int calls;
  };
  const Step steps[] = {{"english", 0}, {"korean", 1}, {"korean", 1}, {"klingon", 2}, {"english", 3}};
  for (const Step& s : steps) {
    SCOPED_TRACE(s.language);
    L::setLanguage(s.language);
    EXPECT_EQ(seen->calls, s.calls);
  }
  EXPECT_EQ(unseen->calls, 0);
}

TEST_F(LocalizationTest, AnotherLanguagesBadTableIsLoggedOnceAndFallsBackToEnglish) {
  struct Case {
    const char* language;
    const char* text;   // nullptr: no table
    const char* error;  // the start of the error after the file name
    plat::LogLevel level;
  };
  const Case cases[] = {
      {"french", R"({"title": "Titre", )", ": not valid JSON (line 1, column 20", plat::LogLevel::Warning},
      {"german", R"({"title": "Titel", "count": 3})", ": key 'count': expected a text", plat::LogLevel::Warning},
      {"spanish", R"(["title", "Título"])", ": expected {\"key\": \"text\", ...}", plat::LogLevel::Warning},
      {"russian", nullptr, ": no such file", plat::LogLevel::Info},
  };
  size_t broken = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.language);
    std::string file = std::string("localization/") + c.language + ".json";
    if (c.text) writeAsset(file, c.text);
    L::setLanguage(c.language);
    clearLog();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(L::get("title"), "Title");
      EXPECT_EQ(L::get("start"), "Start");
    }

    std::string expected = (scratchAssetDir() / file).string() + c.error;
    auto lines = logged();
    ASSERT_EQ(lines.size(), 1u) << "one line, however often it is used\n" << loggedText();
    EXPECT_EQ(lines[0].level, c.level);
    EXPECT_EQ(lines[0].text.rfind(expected, 0), 0u) << lines[0].text;
    EXPECT_NE(lines[0].text.find("the English texts are used"), std::string::npos) << lines[0].text;
    if (c.text) {
      ++broken;
      ASSERT_FALSE(L::loadErrors().empty());
      EXPECT_EQ(L::loadErrors().back().rfind(expected, 0), 0u) << L::loadErrors().back();
    }
  }
  EXPECT_EQ(L::loadErrors().size(), broken) << "a language without a table is no load error";
}

TEST_F(LocalizationTest, TheStartUpCheckNamesWhatIsWrongWithTheEnglishTable) {
  EXPECT_OK(L::checkFallbackTable());
  struct Case {
    const char* text;  // nullptr: no table
    const char* error;
  };
  const Case cases[] = {
      {nullptr, ": no such file"},
      {R"({"title": )", ": not valid JSON (line 1, column 11"},
      {R"({"title": ["Title"]})", ": key 'title': expected a text"},
  };
  const std::string file = (scratchAssetDir() / "localization" / "english.json").string();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error);
    std::filesystem::remove(file);
    if (c.text) writeAsset("localization/english.json", c.text);
    restartEngine();
    clearLog();
    const std::string error = tenring::testing::messageOf(L::checkFallbackTable());
    EXPECT_EQ(error.rfind(file + c.error, 0), 0u) << error;
    EXPECT_EQ(L::get("title"), "");
    EXPECT_TRUE(logged().empty()) << "the start-up reports it\n" << loggedText();

    // Without the check, the first lookup logs it.
    restartEngine();
    clearLog();
    EXPECT_EQ(L::get("title"), "");
    EXPECT_EQ(L::get("start"), "");
    auto lines = logged();
    ASSERT_EQ(lines.size(), 1u) << loggedText();
    EXPECT_EQ(lines[0].level, plat::LogLevel::Error);
    EXPECT_EQ(lines[0].text.rfind(file + c.error, 0), 0u) << lines[0].text;
  }
}

TEST(LocalizationAssets, RepositoryTablesAreWellFormed) {
  const std::filesystem::path dir = std::filesystem::path(TENRING_ASSET_DIR) / "localization";
  ASSERT_TRUE(std::filesystem::exists(dir / "english.json"));
  for (auto& entry : std::filesystem::directory_iterator(dir)) {
    if (entry.path().extension() != ".json") continue;
    SCOPED_TRACE(entry.path().string());
    std::ifstream in(entry.path());
    auto doc = nlohmann::json::parse(in, nullptr, false);
    ASSERT_TRUE(doc.is_object());
    for (auto& [key, value] : doc.items()) EXPECT_TRUE(value.is_string()) << key;
  }
}

}  // namespace
