#pragma once
// The clocks and blends the animation components share. Game time stands
// still while the game is paused (time scale 0); real time is the unscaled
// clock since start-up.
#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/math/curve.hpp"
#include "platform/math/math.hpp"

namespace tq_anim {

// Game time, or real time when `realTime`.
inline float Now(bool realTime) {
  const plat::Engine& e = plat::Engine::current();
  return realTime ? e.realtimeSinceStartup() : e.time();
}

// The smoothed frame time, but nothing at all while the game is paused: the
// engine's smoothed value only fades out over several frames after the time
// scale drops to 0, and a paused animation must not creep on meanwhile.
inline float SmoothStep() {
  const plat::Engine& e = plat::Engine::current();
  return e.timeScale() == 0 ? 0.f : e.smoothDeltaTime();
}

// The curve's value clamped to 0..1, as the blends take it.
inline float Weight(const plat::Curve& c, float t) {
  return plat::math::clamp01(c.evaluate(t));
}

inline plat::Color Blend(plat::Color a, plat::Color b, float w) {
  return {a.r + (b.r - a.r) * w, a.g + (b.g - a.g) * w, a.b + (b.b - a.b) * w, a.a + (b.a - a.a) * w};
}
inline plat::Vec3 Blend(plat::Vec3 a, plat::Vec3 b, float w) {
  return a + (b - a) * w;
}

// floor(value × n) clamped to 0..n-1; n must be above 0.
inline int SequenceIndex(float value, int n) {
  const float f = std::floor(value * static_cast<float>(n));
  if (!(f > 0)) return 0;  // also catches NaN
  if (f >= static_cast<float>(n - 1)) return n - 1;
  return static_cast<int>(f);
}

}  // namespace tq_anim
