// Qualification rounds and bonus stages played through the rules: payouts,
// records, unlocks, missions, the final opened by stars, what is reported
// and what is saved.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "match/match_services.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/text/format.hpp"
#include "tests/match/match_fixture.hpp"

namespace tenring::testing {
namespace {

using QualificationTest = MatchFixture;
namespace id = MatchServiceIds;

TEST_F(QualificationTest, EachDisciplineWonAndLost) {
  struct Case {
    const char* name;
    TqGameMode mode;
    std::vector<float> shots;
    float total;
    bool won;
    const char* achievement;
    const char* leaderboard;
    int64_t reported;  // the season total, air disciplines ten times
  };
  const Case cases[] = {
      {"air rifle won at the target",
       TqGameMode::AirGun,
       {10.6f, 9.9f, 9.0f, 8.7f, 7.5f, 7.2f},
       50,
       true,
       id::achievement_air_rifle_novice,
       id::leaderboard_air_rifle_score,
       500},
      {"air rifle lost by a point",
       TqGameMode::AirGun,
       {10.6f, 9.9f, 9.0f, 8.7f, 7.5f, 6.2f},
       49,
       false,
       id::achievement_air_rifle_novice,
       id::leaderboard_air_rifle_score,
       490},
      {"air pistol won",
       TqGameMode::AirPistol,
       {10.9f, 10.1f, 9.5f, 8.2f, 7.7f, 6.9f},
       50,
       true,
       id::achievement_air_pistol_novice,
       id::leaderboard_air_pistol_score,
       500},
      {"air pistol lost",
       TqGameMode::AirPistol,
       {5.5f, 6.5f, 7.5f, 8.5f, 9.5f, 10.5f},
       45,
       false,
       id::achievement_air_pistol_novice,
       id::leaderboard_air_pistol_score,
       450},
      {"shotgun won",
       TqGameMode::ShotGun,
       {2, 1, 1, 0, 2, 2, 1, 1, 0, 1, 2, 1},
       10,
       true,
       id::achievement_clay_shooting_novice,
       id::leaderboard_clay_shooting_score,
       10},
      {"shotgun lost",
       TqGameMode::ShotGun,
       {1, 0, 0, 1, 0, 0, 1, 0, 1, 0, 0, 1},
       5,
       false,
       id::achievement_clay_shooting_novice,
       id::leaderboard_clay_shooting_score,
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    StageData& stage = SelectStage(c.mode, 0, 0);

    EXPECT_EQ(PlayQualification(c.shots), c.won);
    EXPECT_FLOAT_EQ(game().GetTotalScore(), c.total);
    EXPECT_TRUE(hub().isGameEnd);
    EXPECT_EQ(game().gameState, GameData::GameState::Result);
    EXPECT_EQ(stage.tryNum, 1);
    EXPECT_FLOAT_EQ(stage.maxScore, c.total);
    EXPECT_TRUE(game().lastGameBreakRecord);
    EXPECT_EQ(user().Coin(), Tuning::startCoins + (c.won ? Tuning::clearReward : 0));
    EXPECT_EQ(user().Bucks(), Tuning::startBucks) << "the clear reward always goes to coins";
    const StageList& stages = game().currentSeasonData->stageList;
    EXPECT_EQ(stages.size() > 1 && stages[1]->isPlayable, c.won) << "the next stage opens on a win";
    EXPECT_EQ(services().achievements, std::vector<std::string>{c.achievement}) << "won or lost";
    EXPECT_EQ(services().ScoreOf(c.leaderboard), c.reported);

    std::shared_ptr<UserData> saved = SavedProfile();
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Coin(), user().Coin());
    const SeasonList* savedSeasons = saved->GetSeasonData(c.mode);
    ASSERT_TRUE(savedSeasons && !savedSeasons->empty());
    EXPECT_FLOAT_EQ((*savedSeasons)[0]->stageList[0]->maxScore, c.total);
    EXPECT_EQ((*savedSeasons)[0]->stageList.size(), stages.size());
  }
}

TEST_F(QualificationTest, ShotLimits) {
  SelectStage(TqGameMode::AirGun, 0, 0);
  hub().GameQualifyStart();
  for (int i = 0; i < 5; ++i) hub().ShotResult();
  EXPECT_FALSE(hub().QualifyShotCondition()) << "after the 5th";
  hub().ShotResult();
  EXPECT_TRUE(hub().QualifyShotCondition()) << "after the 6th";

  SelectStage(TqGameMode::ShotGun, 0, 0);
  hub().GameQualifyStart();
  for (int i = 0; i < 11; ++i) hub().ShotResult();
  EXPECT_FALSE(hub().QualifyShotCondition()) << "after the 11th";
  hub().ShotResult();
  EXPECT_TRUE(hub().QualifyShotCondition()) << "after the 12th";

  user().recentGameMode = static_cast<TqGameMode>(4);
  EXPECT_FALSE(hub().QualifyShotCondition());
}

TEST_F(QualificationTest, UnlocksByStagePosition) {
  struct Case {
    int32_t stageNum;
    float total;
    bool paid;
    int32_t stagesAfter;  // entries of the stage list after the end
  };
  const std::vector<float> fifty{10.6f, 9.9f, 9.0f, 8.7f, 7.5f, 7.2f};
  const Case cases[] = {
      {6, 50, true, 8},  // position 6 opens 7
      {7, 50, true, 9},  // position 7 opens the bonus stage 8
      {8, 50, true, 9},  // position 8 (target 0) opens nothing itself
      {17, 50, true, 19},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("stage " + std::to_string(c.stageNum));
    user().Coin(Tuning::startCoins);
    SelectStage(TqGameMode::AirGun, 0, c.stageNum);
    PlayQualification(fifty);
    EXPECT_EQ(user().Coin(), Tuning::startCoins + (c.paid ? Tuning::clearReward : 0));
    const StageList& stages = game().currentSeasonData->stageList;
    EXPECT_EQ(static_cast<int32_t>(stages.size()), c.stagesAfter);
    EXPECT_TRUE(stages.back()->isPlayable);
  }
}

TEST_F(QualificationTest, ContinueWithTheNextStage) {
  SelectStage(TqGameMode::AirPistol, 0, 4);
  ASSERT_TRUE(PlayQualification({10.9f, 10.1f, 9.5f, 8.2f, 7.7f, 6.9f}));
  hub().SetNextStage();
  EXPECT_EQ(user().GetRecentStageNum(TqGameMode::AirPistol), 5);
  EXPECT_EQ(game().currentStageData, game().currentSeasonData->stageList[5]);
  EXPECT_TRUE(PlayQualification({10.9f, 10.1f, 9.5f, 8.2f, 7.7f, 6.9f}));
  EXPECT_EQ(game().currentStageData->tryNum, 1);
  EXPECT_EQ(game().currentSeasonData->stageList.size(), 7u);
  EXPECT_EQ(user().Coin(), Tuning::startCoins + 2 * Tuning::clearReward);
}

// A graph that moves on past the open stages (a lost qualification has
// opened nothing): no crash, the match keeps its stage, and it is said once.
TEST_F(QualificationTest, MovingOnPastTheOpenStagesKeepsTheStage) {
  StageData& stage = SelectStage(TqGameMode::AirGun, 0, 0);
  ASSERT_EQ(game().currentSeasonData->stageList.size(), 1u);
  hub().SetNextStage();
  hub().SetNextStage();
  EXPECT_EQ(game().currentStageData.get(), &stage);
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "SetNextStage: stage 2 of the season is not open"), 1) << loggedText();
}

