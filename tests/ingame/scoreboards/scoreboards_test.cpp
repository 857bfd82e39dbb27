// The boards: the air qualification cells after shots (whole values,
// perfect shots yellow, the next shot selected, the total against the
// target, the mission shot marked), the shotgun's clay marks, and the final
// boards' totals, eliminations and marks.
#include <gtest/gtest.h>

#include "data/season_data.hpp"
#include "ingame/scoreboards/board_colours.hpp"
#include "ingame/scoreboards/scoreboards.hpp"
#include "platform/ui/image.hpp"
#include "shell/widgets/tq_select.hpp"
#include "tests/ingame/screens/ingame_screen_fixture.hpp"

namespace {

using ingame_testing::InGameScreenFixture;

// The tests choose a stage first, then build a board from inactive objects, wire its fields and
// switch it on. After that they change only the shared data and let its events redraw the board,
// so the checks cover the listening as well as the drawing.
class ScoreboardTest : public InGameScreenFixture {
 protected:
  // The root stays off until every field is wired, because the board sets up its cells and markers
  // when it is shown.
  ScoreboardAirgun* board() {
    plat::GameObject& root = make("scoreboard");
    auto* b = root.addComponent<ScoreboardAirgun>();
    b->scoreText = texts("Score", 6, root);
    b->totalScoreText = text("Total", root);
    b->currentShotSelect = make("Select", &root).addComponent<TqSelect>();
    for (int i = 0; i < 6; ++i) b->missionSpecScoreMarker.emplace_back(&make("Mark" + std::to_string(i), &root));
    // make() leaves objects switched off. Turned on here, the markers can show that the board
    // itself hides them.
    for (auto& m : b->missionSpecScoreMarker) m->setActive(true);
    root.setActive(true);
    return b;
  }
  // A counted shot as the rules count it.
  void shoot(float value) {
    // The score is stored before the result is announced, since the boards redraw on the
    // announcement from what the data then holds.
    data().SetPlayerScore(value);
    hub().ShotResult();
  }
};

TEST_F(ScoreboardTest, CellsFollowTheCountedShots) {
  selectStage(0);
  ScoreboardAirgun* b = board();
  for (auto& m : b->missionSpecScoreMarker) EXPECT_FALSE(m->activeSelf()) << "markers hidden when shown";
  EXPECT_FALSE(b->scoreText[0]->gameObject().activeSelf());
  shoot(9.7f);
  shoot(10.6f);
  // Values are cut, not rounded: 9.7 shows as 9 and 10.6 as 10, where rounding would give 10 and
  // 11.
  EXPECT_EQ(b->scoreText[0]->text, "9");
  EXPECT_EQ(b->scoreText[0]->color, boards::kNormalColour);
  EXPECT_EQ(b->scoreText[1]->text, "10");
  EXPECT_EQ(b->scoreText[1]->color, boards::kPerfectColour);
  EXPECT_TRUE(b->scoreText[1]->gameObject().activeSelf());
  EXPECT_FALSE(b->scoreText[2]->gameObject().activeSelf());
  EXPECT_EQ(b->currentShotSelect->currentSelect, 2);
  // The total adds the cut values, 9 + 10 = 19. Adding first, 9.7 + 10.6 = 20.3, would show 20.
  EXPECT_EQ(b->totalScoreText->text, "19<color=yellow><size=30>/50</size></color>");
  // Hidden boards stop listening.
  b->gameObject().setActive(false);
  shoot(8.1f);
  EXPECT_EQ(b->currentShotSelect->currentSelect, 2);
}

TEST_F(ScoreboardTest, ScoreMissionMarksTheShotThatClearedIt) {
  selectStage(0);
  StageData& stage = *data().currentStageData;
  stage.missionList.clear();
  MissionData spec;
  spec.missionType = MissionData::MissionType::SpecScore;
  // The mission asks for two shots whose whole value is 8. Of the shots below, 8.4 is the first,
  // 9.2 does not count and 8.9 is the second, so the third shot, index 2, gets the marker.
  spec.missionValue = 8;
  spec.missionValue2 = 2;
  stage.missionList.push_back(spec);
  // The flags run parallel to the mission list, one for each mission, so replacing the list means
  // resizing them too.
  stage.missionClearFlag.assign(1, false);
  ScoreboardAirgun* b = board();
  shoot(8.4f);
  shoot(9.2f);
  shoot(8.9f);  // the second 8: shot index 2 clears it
  for (int i = 0; i < 6; ++i) EXPECT_EQ(b->missionSpecScoreMarker[i]->activeSelf(), i == 2) << "marker " << i;
  shoot(8.0f);  // already cleared: no new mark
  EXPECT_FALSE(b->missionSpecScoreMarker[3]->activeSelf());
  // Six markers make 0 to 5 the valid indices. 6 is the first one past the end and -1 lies before
  // the start, and both calls must return without touching the list.
  b->SetMarkMissionSpec(6);
  b->SetMarkMissionSpec(-1);  // outside the markers: nothing
}

TEST_F(ScoreboardTest, FinalBoardShowsTotalsEliminationsAndRoundMarks) {
  finalBoards({{10.6f, 9.8f}, {9.1f}, {8.0f, 8.0f}, {}, {}, {}});
  plat::GameObject& root = make("scoreboardFinal");
  auto* f = root.addComponent<ScoreboardAirgunFinal>();
  f->nameText = texts("Name", 6, root);
  f->scoreText = texts("Score", 6, root);
  // Six boards with two marks each lie in one flat list, so shot s of board b is mark 2 * b + s.
  for (int i = 0; i < 12; ++i) {
    plat::GameObject& m = make("Shot" + std::to_string(i), &root);
    m.addComponent<plat::Image>();
    f->shotCountObj.emplace_back(&m);
  }
  // A shot count of -1 stands for an eliminated board. It is set before the root is switched on,
  // because the board takes its colours from the data when shown.
  data().scoreboardList[3].shotCount = -1;  // out
  root.setActive(true);
  // Unlike the qualification board, the final keeps tenths: 10.6 + 9.8 = 20.4, and a whole total
  // still shows its decimal, as 16.0 does.
  EXPECT_EQ(f->scoreText[0]->text, "20.4");
  EXPECT_EQ(f->scoreText[2]->text, "16.0");
  EXPECT_EQ(f->scoreText[3]->color, boards::kEliminatedColour);
  EXPECT_EQ(f->scoreText[0]->color, boards::kNormalColour);
  EXPECT_EQ(f->nameText[1]->text, data().scoreboardList[1].playerName);
  for (auto& m : f->shotCountObj) EXPECT_FALSE(m->activeSelf()) << "a new round starts without marks";
  // Board 1 already holds 9.1, so this makes 19.6 and fills marks 2 and 3: 9.1 in the normal
  // colour, 10.5 in the perfect one.
  data().SetRivalScore(10.5f, 1);  // rival 1's second shot
  EXPECT_TRUE(f->shotCountObj[2]->activeSelf());
  EXPECT_TRUE(f->shotCountObj[3]->activeSelf());
  EXPECT_EQ(f->shotCountObj[3]->getComponent<plat::Image>()->color, boards::kPerfectColour);
  EXPECT_EQ(f->shotCountObj[2]->getComponent<plat::Image>()->color, boards::kNormalColour);
  EXPECT_FALSE(f->shotCountObj[0]->activeSelf()) << "only the reported board is redrawn";
  EXPECT_EQ(f->scoreText[1]->text, "19.6");
}

TEST_F(ScoreboardTest, ShotgunMarksAClayByHowItWasHit) {
  selectStage(0, TqGameMode::ShotGun);
  plat::GameObject& root = make("scoreboardShotgun");
  auto* b = root.addComponent<ScoreboardShotgun>();
  for (int i = 0; i < 6; ++i) {
    plat::GameObject& m = make("Clay" + std::to_string(i), &root);
    m.addComponent<plat::Image>();
    b->scoreMark.emplace_back(&m);
  }
  b->totalScoreText = text("Total", root);
  b->currentShotSelect = make("Select", &root).addComponent<TqSelect>();
  root.setActive(true);
  EXPECT_FALSE(b->scoreMark[0]->activeSelf()) << "no clay shot yet";
  // The values 2, 1 and 0 stand for a perfect hit, a plain hit and a miss, in the order of the
  // expected colours below.
  for (float v : {2.f, 1.f, 0.f}) shoot(v);
  const plat::Color expected[] = {boards::kPerfectColour, boards::kNormalColour, boards::kEliminatedColour};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_TRUE(b->scoreMark[i]->activeSelf());
    EXPECT_EQ(b->scoreMark[i]->getComponent<plat::Image>()->color, expected[i]);
  }
  EXPECT_FALSE(b->scoreMark[3]->activeSelf());
  EXPECT_EQ(b->currentShotSelect->currentSelect, 3);
  // The total counts broken clays, not points: 2, 1 and 0 add up to 3, but only two clays broke.
  // The text is cut at the first tag so that the target behind it plays no part.
  EXPECT_EQ(b->totalScoreText->text.substr(0, b->totalScoreText->text.find('<')), "2")
      << "two clays broken: " << b->totalScoreText->text;
}

