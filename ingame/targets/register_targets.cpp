/*
 * Enters the paper target's components into the shared type registry, pairing a string with each
 * member that is to be reached by name. The strings are independent of the C++ identifiers:
 * renaming a member needs only its pointer changed here, while changing a string breaks whatever
 * refers to it. Members that the components work out for themselves at run time are mostly left
 * out.
 */
#include "ingame/targets/register_targets.hpp"

#include "ingame/targets/circle_highlight.hpp"
#include "ingame/targets/target_air_control.hpp"
#include "ingame/targets/target_score.hpp"
#include "ingame/targets/trigger_link.hpp"
#include "platform/core/registry.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/render/renderer.hpp"

void registerTargetTypes() {
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  // The numbers have to agree with the values of the enum itself, since the table is written by
  // hand; a state added or moved there needs the same change here.
  plat::registerEnumNames<TargetAirControl::TargetState>({{"Ready", 0}, {"Active", 1}, {"End", 2}, {"Return", 3}});

  // SetTarget is also called directly by TargetAirControl after each zoom change, so a change to
  // its signature concerns both this table and that call.
  reg.component<TargetScore>("TargetScore")
      .field("ImpactPoints", &TargetScore::ImpactPoints)
      .field("ImpactPointCount", &TargetScore::ImpactPointCount)
      .field("scoreObjs", &TargetScore::scoreObjs)
      .field("socreDistances", &TargetScore::socreDistances)
      .method("SetTarget", &TargetScore::SetTarget)
      .method("GetScore", &TargetScore::GetScore);

  // startTime and mat are not listed because onEnable sets them each time; a stored value would be
  // overwritten. The bones and the renderer are listed, as the component does not look for them
  // itself.
  reg.component<CircleHighlight>("CircleHighlight")
      .field("circleScale", &CircleHighlight::circleScale)
      .field("outterBone", &CircleHighlight::outterBone)
      .field("innerBone", &CircleHighlight::innerBone)
      .field("color1", &CircleHighlight::color1)
      .field("color2", &CircleHighlight::color2)
      .field("blinkCurve", &CircleHighlight::blinkCurve)
      .field("render", &CircleHighlight::render)
      .method("UpdateCircle", &CircleHighlight::UpdateCircle);

  // The move flags and speeds given here are starting values: TargetSetMode replaces them on
  // stages ending in 2, 5 or 7, and it picks xAnimTarget and yAnimTarget anew whenever there is a
  // stage. stageData is left out, as onEnable takes it from the match.
  reg.component<TargetAirControl>("TargetAirControl")
      .field("easeCurve", &TargetAirControl::easeCurve)
      .field("targetState", &TargetAirControl::targetState)
      .field("fsm", &TargetAirControl::fsm)
      .field("highlightTarget", &TargetAirControl::highlightTarget)
      .field("xMoveAnchor", &TargetAirControl::xMoveAnchor)
      .field("yMoveAnchor", &TargetAirControl::yMoveAnchor)
      .field("scaleAnchor", &TargetAirControl::scaleAnchor)
      .field("xAnimOffset", &TargetAirControl::xAnimOffset)
      .field("yStandardPos", &TargetAirControl::yStandardPos)
      .field("yAnimOffsetBottom", &TargetAirControl::yAnimOffsetBottom)
      .field("isMoveAnim", &TargetAirControl::isMoveAnim)
      .field("isYMoveAnim", &TargetAirControl::isYMoveAnim)
      .field("xSpeed", &TargetAirControl::xSpeed)
      .field("ySpeed", &TargetAirControl::ySpeed)
      .field("xAnimTarget", &TargetAirControl::xAnimTarget)
      .field("yAnimTarget", &TargetAirControl::yAnimTarget)
      .method("UpdateTargetScale", &TargetAirControl::UpdateTargetScale)
      .method("GetTargetSize", &TargetAirControl::GetTargetSize)
      .method("UpdateMissionUI", &TargetAirControl::UpdateMissionUI)
      .method("IsActiveTarget", &TargetAirControl::IsActiveTarget)
      .method("TargetInit", &TargetAirControl::TargetInit)
      .method("TargetSetMode", &TargetAirControl::TargetSetMode)
      .method("TargetMove", &TargetAirControl::TargetMove)
      .method("TargetEnd", &TargetAirControl::TargetEnd)
      .method("TargetReturn", &TargetAirControl::TargetReturn)
      .method("TargetReturnEnd", &TargetAirControl::TargetReturnEnd)
      .method("HitTarget", &TargetAirControl::HitTarget);

  reg.component<TriggerLink>("TriggerLink")
      .field("targetControl", &TriggerLink::targetControl)
      .method("PassHit", &TriggerLink::PassHit);
}