TEST_F(QualificationTest, NoRecordNoLeaderboard) {
  StageData& stage = SelectStage(TqGameMode::AirGun, 0, 0);
  stage.maxScore = 55;
  PlayQualification({10.6f, 9.9f, 9.0f, 8.7f, 7.5f, 7.2f});
  EXPECT_FLOAT_EQ(stage.maxScore, 55);
  EXPECT_FALSE(game().lastGameBreakRecord);
  EXPECT_TRUE(services().scores.empty());
  EXPECT_EQ(user().Coin(), Tuning::startCoins + Tuning::clearReward);
}

TEST_F(QualificationTest, MissionsClearDuringTheRound) {
  StageData& stage = SelectStage(TqGameMode::AirGun, 0, 0);
  stage.missionList = {MissionData(MissionData::MissionType::Bullseye, 2, 0),
                       MissionData(MissionData::MissionType::SpecScore, 9, 2),
                       MissionData(MissionData::MissionType::TargetScore, 50, 0)};
  int raised = 0;
  TqHandler<> onMission([&] { ++raised; });
  hub().OnMissionDataChange.add_OnAction(onMission);

  hub().GameQualifyStart();
  const float shots[] = {10.6f, 9.9f, 9.0f, 10.8f, 7.5f, 5.2f};
  std::vector<std::vector<bool>> flagsAfter;
  for (float s : shots) {
    PlayerShot(s);
    hub().ShotResult();
    flagsAfter.push_back(stage.missionClearFlag);
  }
  // Two nines clear SpecScore on shot 3, the second bullseye on shot 4; the
  // total of exactly 50 after six shots clears TargetScore on the last.
  EXPECT_EQ(flagsAfter[1], (std::vector<bool>{false, false, false}));
  EXPECT_EQ(flagsAfter[2], (std::vector<bool>{false, true, false}));
  EXPECT_EQ(flagsAfter[3], (std::vector<bool>{true, true, false}));
  EXPECT_EQ(flagsAfter[5], (std::vector<bool>{true, true, true}));
  EXPECT_EQ(raised, 3);
  ASSERT_EQ(services().toasts.size(), 3u);
  const std::string clear = plat::Localization::get("missionClear");
  EXPECT_EQ(services().toasts[0], "star-big|" + plat::text::format("{0} <color=red>({1})</color>", clear, 2) + "|clap");
  EXPECT_EQ(services().toasts[2], "star-big|" + clear + " <color=red>(3)</color>|clap");
  hub().GameQualifyEnd();
  EXPECT_EQ(SavedProfile()->GetSeasonData(TqGameMode::AirGun)->at(0)->stageList[0]->GetStarNum(), 3);
}

