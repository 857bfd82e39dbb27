// The menus as a player meets them, through the game's own executable,
// headless: the start screen, the sign-in prompt, the title over its venue,
// each discipline's season grid, a stage grid, the options with the
// language and flag pickers, the back key on every screen and the exit
// dialogue, which quits. Pictures of the screens are compared with the
// references under tests/data/screenshots/ (menu-*.png); after a deliberate
// change of the look, write them anew with
//   TENRING_UPDATE_SCREENSHOTS=1 ./test_app_start --gtest_filter='MenuTour.*'
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string>

#include "tests/app/game_run.hpp"

namespace {

// The setting's stored value in the preferences file, as written there
// ("\"s\": \"english\"", "\"f\": 0.0").
std::string storedSetting(const std::string& prefs, const std::string& key) {
  const size_t at = prefs.find("\"" + key + "\"");
  if (at == std::string::npos) return "";
  const size_t open = prefs.find('{', at), close = prefs.find('}', at);
  if (open == std::string::npos || close == std::string::npos) return "";
  std::string value = prefs.substr(open + 1, close - open - 1);
  std::erase_if(value, [](char c) { return c == '\n' || c == ' '; });
  return value;
}

// Screenshots are written beside the assets as <dir>/<name>.png.
std::string tourScript(const std::filesystem::path& dir) {
  auto shot = [&](const char* name) {
    return "screenshot \"" + (dir / (std::string(name) + ".png")).string() + "\"\n";
  };
  return "waitfor Canvas/start/StartButton 5\n"
         "wait 0.5\n" +
         shot("menu-start") +
         "tap Canvas/start/StartButton\n"
         "wait 1\n"
         "tap 456 747  # the local games service asks for a name: OK\n"
         "waitfor Canvas/UIAnchor/titleMenu/Airgun 10\n"
         "wait 1.5\n" +
         shot("menu-title") +
         "tap Canvas/UIAnchor/titleMenu/Airgun\n"
         "waitfor Canvas/UIAnchor/seasonSelect-airgun/Grid/Slot0 5\n"
         "wait 1\n" +
         shot("menu-season") +
         "tap Canvas/UIAnchor/seasonSelect-airgun/Grid/Slot0\n"
         "waitfor Canvas/UIAnchor/stageSelect-airgun/Grid/Slot0 5\n"
         "wait 1\n" +
         shot("menu-stage") +
         "back\n"
         "waitfor Canvas/UIAnchor/seasonSelect-airgun/Grid/Slot0 5\n"
         "tap Canvas/UIAnchor/bottomMenu/Back\n"
         "waitfor Canvas/UIAnchor/titleMenu/Shotgun 5\n"
         "tap Canvas/UIAnchor/titleMenu/Shotgun\n"
         "waitfor Canvas/UIAnchor/seasonSelect-shotgun/Grid/Slot0 5\n"
         "back\n"
         "waitfor Canvas/UIAnchor/titleMenu/Airpistol 5\n"
         "tap Canvas/UIAnchor/titleMenu/Airpistol\n"
         "waitfor Canvas/UIAnchor/seasonSelect-airpistol/Grid/Slot0 5\n"
         "tap Canvas/UIAnchor/bottomMenu/Options\n"
         "waitfor Canvas/UIAnchorOver/option/Panel/Sound/Toggle 5\n"
         "wait 0.5\n" +
         shot("menu-options") +
         "tap Canvas/UIAnchorOver/option/Panel/Sound/Toggle\n"
         "tap Canvas/UIAnchorOver/option/Panel/Pickers/LanguageButton\n"
         "waitfor Canvas/UIAnchorOver/language/Panel/List/korean 5\n"
         "tap Canvas/UIAnchorOver/language/Panel/List/korean\n"
         "wait 0.5\n" +
         shot("korean") +
         "tap Canvas/UIAnchorOver/language/Panel/List/english\n"
         "wait 0.5\n" +
         shot("english") +
         "back\n"
         "waitfor Canvas/UIAnchorOver/option/Panel/Pickers/FlagButton 5\n"
         "tap Canvas/UIAnchorOver/option/Panel/Pickers/FlagButton\n"
         "waitfor Canvas/UIAnchorOver/flag/Panel/View/List/Flag04 5\n"
         "wait 0.5\n" +
         shot("menu-flag") +
         "tap Canvas/UIAnchorOver/flag/Panel/View/List/Flag04\n"
         "wait 0.3\n"
         "back  # the flag picker\n"
         "wait 0.5\n"
         "back  # the options\n"
         "wait 0.5\n"
         "back  # the season grid\n"
         "waitfor Canvas/UIAnchor/titleMenu/Airgun 5\n"
         "back  # the exit dialogue\n"
         "waitfor \"Canvas/UIAnchor/pause(clone)/Panel/Buttons/Exit\" 5\n"
         "tap \"Canvas/UIAnchor/pause(clone)/Panel/Buttons/Exit\"\n"
         "wait 5\n";
}

TEST(MenuTour, EveryMenuScreenIsReachedByTapsAndLeftByTheBackKeyAndTheChoicesLast) {
  apptest::GameFolder folder;
  const std::filesystem::path shots = folder.file("shots");
  std::filesystem::create_directories(shots);
  const std::filesystem::path script = folder.file("tour.txt");
  const std::string tour = tourScript(shots);
  std::ofstream(script) << tour;
  const long lastLine = std::count(tour.begin(), tour.end(), '\n');

  const apptest::GameRun run = folder.runUnlimited({"--seed", "7", "--script", script.string()});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  // The exit choice quits the game before the script's last wait is over.
  EXPECT_NE(run.err.find("tour.txt:" + std::to_string(lastLine) + ": the game ended before this step was done"),
            std::string::npos)
      << run.err;

  for (const char* name : {"menu-start", "menu-title", "menu-season", "menu-stage", "menu-options", "menu-flag"})
    apptest::expectLooksLikeReference(shots / (std::string(name) + ".png"), name);
  // Korean changes the texts on screen, English brings them back.
  EXPECT_NE(apptest::fileText(shots / "korean.png"), apptest::fileText(shots / "english.png"));

  const std::string prefs = apptest::fileText(folder.file("data") / "prefs.json");
  EXPECT_EQ(storedSetting(prefs, "effectVolume"), "\"f\":0.0") << prefs;
  EXPECT_EQ(storedSetting(prefs, "language"), "\"s\":\"english\"") << prefs;
  EXPECT_EQ(storedSetting(prefs, "nationFlagCode"), "\"s\":\"aus\"") << "the fifth flag of the list";

  // A second start keeps them.
  std::ofstream(script) << "waitfor Canvas/start/StartButton 5\nquit\n";
  const apptest::GameRun again = folder.runUnlimited({"--script", script.string()});
  EXPECT_EQ(again.exitCode, 0) << again.err;
  const std::string kept = apptest::fileText(folder.file("data") / "prefs.json");
  EXPECT_EQ(storedSetting(kept, "effectVolume"), "\"f\":0.0") << kept;
  EXPECT_EQ(storedSetting(kept, "nationFlagCode"), "\"s\":\"aus\"") << kept;
}

}  // namespace
