#pragma once
// TargetBonusControl: one pop-up target of the bonus round. Its own state
// machine (the graph "target-bonus") runs an appearance and calls, in order:
//
//   hide    InitTarget                      START -> pop
//   pop     SetMode, TargetPop              NEXT  -> move   BREAK -> break
//   move    TargetMove                      BREAK -> break  TIMEOUT -> down
//   down    TargetDown                      NEXT  -> failed BREAK -> break
//   failed  TargetFailed                    FINISHED -> hide
//   break   TargetBreak, TargetBreakDown    END   -> hide
//
// The tweens end in TargetPopEnd (NEXT), RotAnimEnd (the next sway) and the
// sinks' completions (NEXT after a time-out, END after a break). The target
// times itself out: once its time up has passed while the machine is in
// "move" it sends TIMEOUT, once per appearance.
//
// Placement: xAnimAnchor carries the sideways slide (local x), rotAnimAnchor
// the sway (local z angle), yAnimAnchor the rise, the sink and the bob (local
// y, yHidePos in cover, yShowPos up), scaleAnchor the size; the break effect
// is spawned at targetAnchor.
#include <cstdint>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/curve.hpp"

namespace plat {
class GameObject;
class Transform;
namespace fsm {
class StateMachine;
}
}  // namespace plat
class TqTab;

class TargetBonusControl : public plat::Behaviour {
 public:
  enum class TargetState : int32_t { Hide = 0, Ready = 1, Active = 2, Break = 3 };

  // Seconds of the rise and of each sink.
  static constexpr float popSeconds = 0.3f;
  static constexpr int32_t wholeTab = 0;
  static constexpr int32_t brokenTab = 1;

  TargetState targetState = TargetState::Hide;
  plat::Ref<plat::fsm::StateMachine> fsm;
  plat::Ref<TqTab> targetStateTab;  // 0 whole, 1 broken
  plat::Ref<plat::Transform> xAnimAnchor;
  plat::Ref<plat::Transform> rotAnimAnchor;
  plat::Ref<plat::Transform> yAnimAnchor;
  plat::Ref<plat::Transform> scaleAnchor;
  plat::Ref<plat::Transform> targetAnchor;
  plat::Ref<plat::GameObject> explodeFXPrefab;  // copied at targetAnchor on a break
  float xAnimOffset = 0.5f;
  float yHidePos = -1.64f;
  float yShowPos = 0;
  float yAnimOffset = -0.33f;
  float rotAnimOffset = 40;
  float minScale = 0.5f;
  float maxScale = 1.5f;
  bool isRotAnim = false;
  bool isMoveAnim = false;
  bool isYMoveAnim = false;
  float speed = 0;
  float rotSpeed = 0;
  float activeDuration = 0;
  float targetEndTime = 0;
  bool rotDir = false;
  float startTime = 0;
  // Seconds up, by the seconds since the target was made.
  plat::Curve activeTimeCurve = plat::Curve::constant(2.f);

  void awake() override;
  // The time-out check.
  void update() override;
  // A tap straight on the target's collider.
  void onPointerDown() override { HitTarget(); }

  void InitTarget();
  void SetMode();
  void TargetPop();
  void TargetPopEnd();
  void TargetMove();
  void RotAnimEnd();
  void TargetDown();
  void TargetDownEnd();
  // Does nothing: a target that timed out costs the player nothing.
  void TargetFailed() {}
  void TargetBreak();
  void TargetBreakDown();
  void TargetBreakDownEnd();
  bool IsActiveTarget() const { return targetState != TargetState::Hide; }
  // The hit operation (the collider's trigger link, or a tap): "BREAK" to
  // the machine, which takes it only while the target is up.
  void HitTarget();

 private:
  void SendToMachine(const char* event);
  void StopTweens();
  void Sway();
};
