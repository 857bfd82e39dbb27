#include "platform/math/curve.hpp"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace plat {
namespace {

using nlohmann::json;

struct Sample {
  float t, expected;
};

void expectSamples(const Curve& c, std::initializer_list<Sample> samples) {
  for (const Sample& s : samples) EXPECT_NEAR(c.evaluate(s.t), s.expected, 1e-5f) << "t = " << s.t;
}

TEST(Curve, EmptyAndSingleKey) {
  Curve empty;
  expectSamples(empty, {{-1, 0}, {0, 0}, {5, 0}});
  EXPECT_EQ(empty.length(), 0.f);

  Curve one{{{2, 7, 3, 3}}};
  expectSamples(one, {{-10, 7}, {2, 7}, {10, 7}});
  EXPECT_EQ(one.length(), 2.f);
  expectSamples(Curve::constant(-4), {{-1, -4}, {0, -4}, {100, -4}});
}

TEST(Curve, ClampsOutsideTheKeys) {
  Curve c{{{1, 2, 5, 5}, {3, 6, -5, -5}}};  // steep tangents must not extrapolate
  expectSamples(c, {{-100, 2}, {0.999f, 2}, {1, 2}, {3, 6}, {3.5f, 6}, {1e6f, 6}});
  EXPECT_EQ(c.length(), 3.f);
}

TEST(Curve, HermiteWithZeroTangents) {
  // h00 and h01 at s = 1/4 are 0.84375 and 0.15625.
  Curve c{{{0, 1}, {4, 3}}};
  expectSamples(c, {{1, 1.3125f}, {2, 2}, {3, 2.6875f}});
  Curve e = Curve::easeInOut(0, 0, 1, 10);
  expectSamples(e, {{0.25f, 1.5625f}, {0.5f, 5}, {0.75f, 8.4375f}});
  // Flat at both ends.
  EXPECT_NEAR(e.evaluate(1e-3f), 0.f, 1e-3f);
  EXPECT_NEAR(e.evaluate(1 - 1e-3f), 10.f, 1e-3f);
}

TEST(Curve, TangentsAreSlopesScaledByTheInterval) {
  // Over an interval of 2, slopes +4 leaving and -4 arriving (a hump) give
  // h10 * 2 * 4 - h11 * 2 * 4 = 2 at the midpoint. The left key's in and the
  // right key's out belong to other segments and must be ignored.
  Curve c{{{0, 0, 100, 4}, {2, 0, -4, 100}}};
  expectSamples(c, {{1, 2}, {0.5f, 1.5f}});
  // Slope at the start equals the out tangent.
  EXPECT_NEAR((c.evaluate(1e-3f) - c.evaluate(0)) / 1e-3f, 4.f, 0.05f);
}

TEST(Curve, LinearIsAStraightLine) {
  Curve c = Curve::linear(1, 2, 3, -2);
  expectSamples(c, {{1, 2}, {1.5f, 1}, {2, 0}, {2.9f, -1.8f}, {3, -2}, {0, 2}, {4, -2}});
}

TEST(Curve, PicksTheSegmentAndJumpsAtSharedTimes) {
  Curve c{{{0, 0}, {1, 10}, {3, 10}, {3, -5}, {4, -5}}};
  expectSamples(c, {{0.5f, 5}, {2, 10}, {2.999f, 10}, {3, -5}, {3.5f, -5}});
}

TEST(CurveJson, ReadsBothForms) {
  Result<Curve> a = curveFromJson(json::parse("[[0, 1], [2, 3, 0.5, -0.5]]"));
  ASSERT_TRUE(a) << a.error().message();
  Curve expected{{{0, 1}, {2, 3, 0.5f, -0.5f}}};
  EXPECT_EQ(a->keys, expected.keys);

  Result<Curve> b = curveFromJson(json::parse(R"({"keys": [{"time": 2, "value": 3, "in": 0.5, "out": -0.5},
                                                    {"time": 0, "value": 1}]})"));
  ASSERT_TRUE(b) << b.error().message();
  EXPECT_EQ(b->keys, expected.keys);  // sorted by time

  Result<Curve> empty = curveFromJson(json::array());
  ASSERT_TRUE(empty) << empty.error().message();
  EXPECT_TRUE(empty->keys.empty());
}

TEST(CurveJson, RoundTrips) {
  Curve c{{{0, 1}, {0.5f, -2, 3, 4}, {7, 0.25f, 0, 0.125f}}};
  json j = toJson(c);
  EXPECT_EQ(j[0].size(), 2u);  // zero tangents are left out
  EXPECT_EQ(j[1].size(), 4u);
  Result<Curve> back = curveFromJson(json::parse(j.dump()));
  ASSERT_TRUE(back) << back.error().message();
  EXPECT_EQ(back->keys, c.keys);
}

TEST(CurveJson, MalformedInputNamesTheProblem) {
  struct Case {
    const char* text;
    std::vector<std::string> mentions;
  };
  const Case cases[] = {
      {"5", {"array of keys"}},
      {"\"linear\"", {"array of keys"}},
      {"{}", {"needs \"keys\""}},
      {R"({"keys": 3})", {"array of keys"}},
      {R"({"key": []})", {"unknown field \"key\""}},
      {"[[0]]", {"curve key 0", "got 1"}},
      {"[[0, 1], [1, 2, 3]]", {"curve key 1", "got 3"}},
      {R"([[0, 1], [1, "x"]])", {"curve key 1", "\"value\"", "not a number"}},
      {R"([[0, 1], [null, 2]])", {"curve key 1", "\"time\""}},
      {"[[0, 1e300]]", {"curve key 0", "out of range"}},
      {"[[0, 1], 5]", {"curve key 1", "array or an object"}},
      {R"({"keys": [{"time": 0}]})", {"curve key 0", "needs \"time\" and \"value\""}},
      {R"({"keys": [{"time": 0, "value": 1, "tangent": 2}]})", {"unknown field \"tangent\""}},
      {R"({"keys": [{"time": 0, "value": 1, "out": true}]})", {"\"out\"", "not a number"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Result<Curve> curve = curveFromJson(json::parse(c.text));
    ASSERT_FALSE(curve);
    const std::string error = curve.error().message();
    for (const auto& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
  }
}

}  // namespace
}  // namespace plat