TEST_F(QualificationTest, ClayMissionsAndTimeOuts) {
  StageData& stage = SelectStage(TqGameMode::ShotGun, 0, 0);
  stage.missionList = {MissionData(MissionData::MissionType::ContinueShot, 4, 0),
                       MissionData(MissionData::MissionType::PerfectDouble, 4, 0),
                       MissionData(MissionData::MissionType::PerfectHit, 5, 0)};
  const bool won = PlayQualification({2, 1, 1, 0, 2, 2, 1, 1, 0, 1, 2, 1});
  EXPECT_TRUE(won);
  // Hits at 5 to 8 in a row; four pairs with both clays hit; four perfects.
  EXPECT_EQ(stage.missionClearFlag, (std::vector<bool>{true, true, false}));

  hub().ResetNoHitCount();
  const size_t before = game().scoreboardList[0].scoreList.size();
  for (int i = 0; i < 3; ++i) hub().ClayIsTimeOut();
  EXPECT_EQ(game().scoreboardList[0].scoreList.size(), before + 2) << "at most two zeros per pair";
  EXPECT_EQ(game().scoreboardList[0].scoreList.back(), 0.f);
  EXPECT_FLOAT_EQ(game().lastPlayerScore, 1.f) << "a clay lost unhit does not change the last shot";
  EXPECT_TRUE(services().battleScores.empty()) << "not a VS game";
}

