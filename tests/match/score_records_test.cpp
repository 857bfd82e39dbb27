// Score records and the match state: the counting rules of every board kind,
// folding rounds, mission counts, the guarded setters, boost levels and the
// final rank.
#include <gtest/gtest.h>

#include <compare>
#include <memory>
#include <string>
#include <vector>

#include "match/game_data.hpp"
#include "match/main_flow.hpp"
#include "match/scoreboard_data.hpp"
#include "platform/core/game_object.hpp"
#include "platform/fsm/graph.hpp"
#include "platform/fsm/state_machine.hpp"
#include "tests/match/match_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace tenring::testing {
namespace {

using ScoreRecordsTest = MatchFixture;

ScoreboardData BoardOf(TqGameMode mode, int32_t kind, const std::vector<float>& shots) {
  ScoreboardData board(mode, kind, "");
  for (float s : shots) board.SetScore(s);
  return board;
}

TEST_F(ScoreRecordsTest, TotalsFollowDisciplineAndKind) {
  struct Case {
    TqGameMode mode;
    int32_t kind;
    std::vector<float> shots;
    float total;
  };
  const Case cases[] = {
      {TqGameMode::AirGun, 0, {10.9f, 9.9f, 8.0f}, 27.f},  // 10 + 9 + 8
      {TqGameMode::AirGun, 1, {10.9f, 9.9f, 8.0f}, 28.8f},
      {TqGameMode::AirPistol, 0, {10.2f, 0.9f}, 10.f},
      {TqGameMode::AirPistol, 2, {10.2f, 0.9f}, 11.1f},
      {TqGameMode::ShotGun, 0, {2, 1, 0}, 2.f},  // a perfect counts as a hit
      {TqGameMode::ShotGun, 1, {2, 1, 0}, 2.f},
      {TqGameMode::ShotGun, 2, {2, 1, 0}, 3.f},        // VS counts raw values
      {static_cast<TqGameMode>(5), 2, {10, 10}, 0.f},  // unknown discipline
  };
  for (const Case& c : cases) {
    const ScoreboardData board = BoardOf(c.mode, c.kind, c.shots);
    EXPECT_FLOAT_EQ(board.GetTotalScore(), c.total) << "mode " << static_cast<int>(c.mode) << " kind " << c.kind;
  }
  const ScoreboardData board = BoardOf(TqGameMode::AirGun, 0, {10.9f});
  EXPECT_FLOAT_EQ(board.GetTotalScore(1), 10.9f) << "the kind can be given";
  EXPECT_FLOAT_EQ(board.GetProperScore(1), 0.f) << "a shot beyond the list counts 0";
}

TEST_F(ScoreRecordsTest, DecimalTotalsKeepOneDecimal) {
  // Ten shots of 10.1 sum to 101.00001 in floats; the total reads 101.
  ScoreboardData board = BoardOf(TqGameMode::AirGun, 1, std::vector<float>(10, 10.1f));
  EXPECT_EQ(board.GetTotalScore(), 101.f);
  ScoreboardData other = BoardOf(TqGameMode::AirGun, 1, {10.04f, 10.04f});
  EXPECT_EQ(other.GetTotalScore(), 20.1f);
}

TEST_F(ScoreRecordsTest, TotalsCompareAsTheyRead) {
  struct Case {
    float a, b;
    std::strong_ordering order;
  };
  const Case cases[] = {
      {20.3f + 19.9f, 20.2f + 20.f, std::strong_ordering::equal},  // 40.1999969 and 40.2000008
      {20.2f + 20.f, 20.3f + 19.9f, std::strong_ordering::equal},
      {40.3f, 20.2f + 20.f, std::strong_ordering::greater},
      {40.1f, 20.3f + 19.9f, std::strong_ordering::less},
      {101.00001f, 101.f, std::strong_ordering::equal},  // ten shots of 10.1
      {12.f, 11.f, std::strong_ordering::greater},
      {0.f, 0.f, std::strong_ordering::equal},
  };
  for (const Case& c : cases) EXPECT_EQ(ScoreboardData::CompareTotals(c.a, c.b), c.order) << c.a << " against " << c.b;
  EXPECT_EQ(ScoreboardData::TotalUnits(20.3f + 19.9f), 402);
  EXPECT_EQ(ScoreboardData::TotalUnits(0.1f * 3), 3);
}

TEST_F(ScoreRecordsTest, FoldingRoundsAccumulates) {
  ScoreboardData board = BoardOf(TqGameMode::AirGun, 1, {10.2f, 10.2f});
  board.StackCurrentScore();
  EXPECT_EQ(board.shotCount, 0);
  EXPECT_TRUE(board.scoreList.empty());
  EXPECT_FLOAT_EQ(board.storedScore, 20.4f);
  board.SetScore(9.9f);
  board.SetScore(9.9f);
  EXPECT_FLOAT_EQ(board.GetTotalScore(), 40.2f);
  board.StackCurrentScore();
  EXPECT_FLOAT_EQ(board.storedScore, 40.2f);
}

TEST_F(ScoreRecordsTest, LastShotTimeIsGameTime) {
  ScoreboardData board(TqGameMode::AirGun, 1, "");
  step(30);
  board.SetScore(9);
  EXPECT_FLOAT_EQ(board.lastShotTime, engine().time());
  EXPECT_GT(board.lastShotTime, 0.4f);
}

TEST_F(ScoreRecordsTest, MissionCounts) {
  const ScoreboardData clays = BoardOf(TqGameMode::ShotGun, 0, {1, 2, 0, 1, 2, 2, 1});
  EXPECT_EQ(clays.GetPerfectDoubleCount(), 2) << "pairs (1,2), (0,1), (2,2); the seventh shot is alone";
  EXPECT_EQ(clays.GetPerfectShotCount(), 3);
  EXPECT_TRUE(clays.IsPerfectShot(1));
  EXPECT_FALSE(clays.IsPerfectShot(0));
  EXPECT_FALSE(clays.IsPerfectShot(7));

  const ScoreboardData run = BoardOf(TqGameMode::ShotGun, 0, {1, 1, 0, 1, 1, 1});
  EXPECT_EQ(run.GetContinuedSpecScoreCount(1), 3);
  EXPECT_EQ(run.GetSpecScoreCount(1), 5);

  const ScoreboardData paper = BoardOf(TqGameMode::AirGun, 0, {10.5f, 10.4f, 9.8f, 9.1f, 10.9f});
  EXPECT_EQ(paper.GetPerfectShotCount(), 2) << "10.5 and above are perfect";
  EXPECT_EQ(paper.GetSpecScoreCount(9), 2) << "counted values, not recorded ones";
  EXPECT_EQ(paper.GetSpecScoreCount(10), 3);
}

TEST_F(ScoreRecordsTest, VSStatesCountSixShots) {
  auto graph = plat::fsm::parseGraph(nlohmann::json::parse(R"({"name": "main", "start": "title", "states": [
      {"name": "title", "transitions": {"VS": "airgunVS"}},
      {"name": "airgunVS", "transitions": {"BACK": "title"}}]})"),
                                     "main", "main.fsm.json");
  ASSERT_OK(graph);
  plat::GameObject& g = engine().createObject("GameControl");
  auto* fsm = g.addComponent<plat::fsm::StateMachine>();
  ASSERT_OK(fsm->setGraph(*graph));
  step();
  SetMainStateMachine(fsm);

  const ScoreboardData board = BoardOf(TqGameMode::ShotGun, 2, {2, 2, 2, 2, 2, 2, 2, 2});
  EXPECT_FLOAT_EQ(board.GetTotalScore(), 16.f) << "outside the VS states every shot counts";
  fsm->sendEvent("VS");
  ASSERT_EQ(fsm->activeStateName(), "airgunVS");
  EXPECT_FLOAT_EQ(board.GetTotalScore(), 12.f) << "only the first six shots of a VS round count";
  engine().destroy(g);
  step();
  EXPECT_EQ(GetMainStateMachine(), nullptr);
  EXPECT_FLOAT_EQ(board.GetTotalScore(), 16.f);
}

