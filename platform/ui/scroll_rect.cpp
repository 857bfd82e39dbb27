#include "platform/ui/scroll_rect.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"

namespace plat {

namespace {

// Below this speed (viewport units a second) coasting stops.
constexpr float kRestSpeed = 1.f;

}  // namespace

RectTransform* ScrollRect::contentRect() const {
  GameObject* g = content.get();
  if (!g || !g->rectTransform()) return nullptr;
  if (g->transform().parent() != &transform()) return nullptr;  // must be a direct child
  return g->rectTransform();
}

Vec3 ScrollRect::clampedPosition(Vec3 p) const {
  RectTransform* c = contentRect();
  RectTransform* view = gameObject().rectTransform();
  if (!c || !view) return p;
  const Rect vr = view->rect(), cr = c->rect();
  const Vec3 s = c->localScale();
  for (int axis = 0; axis < 2; ++axis) {
    if (axis == 0 ? !horizontal : !vertical) continue;
    const float k = axis == 0 ? s.x : s.y;
    const float lo = (axis == 0 ? cr.x : cr.y) * k, size = (axis == 0 ? cr.width : cr.height) * k;
    const float vlo = axis == 0 ? vr.x : vr.y, vsize = axis == 0 ? vr.width : vr.height;
    float& v = axis == 0 ? p.x : p.y;
    // The content's low and high edges in viewport units are v + lo and
    // v + lo + size. Vertically the top edge leads, horizontally the left.
    if (size <= vsize) {
      v = axis == 0 ? vlo - lo : vlo + vsize - lo - size;
      continue;
    }
    const float minV = vlo + vsize - lo - size;  // the high edges meet
    const float maxV = vlo - lo;                 // the low edges meet
    v = std::clamp(v, minV, maxV);
  }
  return p;
}

void ScrollRect::clampContent() {
  if (RectTransform* c = contentRect()) {
    const Vec3 p = c->localPosition(), q = clampedPosition(p);
    if (p != q) c->setLocalPosition(q);
  }
}

void ScrollRect::moveContent(Vec2 delta) {
  RectTransform* c = contentRect();
  if (!c) return;
  Vec3 p = c->localPosition();
  if (horizontal) p.x += delta.x;
  if (vertical) p.y += delta.y;
  const Vec3 q = clampedPosition(p);
  if (q.x != p.x) velocity_.x = 0;
  if (q.y != p.y) velocity_.y = 0;
  c->setLocalPosition(q);
}

void ScrollRect::pointerPressed() {
  velocity_ = Vec2(0.f);
}

void ScrollRect::beginDrag(Vec2 local) {
  dragging_ = true;
  last_ = local;
  pending_ = Vec2(0.f);
  velocity_ = Vec2(0.f);
}

void ScrollRect::dragTo(Vec2 local) {
  if (!dragging_) return;
  Vec2 delta = local - last_;
  last_ = local;
  if (!horizontal) delta.x = 0;
  if (!vertical) delta.y = 0;
  pending_ += delta;
  moveContent(delta);
}

void ScrollRect::endDrag() {
  dragging_ = false;
  if (!inertia) velocity_ = Vec2(0.f);
}

void ScrollRect::lateUpdate() {
  const float dt = Time::unscaledDeltaTime();
  if (dragging_) {
    // The speed of the last frames, smoothed, for the coast after release.
    if (dt > 0) velocity_ = glm::mix(velocity_, pending_ / dt, std::min(1.f, dt * 10.f));
    pending_ = Vec2(0.f);
    return;
  }
  if (inertia && dt > 0 && glm::length(velocity_) > 0) {
    velocity_ *= std::pow(std::clamp(decelerationRate, 0.f, 1.f), dt);
    if (std::abs(velocity_.x) < kRestSpeed) velocity_.x = 0;
    if (std::abs(velocity_.y) < kRestSpeed) velocity_.y = 0;
    moveContent(velocity_ * dt);
    return;
  }
  clampContent();
}

void ScrollRect::onDisable() {
  dragging_ = false;
  velocity_ = Vec2(0.f);
  pending_ = Vec2(0.f);
}

}  // namespace plat
