/*
 * Moves one pop-up target through rising, swaying, sinking and breaking. A step starts a tween,
 * and its End partner reports to the target's own state machine, which chooses what comes next;
 * with no height anchor the End partner is called directly, so the machine does not stall. Slide,
 * bob, sway and size act on separate anchors and can therefore run together. The cluster reads
 * targetState to find targets it may wake.
 */
#include "ingame/bonus/target_bonus_control.hpp"

#include <algorithm>

#include "core/utility.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/time.hpp"
#include "platform/core/transform.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/math/random.hpp"
#include "platform/tween/tween.hpp"
#include "shell/audio/sound_pop.hpp"
#include "shell/widgets/tq_tab.hpp"

namespace {

bool EvenChance() {
  return plat::rnd::range(0, 100) >= 50;
}

}  // namespace

void TargetBonusControl::awake() {
  // InitTarget leaves this time alone, so later rounds of the same target read further along
  // activeTimeCurve.
  startTime = plat::Time::time();
}

void TargetBonusControl::update() {
  // A targetEndTime of 0 means no deadline is running.
  if (targetEndTime <= 0 || plat::Time::time() <= targetEndTime) return;
  // The deadline is kept while the machine is elsewhere, so the timeout goes out once it reaches
  // "move".
  if (!fsm || fsm->activeStateName() != "move") return;
  // Cleared before sending, so that a new deadline set in answer to the event is not wiped.
  targetEndTime = 0;
  SendToMachine("TIMEOUT");
}

void TargetBonusControl::InitTarget() {
  targetEndTime = 0;
  targetState = TargetState::Hide;
  if (TqTab* tab = targetStateTab.get()) tab->TabSelect(wholeTab);
  // Running tweens have to end before the anchors are reset, or they would carry on and overwrite
  // the resting pose.
  StopTweens();
  if (xAnimAnchor) xAnimAnchor->setLocalPosition({0, 0, 0});
  if (rotAnimAnchor) rotAnimAnchor->setLocalEulerAngles({0, 0, 0});
  if (yAnimAnchor) yAnimAnchor->setLocalPosition({0, yHidePos, 0});
  if (scaleAnchor) scaleAnchor->setLocalScale(plat::Vec3(1.f));
}

// Three separate draws allow any mix of slide, bob and sway, including a target that stands still.
// These values must be set before TargetPopEnd and TargetMove use them.
void TargetBonusControl::SetMode() {
  targetState = TargetState::Ready;
  isRotAnim = EvenChance();
  isMoveAnim = EvenChance();
  isYMoveAnim = EvenChance();
  speed = plat::rnd::range(0.5f, 1.f);
  rotSpeed = plat::rnd::range(30.f, 60.f);
  const float c = activeTimeCurve.evaluate(plat::Time::time() - startTime);
  // A curve value of 2 gives a stay of 2 to 3 seconds.
  activeDuration = plat::rnd::range(c, c + 1.f);
  // Drawn over the whole range but never above full size: with the defaults
  // half of the targets come up at full size.
  const float s = std::clamp(plat::rnd::range(minScale, maxScale), 0.f, 1.f);
  if (scaleAnchor) scaleAnchor->setLocalScale(plat::Vec3(s));
}

void TargetBonusControl::TargetPop() {
  targetState = TargetState::Ready;
  if (!yAnimAnchor) {
    TargetPopEnd();
    return;
  }
  plat::Tween::moveLocalY(*yAnimAnchor, yShowPos, popSeconds)
      .ease(plat::ease::Ease::OutSine)
      .onComplete([self = plat::Ref<TargetBonusControl>(this)] {
        if (self) self->TargetPopEnd();
      });
}

void TargetBonusControl::TargetPopEnd() {
  targetState = TargetState::Active;
  // Set before the event, so the deadline exists when the machine moves on: at time 12 with a stay
  // of 2.5 it is 14.5.
  targetEndTime = plat::Time::time() + activeDuration;
  SendToMachine("NEXT");
}