TEST_F(ScoreRecordsTest, GuardedSettersClampAndRaise) {
  std::vector<int32_t> hearts, rows;
  std::vector<bool> shootOff;
  TqHandler<int32_t> onHeart([&](int32_t v) { hearts.push_back(v); });
  TqHandler<int32_t> onRow([&](int32_t v) { rows.push_back(v); });
  TqHandler<bool> onShootOff([&](bool v) { shootOff.push_back(v); });
  game().OnBonusGameHeartChange.add_OnAction(onHeart);
  game().OnMatchRewardIndexChange.add_OnAction(onRow);
  game().OnShootOffModeChange.add_OnAction(onShootOff);

  game().BonusGameHeart(-1);
  game().BonusGameHeart(2);
  game().MatchRewardIndex(7);
  game().MatchRewardIndex(-2);
  game().IsShootOffMode(true);
  game().IsShootOffMode(true);
  EXPECT_EQ(hearts, (std::vector<int32_t>{0, 2}));
  EXPECT_EQ(game().BonusGameHeart(), 2);
  EXPECT_EQ(rows, (std::vector<int32_t>{3, 0}));
  EXPECT_EQ(shootOff, (std::vector<bool>{true, true})) << "raised on every write";
}

TEST_F(ScoreRecordsTest, BoostLevels) {
  std::vector<std::string> changes;
  TqHandler<std::string, int32_t> onBoost(
      [&](const std::string& id, int32_t level) { changes.push_back(id + "=" + std::to_string(level)); });
  game().OnBoostLevelChange.add_OnAction(onBoost);

  EXPECT_EQ(game().GetBoostLevel("zoom"), 0);
  game().gamePlayIsConfirmed = true;
  game().ResetBoostLevel();
  EXPECT_TRUE(game().gamePlayIsConfirmed) << "no boost map yet: nothing at all happens";
  EXPECT_TRUE(changes.empty());

  game().SetBoostLevel("zoom", 1);
  game().SetBoostLevel("zoom", 2);
  EXPECT_EQ(game().GetBoostLevel("zoom"), 2);
  EXPECT_EQ(game().GetBoostLevel("slow"), 0);
  game().ResetBoostLevel();
  EXPECT_FALSE(game().gamePlayIsConfirmed);
  EXPECT_EQ(game().GetBoostLevel("zoom"), 0);
  EXPECT_EQ(changes, (std::vector<std::string>{"zoom=1", "zoom=2", "zoom=0", "slow=0"}));
}

