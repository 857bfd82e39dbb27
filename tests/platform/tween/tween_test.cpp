#include "platform/tween/tween.hpp"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "tests/support/engine_fixture.hpp"

namespace {

using plat::Transform;
using plat::Vec2;
using plat::Vec3;
namespace Tween = plat::Tween;
using Tween::Ease;

constexpr float kDt = 0.1f;
constexpr float kEps = 1e-3f;

class TweenTest : public tenring::testing::EngineFixture {
 protected:
  Transform& make(const std::string& name = "t", bool rect = false) {
    return engine().createObject(name, rect).transform();
  }
  // Game-time seconds in frames of kDt.
  void run(float seconds) { step(static_cast<int>(std::lround(seconds / kDt)), kDt); }
};

void expectVec(Vec3 actual, Vec3 expected, float eps = kEps) {
  EXPECT_NEAR(actual.x, expected.x, eps);
  EXPECT_NEAR(actual.y, expected.y, eps);
  EXPECT_NEAR(actual.z, expected.z, eps);
}

TEST_F(TweenTest, EasedValueHalfwayAndOneCompletion) {
  struct Case {
    Ease ease;
    float halfway;  // of a 0 -> 10 move
  };
  const Case cases[] = {
      {Ease::Linear, 5.f},
      {Ease::OutSine, 10.f * std::sin(plat::math::kPi / 4)},
      {Ease::InSine, 10.f * (1.f - std::cos(plat::math::kPi / 4))},
      {Ease::InOutSine, 5.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(plat::ease::easeName(c.ease)));
    Transform& t = make();
    int completed = 0;
    Tween::moveLocalY(t, 10, 1.f).ease(c.ease).onComplete([&] { ++completed; });
    run(0.5f);
    EXPECT_NEAR(t.localPosition().y, c.halfway, kEps);
    run(0.4f);
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(Tween::isTweening(t));
    run(0.1f);
    EXPECT_EQ(t.localPosition().y, 10.f);
    EXPECT_EQ(completed, 1);
    run(1.f);
    EXPECT_EQ(completed, 1);
    EXPECT_FALSE(Tween::isTweening(t));
  }
}

// Every kind of tween: where it is halfway and at the end.
TEST_F(TweenTest, EachOperationReachesItsTarget) {
  struct Case {
    const char* name;
    std::function<Tween::Handle(Transform&)> start;
    std::function<Vec3(const Transform&)> read;
    Vec3 halfway, end;
  };
  auto localPos = [](const Transform& t) { return t.localPosition(); };
  auto euler = [](const Transform& t) { return t.localEulerAngles(); };
  const Case cases[] = {
      {"moveLocal",
       [](Transform& t) {
         return Tween::moveLocal(t, {2, 4, -6}, 1);
       },
       localPos,
       {1, 2, -3},
       {2, 4, -6}},
      {"moveLocalZ", [](Transform& t) { return Tween::moveLocalZ(t, 8, 1); }, localPos, {0, 0, 4}, {0, 0, 8}},
      // Under a parent at x = 10 scaled by 2: the world position runs 10 -> 20.
      {"move (world)",
       [](Transform& t) {
         return Tween::move(t, {20, 0, 0}, 1);
       },
       [](const Transform& t) { return t.position(); },
       {15, 0, 0},
       {20, 0, 0}},
      {"scale",
       [](Transform& t) {
         return Tween::scale(t, {3, 1, 5}, 1);
       },
       [](const Transform& t) { return t.localScale(); },
       {2, 1, 3},
       {3, 1, 5}},
      {"rotateLocal",
       [](Transform& t) {
         return Tween::rotateLocal(t, {0, 0, 90}, 1);
       },
       euler,
       {0, 0, 45},
       {0, 0, 90}},
      // The parent is not turned, so world and local angles agree.
      {"rotate (world)",
       [](Transform& t) {
         return Tween::rotate(t, {0, 60, 0}, 1);
       },
       [](const Transform& t) { return t.eulerAngles(); },
       {0, 30, 0},
       {0, 60, 0}},
  };
  Transform& parent = make("parent");
  parent.setLocalPosition({10, 0, 0});
  parent.setLocalScale({2, 2, 2});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = make(c.name);
    t.setParent(&parent, false);
    c.start(t);
    run(0.5f);
    expectVec(c.read(t), c.halfway);
    run(0.5f);
    expectVec(c.read(t), c.end);
    EXPECT_FALSE(Tween::isTweening(t));
  }
}

TEST_F(TweenTest, AnchoredMoveOfAScreenElement) {
  Transform& canvas = make("canvas", true);
  auto& element = static_cast<plat::RectTransform&>(make("element", true));
  element.setParent(&canvas, false);
  element.setAnchoredPosition({-40, 10});
  Tween::moveAnchored(element, {60, 30}, 1);
  run(0.5f);
  EXPECT_NEAR(element.anchoredPosition().x, 10, kEps);
  EXPECT_NEAR(element.anchoredPosition().y, 20, kEps);
  run(0.5f);
  EXPECT_EQ(element.anchoredPosition(), Vec2(60, 30));
}

