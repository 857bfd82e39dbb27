/*
 * Tells the type registry the gun components by name, with the fields and methods that can be
 * reached by those names. Each chain names one type and then its members; the strings stand apart
 * from the C++ names, so renaming a member in code leaves the registered name as it was. Running
 * state, such as the touch positions and the isMove and isReady flags of GunControl, is left
 * unregistered.
 */
#include "ingame/gun/register_gun.hpp"

#include "ingame/gun/aim_areas.hpp"
#include "ingame/gun/camera_zoom_anim.hpp"
#include "ingame/gun/char_outfit.hpp"
#include "ingame/gun/gun_control.hpp"
#include "ingame/gun/scope_aim_time.hpp"
#include "ingame/gun/touch_handler.hpp"
#include "ingame/gun/tracking_aim_point.hpp"
#include "ingame/screens/time_limit.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/render/renderer.hpp"
#include "platform/space/camera.hpp"
#include "platform/ui/image.hpp"
#include "shell/widgets/tq_tab.hpp"

void registerGunTypes(plat::TypeRegistry& reg) {
  // These touch methods are registered, while those of the same names in GunControl are not:
  // GunControl gets its touches by subscribing to the handler's channels.
  reg.component<TouchHandler>("TouchHandler")
      .field("camUI", &TouchHandler::camUI)
      .method("StartTouch", &TouchHandler::StartTouch)
      .method("DragTouch", &TouchHandler::DragTouch)
      .method("EndTouch", &TouchHandler::EndTouch);

  // The three area lists are read at entries 0 and 1 without a size test, so values given through
  // these fields need two corners each. An empty circleAimPoint is looked up in start, except for
  // the air rifle. HarfAngle uses no object, hence staticMethod.
  reg.component<GunControl>("GunControl")
      .field("gameStyle", &GunControl::gameStyle)
      .field("circleAimPoint", &GunControl::circleAimPoint)
      .field("shotgunSpeed", &GunControl::shotgunSpeed)
      .field("angularSpeed", &GunControl::angularSpeed)
      .field("limitArea", &GunControl::limitArea)
      .field("allArea", &GunControl::allArea)
      .field("limitMoveArea", &GunControl::limitMoveArea)
      .method("InitAim", &GunControl::InitAim)
      .method("ResetGun", &GunControl::ResetGun)
      .method("SetLimitAllArea", &GunControl::SetLimitAllArea)
      .method("SetlimitMoveArea", &GunControl::SetlimitMoveArea)
      .method("CamSpeed", &GunControl::CamSpeed)
      .staticMethod("HarfAngle", &GunControl::HarfAngle);

  // GunControl moves the transform in anchor as its crosshair. With anchor empty the aim is still
  // worked out, but nothing is moved on the screen.
  reg.component<TrackingAimPoint>("TrackingAimPoint")
      .field("anchor", &TrackingAimPoint::anchor)
      .field("gaugeObj", &TrackingAimPoint::gaugeObj)
      .field("aimImg", &TrackingAimPoint::aimImg)
      .field("gunTrans", &TrackingAimPoint::gunTrans)
      .field("cam", &TrackingAimPoint::cam)
      .field("target", &TrackingAimPoint::target)
      .field("depth", &TrackingAimPoint::depth)
      .method("ResetPosition", &TrackingAimPoint::ResetPosition);

  reg.component<DragToAimPoint>("DragToAimPoint")
      .field("pointer", &DragToAimPoint::pointer)
      .field("cam", &DragToAimPoint::cam);

  reg.component<LimitAllArea>("LimitAllArea")
      .field("pointer", &LimitAllArea::pointer)
      .field("cam", &LimitAllArea::cam)
      .field("id", &LimitAllArea::id)
      .field("defaultScreenSize", &LimitAllArea::defaultScreenSize);

  reg.component<CamZPosControl>("CamZPosControl")
      .field("cam", &CamZPosControl::cam)
      .field("myTrans", &CamZPosControl::myTrans)
      .field("defaultScreenSize", &CamZPosControl::defaultScreenSize)
      .field("everyFrame", &CamZPosControl::everyFrame);

  // The air pistol's outfit adds this component itself when the placed camera has none; it then
  // runs with the defaults in its class, a speed of 10 and a zoomValue of 3.5.
  reg.component<CameraZoomAnim>("CameraZoomAnim")
      .field("cam", &CameraZoomAnim::cam)
      .field("zoomValue", &CameraZoomAnim::zoomValue)
      .field("speed", &CameraZoomAnim::speed)
      .method("ZoomIn", &CameraZoomAnim::ZoomIn)
      .method("ZoomOut", &CameraZoomAnim::ZoomOut);

  // The air rifle's outfit searches the worn scope's model for this type and stores the one it
  // finds as scopeTime in the game data.
  reg.component<ScopeAimTime>("ScopeAimTime")
      .field("gauge", &ScopeAimTime::gauge)
      .field("targetTrackingObj", &ScopeAimTime::targetTrackingObj)
      .field("fullGaugePin", &ScopeAimTime::fullGaugePin)
      .field("fullGaugeBack", &ScopeAimTime::fullGaugeBack)
      .field("infoTab", &ScopeAimTime::infoTab)
      .field("aimView", &ScopeAimTime::aimView)
      .method("StartAim", &ScopeAimTime::StartAim)
      .method("StopAim", &ScopeAimTime::StopAim)
      .method("TimeOver", &ScopeAimTime::TimeOver);

  // UpdateOutfit is virtual, so a call through this registered pointer reaches the derived kind's
  // version. That is why the derived types below do not register it again.
  reg.component<CharOutfit>("CharOutfit")
      .field("anim", &CharOutfit::anim)
      .field("gloveRenderer", &CharOutfit::gloveRenderer)
      .field("gloveTab", &CharOutfit::gloveTab)
      .field("fpsCamPoint", &CharOutfit::fpsCamPoint)
      .method("UpdateOutfit", &CharOutfit::UpdateOutfit)
      .method("SoundPop", &CharOutfit::SoundPop);
  // The derived kinds name CharOutfit as their base and list only their own members; a field added
  // to the base belongs in the base's chain above.
  reg.component<AirgunCharOutfit, CharOutfit>("AirgunCharOutfit")
      .field("gunBodyPoint", &AirgunCharOutfit::gunBodyPoint)
      .field("scopePoint", &AirgunCharOutfit::scopePoint);
  reg.component<AirpistolCharOutfit, CharOutfit>("AirpistolCharOutfit")
      .field("gunBodyPoint", &AirpistolCharOutfit::gunBodyPoint)
      .field("gogglePoint", &AirpistolCharOutfit::gogglePoint);
  // With useBullet off, the four shell points are neither dressed nor shown or hidden. A firePoint
  // given here is replaced when the worn barrel's model brings its own.
  reg.component<ShotgunCharOutfit, CharOutfit>("ShotgunCharOutfit")
      .field("gunBodyPoint", &ShotgunCharOutfit::gunBodyPoint)
      .field("gunBarrelPoint", &ShotgunCharOutfit::gunBarrelPoint)
      .field("useBullet", &ShotgunCharOutfit::useBullet)
      .field("gunBulletPoint1", &ShotgunCharOutfit::gunBulletPoint1)
      .field("gunBulletPoint2", &ShotgunCharOutfit::gunBulletPoint2)
      .field("placeBulletPoint1", &ShotgunCharOutfit::placeBulletPoint1)
      .field("placeBulletPoint2", &ShotgunCharOutfit::placeBulletPoint2)
      .field("popOutBulletPrefab", &ShotgunCharOutfit::popOutBulletPrefab)
      .field("gunFireFxPrefab", &ShotgunCharOutfit::gunFireFxPrefab)
      .field("firePoint", &ShotgunCharOutfit::firePoint)
      .method("SetBulletDisplay", &ShotgunCharOutfit::SetBulletDisplay)
      .method("PopOutBullet", &ShotgunCharOutfit::PopOutBullet)
      .method("GunFire", &ShotgunCharOutfit::GunFire);

  // Registered apart from the outfit, so an event can arrive at another object and reach the
  // outfit through this field; with the field empty the event does nothing.
  reg.component<AnimationGunFireEvent>("AnimationGunFireEvent")
      .field("outfit", &AnimationGunFireEvent::outfit)
      .method("GunFire", &AnimationGunFireEvent::GunFire);
}
