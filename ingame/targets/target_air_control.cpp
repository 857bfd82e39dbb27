/*
 * Moves and scales the paper target and keeps its mission highlight up to date. onEnable takes the
 * stage from the hub and subscribes to boost and mission changes; TargetSetMode then needs that
 * stage to choose the axes and speed. The motion itself happens in update, and only between
 * TargetMove and the next change of targetState. TargetReturn tweens the target home and reports
 * "END" to the state machine, which HitTarget also drives with an event chosen by the active
 * state.
 */
#include "ingame/targets/target_air_control.hpp"

#include <algorithm>

#include "data/boost_static.hpp"
#include "data/season_data.hpp"
#include "data/start_flag_state.hpp"
#include "ingame/targets/circle_highlight.hpp"
#include "ingame/targets/target_score.hpp"
#include "match/data_class.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/math/random.hpp"
#include "platform/tween/tween.hpp"

namespace {

// Last digits 3, 8 and 9 are not qualifications: stage 27 is one, stage 28 is not.
bool IsQualificationStage(int32_t stageNum) {
  const int32_t p = stageNum % 10;
  return p != 3 && p != 8 && p != 9;
}

void ShowHighlight(CircleHighlight* h, bool on) {
  if (h) h->gameObject().setActive(on);
}

}  // namespace

void TargetAirControl::onEnable() {
  DataClass* hub = DataClass::Instance();
  if (!hub || !StartFlagState::isStart()) return;
  // Kept only once the subscriptions below are certain to follow, so onDisable removes handlers
  // only when they were added.
  hub_ = plat::Ref<DataClass>(hub);
  GameData& game = hub->gameData;
  stageData = game.currentStageData;
  game.OnBoostLevelChange.add_OnAction(boostHandler_);
  hub->OnMissionDataChange.add_OnAction(missionHandler_);
  // Applies the zoom level already in force. It has to follow the assignment of stageData, which
  // GetTargetSize reads.
  UpdateTargetScale("zoom", game.GetBoostLevel("zoom"));

  CircleHighlight* highlight = highlightTarget.get();
  if (game.gameType == GameData::GameType::vsGame || !stageData || !IsQualificationStage(stageData->stageNum)) {
    ShowHighlight(highlight, false);
    return;
  }
  // The loop does not stop at a match, so with several SpecScore missions the last one decides
  // what is shown.
  for (size_t i = 0; i < stageData->missionList.size(); ++i) {
    const MissionData& mission = stageData->missionList[i];
    if (mission.missionType != MissionData::MissionType::SpecScore) continue;
    // The flag list may be shorter than the mission list; a mission without a flag counts as open.
    const bool cleared = i < stageData->missionClearFlag.size() && stageData->missionClearFlag[i];
    if (cleared) {
      ShowHighlight(highlight, false);
    } else if (highlight) {
      ShowHighlight(highlight, true);
      // UpdateCircle takes off one more: a missionValue of 10 passes 9 and uses entry 8, the ring
      // of score 10.
      highlight->UpdateCircle(mission.missionValue - 1);
    }
  }
}

void TargetAirControl::onDisable() {
  if (DataClass* hub = hub_.get()) {
    hub->gameData.OnBoostLevelChange.remove_OnAction(boostHandler_);
    hub->OnMissionDataChange.remove_OnAction(missionHandler_);
  }
  hub_ = {};
}

void TargetAirControl::UpdateTargetScale(const std::string& boostId, int32_t level) {
  if (boostId != "zoom") return;
  // The boost value is a percentage: 20 gives a factor of 1.2.
  const float f = 1.f + BoostStatic::ValueAtLevel("zoom", level) / 100.f;
  if (scaleAnchor) scaleAnchor->setLocalScale(plat::Vec3(GetTargetSize() * f * baseScale));
  // Called after the anchor has its new scale, so anything the face measures is at the new size.
  if (TargetScore* face = Face()) face->SetTarget();
}

// Later seasons and stages shrink the target: season 2, stage 50 gives 1 - (0.14 + 0.11) = 0.75.
// Before onEnable has set a stage the hub's current one is used, else stage 0; without a hub the
// size is 1.
float TargetAirControl::GetTargetSize() const {
  const DataClass* hub = DataClass::Instance();
  if (!hub) return 1.f;
  const int32_t season = hub->gameData.selectedSeason;
  const StageData* stage = stageData ? stageData.get() : hub->gameData.currentStageData.get();
  const int32_t stageNum = stage ? stage->stageNum : 0;
  return 1.f - (static_cast<float>(season) * 0.07f + static_cast<float>(stageNum) / 100.f * 0.22f);
}

// Only ever hides the highlight; showing it is left to onEnable.
void TargetAirControl::UpdateMissionUI() {
  if (!stageData) return;
  for (size_t i = 0; i < stageData->missionList.size(); ++i) {
    if (stageData->missionList[i].missionType != MissionData::MissionType::SpecScore) continue;
    if (i < stageData->missionClearFlag.size() && stageData->missionClearFlag[i])
      ShowHighlight(highlightTarget.get(), false);
  }
}

void TargetAirControl::TargetInit() {
  targetState = TargetState::Ready;
  // The tweens go first, as one still running would pull the anchors away from the positions set
  // below.
  StopTweens();
  if (xMoveAnchor) xMoveAnchor->setLocalPosition({0, 0, 0});
  if (yMoveAnchor) yMoveAnchor->setLocalPosition({0, yStandardPos, 0});
}

