// The paper target: the ring score against the artwork rule (decimal and
// integer scoring), the markers and the plot, the mission ring and its
// blink, the target's machine and movement, its size, and the generated face
// picture agreeing with the scoring along its diagonals.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "data/boost_static.hpp"
#include "data/season_data.hpp"
#include "data/start_flag_state.hpp"
#include "ingame/register_types.hpp"
#include "ingame/targets/circle_highlight.hpp"
#include "ingame/targets/target_air_control.hpp"
#include "ingame/targets/target_score.hpp"
#include "ingame/targets/trigger_link.hpp"
#include "match/data_class.hpp"
#include "match/scoreboard_data.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/template.hpp"
#include "platform/core/transform.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/raster/png.hpp"
#include "platform/render/material.hpp"
#include "platform/render/shape_renderer.hpp"
#include "tests/shell/shell_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace {

using plat::GameObject;
using plat::Vec3;

constexpr int kInteger = 0, kDecimal = 1;

class PaperTargetTest : public tenring::testing::ShellFixture {
 protected:
  void SetUp() override {
    registerInGameTypes();
    ShellFixture::SetUp();
    StartFlagState::isStart(true);
  }

  GameObject& MakeTarget(Vec3 at = {0, 0, 5}) {
    auto t = plat::loadTemplateFile("target-paper");
    EXPECT_OK(t);
    auto made = plat::instantiate(*t, at, plat::math::identity());
    EXPECT_OK(made);
    root_ = *made;
    step();  // the machine enters its start state, the face measures R
    return *root_;
  }
  TargetAirControl& Control() const { return *root_->getComponent<TargetAirControl>(); }
  TargetScore& Face() const { return *root_->getComponentInChildren<TargetScore>(true); }
  plat::fsm::StateMachine& Machine() const { return *root_->getComponent<plat::fsm::StateMachine>(); }
  // The world point `hundredths` hundredths of R from the centre, along (dx, dy).
  Vec3 PointAt(float hundredths, float dx = 1, float dy = 0, float dz = 0) const {
    const float n = std::sqrt(dx * dx + dy * dy);
    const Vec3 c = Face().scoreObjs[0]->position();
    const float r = hundredths / 100.f * Face().socreDistances;
    return {c.x + dx / n * r, c.y + dy / n * r, c.z + dz};
  }
  float ScoreAt(float hundredths, float dx = 1, float dy = 0) {
    const Vec3 p = PointAt(hundredths, dx, dy);
    return Face().GetScore(p.x, p.y, p.z);
  }
  DataClass& MakeHub() {
    GameObject& g = engine().createObject("DataClass");
    DataClass* hub = g.addComponent<DataClass>();
    EXPECT_EQ(DataClass::Instance(), hub);
    return *hub;
  }

  GameObject* root_ = nullptr;
};

// The artwork rule: integer score s covers [(10 - s) / 10 + 0.01, (11 - s) /
// 10 + 0.01) R, a tenth of a point per hundredth of R, 0 from 1.10 R out.
struct RingCase {
  float hundredths;  // distance from the centre, hundredths of R
  float decimal;
  float integer;
};
const RingCase kRingEdges[] = {
    {0.0f, 10.9f, 10},  {1.9f, 10.9f, 10}, {2.1f, 10.8f, 10}, {5.2f, 10.5f, 10}, {5.8f, 10.5f, 10}, {6.2f, 10.4f, 10},
    {10.9f, 10.0f, 10}, {11.1f, 9.9f, 9},  {20.9f, 9.0f, 9},  {21.1f, 8.9f, 8},  {30.9f, 8.0f, 8},  {31.1f, 7.9f, 7},
    {40.9f, 7.0f, 7},   {41.1f, 6.9f, 6},  {50.5f, 6.0f, 6},  {51.1f, 5.9f, 5},  {60.9f, 5.0f, 5},  {61.1f, 4.9f, 4},
    {70.9f, 4.0f, 4},   {71.1f, 3.9f, 3},  {80.9f, 3.0f, 3},  {81.1f, 2.9f, 2},  {90.9f, 2.0f, 2},  {91.1f, 1.9f, 1},
    {100.5f, 1.0f, 1},  {101.1f, 0.9f, 0}, {109.5f, 0.1f, 0}, {110.1f, 0.0f, 0}, {120.0f, 0.0f, 0}, {1e9f, 0.0f, 0},
};

