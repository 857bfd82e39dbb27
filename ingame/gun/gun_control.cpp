/*
 * Turns touches into aim and shots. StartTouch checks the in-game state and the touched area and
 * calls beginAim, DragTouch only records the finger, and update turns the recorded offset into a
 * rig rotation or a crosshair position each frame until EndTouch fires or cancels. Two flags steer
 * update: isMove while a finger aims, and isReady, which lets the rig or crosshair ease back to
 * rest when no finger does. The touch channels are joined in start and again on each later
 * enabling, and left on disabling.
 */
#include "ingame/gun/gun_control.hpp"

#include <algorithm>
#include <cmath>

#include "core/game_object_provider.hpp"
#include "data/item_option.hpp"
#include "data/setting_data.hpp"
#include "data/user_data.hpp"
#include "ingame/gun/gun_links.hpp"
#include "ingame/gun/touch_handler.hpp"
#include "ingame/gun/tracking_aim_point.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/math/random.hpp"
#include "shell/main/game_control.hpp"

namespace {
// One per engine; the last gun to wake is the instance.
struct GunControlState {
  plat::Ref<GunControl> instance;
};
GunControlState& state() {
  return plat::Engine::current().local<GunControlState>();
}

constexpr const char* kAimReady = "aim-ready";
constexpr const char* kAim = "aim";
constexpr const char* kClay1 = "clayShooting1";
constexpr const char* kClay2 = "clayShooting2";

// Corner 0 is the left top and corner 1 the right bottom, with y growing upward and the edges
// included. With corners (-3, 2) and (3, -2), the point (1, 0) is inside and (1, 2.5) is not.
bool inRect(plat::Vec2 p, const std::vector<plat::Vec2>& a) {
  return p.x >= a[0].x && p.x <= a[1].x && p.y >= a[1].y && p.y <= a[0].y;
}
// Only the height counts here; the finger may be at any x.
bool inBand(plat::Vec2 p, const std::vector<plat::Vec2>& a) {
  return p.y >= a[1].y && p.y <= a[0].y;
}
}  // namespace

GunControl* GunControl::Instance() {
  return state().instance.get();
}

void GunControl::awake() {
  state().instance = this;
}

void GunControl::onDestroy() {
  // A gun that woke later has taken the place already and must keep it.
  if (state().instance.get() == this) state().instance.reset();
}

// A Stability option of 0.3 gives 0.7, so the sway is drawn at 70 percent.
float GunControl::BreathRankFromEquipment() {
  DataClass* hub = DataClass::Instance();
  if (!hub || !hub->userData) return 1;
  return 1 - hub->userData->GetEquippedItemOptionOf(ItemOption::OptionType::Stability);
}

float GunControl::Sensitivity() {
  SettingData* s = SettingData::Instance();
  return s ? s->sensitive : 1.f;
}

// The options are read once here, so a change of equipment afterwards does not alter breathRank. A
// crosshair or pivot already set is kept.
void GunControl::start() {
  breathRank = BreathRankFromEquipment();
  gunBreath = plat::Vec2(0.f);
  airBreath = plat::Vec3(0.f);
  if (gameStyle != TqGameStyle::AirGun && !circleAimPoint) {
    if (plat::GameObject* hairs = GameObjectProvider::GetObject("Hairs"))
      circleAimPoint = hairs->getComponent<TrackingAimPoint>();
  }
  if (gameStyle == TqGameStyle::ShotGun && !shotgunClone) {
    plat::GameObject& pivot = plat::Engine::current().createObject("shotgunDummy");
    pivot.transform().setPosition(transform().position());
    shotgunClone = &pivot.transform();
  }
  // An onEnable before this point does nothing, so the first subscription comes only when the
  // crosshair and the pivot have been set up.
  started_ = true;
  subscribe(true);
}

void GunControl::onEnable() {
  if (started_) subscribe(true);
}

void GunControl::onDisable() {
  subscribe(false);
}

void GunControl::subscribe(bool on) {
  TouchHandler* touch = TouchHandler::Instance();
  // The flag prevents a double subscription. Without a touch handler it stays unchanged, so a
  // later call can still subscribe.
  if (!touch || on == subscribed_) return;
  if (on) {
    touch->OnTouchBegin.add_OnAction(this, &GunControl::StartTouch);
    touch->OnTouchMove.add_OnAction(this, &GunControl::DragTouch);
    touch->OnTouchEnd.add_OnAction(this, &GunControl::EndTouch);
  } else {
    touch->OnTouchBegin.remove_OnAction(this, &GunControl::StartTouch);
    touch->OnTouchMove.remove_OnAction(this, &GunControl::DragTouch);
    touch->OnTouchEnd.remove_OnAction(this, &GunControl::EndTouch);
  }
  subscribed_ = on;
}

