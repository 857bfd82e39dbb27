// The in-game screens of the paper disciplines, laid out over the first
// range through the game's own executable, headless: the showcase scene
// "ingame-screens" fills the match state (the default profile, the first
// stage chosen on the stage grid, shots counted, a final with the five
// simulated rivals shooting) and shows the screens one after the other.
// Pictures of the HUD with the scoreboard, the qualification result and the
// final's scoreboard with the rank list are compared with the references
// under tests/data/screenshots/ (ingame-*.png); after a deliberate change of
// the look, write them anew with
//   TENRING_UPDATE_SCREENSHOTS=1 ./test_app_start --gtest_filter='InGameScreens.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/game_run.hpp"

namespace {

std::string showcaseScript(const std::filesystem::path& dir) {
  auto shot = [&](const char* name) {
    return "screenshot \"" + (dir / (std::string(name) + ".png")).string() + "\"\n";
  };
  return "waitfor Canvas/UIAnchor/startInfo/Panel/Start 10\n"
         "wait 0.5\n" +
         shot("ingame-start") +
         "waitfor Canvas/UIAnchor/hud/Top/Pause 10\n"
         "wait 1\n" +
         shot("ingame-hud") +
         "waitfor Canvas/UIAnchor/gamePause/Panel/Buttons/Resume 10\n"
         "wait 0.5\n" +
         shot("ingame-pause") +
         "waitfor Canvas/UIAnchor/qualifyResultUI/Panel/Buttons/Row/Home 20\n"
         "wait 1\n" +
         shot("ingame-qualify-result") +
         "waitfor Canvas/UIAnchor/rankList/Panel 30\n"
         "wait 1\n" +
         shot("ingame-final-ranks") + "quit\n";
}

TEST(InGameScreens, TheShowcaseShowsTheHudTheResultAndTheFinalRanksAsTheReferences) {
  apptest::GameFolder folder;
  const std::filesystem::path shots = folder.file("shots");
  std::filesystem::create_directories(shots);
  const std::filesystem::path script = folder.file("screens.txt");
  std::ofstream(script) << showcaseScript(shots);

  const apptest::GameRun run =
      folder.runUnlimited({"--seed", "7", "--scene", "ingame-screens", "--script", script.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Every screen's scene data loads and nothing is missing (a template,
  // sprite, clip or reference would be logged): the only word from the game
  // is the stage grid's event, which has no main machine to go to here, and
  // the stages the showcase skips to reach the final, which are not open.
  std::istringstream said(run.err);
  for (std::string line; std::getline(said, line);)
    EXPECT_TRUE(line.find("no main state machine for the event 'SELECT_STAGE'") != std::string::npos ||
                line.find("of the season is not open; the stage stays as it is") != std::string::npos)
        << line;

  for (const char* name : {"ingame-hud", "ingame-qualify-result", "ingame-final-ranks"})
    apptest::expectLooksLikeReference(shots / (std::string(name) + ".png"), name);
}

}  // namespace