TEST_F(PaperTargetTest, RingEdgesScoreByTheArtworkRuleInDecimalAndIntegerScoring) {
  MakeTarget();
  ASSERT_GT(Face().socreDistances, 0.f);
  // Straight out, straight up and on a slant: only the distance counts.
  const float directions[][2] = {{1, 0}, {0, 1}, {-0.6f, -0.8f}};
  for (const RingCase& c : kRingEdges) {
    for (const auto& d : directions) {
      const float s = ScoreAt(c.hundredths, d[0], d[1]);
      EXPECT_NEAR(s, c.decimal, 1e-4f) << c.hundredths << " hundredths along " << d[0] << "," << d[1];
      EXPECT_EQ(ScoreboardData::ConvertProperScoreAirgun(s, kDecimal), s);
      EXPECT_EQ(ScoreboardData::ConvertProperScoreAirgun(s, kInteger), c.integer) << c.hundredths;
    }
  }
}

TEST_F(PaperTargetTest, PerfectDotIsTheInnerSixHundredthsAndDepthDoesNotCount) {
  MakeTarget();
  EXPECT_GE(ScoreAt(5.9f), ScoreboardData::airgunPerfectScore);
  EXPECT_LT(ScoreAt(6.1f), ScoreboardData::airgunPerfectScore);
  const Vec3 p = PointAt(5.2f, 0, 1, 0.3f);  // struck a little off the paper's plane
  EXPECT_NEAR(Face().GetScore(p.x, p.y, p.z), 10.5f, 1e-4f);
}

TEST_F(PaperTargetTest, MarkersAreUsedInTurnInFrontOfThePaperAndHitsArePlotted) {
  DataClass& hub = MakeHub();
  hub.gameData.airGunTargetPosition = std::make_shared<std::vector<plat::Vec2>>(3, plat::Vec2{9, 9});
  MakeTarget();
  TargetScore& face = Face();
  ASSERT_EQ(face.ImpactPoints.size(), 6u);
  EXPECT_TRUE(hub.gameData.airGunTargetPosition->empty()) << "the face starts a fresh plot";
  for (const auto& m : face.ImpactPoints) EXPECT_FALSE(m->activeSelf());

  for (int shot = 0; shot < 7; ++shot) {
    const Vec3 p = PointAt(10.f * float(shot), 0, 1);
    face.GetScore(p.x, p.y, p.z);
    GameObject& marker = *face.ImpactPoints[size_t(shot % 6)];
    EXPECT_TRUE(marker.activeSelf()) << shot;
    const Vec3 placed = marker.transform().position();
    EXPECT_NEAR(placed.y, p.y, 1e-5f);
    EXPECT_NEAR(placed.z, p.z - TargetScore::impactPointLift, 1e-5f) << "in front of the paper, toward the shooter";
    EXPECT_EQ(face.ImpactPointCount, (shot + 1) % 6);
  }
  const auto& plot = *hub.gameData.airGunTargetPosition;
  ASSERT_EQ(plot.size(), 7u);
  EXPECT_NEAR(plot[3].x, 0, 1e-5f);
  EXPECT_NEAR(plot[3].y, 0.3f, 1e-5f);
}

TEST_F(PaperTargetTest, TheMachineRunsAShotThroughItsStatesAndComesBackToRest) {
  MakeTarget();
  TargetAirControl& control = Control();
  struct StepCase {
    const char* event;  // nullptr: the target's own hit operation
    const char* state;
    TargetAirControl::TargetState target;
  };
  EXPECT_EQ(Machine().activeStateName(), "waitForStart");
  EXPECT_FALSE(control.IsActiveTarget());
  const StepCase steps[] = {
      {"SHOT", "waitForStart", TargetAirControl::TargetState::Ready},  // not answered before the start
      {"START", "move", TargetAirControl::TargetState::Active},
      {"NEXT", "move", TargetAirControl::TargetState::Active},
      {"SHOT", "end", TargetAirControl::TargetState::End},
      {"NEXT", "return", TargetAirControl::TargetState::Return},
  };
  for (const StepCase& s : steps) {
    Machine().sendEvent(s.event);
    EXPECT_EQ(Machine().activeStateName(), s.state) << s.event;
    EXPECT_EQ(control.targetState, s.target) << s.event;
  }
  control.xMoveAnchor->setLocalPosition({0.3f, 0, 0});
  control.yMoveAnchor->setLocalPosition({0, 1.2f, 0});
  // Sent back by the machine itself once the 0.2 s way back is over.
  stepSeconds(0.1f);
  EXPECT_EQ(Machine().activeStateName(), "return");
  stepSeconds(0.2f);
  EXPECT_EQ(Machine().activeStateName(), "waitForStart");
  EXPECT_EQ(control.targetState, TargetAirControl::TargetState::Ready);
  EXPECT_NEAR(control.xMoveAnchor->localPosition().x, 0, 1e-5f);
  EXPECT_NEAR(control.yMoveAnchor->localPosition().y, control.yStandardPos, 1e-5f);

  // The hit operation, as a tap or the trigger link gives it, walks the same way.
  TriggerLink& link = *root_->getComponentInChildren<TriggerLink>(true);
  EXPECT_EQ(link.targetControl.get(), root_);
  for (const char* want : {"move", "end", "return"}) {
    EXPECT_TRUE(link.PassHit());
    EXPECT_EQ(Machine().activeStateName(), want);
  }
}

