#pragma once
// TriggerLink: on a target's collider, the way to the target's controller.
// The hit test that strikes the collider calls PassHit, which runs the
// controller's hit operation ("HitTarget", by name, on every component of
// targetControl that has one), so the collider can sit anywhere below the
// controller.
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
}

class TriggerLink : public plat::Behaviour {
 public:
  // The operation run on the controller.
  static constexpr const char* hitOperation = "HitTarget";

  plat::Ref<plat::GameObject> targetControl;

  // Passes the hit on; false when no controller took it (none linked, or
  // it is inactive).
  bool PassHit();
};
