#include "platform/tween/tween_system.hpp"

#include <algorithm>
#include <cmath>

namespace plat::Tween::detail {

namespace {

// Loops end when the play time reaches their total within this, so that a
// duration stepped in whole frames ends on the frame that reaches it.
constexpr double kEndTolerance = 1e-6;

Vec3 readVector(const Transform& t, Property p) {
  switch (p) {
    case Property::Position: return t.position();
    case Property::AnchoredPosition: return static_cast<const RectTransform&>(t).anchoredPosition3D();
    case Property::LocalScale: return t.localScale();
    default: return t.localPosition();
  }
}

void writeVector(Transform& t, Property p, uint8_t axes, Vec3 v) {
  Vec3 now = readVector(t, p);
  for (int i = 0; i < 3; ++i)
    if (axes & (1 << i)) now[i] = v[i];
  switch (p) {
    case Property::Position: t.setPosition(now); break;
    case Property::AnchoredPosition: static_cast<RectTransform&>(t).setAnchoredPosition3D(now); break;
    case Property::LocalScale: t.setLocalScale(now); break;
    default: t.setLocalPosition(now); break;
  }
}

Vec3 masked(Vec3 v, uint8_t axes) {
  for (int i = 0; i < 3; ++i)
    if (!(axes & (1 << i))) v[i] = 0.f;
  return v;
}

// Slerp that follows an overshooting ease past either end.
Quat slerpUnclamped(Quat a, Quat b, float t) {
  float d = glm::dot(a, b);
  if (d < 0.f) b = -b, d = -d;
  if (d > 0.9995f) return glm::normalize(a + (b - a) * t);
  float theta = std::acos(std::min(d, 1.f));
  float s = std::sin(theta);
  return glm::normalize(a * (std::sin((1.f - t) * theta) / s) + b * (std::sin(t * theta) / s));
}

}  // namespace

bool TweenState::live() const {
  Transform* t = target.get();
  if (!t) return false;
  // A destroyed ancestor takes the target with it at the end of the frame.
  for (; t; t = t->parent())
    if (t->gameObject().destroyRequested()) return false;
  return true;
}

TweenSystem& TweenSystem::current() {
  Engine& e = Engine::current();
  TweenSystem& s = e.local<TweenSystem>();
  if (!s.engine_) {
    s.engine_ = &e;
    e.addSystem(&s);
  }
  return s;
}

std::shared_ptr<TweenState> TweenSystem::add(Transform& target) {
  auto s = std::make_shared<TweenState>();
  s->target = &target;
  s->createdFrame = engine_->frameCount();
  tweens_.push_back(s);
  return s;
}

void TweenSystem::update(float dt) {
  const int frame = engine_->frameCount();
  // Tweens added while this runs (by completion calls) sit past `n` and wait
  // for the next frame.
  const size_t n = tweens_.size();
  for (size_t i = 0; i < n; ++i) {
    std::shared_ptr<TweenState> s = tweens_[i];
    if (s->done || s->createdFrame >= frame) continue;
    advance(*s, s->unscaled ? engine_->unscaledDeltaTime() : dt);
  }
  std::erase_if(tweens_, [](const std::shared_ptr<TweenState>& s) { return s->done; });
}

void TweenSystem::objectDestroyed(GameObject& object) {
  for (auto& s : tweens_)
    if (s->target.get() == &object.transform()) s->done = true;
}

void TweenSystem::start(TweenState& s) {
  Transform& t = *s.target;
  s.started = true;
  float distance = 0;
  switch (s.shape) {
    case Shape::Line:
      s.from = readVector(t, s.property);
      distance = glm::length(masked(s.to - s.from, s.axes));
      break;
    case Shape::Path: {
      s.from = readVector(t, s.property);
      std::vector<Vec3> all;
      all.reserve(s.points.size() + 1);
      all.push_back(masked(s.from, s.axes));
      for (Vec3 p : s.points) all.push_back(masked(p, s.axes));
      s.track = TweenPath(std::move(all), s.pathType);
      distance = s.track.length();
      break;
    }
    case Shape::Turn:
      s.fromRotation = s.property == Property::Rotation ? t.rotation() : t.localRotation();
      if (s.rotateMode == RotateMode::Shortest) {
        s.toRotation = math::euler(s.to);
        distance = math::angle(s.fromRotation, s.toRotation);
      } else {
        s.from = math::eulerDegrees(s.fromRotation);
        Vec3 d = glm::abs(s.to - s.from);
        distance = std::max({d.x, d.y, d.z});
      }
      break;
  }
  if (s.speedBased) {
    s.duration = s.durOrSpeed > 0.f ? distance / s.durOrSpeed : 0.f;
  } else {
    s.duration = s.durOrSpeed;
  }
}

void TweenSystem::apply(TweenState& s, float e) {
  Transform& t = *s.target;
  switch (s.shape) {
    case Shape::Line:
      // Written as a blend so that e = 1 lands exactly on the target value.
      writeVector(t, s.property, s.axes, s.from * (1.f - e) + s.to * e);
      break;
    case Shape::Path: writeVector(t, s.property, s.axes, s.track.atFraction(e)); break;
    case Shape::Turn: {
      Quat q;
      if (s.rotateMode == RotateMode::Shortest) {
        q = e == 1.f ? s.toRotation : slerpUnclamped(s.fromRotation, s.toRotation, e);
      } else {
        q = math::euler(s.from * (1.f - e) + s.to * e);
      }
      if (s.property == Property::Rotation) {
        t.setRotation(q);
      } else {
        t.setLocalRotation(q);
      }
      break;
    }
  }
}

void TweenSystem::advance(TweenState& s, double dt) {
  if (!s.live()) {
    s.done = true;
    return;
  }
  if (!s.started) {
    s.waited += dt;
    if (s.waited < s.delay) return;
    dt = s.waited - s.delay;
    start(s);
  }
  s.elapsed += dt;
  const double d = s.duration;
  if (s.loops > 0 && (d <= 0 || s.elapsed >= d * s.loops - kEndTolerance)) {
    finish(s);
    return;
  }
  if (d <= 0) {  // endless and instant: it sits at the end
    apply(s, 1.f);
    return;
  }
  double cycles = s.elapsed / d;
  double whole = std::floor(cycles);
  auto f = static_cast<float>(cycles - whole);
  if (s.loopType == LoopType::Yoyo && std::fmod(whole, 2.0) == 1.0) f = 1.f - f;
  apply(s, ease::apply(s.ease, f));
}

void TweenSystem::finish(TweenState& s) {
  const bool backAtStart = s.loopType == LoopType::Yoyo && s.loops > 0 && s.loops % 2 == 0;
  apply(s, backAtStart ? 0.f : 1.f);
  s.done = true;
  std::function<void()> fn = std::move(s.onComplete);
  s.onComplete = nullptr;
  if (fn) fn();
}

void TweenSystem::kill(TweenState& s, bool complete) {
  if (s.done) return;
  if (!complete || !s.live()) {
    s.done = true;
    return;
  }
  if (!s.started) start(s);
  finish(s);
}

int TweenSystem::killAll(const Transform& target, bool complete) {
  std::vector<std::shared_ptr<TweenState>> mine;
  for (auto& s : tweens_)
    if (!s->done && s->target.get() == &target) mine.push_back(s);
  int killed = 0;
  for (auto& s : mine) {
    if (s->done) continue;  // ended by an earlier one's completion call
    kill(*s, complete);
    ++killed;
  }
  return killed;
}

bool TweenSystem::isTweening(const Transform& target) const {
  return std::any_of(tweens_.begin(), tweens_.end(), [&](const std::shared_ptr<TweenState>& s) {
    return !s->done && s->target.get() == &target && s->live();
  });
}

}  // namespace plat::Tween::detail