TEST_F(PaperTargetTest, StagesChooseTheMovementAndTheTargetSweepsWithinItsBounds) {
  struct ModeCase {
    int32_t stageNum;
    bool sideways, vertical;
    float speed;
  };
  const ModeCase cases[] = {
      {97, true, true, 0.04f},       {7, true, true, 0.02f}, {45, true, false, 0.0288889f},
      {12, false, true, 0.0222222f}, {3, false, false, 0},   {0, false, false, 0},
  };
  for (const ModeCase& c : cases) {
    MakeTarget();
    TargetAirControl& control = Control();
    control.stageData = std::make_shared<StageData>(TqGameMode::AirGun, c.stageNum, true);
    control.TargetSetMode();
    EXPECT_EQ(control.isMoveAnim, c.sideways) << c.stageNum;
    EXPECT_EQ(control.isYMoveAnim, c.vertical) << c.stageNum;
    if (c.sideways) {
      EXPECT_NEAR(control.xSpeed, c.speed, 1e-5f) << c.stageNum;
    }
    if (c.vertical) {
      EXPECT_NEAR(control.ySpeed, c.speed, 1e-5f) << c.stageNum;
    }
    EXPECT_EQ(std::abs(control.xAnimTarget), control.xAnimOffset);
    EXPECT_EQ(control.yAnimTarget, control.yAnimOffsetBottom);
    engine().destroy(*root_);
    step();
  }

  // A fast sweep to watch it turn at both ends and bob between the heights.
  MakeTarget();
  TargetAirControl& control = Control();
  control.isMoveAnim = control.isYMoveAnim = true;
  control.xSpeed = control.ySpeed = 1.f;
  control.xAnimTarget = control.xAnimOffset;
  control.yAnimTarget = control.yAnimOffsetBottom;
  Machine().sendEvent("START");
  float minX = 0, maxX = 0, minY = 10, maxY = -10;
  for (int i = 0; i < 600; ++i) {
    step();
    const Vec3 x = control.xMoveAnchor->localPosition(), y = control.yMoveAnchor->localPosition();
    EXPECT_EQ(x.y, 0);
    minX = std::min(minX, x.x), maxX = std::max(maxX, x.x);
    minY = std::min(minY, y.y), maxY = std::max(maxY, y.y);
  }
  EXPECT_NEAR(maxX, 0.5f, 0.02f);
  EXPECT_NEAR(minX, -0.5f, 0.02f);
  EXPECT_NEAR(maxY, 1.6f, 0.02f);
  EXPECT_NEAR(minY, 1.0f, 0.02f);
  // The shot stops it where it is.
  Machine().sendEvent("SHOT");
  const Vec3 at = control.xMoveAnchor->localPosition();
  step(10);
  EXPECT_EQ(control.xMoveAnchor->localPosition(), at);
}

