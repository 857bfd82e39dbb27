// Selectors: immediate and animated placement by position and by rotation,
// stepping frames through the tweens, indices outside the list, and the
// start-up selection.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/math/ease.hpp"
#include "platform/tween/tween.hpp"
#include "shell/widgets/tq_select.hpp"
#include "tests/shell/widgets/widget_fixture.hpp"

namespace {

using plat::GameObject;
using plat::Vec3;
using plat::ease::Ease;

// One frame is 0.01 s, so the 0.2 s animations below take twenty frames and their halfway point
// falls on a whole frame.
constexpr float kDt = 0.01f;

// The tolerance of 0.01 leaves room for float error from summed frame times and rotated frames on
// coordinates as large as 200.
void expectVec(Vec3 actual, Vec3 expected, const std::string& what) {
  EXPECT_NEAR(actual.x, expected.x, 1e-2f) << what;
  EXPECT_NEAR(actual.y, expected.y, 1e-2f) << what;
  EXPECT_NEAR(actual.z, expected.z, 1e-2f) << what;
}

class SelectTest : public widget_testing::WidgetFixture {
 protected:
  void SetUp() override {
    WidgetFixture::SetUp();
    // Placements under a frame moved by (0, 50, 0), so local and world
    // positions differ.
    GameObject& frame = make("Frame");
    frame.transform().setLocalPosition({0, 50, 0});
    // Spot i sits at x = 100 * i and is turned 30 * i degrees about z. Spot 2 is therefore at
    // local (200, 0, 0), world (200, 50, 0), with a turn of 60 degrees.
    for (int i = 0; i < 3; ++i) {
      GameObject& p = make("Spot" + std::to_string(i), true, &frame);
      p.transform().setLocalPosition({100.f * float(i), 0, 0});
      p.transform().setLocalEulerAngles({0, 0, 30.f * float(i)});
      spots_.push_back(&p);
    }
    frame.transform().setLocalEulerAngles({0, 0, 0});
    // The target is a root, so its local and world positions agree and pos() can check both modes.
    target_ = &make("Target");
  }
  // The object stays inactive until the target, list and timing are set, because activation runs
  // the selector's start-up. Every selector made in a test drives the same target_, so a later one
  // finds it where the earlier one left it.
  TqSelectPosition& mover(bool isLocal, float animTime = 0.2f, Ease ease = Ease::Linear) {
    GameObject& g = make("Mover", false);
    auto* s = g.addComponent<TqSelectPosition>();
    s->target = target_;
    for (GameObject* p : spots_) s->posSelect.emplace_back(&p->transform());
    s->isLocal = isLocal;
    s->animTime = animTime;
    s->easeType = ease;
    g.setActive(true);
    return *s;
  }
  TqSelectRotate& turner(bool isLocal) {
    GameObject& g = make("Turner", false);
    auto* s = g.addComponent<TqSelectRotate>();
    s->target = target_;
    for (GameObject* p : spots_) s->rotSelect.emplace_back(&p->transform());
    s->isLocal = isLocal;
    s->animTime = 0.2f;
    s->easeType = Ease::Linear;
    g.setActive(true);
    return *s;
  }
  // Adding 0.5 rounds to the nearest frame count. Without it, a quotient just under 10 for 0.1 s
  // would be cut to nine frames.
  void steps(float seconds) { step(static_cast<int>(seconds / kDt + 0.5f), kDt); }
  Vec3 pos() const { return target_->transform().localPosition(); }

  std::vector<GameObject*> spots_;
  GameObject* target_ = nullptr;
};

TEST_F(SelectTest, ImmediatePlacementUsesLocalOrWorldPositionsAndHidesOutsideTheList) {
  for (bool isLocal : {true, false}) {
    SCOPED_TRACE(isLocal ? "local" : "world");
    TqSelectPosition& s = mover(isLocal);
    EXPECT_EQ(s.selectLength, 3);
    s.Select(2, false);
    EXPECT_EQ(s.currentSelect, 2);
    expectVec(pos(), isLocal ? Vec3(200, 0, 0) : Vec3(200, 50, 0), "at spot 2");
    s.Select(3, false);
    EXPECT_FALSE(target_->activeSelf());
    // Asking for animation makes no difference here: a number below the list also leaves the
    // target hidden.
    s.Select(-1, true);
    EXPECT_FALSE(target_->activeSelf());
    s.Select(1, false);
    EXPECT_TRUE(target_->activeSelf());
    expectVec(pos(), isLocal ? Vec3(100, 0, 0) : Vec3(100, 50, 0), "at spot 1");
  }
}

TEST_F(SelectTest, AnimatedPlacementMovesOverTheTimeWithTheEase) {
  struct Case {
    Ease ease;
    // InSine at half time gives 1 - cos(45 degrees), about 0.293, so x is near 58.6 where the
    // linear case has 100. That gap shows the ease is really applied.
    float halfway;  // of the move from 0 to 200
  } cases[] = {{Ease::Linear, 100.f}, {Ease::InSine, 200.f * (1.f - std::cos(plat::math::kPi / 4))}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(plat::ease::easeName(c.ease)));
    TqSelectPosition& s = mover(true, 0.2f, c.ease);
    // The previous case left the target at x = 200, so it is put back at 0 before the timed move.
    s.Select(0, false);
    s.Select(2, true);
    expectVec(pos(), {0, 0, 0}, "not yet moved");
    steps(0.1f);
    expectVec(pos(), {c.halfway, 0, 0}, "halfway");
    steps(0.1f);
    expectVec(pos(), {200, 0, 0}, "there");
  }
}

