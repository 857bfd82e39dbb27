#pragma once
// Seedable pseudo-random numbers (PCG32: 64-bit state, 32-bit output). Every
// random draw of the game goes through one of these so runs can be replayed
// from a seed.
#include <cstdint>

#include "platform/math/math.hpp"

namespace plat {

class Random {
 public:
  using result_type = uint32_t;  // usable with <random> distributions and std::shuffle

  explicit Random(uint64_t seed);
  // `stream` picks one of 2^63 independent sequences for the same seed.
  Random(uint64_t seed, uint64_t stream);

  // Restarts the sequence; the same seed always yields the same draws.
  void seed(uint64_t seed);
  void seed(uint64_t seed, uint64_t stream);

  uint32_t nextU32();
  // Uniform integer in [lo, hiExclusive); lo when hiExclusive <= lo.
  int range(int lo, int hiExclusive);
  // Uniform real between lo and hiInclusive, both ends included (either
  // order).
  float range(float lo, float hiInclusive);
  // Uniform in [0, 1], both ends included.
  float value();
  // Uniform point of the unit disc (radius <= 1).
  Vec2 insideUnitCircle();
  // Uniform direction of unit length.
  Vec3 onUnitSphere();

  static constexpr result_type min() { return 0; }
  static constexpr result_type max() { return UINT32_MAX; }
  result_type operator()() { return nextU32(); }

 private:
  uint64_t state_ = 0;
  uint64_t inc_ = 1;
};

// The process-wide generator used by game code. It starts from a fixed seed;
// the application reseeds it at start-up and tests seed it for repeatable
// runs. Not thread-safe: main thread only.
Random& defaultRandom();

namespace rnd {
int range(int lo, int hiExclusive);
float range(float lo, float hiInclusive);
float value();
Vec2 insideUnitCircle();
Vec3 onUnitSphere();
void seed(uint64_t seed);
}  // namespace rnd

}  // namespace plat
