#pragma once
// TouchHandler: the one finger of the game. Every frame it reads the
// engine's input (the mouse where the device has no touch screen, else the
// first touch) and raises begin, move and end with the position in world
// coordinates of the UI camera at its near clip plane. A second finger is
// never followed; a tracked finger that vanishes without an end phase ends
// the touch at (0, 0).
#include "core/events.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {
class Camera;
}

class TouchHandler : public plat::Behaviour {
 public:
  bool touchStart = false;  // a touch is in progress
  plat::Ref<plat::Camera> camUI;
  plat::Vec2 touchPos{0.f};
  plat::Vec2 dragPos{0.f};
  TqAction<plat::Vec2> OnTouchBegin;
  TqAction<plat::Vec2> OnTouchMove;
  TqAction<plat::Vec2> OnTouchEnd;

  // The live handler, or nullptr.
  static TouchHandler* Instance();

  // Store the position and raise the channel.
  void StartTouch(float x, float y);
  void DragTouch(float x, float y);
  void EndTouch(float x, float y);

  // A screen point (pixels, origin lower-left) in UI-camera world
  // coordinates at its near plane; the pixels themselves without a camera
  // (camUI, else the camera tagged "UICamera").
  plat::Vec2 ToWorld(plat::Vec2 screen) const;

  void awake() override;
  void onDestroy() override;
  void update() override;

 private:
  int fingerId_ = -1;
};
