#pragma once
// TargetAirControl: the paper target of the air rifle and the air pistol. It
// sizes the target for the stage and the zoom boost, shows the ring a
// highlighted-ring mission (SpecScore) asks for, and moves the target in the later stages of a
// match. Its own state machine (the graph "target-paper") runs a shot:
//
//   waitForStart  TargetInit, TargetSetMode     START -> move
//   move          TargetMove                    SHOT  -> end
//   end           TargetEnd                     NEXT  -> return
//   return        TargetReturn                  END   -> waitForStart
//
// and the in-game controller drives it with START, SHOT and NEXT. TargetReturn
// sends END itself when the target is back at rest.
//
// Placement: xMoveAnchor carries the sideways sweep (local x), yMoveAnchor
// the height (local y, resting at yStandardPos), scaleAnchor the size, with
// the scoring face below it.
#include <cstdint>
#include <memory>
#include <string>

#include "core/events.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/curve.hpp"

namespace plat {
class Transform;
namespace fsm {
class StateMachine;
}
}  // namespace plat
class CircleHighlight;
class DataClass;
class TargetScore;
struct StageData;

class TargetAirControl : public plat::Behaviour {
 public:
  enum class TargetState : int32_t { Ready = 0, Active = 1, End = 2, Return = 3 };

  // Seconds of the way back to the rest position.
  static constexpr float returnSeconds = 0.2f;
  // The scale anchor's scale is the target size times the zoom factor times this.
  static constexpr float baseScale = 1.5f;

  plat::Curve easeCurve = plat::Curve::constant(1.f);  // speed factor over the travelled fraction of a sweep
  TargetState targetState = TargetState::Ready;
  plat::Ref<plat::fsm::StateMachine> fsm;
  plat::Ref<CircleHighlight> highlightTarget;
  plat::Ref<plat::Transform> xMoveAnchor;
  plat::Ref<plat::Transform> yMoveAnchor;
  plat::Ref<plat::Transform> scaleAnchor;
  float xAnimOffset = 0.5f;
  float yStandardPos = 1.6f;
  float yAnimOffsetBottom = 1.f;
  bool isMoveAnim = false;
  bool isYMoveAnim = false;
  float xSpeed = 0;
  float ySpeed = 0;
  float xAnimTarget = 0;
  float yAnimTarget = 0;
  std::shared_ptr<StageData> stageData;  // the stage being played, taken from the match state when enabled

  // With the data hub there and the application started: follows the zoom
  // boost and the missions, applies the current zoom and shows or hides the
  // mission ring. Unsubscribes when disabled.
  void onEnable() override;
  void onDisable() override;
  void update() override;
  // A tap straight on the target's own collider.
  void onPointerDown() override { HitTarget(); }

  // Only for "zoom": scales the target by its size for the stage and the
  // zoom boost of `level`, then lets the face measure its radius again.
  void UpdateTargetScale(const std::string& boostId, int32_t level);
  // 1 - (season * 0.07 + stage number / 100 * 0.22); 1 without a match.
  float GetTargetSize() const;
  // Hides the ring once the stage's highlighted-ring mission is cleared.
  void UpdateMissionUI();
  bool IsActiveTarget() const { return targetState == TargetState::Active; }

  void TargetInit();
  // Chooses the movement of the stage: position 7 both ways, 5 sideways, 2
  // vertical, each at 0.02 to 0.04 by the phase of the season; any other
  // position keeps the flags. Nothing without a stage.
  void TargetSetMode();
  void TargetMove();
  void TargetEnd();
  void TargetReturn();
  // Sends "END" to the target's machine.
  void TargetReturnEnd();
  // The hit operation: START, SHOT or NEXT to the machine by its state.
  void HitTarget();

  // The sweep speed of a stage (0.02 first phase to 0.04 last).
  static float SpeedOfStage(int32_t stageNum);

 private:
  TqHandler<std::string, int32_t> boostHandler_{this, &TargetAirControl::UpdateTargetScale};
  TqHandler<> missionHandler_{this, &TargetAirControl::UpdateMissionUI};
  plat::Ref<DataClass> hub_;  // the hub subscribed to, while enabled

  void SendToMachine(const char* event);
  void StopTweens();
  TargetScore* Face() const;
  void MoveSideways(float dt);
  void MoveVertically(float dt);
};