TEST_F(QualificationTest, StarsOpenTheFinal) {
  struct Case {
    int32_t starsBefore;  // cleared on stage 0 before playing stage 7
    bool finalOpens;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}}) {
    SCOPED_TRACE(c.starsBefore);
    Rebuild();
    SelectStage(TqGameMode::AirGun, 0, 7);
    StageData& first = *game().currentSeasonData->stageList[0];
    first.missionList.assign(3, MissionData(MissionData::MissionType::Bullseye, 99, 0));
    for (int i = 0; i < c.starsBefore; ++i) first.missionClearFlag[i] = true;
    StageData& stage = *game().currentStageData;
    stage.missionList = {MissionData(MissionData::MissionType::Bullseye, 1, 0),
                         MissionData(MissionData::MissionType::SpecScore, 9, 2),
                         MissionData(MissionData::MissionType::Bullseye, 6, 0)};
    PlayQualification({10.6f, 9.9f, 9.0f, 8.7f, 7.5f, 7.2f});
    const StageList& stages = game().currentSeasonData->stageList;
    // The win opens the bonus stage 8, which counts as cleared by being open;
    // with three stars in the phase the final at 9 opens as well.
    ASSERT_GE(stages.size(), 9u);
    EXPECT_EQ(stages.size() == 10 && stages[9]->isPlayable, c.finalOpens);
  }
}

TEST_F(QualificationTest, BonusStages) {
  struct Case {
    const char* name;
    int32_t stageNum;
    int32_t earlierTries;
    std::vector<float> shots;
    bool won;
    int32_t coins;
    bool opensNext;
  };
  const std::vector<float> twelveHits(12, 1.f);
  std::vector<float> twelveThenOut = twelveHits;
  twelveThenOut.insert(twelveThenOut.end(), {0, 0, 0});
  const Case cases[] = {
      {"first try pays ten a point", 3, 0, twelveThenOut, true, 120, true},
      {"later tries pay five", 3, 1, twelveThenOut, true, 60, true},
      {"nothing hit: lost, still opens the next", 3, 0, {0, 0, 0}, false, 0, true},
      {"position 8 opens nothing itself", 8, 0, twelveHits, true, 120, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Rebuild();
    StageData& stage = SelectStage(TqGameMode::AirGun, 0, c.stageNum);
    stage.tryNum = c.earlierTries;
    ASSERT_EQ(hub().GetStageType(), 1);
    EXPECT_EQ(PlayBonus(c.shots), c.won);
    EXPECT_EQ(game().currentShotCount, static_cast<int32_t>(c.shots.size()));
    EXPECT_EQ(user().Coin(), Tuning::startCoins + c.coins);
    EXPECT_EQ(stage.tryNum, c.earlierTries + 1);
    const StageList& stages = game().currentSeasonData->stageList;
    EXPECT_EQ(static_cast<int32_t>(stages.size()), c.stageNum + (c.opensNext ? 2 : 1));
    EXPECT_FLOAT_EQ(stage.maxScore, c.won ? 12.f : 0.f);
    EXPECT_EQ(game().lastGameBreakRecord, c.won);
    EXPECT_TRUE(services().scores.empty()) << "a bonus record is not reported";
    EXPECT_TRUE(services().achievements.empty());
    EXPECT_EQ(SavedProfile()->Coin(), user().Coin());
  }
}

TEST_F(QualificationTest, BonusEndsWhenTheLivesRunOut) {
  SelectStage(TqGameMode::ShotGun, 0, 3);
  int heartEvents = 0;
  TqHandler<int32_t> onHeart([&](int32_t) { ++heartEvents; });
  game().OnBonusGameHeartChange.add_OnAction(onHeart);
  hub().GameBonusStart();
  EXPECT_EQ(game().BonusGameHeart(), 3);
  EXPECT_EQ(heartEvents, 0) << "the start writes the lives without an event";

  EXPECT_TRUE(PlayBonus({1, 0, 1, 0, 1, 0, 1, 1}));
  EXPECT_EQ(game().currentShotCount, 6) << "the third miss ends it";
  EXPECT_EQ(game().currentStageData->tryNum, 2) << "started twice";
  EXPECT_EQ(user().Coin(), Tuning::startCoins + 15) << "three points at five: the second start is a later try";
}

}  // namespace
}  // namespace tenring::testing