plat::Transform* GunControl::crosshair() const {
  TrackingAimPoint* aim = circleAimPoint.get();
  return aim ? aim->anchor.get() : nullptr;
}

// Levels the rig at once, without easing. In the shotgun mode the eased position is zeroed
// together with the crosshair, so the two agree.
void GunControl::InitAim() {
  isMove = false;
  transform().setLocalEulerAngles(plat::Vec3(0.f));
  if (DataClass* hub = DataClass::Instance(); hub && hub->gameData.selectedGameMode == TqGameMode::ShotGun) {
    if (TrackingAimPoint* aim = circleAimPoint.get()) aim->ResetPosition();
    aimPos_ = plat::Vec2(0.f);
  }
}

// Both flags are needed: update eases back to rest only with isMove off and isReady on.
void GunControl::ResetGun() {
  isMove = false;
  isReady = true;
}

// Takes at most two corners; when fewer are given, the others keep their values.
void GunControl::SetLimitArea(const std::vector<plat::Vec2>& corners) {
  for (size_t i = 0; i < 2 && i < corners.size(); ++i) limitArea[i] = corners[i];
}

void GunControl::SetLimitAllArea(int32_t id, float x, float y) {
  if (id == 0 || id == 1) allArea[static_cast<size_t>(id)] = {x, y};
}

void GunControl::SetlimitMoveArea(int32_t id, float x, float y) {
  if (id == 0 || id == 1) limitMoveArea[static_cast<size_t>(id)] = {x, y};
}

// Corner 0 holds the least x and greatest y, corner 1 the reverse. With (-100, 80) and (100, -80),
// the position (130, -95) becomes (100, -80).
void GunControl::ChangePosition(plat::Vec2& pos) const {
  const auto& a = limitMoveArea;
  if (pos.x < a[0].x)
    pos.x = a[0].x;
  else if (pos.x > a[1].x)
    pos.x = a[1].x;
  if (pos.y < a[1].y)
    pos.y = a[1].y;
  else if (pos.y > a[0].y)
    pos.y = a[0].y;
}

plat::GameObject* GunControl::CurrentTargetObj() const {
  DataClass* hub = DataClass::Instance();
  if (!hub) return nullptr;
  const auto& slots = hub->gameData.currentTargetObj;
  for (size_t i = 0; i < 2 && i < slots.size(); ++i)
    if (plat::GameObject* o = slots[i].get()) return o;
  return nullptr;
}

// A yaw of 350 becomes -10 and then -5; halved without the correction it would be 175, nearly the
// opposite way.
float GunControl::HarfAngle(float angle) {
  if (angle > 180)
    angle -= 360;
  else if (angle < -180)
    angle += 360;
  return angle * 0.5f;
}

// Each call lowers the speed, so it belongs once in a frame. From 5 it takes about four seconds to
// reach 1, and the last step may end slightly below.
float GunControl::CamSpeed() {
  if (camSpeed > 1) camSpeed -= plat::Engine::current().deltaTime();
  return camSpeed;
}

// The boost menu stops only new presses; a drag already under way can still move and end.
bool GunControl::inputBlocked(bool beginning) const {
  GameControl* main = GameControl::Instance();
  if (!main) return false;
  return main->exitMenuIsPop || (beginning && main->boostMenuIsPop);
}

// Takes gunDragPos as the touch-down point, so the caller must set it first. It also clears
// gunSecondPos, reloadTime and camSpeed to their starting values; a caller that wants to carry
// them over saves and restores them.
void GunControl::beginAim(bool sendAimStart, bool randomStartError) {
  gunFirstPos = gunDragPos;
  isMove = true;
  gunSecondPos = plat::Vec2(0.f);
  if (randomStartError) {
    plat::Random& r = plat::defaultRandom();
    float x = r.range(0.f, 0.3f);
    float y = r.range(-0.15f, 0.15f);
    angular = {x, y, 0};
  } else {
    angular = plat::Vec3(0.f);
  }
  isReady = false;
  camSpeed = 5;
  reloadTime = 0;
  // Easing starts from where the crosshair is shown now, perhaps halfway back to rest, so that it
  // does not jump on a press.
  if (plat::Transform* c = crosshair()) {
    auto* rect = c->isRect() ? static_cast<plat::RectTransform*>(c) : nullptr;
    aimPos_ = rect ? rect->anchoredPosition() : plat::Vec2(c->localPosition());
  }
  if (sendAimStart) GunLink::SendInGameEvent("AIMSTART");
}

