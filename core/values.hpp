#pragma once
// Small value types for scene data and observable values: observable
// numbers with an optional clamp range, a piecewise linear mapping from a
// range to values, a random value between two curves, key-value pairs with
// list lookups, plain vectors, and obscured numbers.
//
// Properties of the game are read with Name() and written with Name(value).
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/events.hpp"
#include "platform/crypto/guarded_int.hpp"
#include "platform/math/curve.hpp"
#include "platform/math/math.hpp"

// An observable number: writing VAL stores the value and then raises
// onAction with it. onAction has the subscription forms of every channel.
template <class T>
struct ObsNumber {
  T val{};
  TqAction<T> onAction;

  T VAL() const { return val; }
  void VAL(T value) {
    val = value;
    onAction.doAction(val);
  }
  // Raises onAction with the current value.
  void doAction() const { onAction.doAction(val); }
};

// The same with a clamp range: a written value below lowLimit is stored as
// lowLimit, one above highLimit as highLimit (tested in that order), and
// the stored value is what onAction receives.
template <class T>
struct ObsNumberRange {
  T val{};
  T lowLimit{};
  T highLimit{};
  TqAction<T> onAction;

  ObsNumberRange() = default;
  // A holder of 0 in 0..high with no subscribers.
  ObsNumberRange(T high) : highLimit(high) {}

  T VAL() const { return val; }
  void VAL(T value) {
    if (value < lowLimit)
      value = lowLimit;
    else if (value > highLimit)
      value = highLimit;
    val = value;
    onAction.doAction(val);
  }
  void doAction() const { onAction.doAction(val); }
};

using ObsInt = ObsNumber<int32_t>;
using ObsFloat = ObsNumber<float>;
using ObsIntRange = ObsNumberRange<int32_t>;
using ObsFloatRange = ObsNumberRange<float>;

// Maps a position on a range to a value: beforeValue before rangeStart, a
// linear blend from startValue to endValue inside the range, afterValue from
// rangeEnd on (so an empty range gives afterValue from its start). Values are
// in hundredths when read as ratios.
struct TqRangeValue {
  int32_t beforeValue = 100;
  int32_t startValue = 100;
  int32_t endValue = 100;
  int32_t afterValue = 100;
  int32_t rangeStart = 0;
  int32_t rangeEnd = 0;

  // The blend is computed in single precision and truncated towards zero.
  int32_t getCurrentValue(float rangeVal) const;
  // The same value, not truncated, divided by 100.
  float getCurrentRatio(float rangeVal) const;
};

// A random number between two curves.
struct RangeCurve {
  plat::Curve minRange;
  plat::Curve maxRange;

  // Uniform between the two curves' values at `pos`, both ends included,
  // drawn from the game's random generator.
  float RangeEvaluate(float pos) const;
};

template <class K, class V>
struct TqPair {
  K key{};
  V val{};

  // The index of the first pair whose key equals `item`, or -1.
  template <class Item>
  static int IndexOf(const std::vector<TqPair>& pairList, const Item& item) {
    for (size_t i = 0; i < pairList.size(); ++i)
      if (pairList[i].key == item) return static_cast<int>(i);
    return -1;
  }
};

// Lookups shared by the string-to-int pairs. A missing list is an empty one.
template <class Self>
struct TqStringIntPairLookup {
  // The index of the first pair with the key, or -1.
  static int IndexOf(const std::vector<Self>& pairList, std::string_view item) {
    for (size_t i = 0; i < pairList.size(); ++i)
      if (pairList[i].key == item) return static_cast<int>(i);
    return -1;
  }
  // Its value, or -1 (which a stored -1 cannot be told from).
  static int32_t GetValue(const std::vector<Self>& pairList, std::string_view item) {
    const int i = IndexOf(pairList, item);
    return i < 0 ? -1 : pairList[static_cast<size_t>(i)].val;
  }
  // The pair itself, or nullptr; it points into the list.
  static const Self* GetPair(const std::vector<Self>& pairList, std::string_view item) {
    const int i = IndexOf(pairList, item);
    return i < 0 ? nullptr : &pairList[static_cast<size_t>(i)];
  }
};

// Two distinct pair types with the same behaviour, as the scenes hold both.
struct TqStringIntPair : TqStringIntPairLookup<TqStringIntPair> {
  std::string key;
  int32_t val = 0;

  TqStringIntPair() = default;
  TqStringIntPair(std::string k, int32_t v) : key(std::move(k)), val(v) {}
  friend bool operator==(const TqStringIntPair& a, const TqStringIntPair& b) {
    return a.key == b.key && a.val == b.val;
  }
};

struct TqStringOpsIntPair : TqStringIntPairLookup<TqStringOpsIntPair> {
  std::string key;
  int32_t val = 0;

  TqStringOpsIntPair() = default;
  TqStringOpsIntPair(std::string k, int32_t v) : key(std::move(k)), val(v) {}
  friend bool operator==(const TqStringOpsIntPair& a, const TqStringOpsIntPair& b) {
    return a.key == b.key && a.val == b.val;
  }
};

struct TqVector3 {
  float x = 0, y = 0, z = 0;

  plat::Vec3 Val() const { return {x, y, z}; }
  void Val(plat::Vec3 v) {
    x = v.x;
    y = v.y;
    z = v.z;
  }
  bool operator==(const TqVector3&) const = default;
};

struct GridVector {
  int32_t x = 0, y = 0;
  bool operator==(const GridVector&) const = default;
};

// An int that never holds its plain value in memory. Writing Val stores it
// and raises OnValueChange with it, whether or not it changed.
class TqEncryptInt {
 public:
  TqAction<int32_t> OnValueChange;

  TqEncryptInt(int32_t value = 0) : obscured(value) {}
  int32_t Val() const { return obscured.value(); }
  void Val(int32_t value);

 private:
  plat::GuardedInt obscured;
};

// A float kept as its obscured bit pattern; otherwise as TqEncryptInt.
class TqEncryptFloat {
 public:
  TqAction<float> OnValueChange;

  TqEncryptFloat(float value = 0);
  float Val() const;
  void Val(float value);

 private:
  plat::GuardedInt obscuredBits;
};
