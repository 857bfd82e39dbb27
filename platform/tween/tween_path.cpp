#include "platform/tween/tween_path.hpp"

#include <algorithm>

namespace plat::Tween {

namespace {
constexpr float kMergeDistance = 1e-5f;
// Samples per smooth segment for measuring its length; the pace along a
// segment is even to well under a percent with this many.
constexpr int kSamplesPerSegment = 24;

Vec3 catmullRom(Vec3 p0, Vec3 p1, Vec3 p2, Vec3 p3, float t) {
  float t2 = t * t, t3 = t2 * t;
  return 0.5f * ((2.f * p1) + (-p0 + p2) * t + (2.f * p0 - 5.f * p1 + 4.f * p2 - p3) * t2 +
                 (-p0 + 3.f * p1 - 3.f * p2 + p3) * t3);
}
}  // namespace

TweenPath::TweenPath(std::vector<Vec3> points, PathType type) : type_(type) {
  for (Vec3 p : points)
    if (points_.empty() || glm::length(p - points_.back()) > kMergeDistance) points_.push_back(p);
  const int segments = static_cast<int>(points_.size()) - 1;
  samples_.push_back({0.f, 0, 0.f});
  if (segments < 1) return;
  closed_ =
      type_ == PathType::CatmullRom && segments >= 2 && glm::length(points_.front() - points_.back()) <= kMergeDistance;
  const int steps = type_ == PathType::Linear ? 1 : kSamplesPerSegment;
  float distance = 0;
  for (int s = 0; s < segments; ++s) {
    Vec3 prev = points_[static_cast<size_t>(s)];
    for (int k = 1; k <= steps; ++k) {
      float t = static_cast<float>(k) / static_cast<float>(steps);
      Vec3 p = segmentPoint(s, t);
      distance += glm::length(p - prev);
      prev = p;
      samples_.push_back({distance, s, t});
    }
  }
  length_ = distance;
}

Vec3 TweenPath::segmentPoint(int s, float t) const {
  const int n = static_cast<int>(points_.size());
  auto pt = [&](int i) { return points_[static_cast<size_t>(i)]; };
  if (type_ == PathType::Linear) return glm::mix(pt(s), pt(s + 1), t);
  Vec3 before, after;
  if (s > 0) {
    before = pt(s - 1);
  } else {
    before = closed_ ? pt(n - 2) : 2.f * pt(0) - pt(1);
  }
  if (s + 2 < n) {
    after = pt(s + 2);
  } else {
    after = closed_ ? pt(1) : 2.f * pt(n - 1) - pt(n - 2);
  }
  return catmullRom(before, pt(s), pt(s + 1), after, t);
}

Vec3 TweenPath::at(float distance) const {
  if (points_.empty()) return Vec3(0.f);
  if (samples_.size() < 2 || distance <= 0.f) return points_.front();
  if (distance >= length_) return points_.back();
  auto it = std::upper_bound(samples_.begin(), samples_.end(), distance,
                             [](float d, const Sample& s) { return d < s.distance; });
  const Sample& b = *it;
  const Sample& a = *(it - 1);
  float span = b.distance - a.distance;
  float f = span > 0.f ? (distance - a.distance) / span : 0.f;
  // The sample before may end the previous segment (t = 1); it is t = 0 of this one.
  float ta = a.segment == b.segment ? a.t : 0.f;
  return segmentPoint(b.segment, ta + (b.t - ta) * f);
}

}  // namespace plat::Tween
