// The bot through the game's own executable, headless: from the start
// screen to the next open stage of its discipline, the match played by
// press, drag and release, on to the next stage, and the gains saved.
#include <gtest/gtest.h>

#include <fstream>

#include <nlohmann/json.hpp>
#include <string>

#include "tests/app/game_run.hpp"

namespace {

TEST(Bot, PlaysItsMatchesOfEachPaperDisciplineAndTheGainsAreSaved) {
  struct Case {
    const char* discipline;
    const char* season;  // the profile's season list
    const char* skill;
    int matches;
  };
  const Case cases[] = {{"airgun", "airgunSeason", "0.8", 2}, {"airpistol", "airpistolSeason", "0.3", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.discipline);
    apptest::GameFolder folder;
    const apptest::GameRun run = folder.runUnlimited(
        {"--seed", "3", "--bot", c.skill, "--discipline", c.discipline, "--matches", std::to_string(c.matches)});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.out.find("the bot played " + std::to_string(c.matches) + " match(es)"), std::string::npos) << run.out;
    const apptest::GameRun dump = folder.runTool({"save", "dump"});
    ASSERT_EQ(dump.exitCode, 0) << dump.err;
    const nlohmann::json profile = nlohmann::json::parse(dump.out)["fileBody"];
    const nlohmann::json& stages = profile[c.season][0]["stageList"];
    ASSERT_EQ(stages.size(), static_cast<size_t>(c.matches + 1)) << "each stage played opened the next";
    for (int i = 0; i < c.matches; ++i) EXPECT_GT(stages[i]["maxScore"].get<double>(), 25) << "stage " << i + 1;
    EXPECT_EQ(profile["coin"], 1000 + 50 * c.matches);
  }
}

TEST(Bot, RefusesWhatItCannotPlay) {
  apptest::GameFolder folder;
  const apptest::GameRun shotgun = folder.runUnlimited({"--bot", "--discipline", "shotgun"});
  EXPECT_EQ(shotgun.exitCode, 2);
  EXPECT_NE(shotgun.err.find("does not play the shotgun yet"), std::string::npos) << shotgun.err;
  std::ofstream(folder.file("s.txt")) << "wait 1\n";
  const apptest::GameRun both = folder.runUnlimited({"--bot", "--script", folder.file("s.txt").string()});
  EXPECT_EQ(both.exitCode, 2);
  const apptest::GameRun bad = folder.runUnlimited({"--bot", "--discipline", "archery"});
  EXPECT_EQ(bad.exitCode, 2);
}

}  // namespace
