#pragma once
// TargetDirection: on the shotgun rig, a marker that points toward the clay
// in play when it is far from where the gun looks. Every frame with a clay
// in the second slot, the marker looks at it; its yaw (plus 90) and pitch
// in the rig's frame, each brought into -180..180, give the offset xx, yy,
// whose length decides: beyond showLength the marker shows, turned about its
// own x axis toward the clay; within it, it hides.
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat

class TargetDirection : public plat::Behaviour {
 public:
  plat::Ref<plat::Transform> tf;
  plat::Ref<plat::GameObject> targetAnchor;
  float xx = 0, yy = 0;
  float showLength = 15;
  float length = 0;

  // An angle in degrees brought into -180..180.
  static float Normalise(float degrees);

  void awake() override;
  void update() override;
};
