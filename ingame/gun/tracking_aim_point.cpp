/*
 * Keeps a world-space aim point behind the on-screen crosshair and turns the gun model towards it.
 * start publishes target in the shared game data and tries setup, which lateUpdate repeats until a
 * GunControl exists. Tracking runs in lateUpdate, after the frame's update calls, so it sees where
 * they left the crosshair.
 */
#include "ingame/gun/tracking_aim_point.hpp"

#include "data/item_option.hpp"
#include "data/user_data.hpp"
#include "ingame/gun/gun_control.hpp"
#include "ingame/gun/scope_aim_time.hpp"
#include "match/data_class.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/space/camera.hpp"
#include "platform/ui/canvas.hpp"

namespace {
void show(const std::vector<plat::Ref<plat::GameObject>>& list, size_t i, bool on) {
  if (i < list.size())
    if (plat::GameObject* o = list[i].get()) o->setActive(on);
}
}  // namespace

void TrackingAimPoint::start() {
  DataClass* hub = DataClass::Instance();
  if (hub) hub->gameData.currentAimpoint1 = target;
  setupDone_ = setup();
}

bool TrackingAimPoint::setup() {
  DataClass* hub = DataClass::Instance();
  GunControl* gun = GunControl::Instance();
  if (!gun) return false;
  if (hub && !gunTrans)
    if (plat::GameObject* rig = hub->gameData.current1stCharObj.get()) gunTrans = rig->transform().find("anchor");
  // A gunTrans that is already set wins, then the first-person rig's child, then the gun's own. If
  // none is found, setup still succeeds and Tracking moves target without turning a gun.
  if (!gunTrans) gunTrans = gun->transform().find("anchor");
  switch (gun->gameStyle) {
    case TqGameStyle::AirPistol:
    // The bonus style shares the pistol's dot but hides both gauges.
    case TqGameStyle::Bonus: {
      const bool pistol = gun->gameStyle == TqGameStyle::AirPistol;
      show(aimImg, 0, false);
      show(aimImg, 1, true);
      show(gaugeObj, 0, pistol);
      show(gaugeObj, 1, pistol);
      if (pistol && hub && gaugeObj.size() > 1 && gaugeObj[1])
        if (auto* t = gaugeObj[1]->getComponent<ScopeAimTime>()) hub->gameData.scopeTime = t;
      break;
    }
    case TqGameStyle::ShotGun: {
      show(aimImg, 0, true);
      show(aimImg, 1, false);
      show(gaugeObj, 0, false);
      show(gaugeObj, 1, false);
      float barrel =
          hub && hub->userData ? hub->userData->GetEquippedItemOptionOf(ItemOption::OptionType::barrelScale) : 0;
      // A barrelScale of 0.5 gives a circle of 68 x 0.5 + 68 = 102 units a side.
      if (!aimImg.empty() && aimImg[0])
        if (plat::RectTransform* r = aimImg[0]->rectTransform())
          r->setSizeDelta(plat::Vec2(kCircleSize * barrel + kCircleSize));
      break;
    }
    case TqGameStyle::AirGun: break;
  }
  return true;
}

void TrackingAimPoint::ResetPosition() {
  if (plat::Transform* a = anchor.get()) {
    if (a->isRect())
      static_cast<plat::RectTransform*>(a)->setAnchoredPosition(plat::Vec2(0.f));
    else
      a->setLocalPosition({0, 0, a->localPosition().z});
  }
  Tracking();
}

void TrackingAimPoint::Tracking() {
  plat::Transform* a = anchor.get();
  plat::Transform* t = target.get();
  if (!a || !t) return;
  plat::Camera* main = nullptr;
  if (DataClass* hub = DataClass::Instance()) main = hub->gameData.mainCam.get();
  if (!main) main = plat::Camera::main();
  if (!main) return;
  plat::Vec3 vp;
  if (plat::Camera* c = cam.get()) {
    vp = c->worldToViewportPoint(a->position());
  } else {
    // An overlay canvas: world positions are screen pixels.
    plat::Vec2 screen = plat::Canvas::screenSize();
    // Dividing by the screen size gives the 0 to 1 viewport range: x = 480 on a 1920-wide screen
    // becomes 0.25. A zero size falls back to the centre.
    plat::Vec3 p = a->position();
    vp = {screen.x > 0 ? p.x / screen.x : 0.5f, screen.y > 0 ? p.y / screen.y : 0.5f, 0};
  }
  // Only the x and y of the viewport point are used; the distance from the main camera is set by
  // depth.
  t->setPosition(main->viewportToWorldPoint({vp.x, vp.y, depth}));
  if (plat::Transform* g = gunTrans.get()) {
    g->lookAt(t->position());
    // lookAt sets the rotation afresh on each call, so this 2-degree tilt has to follow it and
    // does not add up over frames.
    g->rotate({2, 0, 0}, plat::Space::Self);
  }
}

void TrackingAimPoint::lateUpdate() {
  if (!setupDone_) setupDone_ = setup();
  Tracking();
}
