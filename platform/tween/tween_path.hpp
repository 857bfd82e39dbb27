#pragma once
// A path through points, walked by distance so that a tween crosses it at an
// even pace.
#include <vector>

#include "platform/math/math.hpp"
#include "platform/tween/tween.hpp"

namespace plat::Tween {

class TweenPath {
 public:
  TweenPath() = default;
  // Consecutive points closer than a tiny distance are merged. A smooth path
  // whose last point equals its first is closed: it leaves and re-enters the
  // first point with the same tangent.
  TweenPath(std::vector<Vec3> points, PathType type);

  float length() const { return length_; }
  // The point at `distance` along the path, clamped to its ends.
  Vec3 at(float distance) const;
  // The point at a fraction 0..1 of the length, clamped.
  Vec3 atFraction(float f) const { return at(f * length_); }

 private:
  struct Sample {
    float distance;  // from the path's start
    int segment;
    float t;  // within the segment, 0..1
  };
  Vec3 segmentPoint(int segment, float t) const;

  std::vector<Vec3> points_;
  PathType type_ = PathType::Linear;
  bool closed_ = false;
  std::vector<Sample> samples_;  // increasing distance, first at 0
  float length_ = 0;
};

}  // namespace plat::Tween
