#include "core/values.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/value_codecs.hpp"
#include "platform/math/random.hpp"

namespace {

template <class T>
struct Recorder {
  std::vector<T> seen;
  void On(T v) { seen.push_back(v); }
};

TEST(ObservableNumbers, WritingRaisesWithTheStoredValue) {
  Recorder<int32_t> r;
  ObsInt number;
  number.onAction.add_OnAction(&r, &Recorder<int32_t>::On);
  number.onAction.add_OnAction(&r, &Recorder<int32_t>::On);  // de-duplicated
  number.VAL(7);
  number.VAL(7);  // every write raises, changed or not
  number.doAction();
  EXPECT_EQ(number.VAL(), 7);
  EXPECT_EQ(r.seen, (std::vector<int32_t>{7, 7, 7}));

  Recorder<float> f;
  ObsFloat real;
  real.onAction.add_JustAction(&f, &Recorder<float>::On);
  real.VAL(-2.5f);
  real.onAction.remove_OnAction(&f, &Recorder<float>::On);
  real.VAL(3.f);
  EXPECT_EQ(real.VAL(), 3.f);
  EXPECT_EQ(f.seen, (std::vector<float>{-2.5f}));
}

TEST(ObservableNumbers, RangeFormsClampBeforeStoringAndRaising) {
  struct Row {
    int32_t written;
    int32_t stored;
  };
  const Row rows[] = {{15, 10}, {-3, 0}, {5, 5}, {0, 0}, {10, 10}, {INT32_MIN, 0}, {INT32_MAX, 10}};
  ObsIntRange range;
  range.highLimit = 10;
  Recorder<int32_t> r;
  range.onAction.add_OnAction(&r, &Recorder<int32_t>::On);
  for (const Row& row : rows) {
    r.seen.clear();
    range.VAL(row.written);
    EXPECT_EQ(range.VAL(), row.stored) << row.written;
    EXPECT_EQ(r.seen, std::vector<int32_t>{row.stored}) << row.written;
  }

  ObsFloatRange real;
  real.lowLimit = -1.f;
  real.highLimit = 1.f;
  real.VAL(1.5f);
  EXPECT_EQ(real.VAL(), 1.f);
  real.VAL(-7.f);
  EXPECT_EQ(real.VAL(), -1.f);
  real.VAL(0.25f);
  EXPECT_EQ(real.VAL(), 0.25f);
}

TEST(ObservableNumbers, ANumberConvertsToARangeFromZero) {
  ObsIntRange range = 10;
  EXPECT_EQ(range.val, 0);
  EXPECT_EQ(range.lowLimit, 0);
  EXPECT_EQ(range.highLimit, 10);
  range.VAL(20);
  EXPECT_EQ(range.VAL(), 10);
  range.VAL(-1);
  EXPECT_EQ(range.VAL(), 0);

  ObsFloatRange real = 2.5f;
  real.VAL(9.f);
  EXPECT_EQ(real.VAL(), 2.5f);
}

TEST(RangeValue, MapsAPositionOnTheRange) {
  struct Row {
    TqRangeValue range;
    float position;
    int32_t value;
    float ratio;
  };
  const TqRangeValue sample{10, 20, 40, 50, 0, 10};
  const Row rows[] = {
      {sample, 5, 30, 0.30f},
      {sample, -1, 10, 0.10f},
      {sample, 10, 50, 0.50f},
      {sample, 0, 20, 0.20f},
      {sample, 2.5f, 25, 0.25f},
      {sample, 11, 50, 0.50f},
      {sample, 9.99f, 39, 0.3998f},
      // Truncated towards zero; the ratio keeps the fraction.
      {{0, 0, 10, 0, 0, 3}, 1, 3, 0.033333f},
      {{0, 0, -10, 0, 0, 3}, 1, -3, -0.033333f},
      // An empty range gives afterValue from its start on.
      {{1, 2, 3, 4, 5, 5}, 5, 4, 0.04f},
      {{1, 2, 3, 4, 5, 5}, 4, 1, 0.01f},
      {{}, 0, 100, 1.f},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(r.range.getCurrentValue(r.position), r.value) << r.position;
    EXPECT_NEAR(r.range.getCurrentRatio(r.position), r.ratio, 1e-5f) << r.position;
  }
}

TEST(RangeCurveValue, DrawsBetweenTheTwoCurves) {
  plat::rnd::seed(5);
  RangeCurve curve{plat::Curve::constant(1), plat::Curve::linear(0, 2, 10, 12)};
  float low = 100, high = -100;
  for (int i = 0; i < 2000; ++i) {
    const float v = curve.RangeEvaluate(5);  // between 1 and 7
    low = std::min(low, v);
    high = std::max(high, v);
  }
  EXPECT_GE(low, 1.f);
  EXPECT_LE(high, 7.f);
  EXPECT_LT(low, 1.1f);
  EXPECT_GT(high, 6.9f);
  // The curves in either order.
  RangeCurve swapped{plat::Curve::constant(4), plat::Curve::constant(-4)};
  for (int i = 0; i < 200; ++i) {
    const float v = swapped.RangeEvaluate(0);
    EXPECT_GE(v, -4.f);
    EXPECT_LE(v, 4.f);
  }
  RangeCurve flat{plat::Curve::constant(3), plat::Curve::constant(3)};
  EXPECT_EQ(flat.RangeEvaluate(100), 3.f);
}

TEST(Pairs, LookupsByKey) {
  const std::vector<TqStringIntPair> list{{"coin", 5}, {"minus", -1}, {"coin", 9}};
  EXPECT_EQ(TqStringIntPair::IndexOf(list, "coin"), 0);
  EXPECT_EQ(TqStringIntPair::IndexOf(list, "minus"), 1);
  EXPECT_EQ(TqStringIntPair::IndexOf(list, "bucks"), -1);
  EXPECT_EQ(TqStringIntPair::GetValue(list, "coin"), 5);
  EXPECT_EQ(TqStringIntPair::GetValue(list, "bucks"), -1);
  EXPECT_EQ(TqStringIntPair::GetValue(list, "minus"), -1) << "a stored -1 reads like a missing key";
  ASSERT_NE(TqStringIntPair::GetPair(list, "coin"), nullptr);
  EXPECT_EQ(TqStringIntPair::GetPair(list, "coin"), &list[0]);
  EXPECT_EQ(TqStringIntPair::GetPair(list, "bucks"), nullptr);

  const std::vector<TqStringOpsIntPair> none;
  EXPECT_EQ(TqStringOpsIntPair::IndexOf(none, "coin"), -1);
  EXPECT_EQ(TqStringOpsIntPair::GetValue(none, "coin"), -1);
  EXPECT_EQ(TqStringOpsIntPair::GetPair(none, "coin"), nullptr);
  const std::vector<TqStringOpsIntPair> ops{{"zoom", 3}};
  EXPECT_EQ(TqStringOpsIntPair::GetValue(ops, "zoom"), 3);

  using IdPair = TqPair<int, float>;
  const std::vector<IdPair> generic{{4, 0.5f}, {8, 1.5f}, {4, 2.f}};
  EXPECT_EQ(IdPair::IndexOf(generic, 4), 0);
  EXPECT_EQ(IdPair::IndexOf(generic, 8), 1);
  EXPECT_EQ(IdPair::IndexOf(generic, 5), -1);
}

// True when the 4-byte pattern of `plain` appears anywhere in the object.
template <class Holder, class T>
bool holdsPlainly(const Holder& h, T plain) {
  unsigned char pattern[sizeof(T)];
  std::memcpy(pattern, &plain, sizeof(T));
  const auto* bytes = reinterpret_cast<const unsigned char*>(&h);
  for (size_t i = 0; i + sizeof(T) <= sizeof(Holder); ++i)
    if (std::memcmp(bytes + i, pattern, sizeof(T)) == 0) return true;
  return false;
}

TEST(EncryptedNumbers, KeepTheValueOutOfMemoryAndRaiseOnWrite) {
  TqEncryptInt coins(123456789);
  EXPECT_EQ(coins.Val(), 123456789);
  EXPECT_FALSE(holdsPlainly(coins, int32_t{123456789}));
  Recorder<int32_t> r;
  coins.OnValueChange.add_OnAction(&r, &Recorder<int32_t>::On);
  coins.Val(987654321);
  coins.Val(987654321);
  EXPECT_EQ(coins.Val(), 987654321);
  EXPECT_FALSE(holdsPlainly(coins, int32_t{987654321}));
  EXPECT_EQ(r.seen, (std::vector<int32_t>{987654321, 987654321}));

  TqEncryptFloat zoom(1234.5678f);
  EXPECT_EQ(zoom.Val(), 1234.5678f);
  EXPECT_FALSE(holdsPlainly(zoom, 1234.5678f));
  Recorder<float> f;
  zoom.OnValueChange.add_OnAction(&f, &Recorder<float>::On);
  zoom.Val(-0.0f);
  EXPECT_TRUE(std::signbit(zoom.Val())) << "the bit pattern survives, sign of zero included";
  zoom.Val(3.75f);
  EXPECT_EQ(zoom.Val(), 3.75f);
  EXPECT_FALSE(holdsPlainly(zoom, 3.75f));
  EXPECT_EQ(f.seen.size(), 2u);
}

TEST(PlainVectors, ValIsTheThreeAsAVector) {
  TqVector3 v{1, 2, 3};
  EXPECT_EQ(v.Val(), plat::Vec3(1, 2, 3));
  v.Val(plat::Vec3(-4, 5.5f, 0));
  EXPECT_EQ(v, (TqVector3{-4, 5.5f, 0}));
  EXPECT_EQ((GridVector{3, 4}), (GridVector{3, 4}));
  EXPECT_NE((GridVector{3, 4}), (GridVector{4, 3}));
}

// Reads a value as a component field of that type would be read.
template <class T>
bool readField(T& out, const char* json, std::string& error) {
  plat::LoadSession session;
  plat::LoadContext where{"scene.json", "Root", "Holder", "field"};
  const bool ok = plat::FieldCodec<T>::read(out, nlohmann::json::parse(json), session, where);
  error = session.error ? session.error->message() : std::string();
  return ok;
}

TEST(ValueData, ReadFromSceneData) {
  std::string error;
  TqRangeValue range;
  ASSERT_TRUE(readField(range, R"({"beforeValue": 10, "startValue": 20, "endValue": 40, "afterValue": 50,
                                   "rangeEnd": 10})",
                        error))
      << error;
  EXPECT_EQ(range.getCurrentValue(5), 30);
  EXPECT_EQ(range.rangeStart, 0);

  TqRangeValue defaults;
  ASSERT_TRUE(readField(defaults, "{}", error)) << error;
  EXPECT_EQ(defaults.getCurrentValue(0), 100);

  RangeCurve curve;
  ASSERT_TRUE(readField(curve, R"({"minRange": [[0, 2], [1, 2]], "maxRange": [[0, 2], [1, 2]]})", error)) << error;
  EXPECT_EQ(curve.RangeEvaluate(0.5f), 2.f);

  TqStringIntPair pair;
  ASSERT_TRUE(readField(pair, R"({"key": "coin", "val": -4})", error)) << error;
  EXPECT_EQ(pair, (TqStringIntPair{"coin", -4}));

  std::vector<TqStringOpsIntPair> ops;
  ASSERT_TRUE(readField(ops, R"([{"key": "zoom", "val": 2}, {"key": "slow"}])", error)) << error;
  ASSERT_EQ(ops.size(), 2u);
  EXPECT_EQ(TqStringOpsIntPair::GetValue(ops, "slow"), 0);

  TqPair<std::string, float> generic;
  ASSERT_TRUE(readField(generic, R"({"key": "k", "val": 0.5})", error)) << error;
  EXPECT_EQ(generic.val, 0.5f);

  TqVector3 v;
  ASSERT_TRUE(readField(v, "[1, 2, 3]", error)) << error;
  EXPECT_EQ(v, (TqVector3{1, 2, 3}));
  ASSERT_TRUE(readField(v, R"({"y": 7})", error)) << error;
  EXPECT_EQ(v, (TqVector3{1, 7, 3}));

  GridVector g;
  ASSERT_TRUE(readField(g, "[3, -4]", error)) << error;
  EXPECT_EQ(g, (GridVector{3, -4}));

  ObsInt obs;
  ASSERT_TRUE(readField(obs, "12", error)) << error;
  EXPECT_EQ(obs.VAL(), 12);
  ObsIntRange obsRange;
  ASSERT_TRUE(readField(obsRange, R"({"val": 3, "lowLimit": 1, "highLimit": 5})", error)) << error;
  obsRange.VAL(9);
  EXPECT_EQ(obsRange.VAL(), 5);

  TqEncryptInt hidden;
  ASSERT_TRUE(readField(hidden, "250", error)) << error;
  EXPECT_EQ(hidden.Val(), 250);
}

TEST(ValueData, BadEntriesNameTheField) {
  const struct {
    const char* json;
    const char* inError;
  } rows[] = {
      {R"({"beforeValue": 1, "bogus": 2})", "field 'field.bogus'"},
      {R"({"startValue": "high"})", "field 'field.startValue'"},
      {R"([1, 2])", "expected an object"},
  };
  for (const auto& r : rows) {
    TqRangeValue range;
    std::string error;
    EXPECT_FALSE(readField(range, r.json, error)) << r.json;
    EXPECT_NE(error.find(r.inError), std::string::npos) << r.json << " gave: " << error;
    EXPECT_NE(error.find("scene.json"), std::string::npos) << error;
  }
  GridVector g;
  std::string error;
  EXPECT_FALSE(readField(g, "[1.5, 2]", error));
  EXPECT_FALSE(error.empty());
}

}  // namespace
