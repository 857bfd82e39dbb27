#include "platform/math/random.hpp"

#include <algorithm>
#include <cmath>

namespace plat {

namespace {
constexpr uint64_t kMultiplier = 6364136223846793005ull;
constexpr uint64_t kDefaultStream = 0xda3e39cb94b95bdbull;
}  // namespace

Random::Random(uint64_t seed) {
  this->seed(seed);
}
Random::Random(uint64_t seed, uint64_t stream) {
  this->seed(seed, stream);
}

void Random::seed(uint64_t seed) {
  this->seed(seed, kDefaultStream);
}

void Random::seed(uint64_t seed, uint64_t stream) {
  // The reference PCG32 seeding, so sequences match published test vectors.
  state_ = 0;
  inc_ = (stream << 1) | 1;
  nextU32();
  state_ += seed;
  nextU32();
}

uint32_t Random::nextU32() {
  uint64_t old = state_;
  state_ = old * kMultiplier + inc_;
  auto xorshifted = static_cast<uint32_t>(((old >> 18) ^ old) >> 27);
  auto rot = static_cast<uint32_t>(old >> 59);
  return (xorshifted >> rot) | (xorshifted << ((32 - rot) & 31));
}

int Random::range(int lo, int hiExclusive) {
  if (hiExclusive <= lo) return lo;
  auto span = static_cast<uint32_t>(static_cast<int64_t>(hiExclusive) - lo);
  // Lemire's multiply-and-reject: unbiased for every span.
  uint64_t m = uint64_t(nextU32()) * span;
  auto low = static_cast<uint32_t>(m);
  if (low < span) {
    uint32_t threshold = (0u - span) % span;
    while (low < threshold) {
      m = uint64_t(nextU32()) * span;
      low = static_cast<uint32_t>(m);
    }
  }
  return static_cast<int>(static_cast<int64_t>(lo) + static_cast<int64_t>(m >> 32));
}

float Random::value() {
  // 24 bits fill a float's mantissa; dividing by 2^24 - 1 reaches 1 exactly.
  return static_cast<float>(nextU32() >> 8) / 16777215.f;
}

float Random::range(float lo, float hiInclusive) {
  float v = value();
  float r = (1.f - v) * lo + v * hiInclusive;  // exact at both ends, no overflow of hi - lo
  return std::clamp(r, std::min(lo, hiInclusive), std::max(lo, hiInclusive));
}

Vec2 Random::insideUnitCircle() {
  // Rejection from the square keeps the density exactly uniform.
  for (;;) {
    Vec2 p(range(-1.f, 1.f), range(-1.f, 1.f));
    if (glm::dot(p, p) <= 1.f) return p;
  }
}

Vec3 Random::onUnitSphere() {
  // Archimedes: z uniform in [-1, 1] and a uniform longitude cover the sphere evenly.
  float z = range(-1.f, 1.f);
  float phi = value() * 2.f * math::kPi;
  float r = std::sqrt(std::max(0.f, 1.f - z * z));
  return Vec3(r * std::cos(phi), r * std::sin(phi), z);
}

Random& defaultRandom() {
  static Random r(0x5eed);
  return r;
}

namespace rnd {
int range(int lo, int hiExclusive) {
  return defaultRandom().range(lo, hiExclusive);
}
float range(float lo, float hiInclusive) {
  return defaultRandom().range(lo, hiInclusive);
}
float value() {
  return defaultRandom().value();
}
Vec2 insideUnitCircle() {
  return defaultRandom().insideUnitCircle();
}
Vec3 onUnitSphere() {
  return defaultRandom().onUnitSphere();
}
void seed(uint64_t seed) {
  defaultRandom().seed(seed);
}
}  // namespace rnd

}  // namespace plat
