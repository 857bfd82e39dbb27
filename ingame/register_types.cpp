#include "ingame/register_types.hpp"

#include "ingame/gun/register_gun.hpp"
#include "platform/core/registry.hpp"
#include "shell/register_types.hpp"

void registerInGameTypes() {
  static const int key = 0;
  registerShellTypes();
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;
  // Each family of the layer registers its types here, one call per folder.
  registerGunTypes(reg);
}
