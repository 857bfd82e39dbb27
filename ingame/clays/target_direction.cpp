/*
 * Turns an off-view clay's direction into an arrow angle: update aims the marker at the clay,
 * reads back its local angles as an offset, then replaces them with a roll.
 */
#include "ingame/clays/target_direction.hpp"

#include <cmath>

#include "match/data_class.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"

// Corrects by one turn at most, so the input must lie within -540..540.
float TargetDirection::Normalise(float degrees) {
  if (degrees > 180)
    degrees -= 360;
  else if (degrees < -180)
    degrees += 360;
  return degrees;
}

void TargetDirection::awake() {
  if (!tf) tf = &transform();
}

void TargetDirection::update() {
  DataClass* hub = DataClass::Instance();
  plat::GameObject* marker = targetAnchor.get();
  if (!hub || !marker) return;
  const auto& slots = hub->gameData.currentTargetObj;
  plat::GameObject* target = slots.size() > 1 ? slots[1].get() : nullptr;
  if (!target) return;
  plat::Transform& m = marker->transform();
  m.lookAt(target->transform().position());
  const plat::Vec3 e = m.localEulerAngles();
  // A yaw of 300 becomes 390, then 30, and a pitch of 350 becomes -10; the length is about 31.6,
  // beyond the default 15, so the marker shows.
  xx = Normalise(e.y + 90);
  yy = Normalise(e.x);
  length = std::sqrt(xx * xx + yy * yy);
  const bool show = length > showLength;
  // The marker turns about its own x axis only: an arrow round the view.
  if (show) m.setLocalEulerAngles({std::atan2(yy, xx) * 57.29578f, 0, 0});
  if (marker->activeSelf() != show) marker->setActive(show);
}