TEST_F(PaperTargetTest, SizeFollowsTheStageAndTheZoomBoostKeepsRelativeScores) {
  DataClass& hub = MakeHub();
  GameObject& boostObj = engine().createObject("zoom");
  boostObj.setActive(false);
  BoostStatic& zoom = *boostObj.addComponent<BoostStatic>();
  zoom.boostValue = {20, 40};
  zoom.boostCost = {TqCost(TqCostType::bucks, 1), TqCost(TqCostType::bucks, 2)};
  boostObj.setActive(true);
  ASSERT_EQ(BoostStatic::Find("zoom"), &zoom);

  hub.gameData.selectedSeason = 0;
  hub.gameData.currentStageData = std::make_shared<StageData>(TqGameMode::AirGun, 99, true);
  MakeTarget();
  TargetAirControl& control = Control();
  EXPECT_NEAR(control.GetTargetSize(), 0.7822f, 1e-5f);
  EXPECT_NEAR(control.scaleAnchor->localScale().x, 0.7822f * 1.5f, 1e-5f);
  const float r0 = Face().socreDistances;
  const float before = ScoreAt(47.5f, 1, 1);

  hub.gameData.SetBoostLevel("zoom", 1);
  EXPECT_NEAR(control.scaleAnchor->localScale().x, 0.7822f * 1.5f * 1.2f, 1e-5f);
  EXPECT_NEAR(Face().socreDistances, r0 * 1.2f, 1e-5f);
  EXPECT_EQ(ScoreAt(47.5f, 1, 1), before);

  hub.gameData.selectedSeason = 2;
  hub.gameData.currentStageData = std::make_shared<StageData>(TqGameMode::AirGun, 50, true);
  control.stageData = hub.gameData.currentStageData;
  EXPECT_NEAR(control.GetTargetSize(), 1 - (0.14f + 0.11f), 1e-5f);
  control.UpdateTargetScale("slow", 2);  // only the zoom sizes the target
  EXPECT_NEAR(control.scaleAnchor->localScale().x, 0.7822f * 1.5f * 1.2f, 1e-5f);
}

TEST_F(PaperTargetTest, MissionRingHighlightsTheAskedRingAndBlinks) {
  MakeTarget();
  TargetAirControl& control = Control();
  CircleHighlight& ring = *control.highlightTarget;
  ASSERT_EQ(ring.circleScale.size(), 9u);
  // UpdateCircle(missionValue - 1) marks the band of integer score
  // missionValue: the band scores exactly that, just inside and outside it
  // the neighbours.
  for (int value = 2; value <= 10; ++value) {
    ring.UpdateCircle(value - 1);
    const float outer = ring.outterBone->localScale().x * 100, inner = ring.innerBone->localScale().x * 100;
    EXPECT_NEAR(outer - inner, 10, 1e-4f) << value;
    auto integer = [&](float h) { return ScoreboardData::ConvertProperScoreAirgun(ScoreAt(h), kInteger); };
    EXPECT_EQ(integer(inner + 0.5f), value);
    EXPECT_EQ(integer(outer - 0.5f), value);
    EXPECT_EQ(integer(outer + 0.5f), value - 1);
    if (value < 10) {
      EXPECT_EQ(integer(inner - 0.5f), value + 1);
    }
    auto& shape = dynamic_cast<plat::ShapeRenderer&>(*ring.render);
    EXPECT_NEAR(shape.innerRatio, inner / outer, 1e-5f) << "the drawn hole is the inner edge";
  }
  // Out of range asks for the nearest entry.
  ring.UpdateCircle(-3);
  EXPECT_FLOAT_EQ(ring.outterBone->localScale().x, ring.circleScale.front().x);
  ring.UpdateCircle(40);
  EXPECT_FLOAT_EQ(ring.innerBone->localScale().x, ring.circleScale.back().y);

  // The blink: color1 at the start, color2 at the curve's peak, again and again.
  ring.gameObject().setActive(true);
  ring.blinkCurve = plat::Curve::linear(0, 0, 1, 1);
  ring.color1 = {1, 0, 0, 1};
  ring.color2 = {0, 0, 1, 0};
  step();
  EXPECT_NE(ring.mat, nullptr);
  const plat::Color c0 = ring.ColorAt(0), half = ring.ColorAt(0.5f), again = ring.ColorAt(1.5f);
  EXPECT_EQ(c0.r, 1);
  EXPECT_NEAR(half.r, 0.5f, 1e-5f);
  EXPECT_NEAR(half.b, 0.5f, 1e-5f);
  EXPECT_NEAR(again.a, half.a, 1e-5f);
  stepSeconds(0.25f);
  const plat::Color shown = ring.mat->color(plat::kColorProperty);
  EXPECT_LT(shown.r, 0.8f);
  EXPECT_GT(shown.b, 0.2f);
}

