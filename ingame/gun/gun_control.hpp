#pragma once
// GunControl: turns the one finger into aim, on the first-person rig of each
// discipline. Press in "aim-ready" raises the gun ("AIMSTART"); dragging
// aims; lifting fires, or cancels ("RELOAD") when the rifle, the pistol or
// the shotgun's first shot is released within kQuickRelease seconds.
//
// Two aim models. The air rifle turns the whole rig: the drag offset from
// the touch-down point is a turning rate (angularSpeed degrees per second per
// UI world unit), clamped to a few degrees, with breath sway in degrees. The
// shotgun, pistol and bonus move the crosshair circleAimPoint: it eases
// toward the drag offset times shotgunSpeed (plus gunSecondPos), with breath
// sway in canvas units, inside limitMoveArea. The sway is scaled by
// breathRank = 1 - the worn Stability option; drags by the settings'
// sensitivity, read at every use.
//
// Touch positions are UI-camera world coordinates (TouchHandler); the
// in-game state and the calls into the controller go through GunLinks.
#include <vector>

#include "match/game_data.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

class TrackingAimPoint;
namespace plat {
class GameObject;
class Transform;
}  // namespace plat

class GunControl : public plat::Behaviour {
 public:
  static constexpr float kQuickRelease = 0.5f;
  static constexpr float kPitchMin = -1.6f, kPitchMax = 8.f;
  static constexpr float kYawMax = 0.5f;

  TqGameStyle gameStyle = TqGameStyle::AirGun;
  plat::Ref<TrackingAimPoint> circleAimPoint;
  plat::Ref<plat::Transform> shotgunClone;
  plat::Vec2 gunFirstPos{0.f};
  plat::Vec2 gunDragPos{0.f};
  plat::Vec2 gunSecondPos{0.f};
  float shotgunSpeed = 1;
  plat::Vec3 angularDir{0.f};
  plat::Vec3 angular{0.f};
  float angularSpeed = 4;
  bool isMove = false;
  bool isReady = true;
  float reloadTime = 0;
  plat::Vec2 gunBreath{0.f};
  plat::Vec3 airBreath{0.f};
  float breathRank = 1;
  std::vector<plat::Vec2> limitArea{plat::Vec2(0.f), plat::Vec2(0.f)};
  std::vector<plat::Vec2> allArea{plat::Vec2(0.f), plat::Vec2(0.f)};
  std::vector<plat::Vec2> limitMoveArea{plat::Vec2(0.f), plat::Vec2(0.f)};
  float index1 = 0, index2 = 0;
  plat::Vec2 indexVec1{0.f};
  plat::Vec2 indexVec2{0.f};
  float camSpeed = 5;

  // The live gun, or nullptr.
  static GunControl* Instance();

  void InitAim();
  void ResetGun();
  void SetLimitArea(const std::vector<plat::Vec2>& corners);
  void SetLimitAllArea(int32_t id, float x, float y);
  void SetlimitMoveArea(int32_t id, float x, float y);
  // Clamps a crosshair position into limitMoveArea.
  void ChangePosition(plat::Vec2& pos) const;
  // Clay slot 0 of GameData.currentTargetObj, else slot 1, else nullptr.
  plat::GameObject* CurrentTargetObj() const;
  // The angle in -180..180 (one correction of 360), halved.
  static float HarfAngle(float angle);
  // camSpeed less the frame time while above 1.
  float CamSpeed();

  // The touch channels' subscribers.
  void StartTouch(plat::Vec2 pos);
  void DragTouch(plat::Vec2 pos);
  void EndTouch(plat::Vec2 pos);

  // 1 - the worn Stability option (1 without a profile).
  static float BreathRankFromEquipment();
  // The settings' aim sensitivity (1 without settings).
  static float Sensitivity();

  void awake() override;
  void start() override;
  void onEnable() override;
  void onDisable() override;
  void onDestroy() override;
  void update() override;

 private:
  void subscribe(bool on);
  void beginAim(bool sendAimStart, bool randomStartError);
  void fireOrCancel(bool allowCancel);
  void moveCrosshair(float dt, float breathY);
  void restCrosshair(float dt);
  void turnTowardClay(float dt);
  bool inputBlocked(bool beginning) const;
  plat::Transform* crosshair() const;

  bool subscribed_ = false;
  bool started_ = false;
  plat::Vec2 aimPos_{0.f};  // the eased crosshair before the breath
};