TEST_F(ScoreboardTest, ShotgunFinalBoardHasFourMarksAndWholeTotals) {
  finalBoards({{2, 1, 0, 2}, {1, 1}, {}, {}, {}, {}}, TqGameMode::ShotGun);
  plat::GameObject& root = make("scoreboardFinal");
  auto* f = root.addComponent<ScoreboardShotgunFinal>();
  f->nameText = texts("Name", 6, root);
  f->scoreText = texts("Score", 6, root);
  // Six boards with four marks each: board b starts at mark 4 * b.
  for (int i = 0; i < 24; ++i) {
    plat::GameObject& m = make("Shot" + std::to_string(i), &root);
    m.addComponent<plat::Image>();
    f->shotCountObj.emplace_back(&m);
  }
  root.setActive(true);
  // The clays 2, 1, 0 and 2 sum to 5, yet three of them broke, so the board shows 3.
  EXPECT_EQ(f->scoreText[0]->text, "3") << "clays broken";
  EXPECT_EQ(f->scoreText[1]->text, "2");
  data().SetPlayerScore(1);  // the player's fifth clay
  hub().FinalShotResult();
  for (int j = 0; j < 4; ++j) EXPECT_TRUE(f->shotCountObj[j]->activeSelf()) << j;
  auto colour = [&](int mark) { return f->shotCountObj[mark]->getComponent<plat::Image>()->color; };
  // The marks still show the first four clays, 2, 1, 0 and 2. Had the fifth, worth 1, pushed them
  // along by one, mark 0 would have the normal colour.
  EXPECT_EQ(colour(0), boards::kPerfectColour);
  EXPECT_EQ(colour(1), boards::kNormalColour);
  EXPECT_EQ(colour(2), boards::kEliminatedColour) << "a missed clay is red";
  EXPECT_FALSE(f->shotCountObj[4]->activeSelf()) << "rival 1's marks start at 4";
}

}  // namespace