TEST_F(PaperTargetTest, MissionRingShowsOnlyForAnOpenSpecScoreMissionOfAQualification) {
  DataClass& hub = MakeHub();
  struct Case {
    const char* what;
    int32_t stageNum;
    bool vs, cleared, shown;
  };
  const Case cases[] = {
      {"open mission", 4, false, false, true}, {"cleared mission", 4, false, true, false},
      {"final", 9, false, false, false},       {"bonus", 3, false, false, false},
      {"VS", 4, true, false, false},
  };
  for (const Case& c : cases) {
    auto stage = std::make_shared<StageData>(TqGameMode::AirGun, c.stageNum, true);
    stage->missionList = {{MissionData::MissionType::Bullseye, 1, 0}, {MissionData::MissionType::SpecScore, 7, 2}};
    stage->missionClearFlag = {false, c.cleared, false};
    hub.gameData.currentStageData = stage;
    hub.gameData.gameType = c.vs ? GameData::GameType::vsGame : GameData::GameType::singleGame;
    MakeTarget();
    CircleHighlight& ring = *Control().highlightTarget;
    EXPECT_EQ(ring.gameObject().activeSelf(), c.shown) << c.what;
    if (c.shown) {
      EXPECT_FLOAT_EQ(ring.outterBone->localScale().x, 0.41f) << "the ring of score 7";
      stage->missionClearFlag[1] = true;
      hub.OnMissionDataChange.doAction();
      EXPECT_FALSE(ring.gameObject().activeSelf()) << "hidden once cleared";
    }
    engine().destroy(*root_);
    step();
  }
  hub.OnMissionDataChange.doAction();  // no target listens any more
}

// The generated face pictures against the scoring: along each diagonal (clear
// of the ring numbers) every change of colour lies within 2.5 pixels of a
// change of the integer score or of the perfect dot's edge, and every such
// change of score shows as a change of colour. The allowance is the lines'
// half width (1 px), their soft edge and the pixel grid along a diagonal; a
// ring drawn a hundredth of R (2.2 px) off puts one of its edges outside it.
TEST_F(PaperTargetTest, FacePicturesDrawTheRingsWhereTheScoreChanges) {
  MakeTarget();
  TargetScore& face = Face();
  auto& quad = *face.gameObject().getComponent<plat::ShapeRenderer>();
  const float edgeLocal = glm::length(face.scoreObjs[1]->localPosition() - face.scoreObjs[0]->localPosition());

  // Score boundaries along a diagonal, in hundredths of R, found from the scoring.
  auto kindAt = [&](float h) {
    const float s = ScoreAt(h, 1, 1);
    return int(std::floor(s)) * 2 + (s >= ScoreboardData::airgunPerfectScore ? 1 : 0);
  };
  std::vector<float> boundaries;
  for (float h = 0; h < 108; h += 0.5f) {
    if (kindAt(h) == kindAt(h + 0.5f)) continue;
    float lo = h, hi = h + 0.5f;
    for (int i = 0; i < 30; ++i) (kindAt((lo + hi) / 2) == kindAt(lo) ? lo : hi) = (lo + hi) / 2;
    boundaries.push_back(lo);
  }
  ASSERT_EQ(boundaries.size(), 11u) << "ten ring lines and the perfect dot";

  for (const char* name : {"target/face-airgun", "target/face-airpistol"}) {
    auto image = plat::raster::readPng(std::filesystem::path(TENRING_GENERATED_ASSET_DIR) / "resources" /
                                       (std::string(name) + ".png"));
    ASSERT_OK(image);
    const float pxPerR = float(image->width) * edgeLocal / quad.size.x;
    const float cx = float(image->width) * 0.5f, cy = float(image->height) * 0.5f;
    const float tolerance = 2.5f / pxPerR * 100;  // in hundredths of R
    // Nearest of the face's three inks: paper, black, white.
    auto inkAt = [&](float h, int sx, int sy) {
      const float r = h / 100 * pxPerR / std::sqrt(2.f);
      const auto p = image->pixel(int(cx + float(sx) * r), int(cy + float(sy) * r));
      const int lum = (p.r + p.g + p.b) / 3;
      if (lum < 100) return 0;
      return p.b > p.r ? 2 : 1;  // the white lines are bluish, the paper warm
    };
    for (int sx : {-1, 1}) {
      for (int sy : {-1, 1}) {
        std::vector<float> changes;
        for (float h = 0.1f; h < 109; h += 0.1f)
          if (inkAt(h, sx, sy) != inkAt(h - 0.1f, sx, sy)) changes.push_back(h);
        for (float c : changes) {
          bool near = false;
          for (float b : boundaries) near = near || std::abs(c - b) <= tolerance;
          EXPECT_TRUE(near) << name << ": a colour change at " << c
                            << " hundredths of R, where the score does not change";
        }
        for (float b : boundaries) {
          bool shown = false;
          for (float c : changes) shown = shown || std::abs(c - b) <= tolerance;
          EXPECT_TRUE(shown) << name << ": the score changes at " << b << " hundredths of R, the picture does not";
        }
      }
    }
  }
}

}  // namespace
