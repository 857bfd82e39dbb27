// What the game's executable does at start-up with broken data files: it
// names the file and the fault and stops with the exit code of a failed
// start, where running on would hide the fault.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>

#include "tests/app/game_run.hpp"

namespace {

using apptest::GameFolder;
using apptest::GameRun;

void expectNamed(const std::string& text, const std::vector<std::string>& names) {
  for (const std::string& n : names) EXPECT_NE(text.find(n), std::string::npos) << n << " in:\n" << text;
}

TEST(GameStart, TheBootSceneRunsOnACopyOfTheAssets) {
  GameFolder folder;
  GameRun r = folder.run(10);
  EXPECT_EQ(r.exitCode, 0) << r.err;
  EXPECT_EQ(r.err, "");
  EXPECT_NE(r.out.find("ran 10 frames of scene 'boot'"), std::string::npos) << r.out;
}

// The demo scene names the spark template, so each fault of it stops the
// start with the template's error.
TEST(GameStart, ABrokenSparkTemplateStopsTheStart) {
  const std::string good = R"({"object": {"name": "Spark", "scale": [0.35, 0.35, 0.35], "components": [
    {"type": "ShapeRenderer", "shape": "disc", "color": "#FFD54A", "sortingOrder": 2},
    {"type": "Spinner", "speed": [0, 0, 180]}]}})";
  auto replaced = [&](const std::string& from, const std::string& to) {
    std::string t = good;
    return t.replace(t.find(from), from.size(), to);
  };
  struct Fault {
    const char* name;
    std::string text;  // empty: no file
    std::vector<std::string> names;
  };
  const Fault faults[] = {
      {"syntax error", replaced("\"Spinner\",", "\"Spinner\""), {"not valid JSON (line 3, column"}},
      {"wrong field type",
       replaced("[0, 0, 180]", "\"fast\""),
       {"object 'Spark', component 'Spinner', field 'speed'", "expected"}},
      {"unknown component",
       replaced("\"Spinner\"", "\"Spinnner\""),
       {"object 'Spark', component 'Spinnner'", "unknown component type"}},
      {"missing file", "", {"no such file"}},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    GameFolder folder;
    if (f.text.empty())
      folder.remove("templates/demo_spark.json");
    else
      folder.write("templates/demo_spark.json", f.text);
    GameRun r = folder.run(600, {"--scene", "demo"});
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_EQ(r.out.find("ran "), std::string::npos) << "no frame runs: " << r.out;
    expectNamed(r.err, f.names);
    expectNamed(r.err, {"demo.json: object 'Sparks', component 'SparkFountain', field 'spark'",
                        (folder.assets() / "templates" / "demo_spark.json").string()});
  }
}

