// VS games against one opponent: won, lost, drawn into shoot-offs; random
// battles; leaving a match before the first aim.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "data/tq_file_manager.hpp"
#include "match/match_services.hpp"
#include "platform/math/random.hpp"
#include "tests/match/match_fixture.hpp"

namespace tenring::testing {
namespace {

using VSTest = MatchFixture;
namespace id = MatchServiceIds;

// A regular VS round is six shots, so this is a whole round of equal scores.
std::vector<float> Six(float v) {
  return std::vector<float>(6, v);
}

TEST_F(VSTest, WonLostAndShootOffs) {
  struct Case {
    const char* name;
    TqGameMode mode;
    // One inner list per round: six shots in the first, two in each shoot-off that follows.
    std::vector<std::vector<float>> player, rival;
    // One code per round played: 0 is level, 1 a win for the player, 2 a loss. Only a level round
    // is followed by another.
    std::vector<int32_t> results;
    bool won;
    const char* leaderboard;
  };
  // The totals decide each case. Six times 9.5 is 57 on both sides, so a shoot-off follows; 10 + 9
  // against 9 + 10 is level again, and 8 + 8 against 8 + 8.5 loses. In the shotgun case the player
  // wins 8 to 7, although counting clays hit would give 5 to 6, so the result depends on a perfect
  // being worth two.
  const Case cases[] = {
      {"air rifle won",
       TqGameMode::AirGun,
       {Six(10.f)},
       {Six(9.f)},
       {1},
       true,
       id::leaderboard_air_rifle_vs_game_score},
      {"air rifle lost", TqGameMode::AirGun, {Six(9.f)}, {Six(9.1f)}, {2}, false, nullptr},
      {"level, then won in the shoot-off",
       TqGameMode::AirPistol,
       {Six(9.5f), {10.f, 10.f}},
       {Six(9.5f), {9.f, 9.f}},
       {0, 1},
       true,
       id::leaderboard_air_pistol_vs_game_score},
      {"level twice, then lost",
       TqGameMode::AirGun,
       {Six(9.5f), {10.f, 9.f}, {8.f, 8.f}},
       {Six(9.5f), {9.f, 10.f}, {8.f, 8.5f}},
       {0, 0, 2},
       false,
       nullptr},
      {"shotgun counts perfects as two",
       TqGameMode::ShotGun,
       {{2, 2, 1, 1, 0, 2}},
       {{1, 1, 1, 1, 1, 2}},
       {1},
       true,
       id::leaderboard_clay_shooting_vs_game_scoer},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Brings back the starting balance. Without it, stakes and prizes of earlier cases would add
    // up and the sums below would not hold.
    Rebuild();
    SelectVS(c.mode, 1, true);
    game().SetBoostLevel("zoom", 1);
    // The stake is taken when the game is selected, before a shot is fired.
    EXPECT_EQ(user().Coin(), Tuning::startCoins - Tuning::stake[1]);
    std::vector<bool> shootOff;
    TqHandler<bool> onShootOff([&](bool v) { shootOff.push_back(v); });
    // Added after the selection and before play, so the list holds just the changes that PlayVS
    // causes.
    game().OnShootOffModeChange.add_OnAction(onShootOff);

    EXPECT_EQ(PlayVS(c.player, c.rival), c.results);
    EXPECT_FALSE(game().isVSPlay);
    EXPECT_FALSE(game().isVSReady);
    EXPECT_EQ(game().gameState, GameData::GameState::Result);
    EXPECT_FALSE(hub().isGameEnd) << "a VS end leaves isGameEnd alone";
    EXPECT_EQ(game().GetBoostLevel("zoom"), 0) << "boosts reset, won or lost";
    EXPECT_EQ(game().IsShootOffMode(), c.results.size() > 1);
    // The start clears shoot-off mode; the first level round sets it once.
    EXPECT_EQ(shootOff, c.results.size() > 1 ? (std::vector<bool>{false, true}) : (std::vector<bool>{false}));
    // A win pays both stakes. As the player's own was taken at selection, the gain over the
    // starting balance is one stake, and a loss costs one.
    const int32_t prize = c.won ? 2 * Tuning::stake[1] : 0;
    EXPECT_EQ(user().Coin(), Tuning::startCoins - Tuning::stake[1] + prize);
    EXPECT_EQ(user().GetVSTotalReward(c.mode), prize);
    EXPECT_EQ(services().achievements, std::vector<std::string>{id::achievement_vs_game});
    if (c.leaderboard) {
      EXPECT_EQ(services().scores, (std::vector<std::pair<std::string, int64_t>>{{c.leaderboard, prize}}));
    } else {
      EXPECT_TRUE(services().scores.empty());
    }
    // The saved profile has to hold the balance after the payout, not the one from before it.
    EXPECT_EQ(SavedProfile()->Coin(), user().Coin());
  }
}

TEST_F(VSTest, ShootOffComparesStoredScorePlusShootOffShots) {
  SelectVS(TqGameMode::AirGun, 0);
  hub().GameVSStart();
  for (int i = 0; i < 6; ++i) {
    PlayerShot(9.5f);
    game().SetRivalScore(9.5f, 1);
  }
  // Six shots of 9.5 make 57 on both boards. Once the comparison has found them level, shoot-off
  // mode is on and both totals have been moved to storedScore, where the next round builds on
  // them.
  EXPECT_EQ(hub().VSRankCondition(), 0);
  EXPECT_TRUE(game().IsShootOffMode());
  EXPECT_FLOAT_EQ(game().scoreboardList[0].storedScore, 57.f);
  EXPECT_FLOAT_EQ(game().scoreboardList[1].storedScore, 57.f);
  hub().GameVSIntermission();
  // The intermission starts the shot numbering again at 1, while the stored 57 points remain.
  EXPECT_EQ(game().currentShotCount, 1);
  PlayerShot(10.f);
  EXPECT_FALSE(hub().VSShotCondition());
  EXPECT_FALSE(hub().IsAllPlayerShotEnd());
  PlayerShot(10.f);
  game().SetRivalScore(10.f, 1);
  game().SetRivalScore(9.9f, 1);
  EXPECT_TRUE(hub().VSShotCondition()) << "shoot-off rounds are two shots";
  EXPECT_TRUE(hub().IsAllPlayerShotEnd());
  // The player has 57 + 20 = 77 and the rival 57 + 19.9 = 76.9, so the tenth from the shoot-off
  // decides.
  EXPECT_FLOAT_EQ(game().GetTotalScore(), 77.f);
  EXPECT_EQ(hub().VSRankCondition(), 1);
}

// A shoot-off round on top of stored totals that differ: 20.3 + 19.9 and
// 20.2 + 20.0 both read 40.2, and the rank test and the payout take them as
// level though their float sums differ.
TEST_F(VSTest, TotalsThatReadTheSameAreLevel) {
  struct Board {
    float stored;
    float first, second;  // the two shoot-off shots
  };
  // The first two boards are played both ways round below, so the float difference is tried with
  // either sign. The third is a real tenth ahead, 40.3 to 40.2, and shows that the tolerance does
  // not swallow the smallest possible lead.
  const Board low{20.3f, 9.9f, 10.f};    // 20.3 + 19.9
  const Board high{20.2f, 10.f, 10.f};   // 20.2 + 20.0
  const Board ahead{20.3f, 10.f, 10.f};  // 20.3 + 20.0
  struct Case {
    const char* name;
    Board player, rival;
    int32_t result;
    bool paid;
  };
  const Case cases[] = {
      {"player's float sum below", low, high, 0, false},
      {"player's float sum above", high, low, 0, false},
      {"player a tenth ahead", ahead, high, 1, true},
      {"player a tenth behind", low, ahead, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    SelectVS(TqGameMode::AirGun, 1);
    hub().GameVSStart();
    // Has to follow GameVSStart, which clears the mode.
    game().IsShootOffMode(true);
    for (int32_t i = 0; i < 2; ++i) {
      const Board& b = i == 0 ? c.player : c.rival;
      // Scores are written straight to the boards, 0 for the player and 1 for the rival, to set up
      // stored totals that differ, which a level first round would not produce.
      ScoreboardData& board = game().scoreboardList[i];
      board.storedScore = b.stored;
      board.SetScore(b.first);
      board.SetScore(b.second);
    }
    EXPECT_EQ(hub().VSRankCondition(), c.result);
    const int32_t coins = user().Coin();
    // The rank test and the payout must agree. The stake was already gone when coins was read, so
    // a win shows up here as two full stakes.
    hub().GameVSEnd();
    EXPECT_EQ(user().Coin() - coins, c.paid ? 2 * Tuning::stake[1] : 0);
  }
}

TEST_F(VSTest, OpponentsScoresReachTheBattleServiceOnlyForPeople) {
  // The last argument says whether the opponent is a bot; false stands for a person.
  SelectVS(TqGameMode::ShotGun, 0, false);
  hub().GameVSStart();
  hub().ResetNoHitCount();
  // A clay that times out is recorded as a miss, so one score of 0 is what the service should get.
  hub().ClayIsTimeOut();
  EXPECT_EQ(services().battleScores, std::vector<float>{0.f});

  Rebuild();
  SelectVS(TqGameMode::ShotGun, 0, true);
  hub().GameVSStart();
  hub().ResetNoHitCount();
  hub().ClayIsTimeOut();
  EXPECT_TRUE(services().battleScores.empty()) << "a bot's game stays on the device";
}

TEST_F(VSTest, RandomBattle) {
  hub().MakeRandomBattleData();
  game().isRandomBattleMode = true;  // the random-battle screen
  EXPECT_EQ(game().gameType, GameData::GameType::vsGame);
  EXPECT_EQ(user().recentGameMode, game().selectedGameMode);
  EXPECT_EQ(game().selectedSeason, 0) << "every season of a fresh profile is playable";
  ASSERT_TRUE(game().vsPlayerData);
  EXPECT_TRUE(game().vsPlayerData->isBot);
  EXPECT_TRUE(game().vsPlayerData->isAIBot);
  EXPECT_TRUE(hub().IsRandomBattle());
  // The discipline was drawn at random, so it is noted here and the scores below are chosen to
  // suit whichever came up.
  const TqGameMode mode = game().selectedGameMode;
  // Six perfect shots win in any discipline: 12 to 6 with the shotgun, 60 to 6 with the others.
  const float high = mode == TqGameMode::ShotGun ? 2.f : 10.f;

  EXPECT_EQ(PlayVS({Six(high)}, {Six(1.f)}), std::vector<int32_t>{1});
  EXPECT_FALSE(hub().IsRandomBattle()) << "RandomBattleEnd clears it";
  // A random battle takes no stake, so the reward comes on top of the untouched starting balance.
  EXPECT_EQ(user().Coin(), Tuning::startCoins + Tuning::randomBattleReward);
  EXPECT_EQ(user().GetVSTotalReward(mode), 0) << "random battles do not count";
  EXPECT_TRUE(services().scores.empty());
  EXPECT_EQ(services().achievements, std::vector<std::string>{id::achievement_random_battle});
}

TEST_F(VSTest, RandomDisciplineAndSeason) {
  int modes[3] = {0, 0, 0};
  // The result is used as an index, so it must lie in 0 to 2. About 1000 of each are expected with
  // a standard deviation near 26, which makes the limits of 150 either way very unlikely to be
  // broken by chance.
  for (int i = 0; i < 3000; ++i) ++modes[hub().GetRandomMode()];
  for (int m : modes) {
    EXPECT_GT(m, 850);
    EXPECT_LT(m, 1150);
  }

  // Seasons 0 to 3 playable, 4 not: the draw excludes the last playable one.
  for (TqGameMode mode : {TqGameMode::AirGun, TqGameMode::ShotGun, TqGameMode::AirPistol}) {
    // Filling starts at the current size, so seasons the profile already has are kept and only the
    // missing ones up to six are added.
    SeasonList& seasons = *user().GetSeasonData(mode);
    for (int32_t n = static_cast<int32_t>(seasons.size()); n < 6; ++n)
      seasons.push_back(std::make_shared<SeasonData>(mode, n, n < 4));
  }
  bool seen[3] = {false, false, false};
  for (int i = 0; i < 300; ++i) {
    hub().MakeRandomBattleData();
    ASSERT_GE(game().selectedSeason, 0);
    ASSERT_LE(game().selectedSeason, 2);
    seen[game().selectedSeason] = true;
  }
  EXPECT_TRUE(seen[0] && seen[1] && seen[2]);

  SeasonList& airgun = *user().GetSeasonData(TqGameMode::AirGun);
  // With season 1 locked or gone, only season 0 may be drawn although 2 and 3 are still playable:
  // the playable run is counted from the start and ends at the first gap. A run of one season
  // still yields that season, even though the last one is otherwise excluded.
  airgun[1]->isPlayable = false;
  airgun[1].reset();
  for (TqGameMode mode : {TqGameMode::ShotGun, TqGameMode::AirPistol}) (*user().GetSeasonData(mode))[1].reset();
  for (int i = 0; i < 20; ++i) {
    hub().MakeRandomBattleData();
    EXPECT_EQ(game().selectedSeason, 0) << "a missing season counts as locked";
  }
}

TEST_F(VSTest, MatchRewards) {
  EXPECT_EQ(hub().GetCurrentMatchReward(), TqCost(TqCostType::free, 0)) << "single-player game";
  SelectVS(TqGameMode::AirGun, 3);
  EXPECT_EQ(hub().GetCurrentMatchReward(), TqCost(TqCostType::coin, 2 * Tuning::stake[3]));
  // The flag is set on top of a selected VS game, so this also shows that the random-battle reward
  // takes precedence over the stake.
  game().isRandomBattleMode = true;
  EXPECT_EQ(hub().GetCurrentMatchReward(), TqCost(TqCostType::coin, Tuning::randomBattleReward));
}

TEST_F(VSTest, LeavingBeforeTheFirstAimRefunds) {
  struct Case {
    const char* name;
    bool vs, random, aimed;
    int32_t coinsBack, bucksBack;
  };
  // The price depends on the level reached: two zoom purchases cost the first and second step, one
  // slow purchase the first.
  const int32_t boosts = Tuning::zoomCost[0] + Tuning::zoomCost[1] + Tuning::slowCost[0];
  const Case cases[] = {
      {"qualification", false, false, false, 0, boosts},
      {"qualification after aiming", false, false, true, 0, 0},
      {"VS game: the stake comes back too", true, false, false, Tuning::stake[2], boosts},
      {"random battle: no stake back", true, true, false, 0, boosts},
      {"VS game after aiming", true, false, true, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    if (c.vs) {
      SelectVS(TqGameMode::AirGun, 2);
      // Set after SelectVS, which has charged the stake by then. The refund goes by this flag and
      // returns the boosts but no coins.
      game().isRandomBattleMode = c.random;
    } else {
      SelectStage(TqGameMode::AirGun, 0, 0);
      hub().GameQualifyStart();
    }
    BuyBoost("zoom");
    BuyBoost("zoom");
    BuyBoost("slow");
    if (c.vs) hub().GameVSStart();
    EXPECT_EQ(game().GetBoostLevel("zoom"), 2) << "the VS start keeps the lobby's boosts";
    // Read after the stake and the purchases, so any difference later on is the refund alone.
    const int32_t coins = user().Coin(), bucks = user().Bucks();
    if (c.aimed) Aim();

    hub().CheckGameConfirmAndRestoreCost();
    EXPECT_EQ(user().Coin(), coins + c.coinsBack);
    EXPECT_EQ(user().Bucks(), bucks + c.bucksBack);
    EXPECT_EQ(game().GetBoostLevel("zoom"), 2) << "levels are not cleared by the refund";
    if (c.aimed) {
      EXPECT_FALSE(std::filesystem::exists(TqFileManager::currentFilePath("userData"))) << "nothing to save";
    } else {
      std::shared_ptr<UserData> saved = SavedProfile();
      ASSERT_TRUE(saved);
      EXPECT_EQ(saved->Bucks(), user().Bucks());
    }
  }
}

TEST_F(VSTest, RefundWithoutBoosts) {
  SelectStage(TqGameMode::AirGun, 0, 0);
  hub().GameQualifyStart();
  EXPECT_FALSE(hub().ResotoreBoostCost());
  // Sets the level without charging for it. The balance therefore ends above the starting bucks,
  // which shows that the refund is worked out from the level and not from what was paid.
  game().SetBoostLevel("slow", 1);
  EXPECT_TRUE(hub().ResotoreBoostCost());
  EXPECT_EQ(user().Bucks(), Tuning::startBucks + Tuning::slowCost[0]);
}

}  // namespace
}  // namespace tenring::testing