void GunControl::StartTouch(plat::Vec2 pos) {
  if (inputBlocked(true)) return;
  const std::string st = GunLink::InGameState();
  const bool ready = st == kAimReady;
  const bool clay = st == kClay1 || st == kClay2;
  const TqGameStyle s = gameStyle;
  const bool crossStyle = s == TqGameStyle::AirPistol || s == TqGameStyle::Bonus;
  // The raising press and the air rifle need the full rectangle, while a press during a running
  // aim needs only the right height.
  if (ready || s == TqGameStyle::AirGun) {
    if (!inRect(pos, limitArea)) return;
  } else if ((s == TqGameStyle::ShotGun && clay) || (crossStyle && st == kAim)) {
    if (!inBand(pos, allArea)) return;
  } else {
    return;
  }
  gunDragPos = pos;
  if (ready) {
    beginAim(true, s == TqGameStyle::AirGun);
  } else if (s == TqGameStyle::ShotGun && st == kClay1) {
    // The clays are flying: no event, and reloadTime keeps running.
    const float keep = reloadTime;
    beginAim(false, false);
    reloadTime = keep;
  } else if ((s == TqGameStyle::ShotGun && st == kClay2) || (crossStyle && st == kAim)) {
    // The second shot starts from where the first left the crosshair.
    const plat::Vec2 second = gunSecondPos;
    const float keep = reloadTime;
    const float speed = camSpeed;
    beginAim(false, false);
    gunSecondPos = second;
    reloadTime = keep;
    camSpeed = speed;
  }
}

void GunControl::DragTouch(plat::Vec2 pos) {
  if (inputBlocked(false) || !isMove) return;
  const std::string st = GunLink::InGameState();
  if (st == kAim || st == kClay1 || st == kClay2) gunDragPos = pos;
}

// A release in a state that does not fit the style returns before isMove is cleared, so the aim
// goes on.
void GunControl::EndTouch(plat::Vec2 /*pos*/) {
  if (inputBlocked(false) || !isMove) return;
  const std::string st = GunLink::InGameState();
  const float sens = Sensitivity();
  switch (gameStyle) {
    case TqGameStyle::ShotGun:
      if (st != kClay1 && st != kClay2) return;
      isMove = false;
      // StartTouch carries reloadTime over between the shots, so after a first shot fired past
      // this limit a short second press fires as well.
      if (reloadTime < kQuickRelease) {
        isReady = true;
        GunLink::ClayStopFire();
        GunLink::SendInGameEvent("RELOAD");
        GunLink::TimeLimitReload();
        return;
      }
      // The offset is fixed before firing. isReady stays off, so the crosshair remains where the
      // shot left it and the next press can start from there.
      gunSecondPos = (gunDragPos - gunFirstPos) * shotgunSpeed * sens;
      ChangePosition(gunSecondPos);
      GunLink::GameFire();
      return;
    case TqGameStyle::Bonus:
      if (st != kAim) return;
      isMove = false;
      // Offsets add up over presses: a stored 20 and a new drag of 5 give 25, which the next press
      // in "aim" keeps.
      gunSecondPos += (gunDragPos - gunFirstPos) * shotgunSpeed * sens;
      ChangePosition(gunSecondPos);
      GunLink::GameFire();
      return;
    case TqGameStyle::AirGun:
    case TqGameStyle::AirPistol:
      if (st != kAim) return;
      isMove = false;
      // The rig or crosshair goes back to rest after a shot as well as after a cancel.
      isReady = true;
      if (reloadTime >= kQuickRelease) {
        GunLink::GameFire();
        return;
      }
      GunLink::SendInGameEvent("RELOAD");
      GunLink::TargetAirSTOP();
      GunLink::TimeLimitReload();
      return;
  }
}

