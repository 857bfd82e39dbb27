/*
 * Registers the in-game layer's types family by family, after the shell's.
 */
#include "ingame/register_types.hpp"

#include "ingame/bonus/register_bonus.hpp"
#include "ingame/clays/register_clays.hpp"
#include "ingame/controller/register_controller.hpp"
#include "ingame/gun/register_gun.hpp"
#include "ingame/scoreboards/register_scoreboards.hpp"
#include "ingame/screens/register_screens.hpp"
#include "ingame/targets/register_targets.hpp"
#include "platform/core/registry.hpp"
#include "shell/register_types.hpp"

void registerInGameTypes() {
  static const int key = 0;
  registerShellTypes();
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  // The address of key, not its value, identifies this layer to the registry. The shell call
  // stands before this guard, so it is made on every call.
  if (!reg.once(&key)) return;
  // Each family of the layer registers its types here, one call per folder.
  registerControllerTypes(reg);
  registerGunTypes(reg);
  registerScoreboardTypes(reg);
  registerInGameScreenTypes(reg);
  registerTargetTypes();
  registerBonusTypes(reg);
  registerClayTypes(reg);
}
