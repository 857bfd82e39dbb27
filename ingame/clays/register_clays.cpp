/*
 * Binds the clay components and their members to the names by which scene data refers to them.
 * Each string matches its C++ member here, but the two are separate: renaming a member does not
 * rename the string. State that the components work out while running is largely left out.
 */
#include "ingame/clays/register_clays.hpp"

#include "ingame/clays/clay_indicator.hpp"
#include "ingame/clays/fragment_control.hpp"
#include "ingame/clays/target_clay_move.hpp"
#include "ingame/clays/target_direction.hpp"
#include "ingame/clays/target_launcher_control.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/transform.hpp"

void registerClayTypes(plat::TypeRegistry& reg) {
  // InitTarget replaces padObj, minPos and maxPos, so values set for them hold just until it is
  // called; clayPref is kept.
  reg.component<TargetLauncherControl>("TargetLauncherControl")
      .field("padObj", &TargetLauncherControl::padObj)
      .field("clayPref", &TargetLauncherControl::clayPref)
      .field("minPos", &TargetLauncherControl::minPos)
      .field("maxPos", &TargetLauncherControl::maxPos)
      .method("InitTarget", &TargetLauncherControl::InitTarget)
      .method("StartFire", &TargetLauncherControl::StartFire)
      .method("StopFire", &TargetLauncherControl::StopFire)
      .method("GetLevelPosition", &TargetLauncherControl::GetLevelPosition);

  // start overwrites speed, levSpeed, gravity, itemSpeed, boostSpeed and tf, whereas id, upSpeed
  // and breakPtc keep what they were given. pairNumber is not bound, so a clay placed by hand
  // stays at -1 unless code sets it.
  reg.component<TargetClayMove>("TargetClayMove")
      .field("id", &TargetClayMove::id)
      .field("speed", &TargetClayMove::speed)
      .field("levSpeed", &TargetClayMove::levSpeed)
      .field("upSpeed", &TargetClayMove::upSpeed)
      .field("gravity", &TargetClayMove::gravity)
      .field("itemSpeed", &TargetClayMove::itemSpeed)
      .field("boostSpeed", &TargetClayMove::boostSpeed)
      .field("tf", &TargetClayMove::tf)
      .field("breakPtc", &TargetClayMove::breakPtc)
      .method("InitClay", &TargetClayMove::InitClay)
      .method("GetLevelSpeed", &TargetClayMove::GetLevelSpeed)
      .method("GravityCalc", &TargetClayMove::GravityCalc)
      .method("HitTarget", &TargetClayMove::HitTarget);

  // The per-fragment lists are not bound, because collect rebuilds them from the children of
  // fragmentAnchor.
  reg.component<FragmentControl>("FragmentControl")
      .field("exploPoint", &FragmentControl::exploPoint)
      .field("fragmentAnchor", &FragmentControl::fragmentAnchor)
      .field("exploPower", &FragmentControl::exploPower)
      .field("exploPowerVariable", &FragmentControl::exploPowerVariable)
      .field("torqueSpeed", &FragmentControl::torqueSpeed)
      .field("life", &FragmentControl::life)
      .field("lifeVariable", &FragmentControl::lifeVariable)
      .field("breakSound", &FragmentControl::breakSound);

  // The clay lists are not bound, as SetClay fills them at run time. The mark lists are matched by
  // index, so their order in the data counts.
  reg.component<ClayIndicator>("ClayIndicator")
      .field("indicator", &ClayIndicator::indicator)
      .field("indicatorDir", &ClayIndicator::indicatorDir)
      .field("indicatorObj", &ClayIndicator::indicatorObj)
      .field("canvas", &ClayIndicator::canvas)
      .method("SetClay", &ClayIndicator::SetClay)
      .method("RemoveClay", &ClayIndicator::RemoveClay);

  // Has no settings: enabling and disabling the component is its whole interface.
  reg.component<ClayPoint>("ClayPoint");

  // The offsets and length are left out because update recomputes them; an empty tf is filled in
  // awake.
  reg.component<TargetDirection>("TargetDirection")
      .field("tf", &TargetDirection::tf)
      .field("targetAnchor", &TargetDirection::targetAnchor)
      .field("showLength", &TargetDirection::showLength);
}