// Moves a share of dt * 10 of the remaining way: at 0.02 s, from 0 toward 50, that is 10. The
// clamp to 1 keeps a frame longer than 0.1 s from overshooting.
void GunControl::moveCrosshair(float dt, float breathY) {
  plat::Transform* c = crosshair();
  gunBreath = {0, breathY};
  indexVec1 = (gunDragPos - gunFirstPos) * shotgunSpeed * Sensitivity();
  indexVec2 = indexVec1 + gunSecondPos;
  aimPos_ += (indexVec2 - aimPos_) * std::clamp(dt * 10, 0.f, 1.f);
  ChangePosition(aimPos_);
  // The breath is added to what is shown, not to the eased position, so the
  // sway keeps its size at any frame rate.
  plat::Vec2 shown = aimPos_ + gunBreath * breathRank;
  ChangePosition(shown);
  if (!c) return;
  if (c->isRect())
    static_cast<plat::RectTransform*>(c)->setAnchoredPosition(shown);
  else
    c->setLocalPosition(plat::Vec3(shown, c->localPosition().z));
}

// Shrinks the shown position toward the centre, by a fifth in a frame of 0.02 s, and leaves z
// alone. aimPos_ is not touched; beginAim reads it anew.
void GunControl::restCrosshair(float dt) {
  plat::Transform* c = crosshair();
  if (!c) return;
  const float t = std::clamp(dt * 10, 0.f, 1.f);
  if (c->isRect()) {
    auto* r = static_cast<plat::RectTransform*>(c);
    r->setAnchoredPosition(r->anchoredPosition() * (1 - t));
  } else {
    plat::Vec3 p = c->localPosition();
    c->setLocalPosition({p.x * (1 - t), p.y * (1 - t), p.z});
  }
}

// The pivot looks at the clay so that the rig need not: only half the yaw is taken, without pitch
// or roll. A clay 30 degrees to the right turns the rig toward 15.
void GunControl::turnTowardClay(float dt) {
  plat::GameObject* clay = CurrentTargetObj();
  plat::Transform* pivot = shotgunClone.get();
  if (!clay || !pivot) return;
  pivot->lookAt(clay->transform().position());
  const float yaw = HarfAngle(pivot->eulerAngles().y);
  pivot->setEulerAngles({0, yaw, 0});
  const float speed = CamSpeed();
  transform().setLocalRotation(plat::math::slerp(transform().localRotation(), pivot->rotation(), speed * dt));
}

void GunControl::update() {
  const float dt = plat::Engine::current().deltaTime();
  const float sens = Sensitivity();
  switch (gameStyle) {
    case TqGameStyle::AirGun:
      if (isMove) {
        reloadTime += dt;
        airBreath = {std::cos(reloadTime) * 0.05f, 0, 0};
        // Drag sets a rate, not a position: with angularSpeed 4 and sensitivity 1, a steady 0.5 to
        // the right turns 2 degrees per second and reaches the yaw limit in 0.25 s. Dragging up
        // lowers the pitch angle.
        angularDir = {(gunFirstPos.y - gunDragPos.y) * angularSpeed * dt * sens,
                      (gunDragPos.x - gunFirstPos.x) * angularSpeed * dt * sens, 0};
        angular += angularDir;
        angular.x = std::clamp(angular.x, kPitchMin, kPitchMax);
        angular.y = std::clamp(angular.y, -kYawMax, kYawMax);
        // The sway is added after the clamps and not stored in angular, so it neither builds up
        // nor uses up the turning range.
        transform().setLocalEulerAngles(angular + airBreath * breathRank);
      } else if (isReady) {
        transform().setLocalRotation(plat::math::slerp(transform().localRotation(), plat::math::identity(), dt * 10));
      }
      return;
    case TqGameStyle::ShotGun:
      if (isMove) {
        reloadTime += dt;
        moveCrosshair(dt, std::cos(reloadTime * 3) * 5);
        turnTowardClay(dt);
      } else if (isReady) {
        restCrosshair(dt);
        transform().setLocalRotation(plat::math::slerp(transform().localRotation(), plat::math::identity(), dt * 10));
      }
      return;
    case TqGameStyle::AirPistol:
      if (isMove) {
        reloadTime += dt;
        moveCrosshair(dt, std::cos(reloadTime * 2) * 3);
      } else if (isReady) {
        restCrosshair(dt);
      }
      return;
    case TqGameStyle::Bonus:
      if (isMove) {
        // No sway, and reloadTime is not counted, since EndTouch fires for this style without a
        // quick-release test.
        moveCrosshair(dt, 0);
      } else if (isReady) {
        restCrosshair(dt);
      }
      return;
  }
}
