#include <gtest/gtest.h>

#include <map>
#include <set>

#include "data/season_data.hpp"
#include "data/season_static.hpp"
#include "platform/i18n/localization.hpp"
#include "platform/math/random.hpp"
#include "tests/data/data_fixture.hpp"

namespace tenring::testing {
namespace {

using T = MissionData::MissionType;

class SeasonTest : public DataFixture {};

TEST_F(SeasonTest, TargetScoreIsZeroOffQualificationAndClampedOnIt) {
  SeasonStatic& season = makeSeason("airgunSeason01", TqGameMode::AirGun);
  season.targetScoreCurve = plat::Curve::linear(0, -20, 99, 100);  // below 0 early, above 60 late
  for (int stage : {3, 8, 9, 13, 18, 19, 53, 99}) EXPECT_EQ(season.GetTargetScore(stage), 0) << stage;
  EXPECT_EQ(season.GetTargetScore(0), 0) << "a curve below 0 reads 0";
  EXPECT_EQ(season.GetTargetScore(97), 60) << "a curve above 60 reads 60";
  for (int stage = 0; stage < 100; ++stage) {
    const int target = season.GetTargetScore(stage);
    EXPECT_GE(target, 0) << stage;
    EXPECT_LE(target, 60) << stage;
  }
  season.targetScoreCurve = plat::Curve::constant(37.9f);
  for (int stage : {0, 1, 2, 4, 5, 6, 7, 10, 27, 94}) EXPECT_EQ(season.GetTargetScore(stage), 37) << stage;
}

TEST_F(SeasonTest, TargetScoreEvaluatesTheCurveAtTheStageNumber) {
  SeasonStatic& season = makeSeason("shotgunSeason01", TqGameMode::ShotGun);
  season.targetScoreCurve = plat::Curve::linear(0, 0, 100, 10);
  EXPECT_EQ(season.GetTargetScore(25), 2);
  EXPECT_EQ(season.GetTargetScore(27), 2);  // 2.7 rounded down
  EXPECT_EQ(season.GetTargetScore(57), 5);
}

TEST(SeasonData, NewSeasonHoldsOnePlayableStageWithThreeMissions) {
  plat::rnd::seed(3);
  SeasonData locked(TqGameMode::ShotGun, 4, false);
  EXPECT_EQ(locked.gameMode, TqGameMode::ShotGun);
  EXPECT_EQ(locked.seasonNum, 4);
  EXPECT_FALSE(locked.isPlayable);
  ASSERT_EQ(locked.stageList.size(), 1u);
  const StageData& stage = *locked.stageList[0];
  EXPECT_EQ(stage.gameMode, TqGameMode::ShotGun);
  EXPECT_EQ(stage.stageNum, 0);
  EXPECT_TRUE(stage.isPlayable) << "the first stage is playable whatever the season's flag";
  EXPECT_EQ(stage.missionList.size(), 3u);
  EXPECT_EQ(stage.missionClearFlag, std::vector<bool>(3, false));
  EXPECT_EQ(stage.maxScore, 0.f);
  EXPECT_EQ(stage.tryNum, 0);
  EXPECT_EQ(stage.finalRank, 0);
}

// The range of each random mission value by stage position, worked out from
// the generation rule: [low, high] both included.
struct Range {
  int low, high;
};
struct PositionRanges {
  Range bullseye, specCount, continueShot, perfectDouble, perfectHit;
};
const PositionRanges kRanges[10] = {
    {{1, 1}, {1, 1}, {2, 2}, {1, 1}, {1, 1}},  // t = 0
    {{1, 1}, {1, 1}, {2, 3}, {1, 1}, {1, 2}},  // t = 1/9
    {{1, 1}, {1, 2}, {2, 3}, {1, 2}, {1, 3}},  // 2/9
    {{1, 2}, {1, 2}, {2, 4}, {1, 2}, {1, 3}},  // 3/9
    {{1, 2}, {1, 3}, {2, 4}, {1, 2}, {1, 4}},  // 4/9
    {{1, 2}, {1, 3}, {2, 5}, {1, 3}, {1, 5}},  // 5/9
    {{1, 2}, {1, 4}, {2, 5}, {1, 3}, {1, 6}},  // 6/9
    {{1, 3}, {1, 4}, {2, 6}, {1, 3}, {1, 6}},  // 7/9
    {{1, 3}, {1, 5}, {2, 6}, {1, 4}, {1, 7}},  // 8/9
    {{1, 3}, {1, 5}, {2, 7}, {1, 4}, {1, 8}},  // t = 1
};

// Collects every value drawn for one mission slot.
struct Seen {
  std::set<int> values;
  void add(int v) { values.insert(v); }
  void expectExactly(Range r, const std::string& what) const {
    ASSERT_FALSE(values.empty()) << what;
    EXPECT_EQ(*values.begin(), r.low) << what;
    EXPECT_EQ(*values.rbegin(), r.high) << what;
    EXPECT_EQ(values.size(), static_cast<size_t>(r.high - r.low + 1)) << what << ": a value never drawn";
  }
};

TEST(StageData, AirMissionsByPosition) {
  plat::rnd::seed(11);
  for (TqGameMode mode : {TqGameMode::AirGun, TqGameMode::AirPistol}) {
    for (int match : {0, 6}) {
      for (int position = 0; position < 10; ++position) {
        const int stageNum = match * 10 + position;
        Seen bullseye, specScore, specCount;
        for (int i = 0; i < 300; ++i) {
          StageData stage(mode, stageNum, true);
          ASSERT_EQ(stage.missionList.size(), 3u);
          const MissionData& b = stage.missionList[0];
          const MissionData& s = stage.missionList[1];
          const MissionData& t = stage.missionList[2];
          ASSERT_EQ(b.missionType, T::Bullseye);
          ASSERT_EQ(s.missionType, T::SpecScore);
          ASSERT_EQ(t.missionType, T::TargetScore);
          EXPECT_EQ(b.missionValue2, 0);
          EXPECT_EQ(t.missionValue, 60);
          EXPECT_EQ(t.missionValue2, 0);
          bullseye.add(b.missionValue);
          specScore.add(s.missionValue);
          specCount.add(s.missionValue2);
        }
        const std::string at = "stage " + std::to_string(stageNum);
        bullseye.expectExactly(kRanges[position].bullseye, at + " Bullseye");
        specScore.expectExactly({5, 8}, at + " SpecScore score");
        specCount.expectExactly(kRanges[position].specCount, at + " SpecScore count");
      }
    }
  }
}

TEST(StageData, ShotgunMissionsByPosition) {
  plat::rnd::seed(12);
  for (int match : {0, 9}) {
    for (int position = 0; position < 10; ++position) {
      const int stageNum = match * 10 + position;
      Seen cont, dbl, hit;
      for (int i = 0; i < 400; ++i) {
        StageData stage(TqGameMode::ShotGun, stageNum, false);
        ASSERT_EQ(stage.missionList.size(), 3u);
        ASSERT_EQ(stage.missionList[0].missionType, T::ContinueShot);
        ASSERT_EQ(stage.missionList[1].missionType, T::PerfectDouble);
        ASSERT_EQ(stage.missionList[2].missionType, T::PerfectHit);
        for (const MissionData& m : stage.missionList) EXPECT_EQ(m.missionValue2, 0);
        cont.add(stage.missionList[0].missionValue);
        dbl.add(stage.missionList[1].missionValue);
        hit.add(stage.missionList[2].missionValue);
      }
      const std::string at = "stage " + std::to_string(stageNum);
      cont.expectExactly(kRanges[position].continueShot, at + " ContinueShot");
      dbl.expectExactly(kRanges[position].perfectDouble, at + " PerfectDouble");
      hit.expectExactly(kRanges[position].perfectHit, at + " PerfectHit");
    }
  }
}

TEST(StageData, OtherDisciplinesGetNoMissions) {
  StageData stage(static_cast<TqGameMode>(3), 5, true);
  EXPECT_TRUE(stage.missionList.empty());
  EXPECT_EQ(stage.missionClearFlag.size(), 3u);
}

std::shared_ptr<StageData> Stage(int num, bool playable, int stars = 0, int rank = 0, float score = 0) {
  auto s = std::make_shared<StageData>(TqGameMode::AirGun, num, playable);
  for (int i = 0; i < stars; ++i) s->missionClearFlag[static_cast<size_t>(i)] = true;
  s->finalRank = rank;
  s->maxScore = score;
  return s;
}

TEST(StageData, StarsCountClearedMissionsWithinOneMatch) {
  StageList stages;
  for (int i = 0; i < 14; ++i) stages.push_back(Stage(i, true, i % 4));
  EXPECT_EQ(stages[6]->GetStarNum(), 2);
  // Match 1 is stages 10 to 13 only: stars 2 + 3 + 0 + 1.
  EXPECT_EQ(StageData::GetTotalStarInMatch(&stages, 1), 6);
  // Match 0: 0+1+2+3+0+1+2+3+0+1.
  EXPECT_EQ(StageData::GetTotalStarInMatch(&stages, 0), 13);
  EXPECT_EQ(StageData::GetTotalStarInMatch(&stages, 2), 0);
  EXPECT_EQ(StageData::GetTotalStarInMatch(nullptr, 0), 0);
}

TEST(SeasonData, MedalCountsStopAtTheFirstStageNotPlayable) {
  SeasonData season(TqGameMode::AirGun, 0, true);
  season.stageList.clear();
  const int ranks[] = {0, 3, 0, 2, 3, 1, 0, 3};
  for (int i = 0; i < 8; ++i) season.stageList.push_back(Stage(i, i != 6, 0, ranks[i]));
  // Stage 6 is not playable: stage 7's gold is not counted.
  EXPECT_EQ(season.GetMedalCount(-1), 4);
  EXPECT_EQ(season.GetMedalCount(3), 2);
  EXPECT_EQ(season.GetMedalCount(2), 1);
  EXPECT_EQ(season.GetMedalCount(1), 1);
  EXPECT_EQ(season.GetMedalCount(0), 2) << "stages with no medal before the locked one";
}

TEST(SeasonData, TotalScoresStopAtTheFirstLockedStageAndSeason) {
  auto season = [](std::vector<float> scores, int lockedFrom, bool playable) {
    auto s = std::make_shared<SeasonData>(TqGameMode::ShotGun, 0, playable);
    s->stageList.clear();
    for (size_t i = 0; i < scores.size(); ++i)
      s->stageList.push_back(Stage(static_cast<int>(i), static_cast<int>(i) < lockedFrom, 0, 0, scores[i]));
    return s;
  };
  SeasonList seasons = {season({10, 11.5f, 9, 4}, 3, true), season({7, 8}, 2, true), season({100}, 1, false),
                        season({50}, 1, true)};
  EXPECT_FLOAT_EQ(seasons[0]->GetTotalScore(), 30.5f);
  EXPECT_FLOAT_EQ(seasons[1]->GetTotalScore(), 15.f);
  EXPECT_FLOAT_EQ(SeasonData::GetTotalScore(&seasons), 45.5f) << "the third season is locked";
  EXPECT_EQ(SeasonData::GetTotalScore(nullptr), 0.f);
}

TEST(SeasonData, LastPlayableExaminesEveryEntry) {
  SeasonList seasons;
  EXPECT_EQ(SeasonData::GetLastPlayableData(&seasons), nullptr);
  EXPECT_EQ(SeasonData::GetLastPlayableData(nullptr), nullptr);
  seasons.push_back(std::make_shared<SeasonData>(TqGameMode::AirGun, 0, false));
  EXPECT_EQ(SeasonData::GetLastPlayableData(&seasons), nullptr);
  seasons.push_back(std::make_shared<SeasonData>(TqGameMode::AirGun, 1, true));
  seasons.push_back(std::make_shared<SeasonData>(TqGameMode::AirGun, 2, false));
  seasons.push_back(std::make_shared<SeasonData>(TqGameMode::AirGun, 3, true));
  seasons.push_back(std::make_shared<SeasonData>(TqGameMode::AirGun, 4, false));
  EXPECT_EQ(SeasonData::GetLastPlayableData(&seasons), seasons[3]);

  StageList stages = {Stage(0, true), Stage(1, false), Stage(2, true), Stage(3, false)};
  EXPECT_EQ(StageData::GetLastPlayableData(&stages), stages[2]);
  EXPECT_EQ(StageData::GetLastPlayableData(nullptr), nullptr);
}

class MissionTextTest : public DataFixture {};

TEST_F(MissionTextTest, MissionTextsUseTheirTypeKeyAndTheCountArgument) {
  writeAsset("localization/english.json",
             R"json({"missionSpecScore": "Hit the ring {0} time(s)", "missionBullseye": "Hit {0} perfect shot(s)",
                 "missionTargetScore": "Score exactly {0} points", "missionPerfectHit": "Make {0} centre hit(s)"})json");
  useScratchAssets();
  EXPECT_EQ(MissionData(T::SpecScore, 7, 2).GetMissionString(), "Hit the ring 2 time(s)");
  EXPECT_EQ(MissionData(T::Bullseye, 3, 9).GetMissionString(), "Hit 3 perfect shot(s)");
  EXPECT_EQ(MissionData(T::TargetScore, 60, 0).GetMissionString(), "Score exactly 60 points");
  EXPECT_EQ(MissionData(T::PerfectHit, 5, 0).GetMissionString(), "Make 5 centre hit(s)");
  EXPECT_EQ(MissionData(T::ContinueShot, 4, 0).GetMissionString(), "") << "no text for the key";
}

}  // namespace
}  // namespace tenring::testing
