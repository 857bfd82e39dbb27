#include "shell/anim/tween_motions.hpp"

#include <algorithm>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/random.hpp"
#include "platform/tween/tween.hpp"

namespace {

constexpr int kHoverPoints = 10;

float Offset(bool on, float range) {
  return on ? plat::rnd::range(-range, range) : 0.f;
}

// Forth and back without end along a smooth path through the points.
void Hover(plat::Transform& t, std::vector<plat::Vec3> points, float speed) {
  plat::Tween::pathLocal(t, std::move(points), speed, plat::Tween::PathType::CatmullRom)
      .speedBased()
      .ease(plat::ease::Ease::Linear)
      .loops(-1, plat::Tween::LoopType::Yoyo);
}

}  // namespace

void TqHoverMove::awake() {
  if (!startAtSecondFrame) initPos = transform().localPosition();
}

void TqHoverMove::onEnable() {
  plat::Tween::killAll(transform());
  stopAllRoutines();
  if (startAtSecondFrame) {
    startRoutine(StartLater());
    return;
  }
  if (initPosEveryEnable) initPos = transform().localPosition();
  startMotion();
}

plat::Routine TqHoverMove::StartLater() {
  co_await plat::WaitEndOfFrame{};
  initPos = transform().localPosition();
  startMotion();
}

void TqHoverMove::startMotion() {
  const float height = transform().position().y;
  std::vector<plat::Vec3> points;
  points.reserve(kHoverPoints);
  for (int i = 0; i < kHoverPoints; ++i) {
    const float dx = Offset(x, range);
    float dy = 0;
    if (y) {
      dy = plat::rnd::range(-range, range);
      if (useLimit) {
        dy = std::min(dy, upperLimit - height);
        dy = std::max(dy, lowLimit - height);
      }
    }
    const float dz = Offset(z, range);
    points.push_back(initPos + plat::Vec3(dx, dy, dz));
  }
  Hover(transform(), std::move(points), speed);
}

void TqHoverMoveRect::awake() {
  if (plat::RectTransform* rt = gameObject().rectTransform()) initPos = plat::Vec3(rt->anchoredPosition(), 0.f);
}

void TqHoverMoveRect::onEnable() {
  if (initPosEveryEnable) initPos = transform().localPosition();
  plat::Tween::killAll(transform());
  std::vector<plat::Vec3> points;
  points.reserve(kHoverPoints);
  for (int i = 0; i < kHoverPoints; ++i) {
    const float dx = Offset(x, range);
    const float dy = Offset(y, range);
    const float dz = Offset(z, range);
    points.push_back(initPos + plat::Vec3(dx, dy, dz));
  }
  Hover(transform(), std::move(points), speed);
}

void TqRandomMoveToPoint::awake() {
  if (!target) target = &transform();
  if (plat::Transform* t = target.get()) {
    posCache = t->localPosition();
    rotCache = t->localRotation();
  }
}

void TqRandomMoveToPoint::onEnable() {
  if (plat::Transform* t = target.get()) {
    t->setLocalPosition(posCache);
    t->setLocalRotation(rotCache);
  }
  startTime = plat::Engine::current().time();
  moved_ = false;
}

void TqRandomMoveToPoint::update() {
  if (moved_ || !(plat::Engine::current().time() > startTime + startDelay)) return;
  moved_ = true;
  plat::Transform* t = target.get();
  if (!t) return;
  const float px = plat::rnd::range(minRange.x, maxRange.x);
  const float py = plat::rnd::range(minRange.y, maxRange.y);
  const float pz = plat::rnd::range(minRange.z, maxRange.z);
  plat::Tween::moveLocal(*t, {px, py, pz}, speed).speedBased().ease(easetype);
}

void TqRandomMoveToPoint::onDisable() {
  if (plat::Transform* t = target.get()) plat::Tween::killAll(*t);
}

void TqRandomRotAnim::awake() {
  rotCache = transform().localEulerAngles();
}

void TqRandomRotAnim::onEnable() {
  transform().setLocalEulerAngles(rotCache);
  startTurn();
}

void TqRandomRotAnim::EndRot() {
  if (loop) startTurn();
}

void TqRandomRotAnim::startTurn() {
  const float dx = Offset(x, range);
  const float dy = Offset(y, range);
  const float dz = Offset(z, range);
  plat::Tween::rotateLocal(transform(), rotCache + plat::Vec3(dx, dy, dz), speed)
      .speedBased()
      .ease(easetype)
      .onComplete([self = plat::Ref<TqRandomRotAnim>(this)] {
        if (TqRandomRotAnim* r = self.get()) r->EndRot();
      });
}

void TqRandomRotAnim::onDisable() {
  plat::Tween::killAll(transform());
}
