#pragma once
// CameraZoomAnim: the air pistol's zoom, on its main camera. ZoomIn narrows
// the field of view to 3.5 degrees less 2 x the worn Zoom2 option and 0.6
// per zoom boost level, turning toward the paper target's face with a small
// random error; ZoomOut goes back to the field of view the camera had.
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class Camera;
}

class CameraZoomAnim : public plat::Behaviour {
 public:
  static constexpr float kBaseZoom = 3.5f;
  static constexpr float kBoostStep = 0.6f;
  // The narrowest field of view, so that no option or boost can make it 0
  // or negative.
  static constexpr float kMinZoom = 0.2f;

  plat::Ref<plat::Camera> cam;  // its own camera when empty
  float backupZoomValue = 60;
  float zoomValue = kBaseZoom;
  int32_t zoomType = 0;  // 0 idle, 1 zooming in, 2 zooming out
  float speed = 10;
  plat::Quat point = plat::math::identity();
  float boostRat = 0;
  float itemRat = 0;

  void ZoomIn();
  void ZoomOut();

  void start() override;
  void update() override;

 private:
  plat::Camera* camera();
};
