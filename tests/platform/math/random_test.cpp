/*
 * Exercises the seeded Random generator and the rnd functions that draw from one shared default
 * generator. The seeds are constants, so the statistical checks on ranges, disc and sphere see the
 * same draws on each run and do not fail now and then by chance. Exact sequences are compared with
 * known outputs, or with a second generator that has the same seed and is asked for the same draws
 * in the same order.
 */
#include "platform/math/random.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <vector>

namespace plat {
namespace {

TEST(Random, MatchesThePublishedPcg32Sequence) {
  // First outputs of the reference generator seeded with state 42, stream 54.
  Random r(42, 54);
  const uint32_t expected[] = {0xa15c02b7, 0x7b47f409, 0xba1d3330, 0x83d2f293, 0xbfa4784b, 0xcbed606e};
  for (uint32_t e : expected) EXPECT_EQ(r.nextU32(), e);
}

TEST(Random, SameSeedSameSequence) {
  Random a(1234), b(1234), c(1235);
  std::vector<uint32_t> first;
  bool differs = false;
  for (int i = 0; i < 100; ++i) {
    uint32_t x = a.nextU32();
    first.push_back(x);
    EXPECT_EQ(x, b.nextU32());
    // The |= evaluates its right side on each pass, so c stays in step with a and b. One differing
    // draw out of 100 is enough.
    differs |= x != c.nextU32();
  }
  EXPECT_TRUE(differs);
  a.seed(1234);
  for (uint32_t x : first) EXPECT_EQ(a.nextU32(), x);

  // The derived draws are just as repeatable.
  Random d(7), e(7);
  for (int i = 0; i < 50; ++i) {
    EXPECT_EQ(d.range(0, 1000), e.range(0, 1000));
    EXPECT_EQ(d.range(-1.f, 1.f), e.range(-1.f, 1.f));
    EXPECT_EQ(d.insideUnitCircle(), e.insideUnitCircle());
  }
}

TEST(Random, IntRangeExcludesUpperEnd) {
  Random r(99);
  std::vector<int> counts(10, 0);
  for (int i = 0; i < 20000; ++i) {
    int v = r.range(0, 10);
    // These two are ASSERTs because v indexes counts: a value outside 0 to 9 has to end the test
    // before it reaches memory outside the vector.
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 10);
    ++counts[v];
  }
  for (int c : counts) EXPECT_NEAR(c, 2000, 200);  // every value, about equally often

