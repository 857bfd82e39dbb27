#pragma once
// Editable animation curve: keys joined by cubic Hermite segments, as authored
// in scene data (speed profiles, spawn intervals, target scores...).
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/result/result.hpp"

namespace plat {

struct Keyframe {
  float time = 0, value = 0;
  // Slopes (value per unit of time) arriving at and leaving the key.
  float inTangent = 0, outTangent = 0;
  bool operator==(const Keyframe&) const = default;
};

class Curve {
 public:
  // Sorted by time. Keys may share a time: the curve then jumps there.
  std::vector<Keyframe> keys;

  // Between two keys: cubic Hermite from the left key's outTangent to the
  // right key's inTangent. Clamped to the first / last key's value outside the
  // keys; 0 when empty. Tangents must be finite.
  float evaluate(float t) const;
  // Time of the last key; 0 when empty.
  float length() const;

  static Curve linear(float t0, float v0, float t1, float v1);
  static Curve constant(float v);
  // Zero tangents at both ends: a smooth start and stop.
  static Curve easeInOut(float t0, float v0, float t1, float v1);
};

// Accepts [[t, v], [t, v, in, out], ...] or {"keys": [{"time", "value", "in",
// "out"}, ...]} ("in" and "out" optional); keys are sorted by time. Bad input
// gives an error naming the key and what was wrong. Never throws.
Result<Curve> curveFromJson(const nlohmann::json& j);
// The array form; tangents are written only when not both zero.
nlohmann::json toJson(const Curve& c);

}  // namespace plat
