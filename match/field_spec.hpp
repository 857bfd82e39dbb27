#pragma once
// FieldSpec: marks the fixed places of the in-game scene (where the shooter
// figure, the first-person rig and the paper target go) and switches the
// field cameras. One live instance per engine.
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
class Transform;
}  // namespace plat

class FieldSpec : public plat::Behaviour {
 public:
  // The object of the field cameras' tab selector: its first component
  // offering the by-name operation TabSelect(int) (the tab widgets do).
  plat::Ref<plat::GameObject> camAnimTab;
  plat::Ref<plat::Transform> charPoint;
  plat::Ref<plat::Transform> chat1stPoint;
  plat::Ref<plat::Transform> targetPoint;

  // The live instance made last in this engine (once the in-game scene's
  // has gone with its scene, the main scene's again), or nullptr.
  static FieldSpec* Instance();

  // Selects field camera camNum; -1 selects none (the first-person view).
  // Does nothing without a selector object or when none of its components
  // has TabSelect(int).
  void ActiveFieldCam(int32_t camNum);

  void awake() override;
  void onDestroy() override;
};
