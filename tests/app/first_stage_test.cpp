// The first air-rifle and air-pistol stages as a new player plays them,
// through the game's own
// executable, headless: from the start screen through the menus to the
// match (its start screen, a look through the scope mid-aim), six shots by
// press, drag and release, the qualification result,
// home to the stage grid with the next stage open, and the gains saved.
// Pictures are compared with tests/data/screenshots/match-*.png (write them
// anew with TENRING_UPDATE_SCREENSHOTS=1 after a deliberate change).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/game_run.hpp"

namespace {

// `d` is the discipline's name in the menus' paths (airgun, airpistol) and
// `button` its card on the title.
std::string matchScript(const std::filesystem::path& dir, const std::string& d, const std::string& button,
                        bool pictures) {
  auto shot = [&](const char* name) {
    if (!pictures) return std::string();
    return "screenshot \"" + (dir / (std::string(name) + ".png")).string() + "\"\n";
  };
  std::string s =
      "waitfor Canvas/start/StartButton 5\n"
      "tap Canvas/start/StartButton\n"
      "wait 1\n"
      "tap 456 747  # the local games service asks for a name: OK\n"
      "waitfor Canvas/UIAnchor/titleMenu/Airgun 10\n"
      "tap Canvas/UIAnchor/titleMenu/" +
      button +
      "\n"
      "waitfor Canvas/UIAnchor/seasonSelect-" +
      d +
      "/Grid/Slot0 5\n"
      "wait 0.5\n"
      "tap Canvas/UIAnchor/seasonSelect-" +
      d +
      "/Grid/Slot0\n"
      "waitfor Canvas/UIAnchor/stageSelect-" +
      d +
      "/Grid/Slot0 5\n"
      "wait 0.5\n"
      "tap Canvas/UIAnchor/stageSelect-" +
      d +
      "/Grid/Slot0\n"
      "waitfor Canvas/UIAnchor/startInfo/Panel/Start 10\n";
  if (pictures) s += "wait 1\n" + shot("match-start");
  s += "tap Canvas/UIAnchor/startInfo/Panel/Start\n";
  for (int i = 0; i < 6; ++i) {
    // The shot's reload and the next aim-ready, then press, drag, release;
    // the first time with a look through the scope while the finger holds.
    s += "wait 3\n";
    if (i == 0 && pictures)
      s += "drag 384 800 to 384 770 over 0.8 hold\nwait 1\n" + shot("match-scope-aim") + "release\n";
    else
      s += "drag 384 800 to 384 770 over 0.8\n";
    s += "wait 0.5\n";
    if (i == 0) s += shot("match-first-shot");
  }
  s += "waitfor Canvas/UIAnchor/qualifyResultUI/Panel/Buttons/Row/Home 10\nwait 1\n" + shot("match-qualify-result") +
       "tap Canvas/UIAnchor/qualifyResultUI/Panel/Buttons/Row/Home\n"
       "waitfor Canvas/UIAnchor/stageSelect-" +
       d + "/Grid/Slot1 10\n";
  return s;
}

TEST(FirstStage, ANewPlayerPlaysTheFirstStageAndKeepsTheReward) {
  struct Case {
    const char* discipline;  // in the menus' paths
    const char* button;      // the title's card
    const char* season;      // the profile's season list
    bool pictures;           // compared with the references
  };
  const Case cases[] = {{"airgun", "Airgun", "airgunSeason", true},
                        {"airpistol", "Airpistol", "airpistolSeason", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.discipline);
    apptest::GameFolder folder;
    const std::filesystem::path shots = folder.file("shots");
    std::filesystem::create_directories(shots);
    std::ofstream(folder.file("match.txt")) << matchScript(shots, c.discipline, c.button, c.pictures);
    const apptest::GameRun run = folder.runUnlimited({"--seed", "7", "--script", folder.file("match.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    if (c.pictures) {
      apptest::expectLooksLikeReference(shots / "match-start.png", "match-start");
      apptest::expectLooksLikeReference(shots / "match-scope-aim.png", "match-scope-aim");
      apptest::expectLooksLikeReference(shots / "match-first-shot.png", "match-first-shot");
      apptest::expectLooksLikeReference(shots / "match-qualify-result.png", "match-qualify-result");
    }
    const apptest::GameRun dump = folder.runTool({"save", "dump"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const nlohmann::json profile = nlohmann::json::parse(dump.out)["fileBody"];
    EXPECT_EQ(profile["coin"], 1050) << "the stage's 50 coins are saved";
    const nlohmann::json& stages = profile[c.season][0]["stageList"];
    ASSERT_EQ(stages.size(), 2u) << "the first stage cleared opens the second";
    EXPECT_GT(stages[0]["maxScore"].get<double>(), 25) << "the qualification's best is kept";
    EXPECT_TRUE(stages[1]["isPlayable"].get<bool>());
  }
}

// The back key pauses the match and resumes it; leaving from the pause
// screen before the first shot comes back to the stage grid with nothing
// gained or lost.
TEST(FirstStage, TheBackKeyPausesAndThePauseScreenLeavesTheMatch) {
  apptest::GameFolder folder;
  std::string script = matchScript(folder.file("shots"), "airgun", "Airgun", false);
  script = script.substr(0, script.find("wait 3\n"));  // up to the start of the first shot
  script +=
      "wait 3\n"
      "back\n"
      "waitfor Canvas/UIAnchor/gamePause/Panel/Buttons/Resume 5\n"
      "back  # closes the pause screen\n"
      "wait 1\n"
      "back\n"
      "waitfor Canvas/UIAnchor/gamePause/Panel/Buttons/Quit 5\n"
      "tap Canvas/UIAnchor/gamePause/Panel/Buttons/Quit\n"
      "waitfor Canvas/UIAnchor/stageSelect-airgun/Grid/Slot0 10\n";
  std::ofstream(folder.file("quit.txt")) << script;
  const apptest::GameRun run = folder.runUnlimited({"--seed", "7", "--script", folder.file("quit.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const apptest::GameRun dump = folder.runTool({"save", "dump"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  const nlohmann::json profile = nlohmann::json::parse(dump.out)["fileBody"];
  EXPECT_EQ(profile["coin"], 1000);
  EXPECT_EQ(profile["airgunSeason"][0]["stageList"].size(), 1u) << "nothing opened";
}

}  // namespace
