#pragma once
// A small deterministic random sequence, so that every build draws and
// builds the same pictures and meshes.
#include <cstdint>
#include <string>

namespace art {

class Dice {
 public:
  // Seeded from a name (a picture's or a venue's).
  explicit Dice(const std::string& seed) {
    for (char c : seed) state_ = (state_ ^ static_cast<uint8_t>(c)) * 16777619u;
  }
  // Seeded from a number.
  explicit Dice(uint32_t seed) : state_(seed * 2654435761u + 1u) {}

  // In [0, 1).
  float next() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return float(state_ % 10000) / 10000.f;
  }
  float between(float a, float b) { return a + (b - a) * next(); }

 private:
  uint32_t state_ = 2166136261u;
};

}  // namespace art
