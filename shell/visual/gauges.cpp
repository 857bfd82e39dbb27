/*
 * Moves a displayed gauge value towards a target a little on each update. Val sets the target; the
 * first call after an enabling also shows it at once, while later calls restart the effect and
 * leave the movement to update. isStarted tells the two cases apart and is cleared in onDisable.
 * Both gauges share the easing and effect helpers.
 */
#include "shell/visual/gauges.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/ui/image.hpp"

namespace {

void restart(const plat::Ref<plat::GameObject>& effect) {
  if (plat::GameObject* e = effect.get()) {
    e->setActive(false);
    e->setActive(true);
  }
}

void hide(const plat::Ref<plat::GameObject>& effect) {
  if (plat::GameObject* e = effect.get()) e->setActive(false);
}

// One frame's easing of `current` towards `target`.
float ease(float current, float target, float speed, float snap) {
  // A smoothed frame time of 0.02 at speed 0.5 gives a step of 0.01 of the remaining distance. The
  // upper bound of 1 keeps a long frame from overshooting the target.
  const float step = std::clamp(plat::Time::smoothDeltaTime() * speed, 0.f, 1.f);
  const float next = current + (target - current) * step;
  // Fractional steps only approach the target, so the last bit is jumped; returning target itself
  // lets the callers' exact comparisons with val end the easing.
  return std::abs(target - next) < snap ? target : next;
}

}  // namespace

void TqGaugeLerpAnim::Val(float value) {
  val = value;
  if (!isStarted) {
    isStarted = true;
    FillAmount(value);
  } else {
    restart(effectObject);
  }
}

float TqGaugeLerpAnim::FillAmount() const {
  const plat::Image* img = gaugeImage.get();
  return img ? img->fillAmount : 0.f;
}

void TqGaugeLerpAnim::FillAmount(float value) {
  if (plat::Image* img = gaugeImage.get()) img->fillAmount = value;
}

void TqGaugeLerpAnim::awake() {
  if (!gaugeImage) gaugeImage = getComponent<plat::Image>();
}

void TqGaugeLerpAnim::onEnable() {
  hide(effectObject);
}

void TqGaugeLerpAnim::onDisable() {
  isStarted = false;
}

// The image's fill is itself the eased value, so a fill written through FillAmount is eased back
// to val from there.
void TqGaugeLerpAnim::update() {
  plat::Image* img = gaugeImage.get();
  if (!img || img->fillAmount == val) return;
  img->fillAmount = ease(img->fillAmount, val, speed, kSnap);
}

void TqGaugeLerpScaleAnim::Val(float value) {
  val = value;
  if (!isStarted) {
    isStarted = true;
    currentVal = value;
    show(value);
  } else {
    restart(effectObject);
  }
}

float TqGaugeLerpScaleAnim::FillAmount() const {
  return gaugeImage ? val : 0.f;
}

// currentVal is untouched, so the next update with an image scales back to the eased value.
void TqGaugeLerpScaleAnim::FillAmount(float value) {
  show(value);
}

void TqGaugeLerpScaleAnim::show(float value) {
  plat::Image* img = gaugeImage.get();
  if (!img) return;
  img->transform().setLocalScale({x ? value : 1.f, y ? value : 1.f, z ? value : 1.f});
}

void TqGaugeLerpScaleAnim::awake() {
  if (!gaugeImage) gaugeImage = getComponent<plat::Image>();
}

void TqGaugeLerpScaleAnim::onEnable() {
  hide(effectObject);
}

void TqGaugeLerpScaleAnim::onDisable() {
  isStarted = false;
}

// The scale is written on each update, even once the value has settled.
void TqGaugeLerpScaleAnim::update() {
  if (!gaugeImage) return;
  if (currentVal != val) currentVal = ease(currentVal, val, speed, kSnap);
  show(currentVal);
}
