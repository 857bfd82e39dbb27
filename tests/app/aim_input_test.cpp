// Awkward input in the middle of an aim, through the game's executable,
// headless: the screen resized while the finger is down, the back key
// while aiming (the pause screen; a finger lifted behind it fires
// nothing), then the match resumed. The qualification still takes exactly
// six shots: no shot is lost and none is counted twice.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/game_run.hpp"

namespace {

constexpr const char* kResultHome = "Canvas/UIAnchor/qualifyResultUI/Panel/Buttons/Row/Home";

// The first air-rifle stage, its first shot aimed while the screen changes
// size, the second cut short by the back key, then `shotsAfter` more.
std::string script(int shotsAfter) {
  std::string s =
      "waitfor Canvas/start/StartButton 5\n"
      "tap Canvas/start/StartButton\n"
      "wait 1\n"
      "tap 456 747\n"
      "waitfor Canvas/UIAnchor/titleMenu/Airgun 10\n"
      "tap Canvas/UIAnchor/titleMenu/Airgun\n"
      "waitfor Canvas/UIAnchor/seasonSelect-airgun/Grid/Slot0 5\n"
      "wait 0.5\n"
      "tap Canvas/UIAnchor/seasonSelect-airgun/Grid/Slot0\n"
      "waitfor Canvas/UIAnchor/stageSelect-airgun/Grid/Slot0 5\n"
      "wait 0.5\n"
      "tap Canvas/UIAnchor/stageSelect-airgun/Grid/Slot0\n"
      "waitfor Canvas/UIAnchor/startInfo/Panel/Start 10\n"
      "tap Canvas/UIAnchor/startInfo/Panel/Start\n"
      "wait 3\n"
      "drag 384 800 to 384 770 over 0.8 hold\n"
      "size 1024x1360  # the window changes mid-aim\n"
      "wait 0.5\n"
      "release\n"
      "wait 3\n"
      "drag 384 800 to 384 770 over 0.5 hold\n"
      "back  # mid-aim: the pause screen\n"
      "waitfor \"Canvas/UIAnchor/gamePause\" 2\n"
      "release  # behind the pause screen: no shot\n"
      "wait 1\n"
      "back  # resume\n"
      "wait 1\n";
  for (int i = 0; i < shotsAfter; ++i) s += "drag 384 800 to 384 770 over 0.8\nwait 3\n";
  s += "waitfor " + std::string(kResultHome) + " 6\n";
  return s;
}

TEST(AimInput, AResizeAndThePauseMidAimLoseNoShotAndCountNoneTwice) {
  {
    SCOPED_TRACE("five shots in all");
    apptest::GameFolder folder;
    std::ofstream(folder.file("five.txt")) << script(4);
    const apptest::GameRun run = folder.runUnlimited({"--seed", "7", "--script", folder.file("five.txt").string()});
    EXPECT_EQ(run.exitCode, 1) << "the result came before the sixth shot";
    EXPECT_NE(run.err.find("waitfor gave up after 6 s: '" + std::string(kResultHome)), std::string::npos) << run.err;
  }
  SCOPED_TRACE("six shots in all");
  apptest::GameFolder folder;
  std::ofstream(folder.file("six.txt")) << script(5);
  const apptest::GameRun run = folder.runUnlimited({"--seed", "7", "--script", folder.file("six.txt").string()});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  const apptest::GameRun dump = folder.runTool({"save", "dump"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  const nlohmann::json stage = nlohmann::json::parse(dump.out)["fileBody"]["airgunSeason"][0]["stageList"][0];
  EXPECT_EQ(stage["tryNum"], 1);
  EXPECT_GE(stage["maxScore"].get<double>(), 28) << "six scored shots clear the stage";
}

}  // namespace
