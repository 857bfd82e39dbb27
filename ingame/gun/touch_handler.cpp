#include "ingame/gun/touch_handler.hpp"

#include "platform/core/engine.hpp"
#include "platform/core/input.hpp"
#include "platform/space/camera.hpp"

namespace {
struct TouchHandlerState {
  plat::Ref<TouchHandler> instance;
};
TouchHandlerState& state() {
  return plat::Engine::current().local<TouchHandlerState>();
}
}  // namespace

TouchHandler* TouchHandler::Instance() {
  return state().instance.get();
}

void TouchHandler::awake() {
  state().instance = this;
}

void TouchHandler::onDestroy() {
  if (state().instance.get() == this) state().instance.reset();
}

plat::Vec2 TouchHandler::ToWorld(plat::Vec2 screen) const {
  const plat::Camera* cam = camUI.get();
  if (!cam) cam = plat::findCameraWithTag("UICamera");
  if (!cam) return screen;
  plat::Vec3 w = cam->screenToWorldPoint(plat::Vec3(screen, cam->nearClipPlane));
  return {w.x, w.y};
}

void TouchHandler::StartTouch(float x, float y) {
  touchStart = true;
  touchPos = {x, y};
  dragPos = touchPos;
  OnTouchBegin.doAction(touchPos);
}

void TouchHandler::DragTouch(float x, float y) {
  dragPos = {x, y};
  OnTouchMove.doAction(dragPos);
}

void TouchHandler::EndTouch(float x, float y) {
  touchStart = false;
  fingerId_ = -1;
  dragPos = {x, y};
  OnTouchEnd.doAction(dragPos);
}

void TouchHandler::update() {
  const plat::Input& in = plat::Engine::current().input();
  // The mouse on a desktop, unless a finger is down or a touch of a finger
  // is in progress (a touch screen on the desktop, or the scripted player's
  // finger): then the fingers, as on a phone.
  const bool fingers = in.touchCount() > 0 || (touchStart && fingerId_ >= 0);
  if (!in.touchSupported() && !fingers) {
    plat::Vec2 p = ToWorld(in.mousePosition());
    if (in.mouseButtonDown(0) && !touchStart) {
      StartTouch(p.x, p.y);
    } else if (in.mouseButtonUp(0) && touchStart) {
      EndTouch(p.x, p.y);
    } else if (in.mouseButton(0) && touchStart) {
      DragTouch(p.x, p.y);
    }
    return;
  }
  if (in.touchCount() > 0) {
    const plat::Touch& first = in.touch(0);
    if (first.phase == plat::TouchPhase::Began) {
      fingerId_ = first.fingerId;
      plat::Vec2 p = ToWorld(first.position);
      StartTouch(p.x, p.y);
      return;
    }
  }
  if (!touchStart) return;
  // Only the finger that began the touch moves or ends it.
  for (int i = 0; i < in.touchCount(); ++i) {
    const plat::Touch& t = in.touch(i);
    if (t.fingerId != fingerId_) continue;
    plat::Vec2 p = ToWorld(t.position);
    if (t.phase == plat::TouchPhase::Ended || t.phase == plat::TouchPhase::Canceled) {
      fingerId_ = -1;
      EndTouch(p.x, p.y);
    } else if (t.phase == plat::TouchPhase::Moved) {
      DragTouch(p.x, p.y);
    }
    return;
  }
  fingerId_ = -1;
  EndTouch(0, 0);
}
