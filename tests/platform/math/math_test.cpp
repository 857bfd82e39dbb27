#include "platform/math/math.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace plat::math {
namespace {

void expectVecNear(Vec3 actual, Vec3 expected, float tol = 1e-5f) {
  EXPECT_NEAR(actual.x, expected.x, tol);
  EXPECT_NEAR(actual.y, expected.y, tol);
  EXPECT_NEAR(actual.z, expected.z, tol);
}

bool finite(Quat q) {
  return std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
}

struct EulerCase {
  Vec3 degrees, in, out;
};

TEST(Euler, KnownRotations) {
  // The combined cases fail for any other order than z, then x, then y.
  const EulerCase cases[] = {
      {{0, 90, 0}, kForward, {1, 0, 0}},  {{0, -90, 0}, kForward, {-1, 0, 0}},
      {{90, 0, 0}, kForward, {0, -1, 0}},  // positive pitch looks down
      {{-90, 0, 0}, kForward, {0, 1, 0}}, {{0, 0, 90}, kRight, {0, 1, 0}},
      {{0, 180, 0}, kRight, {-1, 0, 0}},  {{90, 90, 0}, kForward, {0, -1, 0}},
      {{90, 90, 0}, kUp, {1, 0, 0}},      {{0, 90, 90}, kRight, {0, 1, 0}},
      {{90, 0, 90}, kRight, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "euler(" << c.degrees.x << ", " << c.degrees.y << ", " << c.degrees.z << ")");
    expectVecNear(euler(c.degrees) * c.in, c.out);
  }
}

TEST(Euler, AnglesRoundTripForPitchWithinNinety) {
  const float pitches[] = {-89.5f, -60, -10, 0, 0.25f, 45, 89.5f};
  const float turns[] = {-170, -90, -0.5f, 0, 30, 179.9f, 270, 359.5f};
  for (float p : pitches)
    for (float yaw : turns)
      for (float roll : turns) {
        SCOPED_TRACE(testing::Message() << p << ", " << yaw << ", " << roll);
        Vec3 e = eulerDegrees(euler({p, yaw, roll}));
        for (int i = 0; i < 3; ++i) {
          EXPECT_GE(e[i], 0.f);
          EXPECT_LT(e[i], 360.f);
        }
        EXPECT_NEAR(deltaAngle(e.x, p), 0.f, 2e-3f);
        EXPECT_NEAR(deltaAngle(e.y, yaw), 0.f, 2e-3f);
        EXPECT_NEAR(deltaAngle(e.z, roll), 0.f, 2e-3f);
      }
}

TEST(Euler, AnglesOfAnyRotationRebuildIt) {
  // Beyond +-90 pitch (and at the poles) the angles differ from the input
  // but must still describe the same rotation.
  const Vec3 inputs[] = {{90, 0, 0},  {-90, 0, 0}, {90, 30, 40},    {-90, -70, 15},   {100, 20, 30},
                         {180, 0, 0}, {269, 5, 5}, {135, -45, 200}, {89.99f, 10, 20}, {-89.999f, 50, -60}};
  for (Vec3 v : inputs) {
    SCOPED_TRACE(testing::Message() << v.x << ", " << v.y << ", " << v.z);
    Quat q = euler(v);
    Vec3 e = eulerDegrees(q);
    EXPECT_TRUE(std::isfinite(e.x) && std::isfinite(e.y) && std::isfinite(e.z));
    EXPECT_LT(angle(euler(e), q), 0.02f);
  }
}

TEST(Euler, AnglesOfUnnormalisedQuaternion) {
  Quat q = euler({20, 30, 40});
  Vec3 e = eulerDegrees(Quat(q.w * 3, q.x * 3, q.y * 3, q.z * 3));
  expectVecNear(e, {20, 30, 40}, 1e-3f);
}

TEST(AngleAxis, TurnsAboutTheGivenAxis) {
  expectVecNear(angleAxis(90, {0, 5, 0}) * kForward, {1, 0, 0});  // axis need not be unit
  expectVecNear(angleAxis(-90, kRight) * kForward, {0, 1, 0});
  Quat zero = angleAxis(45, Vec3(0.f));
  EXPECT_EQ(zero, identity());
}

TEST(FromToRotation, MapsFromOntoTo) {
  const Vec3 pairs[][2] = {{kForward, {1, 0, 0}},   {kForward, {0, 0, -1}},     {{1, 0, 0}, {-3, 0, 0}},
                           {{0, 2, 0}, {0, -1, 0}}, {{1, 2, 3}, {-2, 0.5f, 1}}, {kUp, kUp}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(testing::Message() << p[1].x << ", " << p[1].y << ", " << p[1].z);
    Quat q = fromToRotation(p[0], p[1]);
    ASSERT_TRUE(finite(q));
    EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
    expectVecNear(q * glm::normalize(p[0]), glm::normalize(p[1]));
  }
  // Shortest arc: a 90 degree turn, not any turn that happens to map the vector.
  EXPECT_NEAR(angle(fromToRotation(kForward, kRight), identity()), 90.f, 1e-3f);
}

TEST(Slerp, EndpointsClampAndMidpoint) {
  Quat a = euler({10, 20, 30}), b = euler({-40, 100, 5});
  EXPECT_LT(angle(slerp(a, b, 0), a), 1e-3f);
  EXPECT_LT(angle(slerp(a, b, 1), b), 1e-3f);
  EXPECT_LT(angle(slerp(a, b, -2), a), 1e-3f);
  EXPECT_LT(angle(slerp(a, b, 3), b), 1e-3f);

  Quat mid = slerp(a, b, 0.5f);
  EXPECT_NEAR(angle(a, mid), angle(a, b) / 2, 1e-2f);
  EXPECT_NEAR(angle(mid, b), angle(a, b) / 2, 1e-2f);

  EXPECT_LT(angle(slerp(identity(), euler({0, 90, 0}), 0.5f), euler({0, 45, 0})), 1e-3f);
  EXPECT_LT(angle(slerp(identity(), euler({0, 90, 0}), 0.25f), euler({0, 22.5f, 0})), 1e-3f);
}

TEST(Slerp, TakesTheShortWay) {
  // -b is the same rotation as b; the blend must not go the long way round.
  Quat a = identity(), b = euler({0, 90, 0});
  EXPECT_LT(angle(slerp(a, -b, 0.5f), euler({0, 45, 0})), 1e-3f);
  Quat c = euler({0, 0.001f, 0});
  Quat nearly = slerp(a, c, 0.5f);
  EXPECT_TRUE(finite(nearly));
  EXPECT_NEAR(glm::length(nearly), 1.f, 1e-5f);
}

struct LookCase {
  Vec3 forward, up;
};

TEST(LookRotation, ForwardIsForwardAndUpIsProjectedUp) {
  const LookCase cases[] = {
      {{0, 0, 1}, kUp},  {{1, 0, 0}, kUp},       {{0, -1, 1}, kUp},      {{3, 4, -5}, kUp},
      {{0, 0, -2}, kUp}, {{1, 0, 0}, {0, 3, 3}}, {{0, 0, 1}, {1, 1, 0}}, {{-1, 2, 0.5f}, {0, 0, 1}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.forward.x << ", " << c.forward.y << ", " << c.forward.z);
    Quat q = lookRotation(c.forward, c.up);
    Vec3 f = glm::normalize(c.forward);
    Vec3 up = glm::normalize(c.up - glm::dot(c.up, f) * f);
    EXPECT_NEAR(glm::length(q), 1.f, 1e-5f);
    expectVecNear(q * kForward, f);
    expectVecNear(q * kUp, up);
  }
  EXPECT_LT(angle(lookRotation({1, 0, 0}), euler({0, 90, 0})), 1e-3f);
  EXPECT_LT(angle(lookRotation({0, -1, 1}), euler({45, 0, 0})), 1e-3f);
}

TEST(LookRotation, DegenerateInputsGiveNoNaN) {
  EXPECT_EQ(lookRotation(Vec3(0.f)), identity());
  const LookCase cases[] = {{{0, 1, 0}, kUp}, {{0, -5, 0}, kUp}, {{1, 0, 0}, Vec3(0.f)}, {{0, 0, -1}, {0, 0, 1}}};
  for (const auto& c : cases) {
    Quat q = lookRotation(c.forward, c.up);
    ASSERT_TRUE(finite(q));
    expectVecNear(q * kForward, glm::normalize(c.forward));
  }
}

TEST(Angle, BetweenRotations) {
  EXPECT_NEAR(angle(identity(), euler({0, 90, 0})), 90.f, 1e-3f);
  EXPECT_NEAR(angle(euler({0, 170, 0}), euler({0, -170, 0})), 20.f, 1e-3f);
  EXPECT_NEAR(angle(euler({30, 0, 0}), -euler({30, 0, 0})), 0.f, 1e-3f);  // same rotation
  EXPECT_NEAR(angle(identity(), euler({0, 0, 0.01f})), 0.01f, 1e-4f);     // small angles stay exact
  EXPECT_NEAR(angle(identity(), euler({0, 180, 0})), 180.f, 1e-3f);
}

TEST(Angle, BetweenVectors) {
  EXPECT_NEAR(angle(Vec3(1, 0, 0), Vec3(0, 2, 0)), 90.f, 1e-4f);
  EXPECT_NEAR(angle(Vec3(1, 0, 0), Vec3(-2, 0, 0)), 180.f, 1e-4f);
  EXPECT_NEAR(angle(Vec3(1, 1, 0), Vec3(1, 0, 0)), 45.f, 1e-4f);
  EXPECT_NEAR(angle(Vec3(1, 0, 0), Vec3(1, 1e-4f, 0)), 1e-4f * kRad2Deg, 1e-5f);
  EXPECT_EQ(angle(Vec3(0.f), Vec3(1, 0, 0)), 0.f);
  EXPECT_EQ(angle(Vec3(1, 0, 0), Vec3(0.f)), 0.f);
}

TEST(DeltaAngle, ShortestSignedDifference) {
  struct Case {
    float from, to, expected;
  };
  const Case cases[] = {{0, 90, 90},   {90, 0, -90},   {0, 180, 180}, {180, 0, 180}, {10, 350, -20}, {350, 10, 20},
                        {0, 540, 180}, {0, -190, 170}, {720, 0, 0},   {-45, 45, 90}, {0, 181, -179}, {0, -180, 180}};
  for (const auto& c : cases) EXPECT_NEAR(deltaAngle(c.from, c.to), c.expected, 1e-4f) << c.from << " -> " << c.to;
}

TEST(ScalarHelpers, Table) {
  struct Case {
    const char* what;
    float actual, expected;
  };
  const Case cases[] = {
      {"lerp clamps high", lerp(0, 10, 1.5f), 10},
      {"lerp clamps low", lerp(0, 10, -1), 0},
      {"lerp", lerp(2, 4, 0.25f), 2.5f},
      {"lerpUnclamped", lerpUnclamped(0, 10, 1.5f), 15},
      {"inverseLerp", inverseLerp(10, 20, 15), 0.5f},
      {"inverseLerp reversed", inverseLerp(20, 10, 12), 0.8f},
      {"inverseLerp clamps", inverseLerp(10, 20, 30), 1},
      {"inverseLerp equal ends", inverseLerp(2, 2, 5), 0},
      {"clamp01", clamp01(-0.5f), 0},
      {"moveTowards up", moveTowards(0, 10, 3), 3},
      {"moveTowards down", moveTowards(0, -10, 3), -3},
      {"moveTowards arrives", moveTowards(0, 2, 3), 2},
      {"repeat", repeat(5, 3), 2},
      {"repeat negative", repeat(-1, 3), 2},
      {"repeat at length", repeat(3, 3), 0},
      {"repeat zero length", repeat(3, 0), 0},
      {"pingPong rising", pingPong(1, 2), 1},
      {"pingPong top", pingPong(2, 2), 2},
      {"pingPong falling", pingPong(3.5f, 2), 0.5f},
      {"pingPong again", pingPong(4.5f, 2), 0.5f},
      {"pingPong negative", pingPong(-1, 2), 1},
  };
  for (const auto& c : cases) EXPECT_NEAR(c.actual, c.expected, 1e-6f) << c.what;
  float tiny = repeat(-1e-9f, 1);
  EXPECT_GE(tiny, 0.f);
  EXPECT_LT(tiny, 1.f);
}

TEST(RoundHalfEven, ToWhole) {
  struct Case {
    double v, expected;
  };
  const Case cases[] = {{0.5, 0},
                        {1.5, 2},
                        {2.5, 2},
                        {3.5, 4},
                        {-1.5, -2},
                        {-2.5, -2},
                        {2.4, 2},
                        {2.6, 3},
                        {-2.6, -3},
                        {7, 7},
                        {1e300, 1e300},
                        {0.49999999999999994, 0},  // floor(v + 0.5) would give 1
                        {4503599627370497.0, 4503599627370497.0}};
  for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.v), c.expected) << c.v;
  EXPECT_TRUE(std::signbit(roundHalfEven(-0.5)));
  EXPECT_TRUE(std::signbit(roundHalfEven(-0.2)));
  EXPECT_FALSE(std::signbit(roundHalfEven(0.5)));
  EXPECT_TRUE(std::isnan(roundHalfEven(std::numeric_limits<double>::quiet_NaN())));
}