TEST_F(TweenTest, SingleAxisMovesRunTogether) {
  Transform& t = make();
  t.setLocalPosition({4, 4, 1});
  Tween::moveLocalX(t, 0, 0.2f);
  Tween::moveLocalY(t, 0, 0.4f);
  run(0.2f);
  expectVec(t.localPosition(), {0, 2, 1});
  run(0.2f);
  expectVec(t.localPosition(), {0, 0, 1});
}

TEST_F(TweenTest, StartsOnTheFrameAfterItWasMade) {
  Transform& t = make();
  bool second = false;
  // The first tween ends on frame 1; the one its completion makes must not
  // move in that frame.
  Tween::moveLocalX(t, 1, kDt).onComplete([&] {
    second = true;
    Tween::moveLocalY(t, 1, kDt);
  });
  step(1, kDt);
  EXPECT_TRUE(second);
  expectVec(t.localPosition(), {1, 0, 0});
  EXPECT_TRUE(Tween::isTweening(t));
  step(1, kDt);
  expectVec(t.localPosition(), {1, 1, 0});
}

// Runs a call once, from its first update.
struct CallOnUpdate : plat::Behaviour {
  std::function<void()> call;
  void update() override {
    if (auto f = std::move(call)) f();
    call = nullptr;
  }
};

TEST_F(TweenTest, MadeInABehaviourUpdateStartsNextFrame) {
  Transform& t = make();
  t.gameObject().addComponent<CallOnUpdate>()->call = [&] { Tween::moveLocalX(t, 1, 2 * kDt); };
  step(1, kDt);
  EXPECT_EQ(t.localPosition().x, 0);
  EXPECT_TRUE(Tween::isTweening(t));
  step(1, kDt);
  EXPECT_NEAR(t.localPosition().x, 0.5f, kEps);
}

TEST_F(TweenTest, SpeedBasedPathTakesLengthOverSpeed) {
  Transform& t = make();
  int completed = 0;
  // 0 -> -2 -> 0 -> 2 -> 0: 8 units at 4 units per second; the first point
  // is where the target stands, so it adds nothing.
  Tween::pathLocal(t, {{0, 0, 0}, {-2, 0, 0}, {0, 0, 0}, {2, 0, 0}, {0, 0, 0}}, 4.f).speedBased().onComplete([&] {
    ++completed;
  });
  const float expected[] = {-2, 0, 2};
  for (float x : expected) {
    run(0.5f);
    EXPECT_NEAR(t.localPosition().x, x, kEps);
  }
  run(0.4f);
  EXPECT_EQ(completed, 0);
  run(0.1f);
  EXPECT_EQ(completed, 1);
  expectVec(t.localPosition(), {0, 0, 0});
}

TEST_F(TweenTest, PathWithADurationKeepsAnEvenPace) {
  Transform& t = make();
  // A 1-unit stretch then a 3-unit one over 4 s: the corner comes at 1 s,
  // not half way through.
  Tween::pathLocal(t, {{1, 0, 0}, {1, 3, 0}}, 4.f);
  run(1.f);
  expectVec(t.localPosition(), {1, 0, 0});
  run(2.f);
  expectVec(t.localPosition(), {1, 2, 0});
}

TEST_F(TweenTest, SmoothPathPassesEveryPointAtAnEvenPace) {
  Transform& t = make();
  const std::vector<Vec3> points = {{1, 1, 0}, {3, 0, 0}, {4, 2, 1}, {2, 3, 0}};
  Tween::pathLocal(t, points, 2.f, Tween::PathType::CatmullRom).speedBased();
  std::vector<float> closest(points.size(), 1e9f);
  std::vector<float> strides;
  Vec3 last = t.localPosition();
  const float dt = 0.01f;
  for (int i = 0; i < 2000 && Tween::isTweening(t); ++i) {
    step(1, dt);
    Vec3 p = t.localPosition();
    for (size_t k = 0; k < points.size(); ++k) closest[k] = std::min(closest[k], glm::length(p - points[k]));
    if (Tween::isTweening(t)) strides.push_back(glm::length(p - last));
    last = p;
  }
  ASSERT_FALSE(Tween::isTweening(t));
  for (size_t k = 0; k < points.size(); ++k) EXPECT_LT(closest[k], 0.03f) << "point " << k;
  auto [lo, hi] = std::minmax_element(strides.begin(), strides.end());
  // 2 units per second in steps of 0.01 s.
  EXPECT_NEAR(*lo, 0.02f, 0.001f);
  EXPECT_NEAR(*hi, 0.02f, 0.001f);
  // The curve is longer than the straight lines between the points.
  EXPECT_GT(strides.size() * 0.02f, 1.41f + 2.23f + 2.44f + 2.44f);
}

