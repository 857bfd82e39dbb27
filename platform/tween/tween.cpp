#include "platform/tween/tween.hpp"

#include "platform/tween/tween_system.hpp"

namespace plat::Tween {

using detail::Property;
using detail::Shape;
using detail::TweenState;
using detail::TweenSystem;

Handle makeHandle(std::shared_ptr<TweenState> state);

Handle makeHandle(std::shared_ptr<TweenState> state) {
  Handle h;
  h.state_ = state;
  return h;
}

namespace {

std::shared_ptr<TweenState> open(const std::weak_ptr<TweenState>& w) {
  auto s = w.lock();
  return s && !s->done ? s : nullptr;
}

Handle line(Transform& t, Property p, uint8_t axes, Vec3 to, float durOrSpeed) {
  auto s = TweenSystem::current().add(t);
  s->property = p;
  s->shape = Shape::Line;
  s->axes = axes;
  s->to = to;
  s->durOrSpeed = durOrSpeed;
  return makeHandle(s);
}

Handle turn(Transform& t, Property p, Vec3 eulerTo, float durOrSpeed, RotateMode mode) {
  auto s = TweenSystem::current().add(t);
  s->property = p;
  s->shape = Shape::Turn;
  s->to = eulerTo;
  s->rotateMode = mode;
  s->durOrSpeed = durOrSpeed;
  return makeHandle(s);
}

Handle walk(Transform& t, Property p, uint8_t axes, std::vector<Vec3> points, float durOrSpeed, PathType type) {
  auto s = TweenSystem::current().add(t);
  s->property = p;
  s->shape = Shape::Path;
  s->axes = axes;
  s->points = std::move(points);
  s->pathType = type;
  s->durOrSpeed = durOrSpeed;
  return makeHandle(s);
}

}  // namespace

Handle& Handle::ease(Ease e) {
  if (auto s = open(state_)) s->ease = e;
  return *this;
}

Handle& Handle::speedBased(bool on) {
  if (auto s = open(state_)) s->speedBased = on;
  return *this;
}

Handle& Handle::delay(float seconds) {
  if (auto s = open(state_)) s->delay = seconds > 0.f ? seconds : 0.f;
  return *this;
}

Handle& Handle::loops(int count, LoopType type) {
  if (auto s = open(state_)) {
    s->loops = count < 0 ? -1 : (count == 0 ? 1 : count);
    s->loopType = type;
  }
  return *this;
}

Handle& Handle::onComplete(std::function<void()> fn) {
  if (auto s = open(state_)) s->onComplete = std::move(fn);
  return *this;
}

Handle& Handle::unscaled(bool on) {
  if (auto s = open(state_)) s->unscaled = on;
  return *this;
}

void Handle::kill(bool complete) {
  if (auto s = open(state_)) TweenSystem::current().kill(*s, complete);
}

bool Handle::active() const {
  auto s = open(state_);
  return s && s->live();
}

Transform* Handle::target() const {
  return active() ? state_.lock()->target.get() : nullptr;
}

Handle moveLocal(Transform& t, Vec3 to, float d) {
  return line(t, Property::LocalPosition, 7, to, d);
}
Handle moveLocalX(Transform& t, float to, float d) {
  return line(t, Property::LocalPosition, 1, {to, 0, 0}, d);
}
Handle moveLocalY(Transform& t, float to, float d) {
  return line(t, Property::LocalPosition, 2, {0, to, 0}, d);
}
Handle moveLocalZ(Transform& t, float to, float d) {
  return line(t, Property::LocalPosition, 4, {0, 0, to}, d);
}
Handle move(Transform& t, Vec3 to, float d) {
  return line(t, Property::Position, 7, to, d);
}
Handle moveAnchored(RectTransform& t, Vec2 to, float d) {
  return line(t, Property::AnchoredPosition, 3, {to.x, to.y, 0}, d);
}
Handle scale(Transform& t, Vec3 to, float d) {
  return line(t, Property::LocalScale, 7, to, d);
}

Handle rotateLocal(Transform& t, Vec3 eulerTo, float d, RotateMode mode) {
  return turn(t, Property::LocalRotation, eulerTo, d, mode);
}
Handle rotate(Transform& t, Vec3 eulerTo, float d, RotateMode mode) {
  return turn(t, Property::Rotation, eulerTo, d, mode);
}

Handle pathLocal(Transform& t, std::vector<Vec3> points, float d, PathType type) {
  return walk(t, Property::LocalPosition, 7, std::move(points), d, type);
}
Handle path(Transform& t, std::vector<Vec3> points, float d, PathType type) {
  return walk(t, Property::Position, 7, std::move(points), d, type);
}
Handle pathAnchored(RectTransform& t, std::vector<Vec2> points, float d, PathType type) {
  std::vector<Vec3> p;
  p.reserve(points.size());
  for (Vec2 v : points) p.emplace_back(v.x, v.y, 0.f);
  return walk(t, Property::AnchoredPosition, 3, std::move(p), d, type);
}

int killAll(Transform& target, bool complete) {
  return TweenSystem::current().killAll(target, complete);
}

bool isTweening(const Transform& target) {
  return TweenSystem::current().isTweening(target);
}

}  // namespace plat::Tween