TEST(RoundHalfEven, ToDigitsJudgesTheStoredValue) {
  struct Case {
    double v;
    int digits;
    double expected;
  };
  // 2.675, 0.015 and 1.005 are stored just below the half, 0.005 and 0.025
  // just above; scaling by 100 lands all of them exactly on x.5, so only the
  // exact value can decide. 0.125 and 0.375 are true halves.
  const Case cases[] = {
      {2.675, 2, 2.67},    {0.015, 2, 0.01},   {1.005, 2, 1.0},  {0.005, 2, 0.01},  {0.025, 2, 0.03}, {0.125, 2, 0.12},
      {0.375, 2, 0.38},    {-0.125, 2, -0.12}, {2.665, 2, 2.67}, {1234.5, 0, 1234}, {1250, -2, 1200}, {1350, -2, 1400},
      {1.23456, 3, 1.235}, {-7.25, 1, -7.2},   {5, 15, 5},       {1e300, 2, 1e300},
  };
  for (const auto& c : cases) EXPECT_EQ(roundHalfEven(c.v, c.digits), c.expected) << c.v << " to " << c.digits;
  EXPECT_TRUE(std::signbit(roundHalfEven(-0.001, 2)));
}

TEST(Approximately, RelativeTolerance) {
  EXPECT_TRUE(approximately(1.f, 1.f + 1e-7f));
  EXPECT_FALSE(approximately(1.f, 1.00001f));
  EXPECT_TRUE(approximately(1e6f, 1e6f + 0.5f));
  EXPECT_FALSE(approximately(1e6f, 1e6f + 2.f));
  EXPECT_TRUE(approximately(0.f, 0.f));
  EXPECT_FALSE(approximately(0.f, 1e-30f));
}

}  // namespace
}  // namespace plat::math
