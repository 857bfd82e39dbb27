/*
 * Ties the bonus round's components to the type registry by pairing a text name with a pointer to
 * each exposed member. The compiler checks the pointers but not the strings, so renaming a member
 * breaks the build here while its text name stays as it was. Anything that refers to a member by
 * name depends on the string, not on the C++ name. Private helpers and overridden engine callbacks
 * such as onEnable and update have no entries.
 */
#include "ingame/bonus/register_bonus.hpp"

#include "ingame/bonus/bonus_screens.hpp"
#include "ingame/bonus/target_bonus_cluster_control.hpp"
#include "ingame/bonus/target_bonus_control.hpp"
#include "platform/core/registry.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/widgets/tq_tab.hpp"

void registerBonusTypes(plat::TypeRegistry& reg) {
  // The numbers are written out instead of being taken from the enum, so a change to the order of
  // TargetState has to be repeated here by hand.
  plat::registerEnumNames<TargetBonusControl::TargetState>({{"Hide", 0}, {"Ready", 1}, {"Active", 2}, {"Break", 3}});

  using T = TargetBonusControl;
  // The fields mix settings, such as yShowPos and popping speeds, with running state that the code
  // overwrites: SetMode redraws the three animation flags, speed, rotSpeed and activeDuration, and
  // awake replaces startTime. Values given for those do not last. The step methods and their End
  // partners are both exposed, while Sway, StopTweens and SendToMachine stay internal to them.
  reg.component<T>("TargetBonusControl")
      .field("targetState", &T::targetState)
      .field("fsm", &T::fsm)
      .field("targetStateTab", &T::targetStateTab)
      .field("xAnimAnchor", &T::xAnimAnchor)
      .field("rotAnimAnchor", &T::rotAnimAnchor)
      .field("yAnimAnchor", &T::yAnimAnchor)
      .field("scaleAnchor", &T::scaleAnchor)
      .field("targetAnchor", &T::targetAnchor)
      .field("explodeFXPrefab", &T::explodeFXPrefab)
      .field("xAnimOffset", &T::xAnimOffset)
      .field("yHidePos", &T::yHidePos)
      .field("yShowPos", &T::yShowPos)
      .field("yAnimOffset", &T::yAnimOffset)
      .field("rotAnimOffset", &T::rotAnimOffset)
      .field("minScale", &T::minScale)
      .field("maxScale", &T::maxScale)
      .field("isRotAnim", &T::isRotAnim)
      .field("isMoveAnim", &T::isMoveAnim)
      .field("isYMoveAnim", &T::isYMoveAnim)
      .field("speed", &T::speed)
      .field("rotSpeed", &T::rotSpeed)
      .field("activeDuration", &T::activeDuration)
      .field("targetEndTime", &T::targetEndTime)
      .field("rotDir", &T::rotDir)
      .field("startTime", &T::startTime)
      .field("activeTimeCurve", &T::activeTimeCurve)
      .method("InitTarget", &T::InitTarget)
      .method("SetMode", &T::SetMode)
      .method("TargetPop", &T::TargetPop)
      .method("TargetPopEnd", &T::TargetPopEnd)
      .method("TargetMove", &T::TargetMove)
      .method("RotAnimEnd", &T::RotAnimEnd)
      .method("TargetDown", &T::TargetDown)
      .method("TargetDownEnd", &T::TargetDownEnd)
      .method("TargetFailed", &T::TargetFailed)
      .method("TargetBreak", &T::TargetBreak)
      .method("TargetBreakDown", &T::TargetBreakDown)
      .method("TargetBreakDownEnd", &T::TargetBreakDownEnd)
      .method("IsActiveTarget", &T::IsActiveTarget)
      .method("HitTarget", &T::HitTarget);

  using C = TargetBonusClusterControl;
  // hideTargetList has no entry because PopTarget rebuilds it on every call. startTime and
  // nextUpdateTime are replaced when the cluster is enabled with a hub, so the pace is set through
  // checkIntervalCurve and activeTargetSize.
  reg.component<C>("TargetBonusClusterControl")
      .field("normalTargetTab", &C::normalTargetTab)
      .field("huntingTargetTab", &C::huntingTargetTab)
      .field("targetBonus", &C::targetBonus)
      .field("updateInterval", &C::updateInterval)
      .field("activeTargetSize", &C::activeTargetSize)
      .field("nextUpdateTime", &C::nextUpdateTime)
      .field("startTime", &C::startTime)
      .field("isPlay", &C::isPlay)
      .field("checkIntervalCurve", &C::checkIntervalCurve)
      .method("TargetStart", &C::TargetStart)
      .method("TargetStop", &C::TargetStop)
      .method("GetActiveSize", &C::GetActiveSize)
      .method("PopTarget", &C::PopTarget);

  // UpdateUI is callable by name, which allows a redraw without hiding and showing the screen
  // again.
  reg.component<StartBonusInfoUI>("StartBonusInfoUI")
      .field("titleText", &StartBonusInfoUI::titleText)
      .field("lifeText", &StartBonusInfoUI::lifeText)
      .field("rewardText", &StartBonusInfoUI::rewardText)
      .method("UpdateUI", &StartBonusInfoUI::UpdateUI);
  // The name rewardText also appears on the introduction and the result; each entry points to its
  // own component's member.
  reg.component<BonusRewardDisplay>("BonusRewardDisplay")
      .field("rewardText", &BonusRewardDisplay::rewardText)
      .method("UpdateUI", &BonusRewardDisplay::UpdateUI);
  // UpdateUI has no entry, since it needs the remaining time that onEnable and update pass to it.
  // Of the fields here, oldTime, startTime and soundTime are reset at each showing, while fullTime
  // and the two colours keep the values they are given. The warning threshold is a compile-time
  // constant and cannot be set by name.
  reg.component<BonusTimeUI>("BonusTimeUI")
      .field("timeText", &BonusTimeUI::timeText)
      .field("bgImage", &BonusTimeUI::bgImage)
      .field("normalColor", &BonusTimeUI::normalColor)
      .field("warnColor", &BonusTimeUI::warnColor)
      .field("fullTime", &BonusTimeUI::fullTime)
      .field("oldTime", &BonusTimeUI::oldTime)
      .field("startTime", &BonusTimeUI::startTime)
      .field("soundTime", &BonusTimeUI::soundTime);
  // The order of lifeHeartObj matters: UpdateHeart shows from the front, so the last object in the
  // list is the first to disappear. The handlers and the remembered hub are private and managed by
  // onEnable and onDisable.
  reg.component<ScoreboardBonus>("ScoreboardBonus")
      .field("lifeHeartObj", &ScoreboardBonus::lifeHeartObj)
      .field("totalScoreText", &ScoreboardBonus::totalScoreText)
      .method("UpdateHeart", &ScoreboardBonus::UpdateHeart)
      .method("UpdateScore", &ScoreboardBonus::UpdateScore);
  // Calling UpdateUI by name does more than redraw: it plays the win or fail sound again.
  reg.component<ResultBonusUI>("ResultBonusUI")
      .field("scoreText", &ResultBonusUI::scoreText)
      .field("rewardText", &ResultBonusUI::rewardText)
      .field("newRecordMarkObj", &ResultBonusUI::newRecordMarkObj)
      .field("nextBtnObj", &ResultBonusUI::nextBtnObj)
      .field("cantContineBtnObj", &ResultBonusUI::cantContineBtnObj)
      .field("starGatherText", &ResultBonusUI::starGatherText)
      .field("ptcFirework", &ResultBonusUI::ptcFirework)
      .method("UpdateUI", &ResultBonusUI::UpdateUI)
      .method("ButtonAct_CantContinue", &ResultBonusUI::ButtonAct_CantContinue)
      .method("BackEvent", &ResultBonusUI::BackEvent);
}
