// The bonus round in play, through the game's own executable, headless: the
// showcase scene "bonus" starts a bonus stage of the air rifle, shows its
// introduction, lets the gallery pop its figures, breaks one of them with a
// life already lost, and ends on the result. The round mid-play and the
// result are compared with the references under tests/data/screenshots/
// (bonus-*.png); after a deliberate change of the look, write them anew with
//   TENRING_UPDATE_SCREENSHOTS=1 ./test_app_start --gtest_filter='BonusScreens.*'
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "tests/app/game_run.hpp"

namespace {

TEST(BonusScreens, TheRoundMidPlayAndItsResultLookAsTheReferences) {
  apptest::GameFolder folder;
  const std::filesystem::path shots = folder.file("shots");
  std::filesystem::create_directories(shots);
  auto shot = [&](const char* name) {
    return "screenshot \"" + (shots / (std::string(name) + ".png")).string() + "\"\n";
  };
  const std::filesystem::path script = folder.file("bonus.txt");
  std::ofstream(script) << "waitfor Canvas/UIAnchor/startBonusInfo/Panel/Start 10\n"
                           "wait 0.5\n" +
                               shot("bonus-start") + "wait 2.75\n" + shot("bonus-mid-play") +
                               "waitfor Canvas/UIAnchor/bonusResultUI/Panel/Buttons/Row/Home 20\n"
                               "wait 1\n" +
                               shot("bonus-result") + "quit\n";

  const apptest::GameRun run = folder.runUnlimited({"--seed", "7", "--scene", "bonus", "--script", script.string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  // Every template, picture and reference of the round loads: the game says
  // nothing.
  EXPECT_EQ(run.err, "");
  for (const char* name : {"bonus-mid-play", "bonus-result"})
    apptest::expectLooksLikeReference(shots / (std::string(name) + ".png"), name);
}

}  // namespace
