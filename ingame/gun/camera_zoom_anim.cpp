/*
 * Eases a camera between its resting view and a closer view of the target face. ZoomIn and ZoomOut
 * only set goals and zoomType (1 in, 2 out, 0 at rest); update does the moving and returns to 0 on
 * arrival. start must run before the first zoom, as it records the field of view to return to.
 */
#include "ingame/gun/camera_zoom_anim.hpp"

#include <algorithm>
#include <cmath>

#include "data/item_option.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/random.hpp"
#include "platform/space/camera.hpp"

plat::Camera* CameraZoomAnim::camera() {
  if (!cam) cam = gameObject().getComponent<plat::Camera>();
  return cam.get();
}

void CameraZoomAnim::start() {
  if (plat::Camera* c = camera()) backupZoomValue = c->fieldOfView;
  DataClass* hub = DataClass::Instance();
  if (hub && hub->userData) itemRat = 2 * hub->userData->GetEquippedItemOptionOf(ItemOption::OptionType::Zoom2);
}

void CameraZoomAnim::ZoomIn() {
  plat::Camera* c = camera();
  DataClass* hub = DataClass::Instance();
  // Without a target face the zoom still runs, keeping the last stored rotation.
  if (c && hub && hub->gameData.currentTargetObj.size() > 1)
    if (plat::GameObject* face = hub->gameData.currentTargetObj[1].get()) {
      // Shifts the aim by at most 0.03 units, so it rarely lands on the exact centre.
      plat::Vec2 r = plat::defaultRandom().insideUnitCircle() * 0.03f;
      plat::Vec3 aim = face->transform().position() + plat::Vec3(r.x, r.y, 0);
      point = plat::math::lookRotation(aim - c->transform().position());
    }
  const int32_t level = hub ? hub->gameData.GetBoostLevel("zoom") : 0;
  boostRat = static_cast<float>(level) * kBoostStep;
  // A smaller field of view is a stronger zoom, so both bonuses subtract, down to the kMinZoom
  // floor.
  zoomValue = std::max(kMinZoom, kBaseZoom - itemRat - boostRat);
  zoomType = 1;
}

void CameraZoomAnim::ZoomOut() {
  zoomType = 2;
}

void CameraZoomAnim::update() {
  plat::Camera* c = camera();
  if (!c || zoomType == 0) return;
  const float dt = plat::Engine::current().deltaTime();
  // A long frame could otherwise overshoot: 0.5 s at speed 4 gives 2, twice the remaining way.
  const float t = std::clamp(dt * speed, 0.f, 1.f);
  const float goal = zoomType == 1 ? zoomValue : backupZoomValue;
  const plat::Quat rot = zoomType == 1 ? point : plat::math::identity();
  plat::Transform& tr = c->transform();
  c->fieldOfView += (goal - c->fieldOfView) * t;
  tr.setLocalRotation(plat::math::slerp(tr.localRotation(), rot, dt * speed));
  // Easing by a fraction only creeps closer, so the last 0.1 degree is snapped.
  if (std::abs(c->fieldOfView - goal) <= 0.1f) {
    c->fieldOfView = goal;
    tr.setLocalRotation(rot);
    zoomType = 0;
  }
}
