#include "platform/ui/slider.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/core/value.hpp"

namespace plat {

Slider::Slider() : onValueChangedCalls_(&types::floatType()) {}

float Slider::clampValue(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  if (wholeNumbers) v = std::round(v);
  return v;
}

float Slider::value() const {
  return clampValue(value_);
}

void Slider::setValueWithoutNotify(float v) {
  value_ = clampValue(v);
  updateVisuals();
}

void Slider::setValue(float v) {
  const float before = value();
  setValueWithoutNotify(v);
  if (value_ == before) return;
  const float now = value_;
  onValueChangedCalls_.invoke(Value(now));
  onValueChanged.emit(now);
}

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return std::clamp((value() - minValue) / (maxValue - minValue), 0.f, 1.f);
}

void Slider::setNormalizedValue(float t) {
  setValue(minValue + (maxValue - minValue) * std::clamp(t, 0.f, 1.f));
}

void Slider::setValueFromLocalPoint(Vec2 p) {
  RectTransform* rt = gameObject().rectTransform();
  if (!rt) return;
  Rect r = rt->rect();
  bool vertical = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom;
  float len = vertical ? r.height : r.width;
  if (len <= 0) return;
  float t = vertical ? (p.y - r.y) / r.height : (p.x - r.x) / r.width;
  if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1.f - t;
  setNormalizedValue(t);
}

void Slider::updateVisuals() {
  const float t = normalizedValue();
  const int axis = direction == SliderDirection::BottomToTop || direction == SliderDirection::TopToBottom ? 1 : 0;
  const bool reversed = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
  if (GameObject* f = fillRect.get(); f && f->rectTransform()) {
    RectTransform* rt = f->rectTransform();
    Vec2 lo = rt->anchorMin(), hi = rt->anchorMax();
    lo[axis] = reversed ? 1.f - t : 0.f;
    hi[axis] = reversed ? 1.f : t;
    rt->setAnchorMin(lo);
    rt->setAnchorMax(hi);
  }
  if (GameObject* h = handleRect.get(); h && h->rectTransform()) {
    RectTransform* rt = h->rectTransform();
    Vec2 lo = rt->anchorMin(), hi = rt->anchorMax();
    lo[axis] = hi[axis] = reversed ? 1.f - t : t;
    rt->setAnchorMin(lo);
    rt->setAnchorMax(hi);
  }
}

void Slider::onEnable() {
  value_ = clampValue(value_);
  updateVisuals();
}

}  // namespace plat
