// Finals played round by round against five rivals: eliminations with the
// tie-break by the last shot, the finishing places 1st to 6th with their
// medals, rewards, medal points, unlocks and reports, and the season opened
// by the last final.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/match_services.hpp"
#include "tests/match/match_fixture.hpp"

namespace tenring::testing {
namespace {

using FinalTest = MatchFixture;
namespace id = MatchServiceIds;

// The player shoots 9.0 every time; `better` rivals shoot above that and
// the rest below, each at its own value so that no totals are level.
std::function<float(int32_t, int32_t, int32_t)> RivalsAbove(int32_t better) {
  return
      [better](int32_t rival, int32_t, int32_t) { return rival <= better ? 10.f + 0.1f * rival : 8.f - 0.1f * rival; };
}
float Nine(int32_t, int32_t) {
  return 9.f;
}

TEST_F(FinalTest, FinishingPlaces) {
  struct Case {
    int32_t place;
    std::vector<int32_t> results;  // FinalRankCondition, round by round
    int32_t medal;                 // finalRank afterwards
    int32_t coins, bucks, medalPoints;
    bool opensNextPhase;
  };
  const Case cases[] = {
      {1, {0, 0, 0, 0, 1}, 3, 0, Tuning::firstGold, Tuning::medalPoints[2], true},  // first gold: only its reward
      {2, {0, 0, 0, 0, 1}, 2, Tuning::rankReward[1], 0, Tuning::medalPoints[1], true},
      {3, {0, 0, 0, 1}, 1, Tuning::rankReward[0], 0, Tuning::medalPoints[0], true},  // three left, player lowest:
                                                                                     // bronze
      {4, {0, 0, 2}, 0, 0, 0, 0, false},
      {5, {0, 2}, 0, 0, 0, 0, false},
      {6, {2}, 0, 0, 0, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("place " + std::to_string(c.place));
    Rebuild();
    StageData& stage = SelectStage(TqGameMode::AirGun, 0, 9);
    ASSERT_EQ(hub().GetStageType(), 2);
    EXPECT_EQ(PlayFinal(Nine, RivalsAbove(c.place - 1)), c.results);
    EXPECT_EQ(game().GetPlayerFinalRank(), c.place);
    EXPECT_EQ(stage.finalRank, c.medal);
    EXPECT_EQ(game().newGoldAcquire, c.place == 1);
    EXPECT_EQ(user().Coin(), Tuning::startCoins + c.coins);
    EXPECT_EQ(user().Bucks(), Tuning::startBucks + c.bucks);
    EXPECT_EQ(user().MedalScoreAirGun(), c.medalPoints);
    const StageList& stages = game().currentSeasonData->stageList;
    EXPECT_EQ(stages.size() == 11 && stages[10]->isPlayable, c.opensNextPhase);
    EXPECT_TRUE(hub().isGameEnd);
    EXPECT_EQ(game().gameState, GameData::GameState::Result);

    // Two shots of 9.0 a round, in decimal scoring, beat the empty record.
    const float total = 18.f * static_cast<float>(c.results.size());
    EXPECT_FLOAT_EQ(stage.maxScore, total);
    EXPECT_EQ(services().ScoreOf(id::leaderboard_air_rifle_score), static_cast<int64_t>(total * 10));
    EXPECT_EQ(services().ScoreOf(id::leaderboard_air_rifle_medal_score), c.medal > 0 ? c.medalPoints : -1);
    EXPECT_EQ(services().Unlocked(id::achievement_air_rifle_rookie), c.place == 1);

    std::shared_ptr<UserData> saved = SavedProfile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Coin(), user().Coin());
    EXPECT_EQ(saved->Bucks(), user().Bucks());
    EXPECT_EQ(saved->MedalScoreAirGun(), c.medalPoints);
    EXPECT_EQ(saved->GetSeasonData(TqGameMode::AirGun)->at(0)->stageList[9]->finalRank, c.medal);
  }
}

TEST_F(FinalTest, GoldAgainPaysTheFirstPlaceReward) {
  StageData& stage = SelectStage(TqGameMode::AirPistol, 0, 9);
  stage.finalRank = 3;
  EXPECT_EQ(PlayFinal(Nine, RivalsAbove(0)), (std::vector<int32_t>{0, 0, 0, 0, 1}));
  EXPECT_FALSE(game().newGoldAcquire);
  EXPECT_EQ(user().Coin(), Tuning::startCoins + Tuning::rankReward[2]);
  EXPECT_EQ(user().Bucks(), Tuning::startBucks);
  EXPECT_EQ(user().MedalScoreAirPistol(), Tuning::medalPoints[2]);
  EXPECT_EQ(services().ScoreOf(id::leaderboard_air_pistol_medal_score), Tuning::medalPoints[2]);
  EXPECT_FALSE(services().Unlocked(id::achievement_air_pistol_rookie));
}

TEST_F(FinalTest, TiesGoAgainstWhoShotLast) {
  struct Case {
    const char* name;
    bool rivalShootsFirst;  // rival 2 shoots before the player in every slot
    int32_t firstResult;
    int32_t eliminated;  // board out after the first round
  };
  const Case cases[] = {
      {"rival 2 shot later and goes out", false, 0, 2},
      {"rival 2 shot earlier: the player goes out", true, 2, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    SelectStage(TqGameMode::AirGun, 0, 9);
    // Rival 2 matches the player's 9.0; everyone else is above.
    auto rivals = [](int32_t rival, int32_t, int32_t) { return rival == 2 ? 9.f : 10.5f; };
    auto order = [&](int32_t rival, int32_t) { return c.rivalShootsFirst && rival == 2; };
    const std::vector<int32_t> results = PlayFinal(Nine, rivals, order);
    ASSERT_FALSE(results.empty());
    EXPECT_EQ(results[0], c.firstResult);
    EXPECT_EQ(game().scoreboardList[c.eliminated].shotCount, -1);
  }
}

// Two rounds that read 20.3 + 19.9 and 20.2 + 20.0: both totals read 40.2,
// though their float sums differ (40.1999969 and 40.2000008). They are level,
// so the tie-break by the last shot decides, whichever of the two the player
// shot.
TEST_F(FinalTest, TotalsThatReadTheSameAreLevel) {
  using Rounds = std::vector<std::vector<float>>;
  const Rounds low = {{10.2f, 10.1f}, {9.9f, 10.f}};   // 20.3, then 19.9
  const Rounds high = {{10.1f, 10.1f}, {10.f, 10.f}};  // 20.2, then 20.0
  ASSERT_NE((10.2f + 10.1f) + (9.9f + 10.f), (10.1f + 10.1f) + (10.f + 10.f)) << "the float sums differ";
  struct Case {
    const char* name;
    Rounds player, rival;  // rival 4's first two rounds
    bool rivalShootsFirst;
    std::vector<int32_t> results;
    int32_t outInRoundTwo;  // the board eliminated after the second round
  };
  const Case cases[] = {
      {"player 20.3 + 19.9, rival shot later", low, high, false, {0, 0, 2}, 4},
      {"player 20.3 + 19.9, rival shot earlier", low, high, true, {0, 2}, 0},
      {"player 20.2 + 20.0, rival shot later", high, low, false, {0, 0, 2}, 4},
      {"player 20.2 + 20.0, rival shot earlier", high, low, true, {0, 2}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    SelectStage(TqGameMode::AirGun, 0, 9);
    // Rivals 1 to 3 stay ahead, rival 5 goes out after the first round;
    // from the third round on the player falls behind everyone.
    auto player = [&](int32_t round, int32_t slot) { return round < 2 ? c.player[round][slot] : 5.f; };
    auto rivals = [&](int32_t rival, int32_t round, int32_t slot) {
      if (rival == 4) return round < 2 ? c.rival[round][slot] : 10.f;
      return rival == 5 ? 5.f : 10.5f;
    };
    auto order = [&](int32_t rival, int32_t) { return c.rivalShootsFirst && rival == 4; };
    EXPECT_EQ(PlayFinal(player, rivals, order), c.results);
    EXPECT_EQ(game().scoreboardList[c.outInRoundTwo].shotCount, -1);
    // The record is the total as it reads: 40.2, or 50.2 after a third round
    // of two 5.0 shots; the leaderboard takes it in tenths.
    const int64_t tenths = c.results.size() == 2 ? 402 : 502;
    EXPECT_EQ(services().ScoreOf(id::leaderboard_air_rifle_score), tenths);
  }
}

TEST_F(FinalTest, ARecordThatReadsTheSameIsNotBroken) {
  struct Case {
    const char* name;
    float record;
    float first, second;  // the player's two shots of each round
  };
  const Case cases[] = {
      // The player reaches 40.2 as 20.2 + 20.0 against a stored 20.3 + 19.9,
      // and the other way round.
      {"40.2000008 against 40.1999969", 20.3f + 19.9f, 10.1f, 10.f},
      {"40.1999969 against 40.2000008", 20.2f + 20.f, 10.2f, 9.9f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    StageData& stage = SelectStage(TqGameMode::AirGun, 0, 9);
    stage.maxScore = c.record;
    // Round one: first + 10.1 (20.2 or 20.3); round two: second + 10.0
    // (20.0 or 19.9); then everyone else stays ahead and the player is out.
    auto player = [&](int32_t round, int32_t slot) {
      if (round == 0) return slot == 0 ? c.first : 10.1f;
      return slot == 0 ? c.second : 10.f;
    };
    EXPECT_EQ(PlayFinal(player, RivalsAbove(4)), (std::vector<int32_t>{0, 2}));
    EXPECT_FALSE(game().lastGameBreakRecord);
    EXPECT_EQ(stage.maxScore, c.record) << "the stored record is kept as it was";
    EXPECT_EQ(services().ScoreOf(id::leaderboard_air_rifle_score), -1) << "no record, no report";
  }
}

TEST_F(FinalTest, ShotgunRoundsOfTwoDoubles) {
  SelectStage(TqGameMode::ShotGun, 0, 9);
  // Rival i hits 4 - i clays a round (values of 2 count as one hit in a
  // final); rivals 4 and 5 hit nothing, and 5, who shoots later, goes first.
  auto rivals = [](int32_t rival, int32_t, int32_t slot) { return slot < 4 - rival ? 2.f : 0.f; };
  auto player = [](int32_t, int32_t) { return 1.f; };
  EXPECT_EQ(PlayFinal(player, rivals), (std::vector<int32_t>{0, 0, 0, 0, 1}));
  EXPECT_EQ(game().scoreboardList[0].playerName, "YOU");
  EXPECT_FLOAT_EQ(game().currentStageData->maxScore, 20.f) << "five rounds of four hits";
  EXPECT_EQ(game().currentStageData->finalRank, 3);
  EXPECT_EQ(user().MedalScoreShotgun(), Tuning::medalPoints[2]);
  EXPECT_EQ(services().ScoreOf(id::leaderboard_clay_shooting_score), 20) << "clay totals are not scaled";
  EXPECT_TRUE(services().Unlocked(id::achievement_clay_shooting_rookie));
  EXPECT_EQ(game().currentShotCount, 4) << "the intermissions are counted";
}

TEST_F(FinalTest, IntermissionFoldsEveryBoard) {
  SelectStage(TqGameMode::AirGun, 0, 9);
  hub().GameFinalStart();
  std::vector<int32_t> changed;
  TqHandler<int32_t> onChange([&](int32_t i) { changed.push_back(i); });
  game().OnScoreDataFinalChange.add_OnAction(onChange);
  for (int32_t shooter = 0; shooter < 6; ++shooter) {
    for (int shot = 0; shot < 2; ++shot) game().scoreboardList[shooter].SetScore(9.5f + 0.1f * shooter);
  }
  game().scoreboardList[4].shotCount = -1;
  hub().GameIntermission();
  EXPECT_EQ(changed, (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(game().currentShotCount, 1);
  EXPECT_FLOAT_EQ(game().scoreboardList[5].storedScore, 20.f);
  EXPECT_EQ(game().scoreboardList[5].shotCount, 0);
  EXPECT_EQ(game().scoreboardList[4].shotCount, -1);
  EXPECT_FLOAT_EQ(game().scoreboardList[4].storedScore, 0.f);
}

TEST_F(FinalTest, LastFinalOfASeasonOpensTheNextSeason) {
  // All hundred stages open, with nine earlier finals won: the tenth gold of
  // the first season also earns its achievement.
  SelectStage(TqGameMode::AirGun, 0, 99);
  for (int32_t s = 9; s < 99; s += 10) game().currentSeasonData->stageList[s]->finalRank = 3;
  EXPECT_EQ(PlayFinal(Nine, RivalsAbove(0)).back(), 1);
  const SeasonList& seasons = *user().GetSeasonData(TqGameMode::AirGun);
  ASSERT_EQ(seasons.size(), 2u);
  EXPECT_TRUE(seasons[1]->isPlayable);
  EXPECT_EQ(seasons[1]->seasonNum, 1);
  EXPECT_EQ(game().currentSeasonData->stageList.size(), 100u) << "no stage 100";
  EXPECT_TRUE(services().Unlocked(id::achievement_air_rifle_gold_medal));
  EXPECT_FALSE(services().Unlocked(id::achievement_air_rifle_all_gold_medal));
  EXPECT_EQ(SavedProfile()->GetSeasonData(TqGameMode::AirGun)->size(), 2u);
}

TEST_F(FinalTest, NoSeasonBeyondTheWholeCatalogue) {
  // The catalogue holds four seasons in all (two air rifle, one of each
  // other discipline): the last final of season 3 opens nothing, and season
  // 3 has no air-rifle catalogue entry, so no reward either.
  SelectStage(TqGameMode::AirGun, 3, 99);
  ASSERT_FALSE(game().currentSeasonStatic);
  EXPECT_EQ(PlayFinal(Nine, RivalsAbove(0)).back(), 1);
  EXPECT_EQ(user().GetSeasonData(TqGameMode::AirGun)->size(), 4u);
  EXPECT_EQ(user().Bucks(), Tuning::startBucks);
  EXPECT_EQ(user().MedalScoreAirGun(), Tuning::medalPoints[2]) << "medal points come from the app data";
}

TEST_F(FinalTest, HundredGoldsOverTenSeasons) {
  SelectStage(TqGameMode::AirGun, 9, 99);
  SeasonList& seasons = *user().GetSeasonData(TqGameMode::AirGun);
  for (int32_t n = 0; n < 10; ++n) {
    SelectStage(TqGameMode::AirGun, n, 99);
    for (int32_t s = 9; s <= 99; s += 10) seasons[n]->stageList[s]->finalRank = n == 4 && s == 99 ? 0 : 3;
  }
  SelectStage(TqGameMode::AirGun, 4, 99);
  EXPECT_EQ(PlayFinal(Nine, RivalsAbove(0)).back(), 1);
  EXPECT_TRUE(game().newGoldAcquire);
  EXPECT_TRUE(services().Unlocked(id::achievement_air_rifle_all_gold_medal));
  EXPECT_FALSE(services().Unlocked(id::achievement_air_rifle_gold_medal)) << "not the first season";
}

}  // namespace
}  // namespace tenring::testing