float TargetAirControl::SpeedOfStage(int32_t stageNum) {
  // The integer division makes all ten stages of a phase equally fast: stage 45 gives 4 / 9 and a
  // speed of about 0.029. The range is 0.02 in the first phase to 0.04 from stage 90 on.
  const float p = static_cast<float>(stageNum / 10) / 9.f;
  return 0.02f + 0.02f * std::clamp(p, 0.f, 1.f);
}

void TargetAirControl::TargetSetMode() {
  if (!stageData) return;
  const float speed = SpeedOfStage(stageData->stageNum);
  // The last digit picks the motion: 7 both axes, 5 sideways, 2 vertical. Other digits keep the
  // flags and speeds already set.
  switch (stageData->stageNum % 10) {
    case 7:
      isMoveAnim = isYMoveAnim = true;
      xSpeed = ySpeed = speed;
      break;
    case 5:
      isMoveAnim = true;
      isYMoveAnim = false;
      xSpeed = speed;
      break;
    case 2:
      isMoveAnim = false;
      isYMoveAnim = true;
      ySpeed = speed;
      break;
    default: break;
  }
  // The first sideways direction is random; the vertical swing starts toward the bottom.
  xAnimTarget = plat::rnd::range(0, 100) < 50 ? xAnimOffset : -xAnimOffset;
  yAnimTarget = yAnimOffsetBottom;
}

void TargetAirControl::TargetMove() {
  targetState = TargetState::Active;
}

void TargetAirControl::TargetEnd() {
  targetState = TargetState::End;
  StopTweens();
}

void TargetAirControl::TargetReturn() {
  targetState = TargetState::Return;
  StopTweens();
  if (yMoveAnchor) plat::Tween::moveLocalY(*yMoveAnchor, yStandardPos, returnSeconds).ease(plat::ease::Ease::Linear);
  if (xMoveAnchor) {
    // Both tweens last returnSeconds, so the end of this one stands for both. The reference is
    // tested because the component may be gone by the time the tween completes.
    plat::Tween::moveLocalX(*xMoveAnchor, 0.f, returnSeconds)
        .ease(plat::ease::Ease::Linear)
        .onComplete([self = plat::Ref<TargetAirControl>(this)] {
          if (self) self->TargetReturnEnd();
        });
  } else {
    // Without this anchor no completion would come, and the machine would wait for "END"; it is
    // sent at once instead.
    TargetReturnEnd();
  }
}

void TargetAirControl::TargetReturnEnd() {
  SendToMachine("END");
}

void TargetAirControl::HitTarget() {
  if (!fsm) return;
  // The name is held by reference and sending may change it; the else-if chain makes sure one hit
  // sends at most one event. Hits in other states are ignored.
  const std::string& state = fsm->activeStateName();
  if (state == "end") {
    SendToMachine("NEXT");
  } else if (state == "move") {
    SendToMachine("SHOT");
  } else if (state == "waitForStart") {
    SendToMachine("START");
  }
}

void TargetAirControl::update() {
  if (targetState != TargetState::Active) return;
  const float dt = plat::Time::deltaTime();
  if (isMoveAnim) MoveSideways(dt);
  if (isYMoveAnim) MoveVertically(dt);
}

void TargetAirControl::MoveSideways(float dt) {
  if (!xMoveAnchor) return;
  const float T = xAnimTarget;
  float x = xMoveAnchor->localPosition().x;
  // t is the part of the swing still to go, 1 at the far side and 0 at the target side: with T =
  // 0.4 and x = 0.2 it is 0.25. The curve must stay above 0 over this range, as a step of 0 would
  // leave the target standing.
  const float t = T == 0 ? 0.f : std::clamp((x - T) / (-2.f * T), 0.f, 1.f);
  const float step = xSpeed * dt * easeCurve.evaluate(t);
  if (x < T) {
    x += step;
    // The turn comes once the side is reached or passed, so x may overshoot by part of a step
    // before heading back.
    if (x >= T) xAnimTarget = -T;
  } else if (x > T) {
    x -= step;
    if (x <= T) xAnimTarget = -T;
  }
  xMoveAnchor->setLocalPosition({x, 0, 0});
}

// Swings between yStandardPos and yAnimOffsetBottom. The turns are tied to direction, up ending at
// the standard height and down at the bottom, so the bottom has to lie below the standard height.
void TargetAirControl::MoveVertically(float dt) {
  if (!yMoveAnchor) return;
  const float T = yAnimTarget;
  plat::Vec3 p = yMoveAnchor->localPosition();
  const float span = yAnimOffsetBottom - yStandardPos;
  // Unlike the sideways t, this one depends on height alone: 0 at the standard height, 1 at the
  // bottom, whichever way the target moves.
  const float t = span == 0 ? 0.f : std::clamp((p.y - yStandardPos) / span, 0.f, 1.f);
  const float step = ySpeed * dt * easeCurve.evaluate(t);
  if (p.y < T) {
    p.y += step;
    if (p.y >= T) yAnimTarget = yAnimOffsetBottom;
  } else if (p.y > T) {
    p.y -= step;
    if (p.y <= T) yAnimTarget = yStandardPos;
  }
  yMoveAnchor->setLocalPosition(p);
}

void TargetAirControl::SendToMachine(const char* event) {
  if (fsm) fsm->sendEvent(event);
}

void TargetAirControl::StopTweens() {
  if (xMoveAnchor) plat::Tween::killAll(*xMoveAnchor);
  if (yMoveAnchor) plat::Tween::killAll(*yMoveAnchor);
}

// Null without an anchor or without a face beneath it, so the result has to be tested.
TargetScore* TargetAirControl::Face() const {
  return scaleAnchor ? scaleAnchor->gameObject().getComponentInChildren<TargetScore>(true) : nullptr;
}
