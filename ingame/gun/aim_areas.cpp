/*
 * Reads marker transforms from the screen layout and hands the live gun its aiming limits as plain
 * numbers. Marker positions are flattened onto the UI camera's near plane, while the crosshair's
 * movement limits are worked out in canvas units from the reference size and the current screen.
 * Without a live gun the markers do nothing and try again on the next frame.
 */
#include "ingame/gun/aim_areas.hpp"

#include <algorithm>
#include <cmath>

#include "ingame/gun/gun_control.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/space/camera.hpp"
#include "platform/ui/canvas.hpp"

namespace {
plat::Camera* uiCamera(const plat::Ref<plat::Camera>& cam) {
  if (plat::Camera* c = cam.get()) return c;
  return plat::findCameraWithTag("UICamera");
}

// Going to screen space and back at the near plane puts markers of different depths on one plane,
// where their x and y can be compared. Without a camera the raw world position is used.
plat::Vec2 toUiWorld(const plat::Transform& t, const plat::Ref<plat::Camera>& cam) {
  plat::Camera* c = uiCamera(cam);
  plat::Vec3 p = t.position();
  if (!c) return {p.x, p.y};
  plat::Vec3 screen = c->worldToScreenPoint(p);
  plat::Vec3 w = c->screenToWorldPoint({screen.x, screen.y, c->nearClipPlane});
  return {w.x, w.y};
}

// The taller of the reference height and the height the reference width
// gives on this screen: what the Expand canvas spans.
float canvasHeight(plat::Vec2 def) {
  // On a 1080 x 2400 screen the 768 x 1360 reference gives 768 / 1080 x 2400 = 1707, which beats
  // 1360; the width stays 768.
  plat::Vec2 s = plat::Canvas::screenSize();
  return s.x > 0 ? std::max(def.y, def.x / s.x * s.y) : def.y;
}
float canvasWidth(plat::Vec2 def) {
  plat::Vec2 s = plat::Canvas::screenSize();
  return s.y > 0 ? std::max(def.x, def.y * s.x / s.y) : def.x;
}
}  // namespace

std::vector<plat::Vec2> DragToAimPoint::Corners() const {
  std::vector<plat::Vec2> out;
  for (size_t i = 0; i < 2 && i < pointer.size(); ++i)
    if (plat::Transform* t = pointer[i].get()) out.push_back(toUiWorld(*t, cam));
  return out;
}

void DragToAimPoint::apply() {
  GunControl* gun = GunControl::Instance();
  std::vector<plat::Vec2> c = Corners();
  // A missing marker yields fewer than two corners, and the gun then keeps its previous area.
  if (gun && c.size() == 2) gun->SetLimitArea(c);
}

void DragToAimPoint::onEnable() {
  apply();
}

void DragToAimPoint::lateUpdate() {
  apply();
}

void LimitAllArea::MeasureScreen() {
  currentHeight = canvasHeight(defaultScreenSize) * 0.5f;
  currentWidth = canvasWidth(defaultScreenSize) * 0.5f;
}

void LimitAllArea::awake() {
  MeasureScreen();
}

void LimitAllArea::apply() {
  GunControl* gun = GunControl::Instance();
  plat::Transform* p = pointer.get();
  if (!gun || !p || (id != 0 && id != 1)) return;
  plat::Vec2 w = toUiWorld(*p, cam);
  gun->SetLimitAllArea(id, w.x, w.y);
  plat::Vec2 a =
      p->isRect() ? static_cast<plat::RectTransform*>(p)->anchoredPosition() : plat::Vec2(p->localPosition());
  // Shifts an offset measured from a screen corner to one measured from the centre. With half
  // sizes of 384 and 680, a top-left marker at (20, -30) gives (-364, 650).
  if (id == 0)
    gun->SetlimitMoveArea(0, a.x - currentWidth, a.y + currentHeight);
  else
    gun->SetlimitMoveArea(1, a.x + currentWidth, a.y - currentHeight);
}

void LimitAllArea::onEnable() {
  apply();
}

void LimitAllArea::lateUpdate() {
  MeasureScreen();
  apply();
}

void CamZPosControl::Place() {
  plat::Camera* c = cam.get();
  if (!c) c = gameObject().getComponent<plat::Camera>();
  if (!c) return;
  plat::Transform* t = myTrans.get();
  if (!t) t = &c->transform();
  const float z = -0.5f * canvasHeight(defaultScreenSize) * std::tan(c->fieldOfView * plat::math::kDeg2Rad);
  t->setLocalPosition({0, 0, z});
}

void CamZPosControl::onEnable() {
  // Restarting the count makes the camera get placed again after each enable.
  tryCount = 0;
}

void CamZPosControl::update() {
  ++tryCount;
  // The second frame: the canvas has its size by then.
  if (tryCount == 2 || (tryCount > 2 && everyFrame)) Place();
}
