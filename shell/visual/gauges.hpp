#pragma once
// Gauges that ease towards the value they are given: a filled image, and an
// image whose object is scaled. Both show the first value after each
// enabling at once and ease to later ones on the smoothed frame time,
// snapping to the target once within kSnap of it. A later value also
// restarts effectObject (deactivated, then activated), which is hidden
// whenever the gauge is enabled.
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
class Image;
}  // namespace plat

class TqGaugeLerpAnim : public plat::Behaviour {
 public:
  static constexpr float kSnap = 0.01f;

  float val = 0;  // the target
  float speed = 0.5f;
  plat::Ref<plat::GameObject> effectObject;
  plat::Ref<plat::Image> gaugeImage;  // empty: the object's own image
  bool isStarted = false;

  float Val() const { return val; }
  void Val(float value);
  // The image's fill itself; 0 without an image, where writes do nothing.
  float FillAmount() const;
  void FillAmount(float value);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
};

// The value is shown as the local scale of the image's object: the value on
// the chosen axes, 1 on the others.
class TqGaugeLerpScaleAnim : public plat::Behaviour {
 public:
  static constexpr float kSnap = 0.01f;

  float val = 0;
  float speed = 0.5f;
  plat::Ref<plat::GameObject> effectObject;
  bool x = false, y = false, z = false;
  plat::Ref<plat::Image> gaugeImage;  // empty: the object's own image
  float currentVal = 0;               // what is shown
  bool isStarted = false;

  float Val() const { return val; }
  void Val(float value);
  // Reads the target (0 without an image); a write scales the image's
  // object to it at once, leaving the target and the eased value alone.
  float FillAmount() const;
  void FillAmount(float value);

  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;

 private:
  void show(float value);
};