TEST_F(SelectTest, AnAnimatedChoiceOfAHiddenTargetShowsItInPlaceAtOnce) {
  TqSelectPosition& s = mover(true);
  s.Select(-1, false);
  ASSERT_FALSE(target_->activeSelf());
  s.Select(2, true);
  EXPECT_TRUE(target_->activeSelf());
  expectVec(pos(), {200, 0, 0}, "placed without a move");
  EXPECT_FALSE(plat::Tween::isTweening(target_->transform()));
}

TEST_F(SelectTest, AnImmediateChoiceStopsARunningMove) {
  TqSelectPosition& s = mover(true);
  s.Select(0, false);
  s.Select(2, true);
  steps(0.05f);
  s.Select(1, false);
  // The abandoned move had 0.15 s left. Stepping 0.3 s would let it finish at x = 200 if it were
  // still running.
  steps(0.3f);
  expectVec(pos(), {100, 0, 0}, "the earlier move no longer pulls it");
}

TEST_F(SelectTest, WhenEnabledASelectorPlacesItsFirstChoiceUnlessDontInit) {
  for (bool dontInit : {true, false}) {
    SCOPED_TRACE(dontInit ? "dontInit" : "init");
    // No spot lies at (-7, -7, 0), so a target that was not placed can be told from one that was.
    target_->transform().setLocalPosition({-7, -7, 0});
    GameObject& g = make("Mover", false);
    auto* s = g.addComponent<TqSelectPosition>();
    s->target = target_;
    for (GameObject* p : spots_) s->posSelect.emplace_back(&p->transform());
    s->firstSelect = 1;
    s->dontInit = dontInit;
    g.setActive(true);
    expectVec(pos(), dontInit ? Vec3(-7, -7, 0) : Vec3(100, 0, 0), "after enable");
    if (dontInit) continue;
    // Moving to spot 2 first makes the return to spot 1 on the next enable visible.
    s->Select(2, false);
    g.setActive(false);
    g.setActive(true);
    expectVec(pos(), {100, 0, 0}, "every enable");
  }
}

TEST_F(SelectTest, RotationSelectorsTurnAtOnceOrOverTime) {
  // All turns are about z, so the angles add: spot 2 is at 60 degrees locally and 70 in the world.
  spots_[0]->transform().parent()->setLocalEulerAngles({0, 0, 10});
  for (bool isLocal : {true, false}) {
    SCOPED_TRACE(isLocal ? "local" : "world");
    target_->transform().setLocalEulerAngles({0, 0, 0});
    TqSelectRotate& s = turner(isLocal);
    const float offset = isLocal ? 0.f : 10.f;  // the frame's own turn
    s.Select(2, false);
    EXPECT_NEAR(target_->transform().eulerAngles().z, 60.f + offset, 1e-2f);
    // Unlike the position selector, which hides its target for such a number, this one keeps the
    // last turn.
    s.Select(5, false);
    EXPECT_NEAR(target_->transform().eulerAngles().z, 60.f + offset, 1e-2f) << "outside the list: left as it is";
    s.Select(1, true);
    steps(0.1f);
    EXPECT_NEAR(target_->transform().eulerAngles().z, 45.f + offset, 1e-1f) << "halfway from 60 to 30";
    s.Select(0, false);
    // The stopped tween had 0.1 s left and would have ended at spot 1's 30 degrees within these
    // twenty frames.
    steps(0.2f);
    EXPECT_NEAR(target_->transform().eulerAngles().z, offset, 1e-2f) << "the immediate turn stopped the tween";
  }
}

}  // namespace