TEST_F(TweenTest, LoopsRestartAndYoyo) {
  struct Case {
    const char* name;
    int loops;
    Tween::LoopType type;
    std::vector<std::pair<float, float>> timeline;  // seconds from the start, x
    float endTime, endX;
  };
  const Case cases[] = {
      {"restart x3", 3, Tween::LoopType::Restart, {{0.3f, 3.f}, {1.2f, 2.f}, {2.5f, 5.f}}, 3.f, 10.f},
      {"yoyo x2", 2, Tween::LoopType::Yoyo, {{0.5f, 5.f}, {1.3f, 7.f}, {1.8f, 2.f}}, 2.f, 0.f},
      {"yoyo x3", 3, Tween::LoopType::Yoyo, {{1.2f, 8.f}, {2.3f, 3.f}}, 3.f, 10.f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = make(c.name);
    int completed = 0;
    Tween::moveLocalX(t, 10, 1).loops(c.loops, c.type).onComplete([&] { ++completed; });
    float now = 0;
    for (auto [at, x] : c.timeline) {
      run(at - now);
      now = at;
      EXPECT_NEAR(t.localPosition().x, x, kEps) << "at " << at;
    }
    run(c.endTime - now - kDt);
    EXPECT_EQ(completed, 0);
    run(kDt);
    EXPECT_EQ(completed, 1);
    EXPECT_NEAR(t.localPosition().x, c.endX, kEps);
  }
}

TEST_F(TweenTest, EndlessLoopsNeverComplete) {
  Transform& t = make();
  int completed = 0;
  auto h = Tween::moveLocalX(t, 10, 1).loops(-1, Tween::LoopType::Yoyo).onComplete([&] { ++completed; });
  run(10.3f);
  EXPECT_NEAR(t.localPosition().x, 3, kEps);
  run(1.f);
  EXPECT_NEAR(t.localPosition().x, 7, kEps);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(h.active());
}

TEST_F(TweenTest, DelayWaitsAndReadsTheStartWhenItEnds) {
  Transform& t = make();
  Tween::moveLocalX(t, 10, 1).delay(0.5f);
  run(0.3f);
  EXPECT_EQ(t.localPosition().x, 0);
  EXPECT_TRUE(Tween::isTweening(t));
  t.setLocalPosition({4, 0, 0});  // moved by someone else while it waits
  run(0.2f);
  EXPECT_NEAR(t.localPosition().x, 4, kEps);
  run(0.5f);
  EXPECT_NEAR(t.localPosition().x, 7, kEps);
}

TEST_F(TweenTest, GameTimeFollowsTheTimeScaleAndUnscaledDoesNot) {
  Transform& game = make("game");
  Transform& real = make("real");
  Tween::moveLocalX(game, 10, 1);
  Tween::moveLocalX(real, 10, 1).unscaled();
  engine().setTimeScale(0);
  run(0.5f);
  EXPECT_EQ(game.localPosition().x, 0);
  EXPECT_NEAR(real.localPosition().x, 5, kEps);
  engine().setTimeScale(2);
  run(0.2f);
  EXPECT_NEAR(game.localPosition().x, 4, kEps);
  EXPECT_NEAR(real.localPosition().x, 7, kEps);
}

TEST_F(TweenTest, KillWithAndWithoutCompletion) {
  struct Case {
    const char* name;
    bool complete;
    int loops;
    float expectedX;
    int completions;
  };
  const Case cases[] = {
      {"stop", false, 1, 3, 0},
      {"complete", true, 1, 10, 1},
      {"complete after an even yoyo", true, 2, 0, 1},
      {"complete an endless one", true, -1, 10, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Transform& t = make(c.name);
    int completed = 0;
    auto h = Tween::moveLocalX(t, 10, 1).loops(c.loops, Tween::LoopType::Yoyo).onComplete([&] { ++completed; });
    run(0.3f);
    h.kill(c.complete);
    EXPECT_FALSE(h.active());
    EXPECT_FALSE(Tween::isTweening(t));
    EXPECT_NEAR(t.localPosition().x, c.expectedX, kEps);
    EXPECT_EQ(completed, c.completions);
    run(1.f);
    EXPECT_NEAR(t.localPosition().x, c.expectedX, kEps);
    EXPECT_EQ(completed, c.completions);
    h.kill(true);  // an inactive handle does nothing
    EXPECT_EQ(completed, c.completions);
  }
}

TEST_F(TweenTest, KillWithCompletionBeforeTheFirstFrame) {
  Transform& t = make();
  t.setLocalPosition({1, 1, 1});
  int completed = 0;
  Tween::moveLocalY(t, 5, 2).delay(1).onComplete([&] { ++completed; }).kill(true);
  expectVec(t.localPosition(), {1, 5, 1});
  EXPECT_EQ(completed, 1);
}

TEST_F(TweenTest, KillAllCountsTheRunningTweensOfOneTarget) {
  Transform& a = make("a");
  Transform& b = make("b");
  Tween::moveLocalX(a, 1, kDt);  // done after one frame, not counted
  Tween::moveLocalY(a, 5, 1);
  Tween::scale(a, {2, 2, 2}, 1).delay(3);
  auto onB = Tween::moveLocalX(b, 5, 1);
  step(2, kDt);
  EXPECT_EQ(Tween::killAll(a), 2);
  EXPECT_FALSE(Tween::isTweening(a));
  EXPECT_TRUE(onB.active());
  EXPECT_EQ(Tween::killAll(a), 0);
  const float y = a.localPosition().y;
  step(2, kDt);
  EXPECT_EQ(a.localPosition().y, y);
  EXPECT_EQ(a.localScale(), Vec3(1.f));
}

TEST_F(TweenTest, KillAllWithCompletionLeavesTweensMadeByTheCompletions) {
  Transform& t = make();
  int completed = 0;
  Tween::moveLocalX(t, 2, 1).onComplete([&] {
    ++completed;
    Tween::moveLocalZ(t, 3, kDt);
  });
  Tween::moveLocalY(t, 4, 1).onComplete([&] { ++completed; });
  step(1, kDt);
  EXPECT_EQ(Tween::killAll(t, true), 2);
  EXPECT_EQ(completed, 2);
  expectVec(t.localPosition(), {2, 4, 0});
  EXPECT_TRUE(Tween::isTweening(t));
  step(1, kDt);
  expectVec(t.localPosition(), {2, 4, 3});
}

TEST_F(TweenTest, KillingFromInsideACompletionIsSafe) {
  Transform& t = make();
  Tween::Handle other = Tween::moveLocalY(t, 10, 1);
  Tween::Handle self;
  int killed = -1;
  self = Tween::moveLocalX(t, 1, kDt).onComplete([&] {
    self.kill(true);  // already finished: nothing
    killed = Tween::killAll(t);
  });
  step(1, kDt);
  EXPECT_EQ(killed, 1);
  EXPECT_FALSE(other.active());
  const float y = t.localPosition().y;
  step(3, kDt);
  EXPECT_EQ(t.localPosition().y, y);
}

TEST_F(TweenTest, DestroyedTargetEndsItsTweens) {
  Transform& parent = make("parent");
  Transform& child = make("child");
  child.setParent(&parent, false);
  int completed = 0;
  auto onChild = Tween::moveLocalX(child, 10, 1).onComplete([&] { ++completed; });
  auto onParent = Tween::rotateLocal(parent, {0, 90, 0}, 1);
  run(0.5f);
  engine().destroy(parent.gameObject());
  EXPECT_FALSE(onParent.active());  // going, even before the end of the frame
  EXPECT_FALSE(onChild.active());
  step(1, kDt);
  EXPECT_EQ(onChild.target(), nullptr);
  run(1.f);
  EXPECT_EQ(completed, 0);
  onChild.kill(true);
  EXPECT_EQ(completed, 0);
}

TEST_F(TweenTest, RotationTakesTheShortWayUnlessAskedForEulerAngles) {
  struct Case {
    Tween::RotateMode mode;
    float halfwayZ;
  };
  const Case cases[] = {{Tween::RotateMode::Shortest, 0}, {Tween::RotateMode::Euler, 180}};
  for (const Case& c : cases) {
    Transform& t = make();
    t.setLocalEulerAngles({0, 0, 10});
    Tween::rotateLocal(t, {0, 0, 350}, 1, c.mode);
    run(0.5f);
    float z = t.localEulerAngles().z;
    EXPECT_NEAR(plat::math::deltaAngle(z, c.halfwayZ), 0, 0.01f) << "z " << z;
    run(0.5f);
    EXPECT_NEAR(plat::math::deltaAngle(t.localEulerAngles().z, 350), 0, 0.01f);
  }
}

TEST_F(TweenTest, SpeedBasedTurnIsInDegreesPerSecond) {
  Transform& t = make();
  t.setLocalEulerAngles({0, 0, 10});
  int completed = 0;
  // 20 degrees the short way at 40 degrees per second.
  Tween::rotateLocal(t, {0, 0, -10}, 40).speedBased().ease(Ease::InOutSine).onComplete([&] { ++completed; });
  run(0.4f);
  EXPECT_EQ(completed, 0);
  run(0.1f);
  EXPECT_EQ(completed, 1);
  EXPECT_NEAR(plat::math::deltaAngle(t.localEulerAngles().z, -10), 0, 0.01f);
}

}  // namespace
