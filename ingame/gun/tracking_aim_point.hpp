#pragma once
// TrackingAimPoint: the crosshair ("Hairs") of the shotgun, pistol and bonus
// rigs. Every frame the crosshair's place on the screen is turned into the
// world point `depth` units in front of the main camera; `target` (the aim
// point the hit test uses, GameData.currentAimpoint1) moves there and the
// gun model (the rig's child "anchor") looks at it.
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class Camera;
class GameObject;
class Transform;
}  // namespace plat

class TrackingAimPoint : public plat::Behaviour {
 public:
  // The shotgun circle's side at barrelScale 0, canvas units.
  static constexpr float kCircleSize = 68;

  plat::Ref<plat::Transform> anchor;                  // the crosshair's screen rectangle
  std::vector<plat::Ref<plat::GameObject>> gaugeObj;  // the aim-time gauges; [1] carries ScopeAimTime for the pistol
  std::vector<plat::Ref<plat::GameObject>> aimImg;    // [0] the shotgun circle, [1] the dot
  plat::Ref<plat::Transform> gunTrans;
  plat::Ref<plat::Camera> cam;  // the camera the crosshair is drawn with (none: an overlay canvas)
  plat::Ref<plat::Transform> target;
  float depth = 10;

  // The crosshair to the centre, then one tracking update.
  void ResetPosition();
  // The tracking of one frame (also run by ResetPosition).
  void Tracking();

  void start() override;
  void lateUpdate() override;

 private:
  // Finds the rig's gun model and shows the parts of this gun style; false
  // while there is no rig yet.
  bool setup();
  bool setupDone_ = false;
};