TEST(GameStart, ABrokenSceneListIsNamedWithItsFault) {
  struct Fault {
    const char* name;
    const char* text;  // nullptr: no file
    std::string fault;
  };
  const Fault faults[] = {
      {"missing file", nullptr, "scenes.json: no such file"},
      {"syntax error", R"({"scenes": ["demo")", "scenes.json: not valid JSON (line 1, column 19"},
      {"wrong shape", R"(["demo"])", R"(scenes.json: expected {"scenes": ["boot", ...]})"},
      {"a name that is no text", R"({"scenes": ["demo", 7]})", "scenes.json: scenes[1]: expected a scene name"},
      {"no scenes", R"({"scenes": []})", "scenes.json lists no scenes"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    GameFolder folder;
    if (f.text)
      folder.write("scenes/scenes.json", f.text);
    else
      folder.remove("scenes/scenes.json");
    GameRun r = folder.run(10);
    EXPECT_EQ(r.exitCode, 1);
    expectNamed(r.err, {(folder.assets() / "scenes").string(), f.fault});
  }
}

// The game needs the configuration and the English texts (every other
// language falls back to them): without either it does not start.
TEST(GameStart, ABrokenConfigurationOrEnglishTableStopsTheStart) {
  struct Fault {
    const char* name;
    const char* file;
    const char* text;  // nullptr: no file
    std::string fault;
  };
  const Fault faults[] = {
      {"no English table", "localization/english.json", nullptr, "english.json: no such file"},
      {"English table not JSON", "localization/english.json", R"({"yes": "Yes",)",
       "english.json: not valid JSON (line 1, column 15"},
      {"English text not a text", "localization/english.json", R"({"yes": 1})",
       "english.json: key 'yes': expected a text"},
      {"no configuration", "config/game.json", nullptr, "game.json: no such file"},
      {"configuration not JSON", "config/game.json", R"({"saveFile": )",
       "game.json: not valid JSON (line 1, column 14"},
      {"configuration value out of range", "config/game.json",
       R"({"saveFile": {"encryptKey1": "12345678", "encryptKey2": "abcdefgh"},
           "protectedEntries": {"seedFirstLetter": "e", "seedStride": 0},
           "store": {"reviewURL": "https://tenring.example/store"}})",
       "game.json: protectedEntries.seedStride: expected a whole number from 1 to 25"},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    GameFolder folder;
    if (f.text)
      folder.write(f.file, f.text);
    else
      folder.remove(f.file);
    GameRun r = folder.run(10);
    EXPECT_EQ(r.exitCode, 1);
    expectNamed(r.err, {"cannot start", (folder.assets() / f.file).string(), f.fault});
    EXPECT_EQ(r.err.find("expected a JSON object"), std::string::npos) << r.err;
    EXPECT_EQ(std::count(r.err.begin(), r.err.end(), '\n'), 1) << "said once:\n" << r.err;
  }
}

// Another language's table may be missing or broken: the game starts and
// uses the English texts.
TEST(GameStart, AnotherLanguagesBrokenTableDoesNotStopTheStart) {
  GameFolder folder;
  folder.write("localization/korean.json", R"({"yes": )");
  folder.remove("localization/japanese.json");
  GameRun r = folder.run(10);
  EXPECT_EQ(r.exitCode, 0) << r.err;
}

// The main menu is loaded by the start screen, after the first frames: a
// fault in its scene, a template or its state machine still stops the game
// with the place named, instead of leaving the player on the start screen.
TEST(GameStart, ABrokenMainMenuStopsTheGameWhenTheStartScreenLoadsIt) {
  struct Fault {
    const char* name;
    const char* file;
    std::string from, to;
    std::vector<std::string> names;
  };
  const Fault faults[] = {
      {"unknown operation",
       "fsm/main.fsm.json",
       "\"CheckReview\"",
       "\"CheckReviw\"",
       {"main.fsm.json: graph 'main', state 'title', action 4 'PMDataClass': field 'methodName'",
        "Method Name is invalid: CheckReviw"}},
      {"unknown event target",
       "fsm/main.fsm.json",
       "\"SELECT_STAGE\": \"stageIntro\"",
       "\"SELECT_STAGE\": \"stageIntr\"",
       {"main.fsm.json", "state 'airgunStage'", "no state named 'stageIntr'"}},
      {"misspelt field",
       "templates/bottomMenu.json",
       "\"backBtnObj\"",
       "\"backButton\"",
       {"bottomMenu.json", "object 'bottomMenu', component 'BottomMenuUI', field 'backButton'"}},
  };
  for (const Fault& f : faults) {
    SCOPED_TRACE(f.name);
    GameFolder folder;
    std::string text = apptest::fileText(folder.assets() / f.file);
    const size_t at = text.find(f.from);
    ASSERT_NE(at, std::string::npos) << f.from;
    folder.write(f.file, text.replace(at, f.from.size(), f.to));
    std::ofstream(folder.file("start.txt")) << "waitfor Canvas/start/StartButton 5\n"
                                               "tap Canvas/start/StartButton\n"
                                               "wait 1\n"
                                               "tap 456 747\n"
                                               "wait 5\n";
    GameRun r = folder.runUnlimited({"--script", folder.file("start.txt").string()});
    EXPECT_EQ(r.exitCode, 1) << r.err;
    expectNamed(r.err, f.names);
    expectNamed(r.err, {"scene 'title' not loaded"});
  }
}

}  // namespace
