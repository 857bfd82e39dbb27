#pragma once
// A slider: a value between minValue and maxValue (whole numbers only when
// wholeNumbers), set by code or by pressing and dragging along it. A change
// of value runs the calls bound in scene data ("onValueChanged", given the
// value as a float) and the listeners of onValueChanged. The fill rect's
// anchors and the handle rect's anchors follow the value.
#include "platform/core/object.hpp"
#include "platform/core/signal.hpp"
#include "platform/math/math.hpp"
#include "platform/ui/scene_calls.hpp"
#include "platform/ui/selectable.hpp"

namespace plat {

class GameObject;

enum class SliderDirection : uint8_t { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

class Slider : public Selectable {
 public:
  Slider();

  float minValue = 0, maxValue = 1;
  bool wholeNumbers = false;
  SliderDirection direction = SliderDirection::LeftToRight;
  Ref<GameObject> fillRect, handleRect;
  Signal<float> onValueChanged;

  float value() const;
  // Clamps (and rounds, with wholeNumbers); notifies only when the value changed.
  void setValue(float v);
  void setValueWithoutNotify(float v);
  // 0..1 between minValue and maxValue.
  float normalizedValue() const;
  void setNormalizedValue(float t);
  // Sets the value from a point in the slider's local units (the pointer).
  void setValueFromLocalPoint(Vec2 local);
  SceneCalls& boundCalls() { return onValueChangedCalls_; }

  void onEnable() override;

 private:
  friend void registerUiTypes();
  float clampValue(float v) const;
  void updateVisuals();
  float value_ = 0;
  SceneCalls onValueChangedCalls_;
};

}  // namespace plat