TEST_F(ScoreRecordsTest, RivalScoresAreClampedForClays) {
  SelectStage(TqGameMode::ShotGun, 0, 9);
  hub().GameFinalStart();
  std::vector<int32_t> changed;
  TqHandler<int32_t> onChange([&](int32_t i) { changed.push_back(i); });
  game().OnScoreDataFinalChange.add_OnAction(onChange);
  game().SetRivalScore(3.0f, 2);
  game().SetRivalScore(-1.f, 2);
  game().SetRivalScore(1.f, 6);  // no such board
  EXPECT_EQ(game().scoreboardList[2].scoreList, (std::vector<float>{2.f, 0.f}));
  EXPECT_EQ(changed, (std::vector<int32_t>{2, 2}));

  SelectStage(TqGameMode::AirGun, 0, 9);
  hub().GameFinalStart();
  game().SetRivalScore(10.9f, 1);
  EXPECT_EQ(game().scoreboardList[1].scoreList, (std::vector<float>{10.9f}));
}

TEST_F(ScoreRecordsTest, ScoreListPerMatch) {
  struct Case {
    TqGameMode mode;
    int32_t stage;
    bool vs;
    size_t boards;
    int32_t kind;
    std::string firstName;
    bool clearsTargetPositions;
  };
  const Case cases[] = {
      {TqGameMode::AirGun, 0, false, 1, 0, "", true},       {TqGameMode::AirPistol, 3, false, 1, 0, "", true},
      {TqGameMode::AirGun, 9, false, 6, 1, "PLAYER", true}, {TqGameMode::AirPistol, 19, false, 6, 1, "PLAYER", true},
      {TqGameMode::ShotGun, 8, false, 1, 0, "", false},     {TqGameMode::ShotGun, 9, false, 6, 1, "YOU", false},
      {TqGameMode::AirGun, 0, true, 2, 2, "YOU", false},    {TqGameMode::ShotGun, 9, true, 2, 2, "YOU", false},
  };
  for (const Case& c : cases) {
    SelectStage(c.mode, 0, c.stage);
    if (c.vs) game().gameType = GameData::GameType::vsGame;
    game().airGunTargetPosition = std::make_shared<std::vector<plat::Vec2>>(1, plat::Vec2{0.5f, 0.5f});
    game().SetupScoreList();
    ASSERT_EQ(game().scoreboardList.size(), c.boards) << "stage " << c.stage;
    EXPECT_EQ(game().scoreboardList[0].scoreType, c.kind);
    EXPECT_EQ(game().scoreboardList[0].gameMode, c.mode);
    EXPECT_EQ(game().scoreboardList[0].playerName, c.firstName);
    EXPECT_EQ(game().airGunTargetPosition->empty(), c.clearsTargetPositions) << "stage " << c.stage;
  }
  EXPECT_EQ(game().scoreboardList[1].playerName, "KEDI");
}

TEST_F(ScoreRecordsTest, FinalRankAndShotCountFold) {
  SelectStage(TqGameMode::AirGun, 0, 9);
  hub().GameFinalStart();
  auto& boards = game().scoreboardList;
  boards[0].shotCount = -1;
  boards[3].shotCount = -1;
  EXPECT_EQ(game().GetPlayerFinalRank(), 5);
  for (int i : {1, 4, 5}) boards[i].shotCount = -1;
  EXPECT_EQ(game().GetPlayerFinalRank(), 2) << "only board 2 left";
  boards[0].shotCount = 0;
  boards[2].shotCount = -1;
  EXPECT_EQ(game().GetPlayerFinalRank(), 1) << "only the player left";

  boards[0].SetScore(10.f);
  game().ResetShotCount();
  EXPECT_EQ(boards[0].shotCount, 0);
  EXPECT_FLOAT_EQ(boards[0].storedScore, 10.f);
  EXPECT_EQ(boards[3].shotCount, -1) << "an eliminated board stays eliminated";
}

}  // namespace
}  // namespace tenring::testing
