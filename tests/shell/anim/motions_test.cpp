/*
 * Checks the tween-driven movements: hovering around a base, a single move into a box and random
 * turns. Since targets are drawn at random, the tests watch an object over many frames and check
 * the bounds of its path, not exact positions. Whether a motion runs is asked of the tween system
 * directly, which shows that disabling a component also stops its tween. Base positions and angles
 * are set before the first activation, when the components remember them.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/transform.hpp"
#include "platform/math/math.hpp"
#include "platform/tween/tween.hpp"
#include "shell/anim/tween_motions.hpp"
#include "tests/shell/anim/anim_fixture.hpp"

namespace {

using anim_testing::AnimFixture;
using plat::GameObject;
using plat::Vec3;

class MotionTest : public AnimFixture {
 protected:
  // The smallest and largest local position seen over `seconds`.
  struct Span {
    // Starts inverted, so the first position seen replaces both limits.
    Vec3 min{1e9f}, max{-1e9f};
    bool moved = false;
  };
  // Steps the engine itself, so calling it advances the test's clock. The position before the
  // first step is the reference for `moved` but is not part of the span. Frames are counted at 60
  // a second.
  Span watch(const plat::Transform& t, float seconds) {
    Span s;
    const Vec3 first = t.localPosition();
    const int frames = static_cast<int>(seconds * 60);
    for (int i = 0; i < frames; ++i) {
      step();
      const Vec3 p = t.localPosition();
      s.min = glm::min(s.min, p);
      s.max = glm::max(s.max, p);
      s.moved = s.moved || glm::length(p - first) > 1e-3f;
    }
    return s;
  }
};

TEST_F(MotionTest, HoverStaysAroundItsBaseOnTheChosenAxesAndKeepsGoing) {
  GameObject& g = make("hover");
  g.transform().setLocalPosition({5, 1, -2});
  auto* h = g.addComponent<TqHoverMove>();
  h->range = 0.5f;
  h->speed = 2;
  h->x = h->y = true;
  g.setActive(true);
  EXPECT_EQ(h->initPos, Vec3(5, 1, -2));
  const Span s = watch(g.transform(), 6);
  EXPECT_TRUE(s.moved);
  // A smooth path may swing a little past its points.
  EXPECT_GE(s.min.x, 5 - 0.5f * 1.3f);
  EXPECT_LE(s.max.x, 5 + 0.5f * 1.3f);
  EXPECT_GE(s.min.y, 1 - 0.5f * 1.3f);
  EXPECT_LE(s.max.y, 1 + 0.5f * 1.3f);
  EXPECT_FLOAT_EQ(s.min.z, -2);
  EXPECT_FLOAT_EQ(s.max.z, -2);
  EXPECT_TRUE(plat::Tween::isTweening(g.transform()));  // forth and back without end

  // Paused, the motion stands still.
  pause(true);
  const Vec3 held = g.transform().localPosition();
  stepSeconds(0.5f);
  EXPECT_EQ(g.transform().localPosition(), held);
}

TEST_F(MotionTest, HoverHeightLimitsHoldTheWorldHeightBetweenThem) {
  struct Row {
    const char* name;
    bool useLimit;
  };
  for (Row row : {Row{"limited", true}, Row{"free", false}}) {
    SCOPED_TRACE(row.name);
    GameObject& parent = make("parent");
    // Lifts the parent by 10 so that world and local heights differ: the world limits 10.3 and 9.9
    // become 0.3 and -0.1 in the local positions that watch() records.
    parent.transform().setPosition({0, 10, 0});
    parent.setActive(true);
    GameObject& g = make("hover", &parent);
    auto* h = g.addComponent<TqHoverMove>();
    h->range = 2;
    h->speed = 4;
    h->y = true;
    h->useLimit = row.useLimit;
    h->upperLimit = 10.3f;  // world heights
    h->lowLimit = 9.9f;
    g.setActive(true);
    const Span s = watch(g.transform(), 10);
    if (row.useLimit) {
      // The extra 0.15 leaves room for the smooth path to swing past its points. Limits mistaken
      // for local heights would put the object far outside.
      EXPECT_GE(s.min.y, -0.1f - 0.15f);
      EXPECT_LE(s.max.y, 0.3f + 0.15f);
    } else {
      EXPECT_GT(s.max.y - s.min.y, 1.f);  // ten draws within +-2 spread out
    }
    engine().destroy(parent);
    step();
  }
}

TEST_F(MotionTest, HoverRestartsFromItsBaseAtEachEnabling) {
  struct Row {
    const char* name;
    bool initPosEveryEnable;
    bool startAtSecondFrame;
    Vec3 centre;  // where the second hover runs
  };
  const Vec3 created{0, 0, 0}, moved{20, 0, 0};
  for (Row row :
       {Row{"from where it was made", false, false, created}, Row{"from where it is enabled", true, false, moved},
        Row{"from where it is at the end of the frame", false, true, moved}}) {
    SCOPED_TRACE(row.name);
    GameObject& g = make("hover");
    auto* h = g.addComponent<TqHoverMove>();
    h->range = 0.5f;
    h->speed = 10;
    h->x = true;
    h->initPosEveryEnable = row.initPosEveryEnable;
    h->startAtSecondFrame = row.startAtSecondFrame;
    g.setActive(true);
    stepSeconds(1);
    g.setActive(false);
    // For the last row the object is enabled at -20 and moved to 20 before the frame ends, so a
    // base taken too early would be found at -20.
    g.transform().setLocalPosition(row.startAtSecondFrame ? Vec3(-20, 0, 0) : moved);
    g.setActive(true);
    // The motion that ran before was stopped: nothing moves the object now.
    EXPECT_EQ(g.transform().localPosition().x, row.startAtSecondFrame ? -20 : moved.x);
    if (row.startAtSecondFrame) g.transform().setLocalPosition(moved);  // still within the frame of enabling
    const Span s = watch(g.transform(), 3);
    EXPECT_EQ(h->initPos, row.centre);
    EXPECT_TRUE(s.moved);
    // The path starts where the object is and runs through points around
    // the base.
    EXPECT_LE(s.min.x, row.centre.x + 0.7f);
    // In the first row the object is enabled at 20 and travels back to its base at 0, so its path
    // rightly reaches far above the base. The tight bounds hold only where it already starts at
    // the centre.
    if (row.centre == moved) {
      EXPECT_GE(s.min.x, row.centre.x - 0.7f);
      EXPECT_LE(s.max.x, row.centre.x + 0.7f);
    }
    engine().destroy(g);
    step();
  }
}

TEST_F(MotionTest, RectHoverRunsAroundTheAnchoredPositionItWasMadeAt) {
  GameObject& g = make("badge", nullptr, true);
  g.rectTransform()->setAnchoredPosition({100, 40});
  auto* h = g.addComponent<TqHoverMoveRect>();
  h->range = 10;
  h->speed = 50;
  h->x = h->y = true;
  g.setActive(true);
  EXPECT_EQ(h->initPos, Vec3(100, 40, 0));
  const Span s = watch(g.transform(), 4);
  EXPECT_TRUE(s.moved);
  // The range of 10 with the same three tenths of allowance for overshoot as in the first hover
  // test.
  EXPECT_GE(s.min.x, 100 - 13.f);
  EXPECT_LE(s.max.x, 100 + 13.f);
  EXPECT_GE(s.min.y, 40 - 13.f);
  EXPECT_LE(s.max.y, 40 + 13.f);
  EXPECT_FLOAT_EQ(s.max.z, 0);
}

TEST_F(MotionTest, RandomMoveWaitsItsDelayInGameTimeThenMovesIntoTheBox) {
  GameObject& g = make("mover");
  g.transform().setLocalPosition({1, 2, 3});
  g.transform().setLocalEulerAngles({0, 0, 30});
  auto* m = g.addComponent<TqRandomMoveToPoint>();
  // Equal limits on z fix the target there at 10, while x and y may land anywhere between theirs.
  m->minRange = {-5, 0, 10};
  m->maxRange = {5, 1, 10};
  m->speed = 20;
  m->easetype = plat::ease::Ease::OutSine;
  m->startDelay = 0.5f;
  g.setActive(true);
  EXPECT_EQ(m->target.get(), &g.transform());

  // The delay does not run while paused.
  pause(true);
  stepSeconds(1);
  EXPECT_FALSE(plat::Tween::isTweening(g.transform()));
  pause(false);
  // Together with the next step this brackets the delay: 0.45 s of running time is too early, 0.55
  // s is past the 0.5. The paused second before must not count.
  stepSeconds(0.45f);
  EXPECT_FALSE(plat::Tween::isTweening(g.transform()));
  stepSeconds(0.1f);
  EXPECT_TRUE(plat::Tween::isTweening(g.transform()));
  stepSeconds(2);
  EXPECT_FALSE(plat::Tween::isTweening(g.transform()));  // once per enabling
  const Vec3 p = g.transform().localPosition();
  EXPECT_GE(p.x, -5);
  EXPECT_LE(p.x, 5);
  EXPECT_GE(p.y, 0);
  EXPECT_LE(p.y, 1);
  EXPECT_FLOAT_EQ(p.z, 10);

  // Enabling puts it back where it was made; disabling stops the move.
  g.transform().setLocalEulerAngles({0, 0, 90});
  g.setActive(false);
  g.setActive(true);
  EXPECT_EQ(g.transform().localPosition(), Vec3(1, 2, 3));
  EXPECT_NEAR(g.transform().localEulerAngles().z, 30, 1e-3f);
  stepSeconds(0.55f);
  // Stops here if no move is running, because the check after disabling would then pass without
  // showing anything.
  ASSERT_TRUE(plat::Tween::isTweening(g.transform()));
  g.setActive(false);
  EXPECT_FALSE(plat::Tween::isTweening(g.transform()));
}

TEST_F(MotionTest, RandomTurnsStayOnTheirAxesAroundTheFirstAnglesAndLoopOnlyWhenAsked) {
  for (bool loop : {true, false}) {
    SCOPED_TRACE(loop ? "looping" : "once");
    GameObject& g = make("turner");
    g.transform().setLocalEulerAngles({0, 40, 0});
    auto* r = g.addComponent<TqRandomRotAnim>();
    r->range = 20;
    r->speed = 90;  // degrees per second: a turn takes at most about half a second
    r->y = true;
    r->loop = loop;
    g.setActive(true);
    EXPECT_NEAR(r->rotCache.y, 40, 1e-3f);
    // Three seconds leave room for several turns. The longest single one, 40 degrees from end to
    // end at 90 a second, takes about 0.44 s, so without looping the motion is over by the end.
    for (int i = 0; i < 180; ++i) {
      step();
      const Vec3 e = g.transform().localEulerAngles();
      ASSERT_GE(e.y, 20 - 0.01f);
      ASSERT_LE(e.y, 60 + 0.01f);
      // An angle slightly below zero reads back as almost 360, so the distance to the nearer of 0
      // and 360 is compared.
      ASSERT_NEAR(std::min(e.x, 360 - e.x), 0, 1e-2f);
      ASSERT_NEAR(std::min(e.z, 360 - e.z), 0, 1e-2f);
    }
    EXPECT_EQ(plat::Tween::isTweening(g.transform()), loop);
    g.setActive(false);
    EXPECT_FALSE(plat::Tween::isTweening(g.transform()));
    engine().destroy(g);
    step();
  }
}

}  // namespace