void TargetBonusControl::TargetMove() {
  if (isMoveAnim && xAnimAnchor) {
    // The sign picks the side visited first. The path ends at 0, where it began, so the endless
    // loop repeats without a jump.
    const float a = EvenChance() ? xAnimOffset : -xAnimOffset;
    plat::Tween::pathLocal(*xAnimAnchor, {{-a, 0, 0}, {0, 0, 0}, {a, 0, 0}, {0, 0, 0}}, speed)
        .speedBased()
        .ease(plat::ease::Ease::Linear)
        .loops(-1);
  }
  if (isYMoveAnim && yAnimAnchor) {
    // The bob dips from the shown height and comes back.
    plat::Tween::pathLocal(*yAnimAnchor, {{0, yShowPos + yAnimOffset, 0}, {0, yShowPos, 0}}, speed)
        .speedBased()
        .ease(plat::ease::Ease::InOutSine)
        .loops(-1);
  }
  if (isRotAnim) {
    rotDir = EvenChance();
    Sway();
  }
}

void TargetBonusControl::RotAnimEnd() {
  rotDir = !rotDir;
  Sway();
}

void TargetBonusControl::Sway() {
  if (!rotAnimAnchor) return;
  const float z = rotDir ? -rotAnimOffset : rotAnimOffset;
  plat::Tween::rotateLocal(*rotAnimAnchor, {0, 0, z}, rotSpeed)
      .speedBased()
      .ease(plat::ease::Ease::InOutSine)
      .onComplete([self = plat::Ref<TargetBonusControl>(this)] {
        if (self) self->RotAnimEnd();
      });
}

void TargetBonusControl::TargetDown() {
  // Any state but Hide keeps the cluster from waking the target again while it sinks; InitTarget
  // is what returns it to Hide.
  targetState = TargetState::Break;
  if (!yAnimAnchor) {
    TargetDownEnd();
    return;
  }
  // The bob stops; the slide and the sway go on while it sinks.
  plat::Tween::killAll(*yAnimAnchor);
  plat::Tween::moveLocalY(*yAnimAnchor, yHidePos, popSeconds)
      .ease(plat::ease::Ease::OutSine)
      .onComplete([self = plat::Ref<TargetBonusControl>(this)] {
        if (self) self->TargetDownEnd();
      });
}

void TargetBonusControl::TargetDownEnd() {
  SendToMachine("NEXT");
}

void TargetBonusControl::TargetBreak() {
  // Stopping the tweens freezes the target where it was struck, so the burst below is placed on
  // its final pose.
  StopTweens();
  if (plat::GameObject* fx = explodeFXPrefab.get()) {
    plat::Transform* at = targetAnchor ? targetAnchor.get() : &transform();
    if (plat::GameObject* o = TqUtility::effectPop(*fx, nullptr, plat::Vec3(0.f), plat::Vec3(0.f))) {
      o->setActive(true);
      o->transform().setPosition(at->position());
      o->transform().setRotation(at->rotation());
      // The world scale is used so that a target drawn smaller gets a smaller burst.
      o->transform().setLocalScale(at->lossyScale());
    }
  }
  TqUtility::soundPop("bonusBreak", transform().position());
  targetState = TargetState::Break;
  if (TqTab* tab = targetStateTab.get()) tab->TabSelect(brokenTab);
}

// The broken face stays up while it sinks, since only InitTarget selects the whole one again. Its
// end sends "END", not the "NEXT" of an unbroken target.
void TargetBonusControl::TargetBreakDown() {
  targetState = TargetState::Ready;
  if (!yAnimAnchor) {
    TargetBreakDownEnd();
    return;
  }
  plat::Tween::moveLocalY(*yAnimAnchor, yHidePos, popSeconds)
      .ease(plat::ease::Ease::OutSine)
      .onComplete([self = plat::Ref<TargetBonusControl>(this)] {
        if (self) self->TargetBreakDownEnd();
      });
}

void TargetBonusControl::TargetBreakDownEnd() {
  SendToMachine("END");
}

// Only the event is sent here; the visible break happens when TargetBreak runs.
void TargetBonusControl::HitTarget() {
  SendToMachine("BREAK");
}

void TargetBonusControl::SendToMachine(const char* event) {
  if (fsm) fsm->sendEvent(event);
}

void TargetBonusControl::StopTweens() {
  for (plat::Transform* t : {xAnimAnchor.get(), rotAnimAnchor.get(), yAnimAnchor.get(), scaleAnchor.get()})
    if (t) plat::Tween::killAll(*t);
}
