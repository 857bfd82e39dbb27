#pragma once
// The screen areas of the aim, set on the live gun from marker objects of
// the in-game screen, so that they follow the layout on every screen shape:
// DragToAimPoint the rectangle where a press may start an aim, LimitAllArea
// one corner of the band for later presses and of the crosshair's movement
// rectangle, CamZPosControl a camera distance that keeps the reference
// height in view. The areas are applied again every frame, so a gun made
// after the markers, or a window resized mid-aim, gets them too.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class Camera;
class Transform;
}  // namespace plat

class DragToAimPoint : public plat::Behaviour {
 public:
  std::vector<plat::Ref<plat::Transform>> pointer;  // [0] top-left, [1] bottom-right of the start area
  plat::Ref<plat::Camera> cam;                      // the "UICamera" camera

  // The two corners in UI-camera world coordinates at the near plane.
  std::vector<plat::Vec2> Corners() const;
  void onEnable() override;
  void lateUpdate() override;

 private:
  void apply();
};

class LimitAllArea : public plat::Behaviour {
 public:
  plat::Ref<plat::Transform> pointer;  // a screen rectangle
  plat::Ref<plat::Camera> cam;
  int32_t id = 0;  // 0 top-left, 1 bottom-right
  float currentHeight = 0, currentWidth = 0;
  plat::Vec2 defaultScreenSize{768.f, 1360.f};

  // Half the canvas size for the screen now (as the Expand canvas gives it).
  void MeasureScreen();
  void awake() override;
  void onEnable() override;
  void lateUpdate() override;

 private:
  void apply();
};

class CamZPosControl : public plat::Behaviour {
 public:
  plat::Ref<plat::Camera> cam;
  plat::Ref<plat::Transform> myTrans;  // the camera's own transform when empty
  plat::Vec2 defaultScreenSize{768.f, 1360.f};
  bool everyFrame = false;
  int32_t tryCount = 0;

  void Place();
  void onEnable() override;
  void update() override;
};
