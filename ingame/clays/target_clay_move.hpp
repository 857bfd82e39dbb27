#pragma once
// TargetClayMove: one flying clay. It flies along its own forward axis at
// `speed` and along its own up axis at upSpeed plus the gravity gathered so
// far, the whole flight scaled by the season (levSpeed), the worn items'
// slow option (itemSpeed) and the slow boost (boostSpeed), so a slower clay
// also falls slower. It sits in slot `id` of the match state's clay slots
// while it flies; a hit (HitTarget) breaks it into its fragment set
// (breakPtc), and a fall below height 0 loses it: the in-game machine gets
// "CLAY_TIME_OVER" unless it is in "clayShooting2" with the other clay of
// the pair still in the air. Either way the clay is destroyed.
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/template.hpp"

namespace plat {
class Transform;
}

class TargetClayMove : public plat::Behaviour {
 public:
  static constexpr float kGravity = -9.8f;
  static constexpr float kMinSpeed = 15.f, kMaxSpeed = 20.f;
  static constexpr const char* kBodyName = "anchor";
  static constexpr const char* kSecondShotState = "clayShooting2";
  static constexpr const char* kLostEvent = "CLAY_TIME_OVER";

  int32_t id = 0;
  float speed = 0;
  float levSpeed = 1;
  float upSpeed = 0;
  float gravity = 0;
  float itemSpeed = 1;
  float boostSpeed = 1;
  plat::Ref<plat::Transform> tf;
  plat::Template breakPtc;
  // The launcher's pair this clay was thrown in (-1: none, a clay placed by
  // hand); a clay of an earlier pair neither takes nor signals a slot.
  int32_t pairNumber = -1;

  // Sets the slot and the initial upward speed (the launcher calls it right
  // after making the clay).
  void InitClay(int32_t slot, float up);
  // The season's speed factor: 0.85, 0.9, 0.95 for seasons 0 to 2, then 1.
  float GetLevelSpeed() const;
  static float LevelSpeedOf(int32_t season);
  // Adds one frame of gravity and returns the gravity gathered.
  float GravityCalc();
  // The flight's scale: itemSpeed * levSpeed * boostSpeed.
  float SpeedScale() const { return itemSpeed * levSpeed * boostSpeed; }
  // Empties its slot, leaves its fragment set where it is and is destroyed.
  void HitTarget();

  void start() override;
  void update() override;

 private:
  // Empties the slot when it holds this clay; true when it did.
  bool leaveSlot();
  void takeSlot();
  bool gone_ = false;
};
