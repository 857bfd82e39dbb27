#include "core/values.hpp"

#include <bit>

#include "platform/math/random.hpp"

namespace {

// The steps shared by the value and the ratio: a fixed value outside the
// range, else the blend.
struct RangePoint {
  bool fixed;
  int32_t value;  // when fixed
  float blend;    // otherwise
};

RangePoint rangePoint(const TqRangeValue& r, float rangeVal) {
  if (rangeVal < static_cast<float>(r.rangeStart)) return {true, r.beforeValue, 0};
  if (rangeVal >= static_cast<float>(r.rangeEnd)) return {true, r.afterValue, 0};
  float t = (rangeVal - static_cast<float>(r.rangeStart)) / static_cast<float>(r.rangeEnd - r.rangeStart);
  t = plat::math::clamp01(t);
  const float blend = static_cast<float>(r.startValue) + static_cast<float>(r.endValue - r.startValue) * t;
  return {false, 0, blend};
}

}  // namespace

int32_t TqRangeValue::getCurrentValue(float rangeVal) const {
  const RangePoint p = rangePoint(*this, rangeVal);
  return p.fixed ? p.value : static_cast<int32_t>(p.blend);
}

float TqRangeValue::getCurrentRatio(float rangeVal) const {
  const RangePoint p = rangePoint(*this, rangeVal);
  return (p.fixed ? static_cast<float>(p.value) : p.blend) / 100.f;
}

float RangeCurve::RangeEvaluate(float pos) const {
  return plat::rnd::range(minRange.evaluate(pos), maxRange.evaluate(pos));
}

void TqEncryptInt::Val(int32_t value) {
  obscured = value;
  OnValueChange.doAction(value);
}

TqEncryptFloat::TqEncryptFloat(float value) : obscuredBits(std::bit_cast<int32_t>(value)) {}

float TqEncryptFloat::Val() const {
  return std::bit_cast<float>(obscuredBits.value());
}

void TqEncryptFloat::Val(float value) {
  obscuredBits = std::bit_cast<int32_t>(value);
  OnValueChange.doAction(value);
}
