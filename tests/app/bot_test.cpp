// The bot through the game's own executable, headless: from the start
// screen to the next open stage of its discipline, the match played by
// press, drag and release, on to the next stage, and the gains saved; a
// qualification lost; finals with their eliminations, as the rank list
// tells them, and a tie-break.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "tests/app/game_run.hpp"

namespace {

TEST(Bot, PlaysItsMatchesOfEachPaperDisciplineAndTheGainsAreSaved) {
  struct Case {
    const char* discipline;
    const char* season;  // the profile's season list
    const char* skill;
    int matches;
  };
  const Case cases[] = {{"airgun", "airgunSeason", "0.8", 2}, {"airpistol", "airpistolSeason", "0.6", 1}};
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

nlohmann::json savedProfile(const apptest::GameFolder& folder) {
  const apptest::GameRun dump = folder.runTool({"save", "dump"});
  EXPECT_EQ(dump.exitCode, 0) << dump.err;
  return dump.exitCode == 0 ? nlohmann::json::parse(dump.out)["fileBody"] : nlohmann::json();
}

// What the bot read off the screen, line by line, after "the bot: ".
std::vector<std::string> botSaid(const std::string& out, const std::string& prefix) {
  std::vector<std::string> lines;
  std::istringstream in(out);
  for (std::string line; std::getline(in, line);)
    if (line.rfind("the bot: " + prefix, 0) == 0) lines.push_back(line.substr(9 + prefix.size()));
  return lines;
}

// A shaky beginner misses the first pistol stage's target: no reward, the
// next stage stays shut, and the score is kept as the stage's best.
TEST(Bot, AShakyHandLosesTheQualificationAndGainsNothing) {
  apptest::GameFolder folder;
  const apptest::GameRun run =
      folder.runUnlimited({"--seed", "1", "--bot", "0", "--discipline", "airpistol", "--matches", "1"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(botSaid(run.out, "match "), std::vector<std::string>{"1: qualifyResult"});
  const nlohmann::json profile = savedProfile(folder);
  const nlohmann::json& stages = profile["airpistolSeason"][0]["stageList"];
  ASSERT_EQ(stages.size(), 1u) << "the next stage stays shut";
  EXPECT_LT(stages[0]["maxScore"].get<double>(), 28) << "below the target";
  EXPECT_GT(stages[0]["maxScore"].get<double>(), 0) << "the shots were scored";
  EXPECT_EQ(stages[0]["tryNum"], 1);
  EXPECT_EQ(profile["coin"], 1000);
}

// The profile's season list of a discipline.
std::string seasonsOf(const std::string& discipline) {
  return discipline + "Season";
}

// A profile whose stage `open` (0-based) of `discipline` is the next one to
// play: one stage played to make the profile, then its dump edited (the
// stages before it cleared, it opened) and imported, as a developer would.
void openStage(const apptest::GameFolder& folder, const std::string& discipline, int open) {
  ASSERT_EQ(folder.runUnlimited({"--seed", "1", "--bot", "0.9", "--discipline", discipline}).exitCode, 0);
  const apptest::GameRun dump = folder.runTool({"save", "dump"});
  ASSERT_EQ(dump.exitCode, 0) << dump.err;
  nlohmann::json file = nlohmann::json::parse(dump.out);
  nlohmann::json& stages = file["fileBody"][seasonsOf(discipline)][0]["stageList"];
  const nlohmann::json first = stages[0];
  stages = nlohmann::json::array();
  for (int i = 0; i <= open; ++i) {
    nlohmann::json stage = first;
    stage["stageNum"] = i;
    stage["maxScore"] = i < open ? 60.0 : 0.0;
    stage["tryNum"] = i < open ? 1 : 0;
    stage["missionClearFlag"] = i < open ? nlohmann::json{true, true, true} : nlohmann::json{false, false, false};
    if (i == open && open % 10 == 9) {
      stage["missionList"] = nlohmann::json::array();  // a final has no missions
      stage["missionClearFlag"] = nlohmann::json::array();
    }
    stages.push_back(stage);
  }
  std::ofstream(folder.file("opened.json")) << file.dump(1);
  const apptest::GameRun imported = folder.runTool({"save", "import", folder.file("opened.json").string()});
  ASSERT_EQ(imported.exitCode, 0) << imported.err;
}

void openTheFirstFinal(const apptest::GameFolder& folder, const std::string& discipline) {
  openStage(folder, discipline, 9);
}

struct FinalPlayed {
  std::vector<std::string> outs;  // the rank list's note after each round
  std::string result;             // the result screen's state
  nlohmann::json profile;         // saved afterwards
  nlohmann::json before;          // saved before
};

FinalPlayed playTheFinal(const std::string& discipline, const char* skill, int seed) {
  FinalPlayed f;
  apptest::GameFolder folder;
  openTheFirstFinal(folder, discipline);
  f.before = savedProfile(folder);
  const apptest::GameRun run =
      folder.runUnlimited({"--seed", std::to_string(seed), "--bot", skill, "--discipline", discipline});
  EXPECT_EQ(run.exitCode, 0) << run.err;
  f.outs = botSaid(run.out, "rank list: ");
  const std::vector<std::string> results = botSaid(run.out, "match 1: ");
  f.result = results.empty() ? std::string() : results[0];
  f.profile = savedProfile(folder);
  return f;
}

// Five rivals shoot beside the player; after each round of two shots the
// lowest goes out and the rank list says who. The player's place decides
// the medal, the reward and the next stage, and they are saved.
TEST(Bot, PlaysFinalsWithTheirEliminationsAndKeepsTheMedal) {
  struct Case {
    const char* discipline;
    const char* skill;
    int seed;
  };
  // A steady hand wins gold; a middling one goes out on the way, with a
  // medal or without.
  const Case cases[] = {{"airgun", "0.95", 3},
                        {"airgun", "0.5", 1},
                        {"airgun", "0.5", 4},
                        {"airpistol", "0.7", 2},
                        {"shotgun", "0.8", 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.discipline) + ", skill " + c.skill + ", seed " + std::to_string(c.seed));
    const FinalPlayed f = playTheFinal(c.discipline, c.skill, c.seed);
    ASSERT_FALSE(f.outs.empty()) << "the rank list showed nobody out";
    // Rivals go out until the player does or one shooter is left.
    int rivalsOut = 0;
    bool playerOut = false;
    for (const std::string& out : f.outs) {
      ASSERT_FALSE(playerOut) << "a round after the player went out: " << out;
      if (out.rfind("PLAYER is out", 0) == 0)
        playerOut = true;
      else
        ++rivalsOut;
    }
    const int place = playerOut ? 6 - rivalsOut : 1;
    EXPECT_EQ(f.outs.size(), static_cast<size_t>(playerOut ? rivalsOut + 1 : 5));
    EXPECT_EQ(f.result, place <= 3 ? "finalResult" : "finalResult-failed");
    const nlohmann::json& stages = f.profile[seasonsOf(c.discipline)][0]["stageList"];
    ASSERT_GE(stages.size(), 10u);
    const int medal = place <= 3 ? 4 - place : place == 4 ? 0 : -1;
    EXPECT_EQ(stages[9]["finalRank"], std::max(medal, 0)) << "a place below fourth keeps the stage's 0";
    EXPECT_EQ(stages[9]["tryNum"], 1);
    EXPECT_GT(stages[9]["maxScore"].get<double>(), 0);
    EXPECT_EQ(stages.size(), place <= 3 ? 11u : 10u) << "a medal opens the next stage";
    const int coins = f.before["coin"], bucks = f.before["bucks"];
    // Silver and bronze pay coins; a first gold pays bucks instead.
    EXPECT_EQ(f.profile["coin"], coins + (place == 2 ? 200 : place == 3 ? 100 : 0));
    EXPECT_EQ(f.profile["bucks"], bucks + (place == 1 ? 5 : 0));
  }
}

// Level totals at an elimination: the one who shot last goes out, and the
// rank list says it was the tie-break. Ties are rare, so seeds are tried
// from one known to give one.
TEST(Bot, ATieAtAnEliminationIsShownAsTheTieBreak) {
  std::string tie;
  for (int seed = 9; seed < 90 && tie.empty(); ++seed) {
    const FinalPlayed f = playTheFinal("airgun", "0.8", seed);
    for (const std::string& out : f.outs)
      if (out.find("level on") != std::string::npos) tie = out;
  }
  ASSERT_FALSE(tie.empty()) << "no final of seeds 9 to 89 had a tie at an elimination";
  EXPECT_NE(tie.find(" is out: level on "), std::string::npos) << tie;
  EXPECT_NE(tie.find(", the later shot goes out"), std::string::npos) << tie;
}

// The bonus round of each discipline (the fourth stage), played by the bot:
// pop-up targets hit in 30 s, ten coins a hit on the first try, and the
// next stage opened.
TEST(Bot, PlaysTheBonusRoundOfEachDiscipline) {
  for (const char* discipline : {"airgun", "airpistol", "shotgun"}) {
    SCOPED_TRACE(discipline);
    apptest::GameFolder folder;
    openStage(folder, discipline, 3);
    const nlohmann::json before = savedProfile(folder);
    const apptest::GameRun run = folder.runUnlimited({"--seed", "2", "--bot", "0.9", "--discipline", discipline});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(botSaid(run.out, "match "), std::vector<std::string>{"1: bonusResult"});
    const nlohmann::json profile = savedProfile(folder);
    const nlohmann::json& stages = profile[seasonsOf(discipline)][0]["stageList"];
    ASSERT_EQ(stages.size(), 5u) << "the next stage opened";
    const double hits = stages[3]["maxScore"].get<double>();
    EXPECT_GT(hits, 0) << "a steady hand hits pop-up targets";
    EXPECT_EQ(stages[3]["tryNum"], 1);
    EXPECT_EQ(profile["coin"].get<int>(), before["coin"].get<int>() + static_cast<int>(hits) * 10);
  }
}

// The bonus round lost, played by the scripted player: three shots at the
// empty sky take the three lives, and a finger held for the whole round
// lets the clock run out; either way no hit, no coin.
TEST(Bot, TheBonusRoundIsLostOnLivesAndOnTime) {
  struct Case {
    const char* name;
    const char* shots;
  };
  const Case cases[] = {
      {"on lives", "drag 384 800 to 384 200 over 0.4\nwait 0.3\ntap 384 300\nwait 0.3\ntap 384 300\nwait 0.3\n"},
      {"on time", "drag 384 800 to 384 200 over 0.4 hold\nwait 32\nrelease\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    apptest::GameFolder folder;
    openStage(folder, "airgun", 3);
    const nlohmann::json before = savedProfile(folder);
    std::ofstream(folder.file("lose.txt"))
        << "waitfor Canvas/start/StartButton 5\ntap Canvas/start/StartButton\n"
           "waitfor Canvas/UIAnchor/titleMenu/Airgun 10\ntap Canvas/UIAnchor/titleMenu/Airgun\n"
           "waitfor Canvas/UIAnchor/seasonSelect-airgun/Grid/Slot0 5\nwait 0.5\n"
           "tap Canvas/UIAnchor/seasonSelect-airgun/Grid/Slot0\n"
           "waitfor Canvas/UIAnchor/stageSelect-airgun/Grid/Slot3 5\nwait 0.5\n"
           "tap Canvas/UIAnchor/stageSelect-airgun/Grid/Slot3\n"
           "waitfor Canvas/UIAnchor/startBonusInfo/Panel/Start 10\ntap Canvas/UIAnchor/startBonusInfo/Panel/Start\n"
           "wait 2\n"
        << c.shots << "waitfor Canvas/UIAnchor/bonusResultUI/Panel/Buttons/Row/Home 12\n";
    const apptest::GameRun run = folder.runUnlimited({"--seed", "5", "--script", folder.file("lose.txt").string()});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    const nlohmann::json profile = savedProfile(folder);
    const nlohmann::json& stages = profile["airgunSeason"][0]["stageList"];
    EXPECT_EQ(stages[3]["maxScore"].get<double>(), 0) << "no hit";
    EXPECT_EQ(stages[3]["tryNum"], 1);
    EXPECT_EQ(profile["coin"], before["coin"]);
  }
}

// The first shotgun stage, played by the bot: pairs of clays led and
// broken, the qualification's twelve clays counted and the reward saved.
TEST(Bot, PlaysTheFirstShotgunStage) {
  apptest::GameFolder folder;
  const apptest::GameRun run = folder.runUnlimited({"--seed", "3", "--bot", "0.8", "--discipline", "shotgun"});
  ASSERT_EQ(run.exitCode, 0) << run.err;
  EXPECT_EQ(botSaid(run.out, "match "), std::vector<std::string>{"1: qualifyResult"});
  const nlohmann::json profile = savedProfile(folder);
  const nlohmann::json& stages = profile["shotgunSeason"][0]["stageList"];
  ASSERT_EQ(stages.size(), 2u) << "cleared: the next stage opened";
  const double broken = stages[0]["maxScore"].get<double>();
  EXPECT_GE(broken, 5) << "at least the target";
  EXPECT_LE(broken, 12) << "never more clays than were thrown";
  EXPECT_EQ(profile["coin"], 1050);
}

TEST(Bot, RefusesWhatItCannotPlay) {
  apptest::GameFolder folder;
  std::ofstream(folder.file("s.txt")) << "wait 1\n";
  const apptest::GameRun both = folder.runUnlimited({"--bot", "--script", folder.file("s.txt").string()});
  EXPECT_EQ(both.exitCode, 2);
  const apptest::GameRun bad = folder.runUnlimited({"--bot", "--discipline", "archery"});
  EXPECT_EQ(bad.exitCode, 2);
}

}  // namespace
