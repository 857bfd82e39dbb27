/*
 * Binds SubGameControl to the type registry under its own name, with its state machine as the one
 * field and its game steps as methods. The bound methods range from match set-up through aiming,
 * firing and results to camera, character and target steps. Nothing is run here; the function just
 * records names and member pointers.
 */
#include "ingame/controller/register_controller.hpp"

#include "ingame/controller/sub_game_control.hpp"
#include "platform/fsm/state_machine.hpp"

// The alias C shortens the member pointers below and has no effect on the registered names.
void registerControllerTypes(plat::TypeRegistry& reg) {
  using C = SubGameControl;
  // Each string repeats the name of its member, but the compiler checks just the pointer: a
  // misspelt string still builds, and a lookup under the intended name would then miss it. When a
  // member is renamed, its string has to be considered separately, together with the data that
  // uses it. The machine is bound twice, as the field fsm and through the method get_fsm.
  reg.component<C>("SubGameControl")
      .field("fsm", &C::fsm)
      .method("get_fsm", &C::get_fsm)
      .method("GameInitAirgun", &C::GameInitAirgun)
      .method("GameInitShotgun", &C::GameInitShotgun)
      .method("GameInitAirpistol", &C::GameInitAirpistol)
      .method("GameInitBonus", &C::GameInitBonus)
      .method("QualifyStart", &C::QualifyStart)
      .method("BonusStart", &C::BonusStart)
      .method("FinalStart", &C::FinalStart)
      .method("VSStart", &C::VSStart)
      .method("GameStart", &C::GameStart)
      .method("GameShotInfo", &C::GameShotInfo)
      .method("GameAim", &C::GameAim)
      .method("GameBonusAim", &C::GameBonusAim)
      .method("GameFire", &C::GameFire)
      .method("GameBonusFire", &C::GameBonusFire)
      .method("GameShotResult", &C::GameShotResult)
      .method("GameShotgunShotResult", &C::GameShotgunShotResult)
      .method("GameResult", &C::GameResult)
      .method("GameReload", &C::GameReload)
      .method("GameResetGun", &C::GameResetGun)
      .method("GameGunOff", &C::GameGunOff)
      .method("GameBonusGunOff", &C::GameBonusGunOff)
      .method("GameWin", &C::GameWin)
      .method("GameLose", &C::GameLose)
      .method("TargetAirSTART", &C::TargetAirSTART)
      .method("TargetAirSTOP", &C::TargetAirSTOP)
      .method("TargetAirSHOT", &C::TargetAirSHOT)
      .method("TargetAirNEXT", &C::TargetAirNEXT)
      .method("GameClayFire", &C::GameClayFire)
      .method("BonusTargetStart", &C::BonusTargetStart)
      .method("BonusTargetEnd", &C::BonusTargetEnd)
      .method("CamZoomIn", &C::CamZoomIn)
      .method("CamZoomOut", &C::CamZoomOut)
      .method("ActiveFieldCam", &C::ActiveFieldCam)
      .method("SetCharMode", &C::SetCharMode)
      .method("AnimationChar", &C::AnimationChar)
      .method("AnimationChar1st", &C::AnimationChar1st)
      .method("BGTrackLoaded", &C::BGTrackLoaded)
      .method("PopInGamePause", &C::PopInGamePause);
}