  int lo = INT_MAX, hi = INT_MIN;
  for (int i = 0; i < 2000; ++i) {
    int v = r.range(-3, 2);
    lo = std::min(lo, v), hi = std::max(hi, v);
  }
  EXPECT_EQ(lo, -3);
  EXPECT_EQ(hi, 1);
}

TEST(Random, IntRangeEdgeCases) {
  Random r(5);
  EXPECT_EQ(r.range(4, 4), 4);
  EXPECT_EQ(r.range(4, -10), 4);
  EXPECT_EQ(r.range(7, 8), 7);
  bool sawNegative = false, sawPositive = false;
  for (int i = 0; i < 100; ++i) {
    int v = r.range(INT_MIN, INT_MAX);  // the widest span must not overflow
    EXPECT_LT(v, INT_MAX);
    sawNegative |= v<0, sawPositive |= v> 0;
  }
  EXPECT_TRUE(sawNegative && sawPositive);
}

TEST(Random, FloatRangeIncludesBothEnds) {
  Random r(3);
  float lo = 10, hi = -10;
  double sum = 0;
  const int n = 200000;
  for (int i = 0; i < n; ++i) {
    float v = r.range(0.1f, 0.7f);
    ASSERT_GE(v, 0.1f);
    ASSERT_LE(v, 0.7f);
    lo = std::min(lo, v), hi = std::max(hi, v);
    sum += v;
  }
  // The strip from 0.1 to 0.1001 is 1/6000 of the span, so about 33 of the 200000 draws should
  // land in it, and as many in the one at the top.
  EXPECT_LT(lo, 0.1001f);
  EXPECT_GT(hi, 0.6999f);
  EXPECT_NEAR(sum / n, 0.4, 0.005);

  // value() reaches both 0 and 1 exactly: 2^24 grid points, so a few million
  // draws hit each end.
  bool zero = false, one = false;
  // The count is only a ceiling. The loop stops once both ends have turned up, and an end that is
  // never drawn shows as a failed expectation below instead of an endless loop.
  for (int i = 0; i < 200000000 && !(zero && one); ++i) {
    float v = r.value();
    ASSERT_GE(v, 0.f);
    ASSERT_LE(v, 1.f);
    zero |= v == 0.f, one |= v == 1.f;
  }
  EXPECT_TRUE(zero);
  EXPECT_TRUE(one);

  for (int i = 0; i < 100; ++i) {
    float v = r.range(5.f, 2.f);  // reversed ends still stay between them
    EXPECT_GE(v, 2.f);
    EXPECT_LE(v, 5.f);
  }
  EXPECT_EQ(r.range(3.f, 3.f), 3.f);
}

TEST(Random, InsideUnitCircleIsUniformOverTheDisc) {
  Random r(11);
  const int n = 40000;
  int inner = 0, quadrant[4] = {};
  for (int i = 0; i < n; ++i) {
    Vec2 p = r.insideUnitCircle();
    ASSERT_LE(glm::length(p), 1.f);
    if (glm::length(p) < 0.5f) ++inner;  // a quarter of the area
    // x >= 0 adds 1 and y >= 0 adds 2, so (-, -) counts in slot 0 and (+, +) in slot 3.
    ++quadrant[(p.x >= 0) + 2 * (p.y >= 0)];
  }
  // A radius drawn evenly from 0 to 1 would put half of the points inside 0.5; an even spread over
  // the area puts 0.5 * 0.5 = 0.25 there.
  EXPECT_NEAR(inner / double(n), 0.25, 0.015);
  for (int q : quadrant) EXPECT_NEAR(q / double(n), 0.25, 0.015);
}

TEST(Random, OnUnitSphereHasUnitLengthAndCoversBothHemispheres) {
  Random r(12);
  const int n = 20000;
  Vec3 mean(0.f);
  int upperCap = 0;
  for (int i = 0; i < n; ++i) {
    Vec3 v = r.onUnitSphere();
    ASSERT_NEAR(glm::length(v), 1.f, 1e-5f);
    mean += v;
    upperCap += v.y > 0.5f;  // a cap a quarter of the sphere's area
  }
  mean /= float(n);
  EXPECT_LT(glm::length(mean), 0.03f);
  EXPECT_NEAR(upperCap / double(n), 0.25, 0.015);
}

TEST(Random, DefaultGeneratorFollowsItsSeed) {
  rnd::seed(2024);
  int a = rnd::range(0, 1000000);
  float b = rnd::range(0.f, 1.f);
  float c = rnd::value();
  Vec2 d = rnd::insideUnitCircle();
  Random same(2024);
  // The draws repeat the order of the rnd calls above, since each one advances the state that the
  // next one starts from.
  EXPECT_EQ(a, same.range(0, 1000000));
  EXPECT_EQ(b, same.range(0.f, 1.f));
  EXPECT_EQ(c, same.value());
  EXPECT_EQ(d, same.insideUnitCircle());
  EXPECT_EQ(&defaultRandom(), &defaultRandom());
}

TEST(Random, WorksWithStandardAlgorithms) {
  const std::vector<int> original{1, 2, 3, 4, 5, 6, 7, 8};
  auto v = original, w = original;
  Random a(8), b(8);
  std::shuffle(v.begin(), v.end(), a);
  // Only two shuffles with equal seeds are compared, because the standard leaves the exact
  // permutation to the library.
  std::shuffle(w.begin(), w.end(), b);
  EXPECT_EQ(v, w);
  EXPECT_NE(v, original);
}

}  // namespace
}  // namespace plat
