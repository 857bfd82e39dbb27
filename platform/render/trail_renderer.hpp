#pragma once
// A trail behind a moving object: every frame (late update) the object's
// position is recorded when it has moved `minVertexDistance` from the last
// point; points older than `time` seconds of game time are dropped. Width
// and colour run from the start values at the object to the end values at
// the oldest point.
#include <vector>

#include "platform/render/renderer.hpp"

namespace plat {

class TrailRenderer : public Renderer {
 public:
  float time = 5;  // seconds a point lives
  float startWidth = 0.1f, endWidth = 0;
  Color startColor{1, 1, 1, 1}, endColor{1, 1, 1, 0};
  float minVertexDistance = 0.1f;
  bool emitting = true;

  struct Point {
    Vec3 position;
    float born;  // game time
  };
  // Oldest first; the object's current position is drawn after the last one.
  const std::vector<Point>& points() const { return points_; }
  int positionCount() const { return static_cast<int>(points_.size()); }
  // Forgets every point (a trail that jumps with its object).
  void clear() { points_.clear(); }

  void lateUpdate() override;
  void onEnable() override;
  bool describe(DrawItem& item, const Mat4& world, DrawList& list) override;

 private:
  void dropOld(float now);
  std::vector<Point> points_;
};

}  // namespace plat
