#include "platform/render/trail_renderer.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/render/draw_list.hpp"

namespace plat {

namespace {
Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
}  // namespace

void TrailRenderer::onEnable() {
  Renderer::onEnable();
  points_.clear();
}

void TrailRenderer::dropOld(float now) {
  auto firstAlive = std::find_if(points_.begin(), points_.end(), [&](const Point& p) { return now - p.born <= time; });
  points_.erase(points_.begin(), firstAlive);
}

void TrailRenderer::lateUpdate() {
  const float now = Engine::current().time();
  dropOld(now);
  if (!emitting) return;
  Vec3 p = transform().position();
  if (points_.empty() || glm::distance(points_.back().position, p) >= minVertexDistance) points_.push_back({p, now});
}

bool TrailRenderer::describe(DrawItem& item, const Mat4& world, DrawList& list) {
  const float now = Engine::current().time();
  const Vec3 head(world[3]);
  if (points_.empty()) return false;
  item.kind = DrawKind::Trail;
  item.world = Mat4(1.f);
  resolveMaterial(sharedMaterial(), {1, 1, 1, 1}, ShaderKind::Unlit, item.material, list);
  item.firstPoint = static_cast<uint32_t>(list.trailPoints.size());
  Vec3 lo = head, hi = head;
  auto add = [&](Vec3 pos, float age) {
    float t = time > 0 ? std::clamp(age / time, 0.f, 1.f) : 1.f;
    list.trailPoints.push_back({pos, startWidth + (endWidth - startWidth) * t, mix(startColor, endColor, t)});
    lo = glm::min(lo, pos);
    hi = glm::max(hi, pos);
  };
  for (const Point& p : points_) add(p.position, now - p.born);
  if (glm::distance(points_.back().position, head) > 1e-6f) add(head, 0);
  item.pointCount = static_cast<uint32_t>(list.trailPoints.size()) - item.firstPoint;
  if (item.pointCount < 2) {
    list.trailPoints.resize(item.firstPoint);
    return false;
  }
  float pad = std::max(startWidth, endWidth) * 0.5f;
  item.worldBounds = {(lo + hi) * 0.5f, (hi - lo) * 0.5f + Vec3(pad)};
  return true;
}

}  // namespace plat
