#pragma once
// Registers gun handling and aiming (touch input, the gun, the crosshair,
// the aim areas, the pistol zoom, the aim-time gauge and the outfits) with
// their scene fields and the operations called by name.
#include "platform/core/registry.hpp"

void registerGunTypes(plat::TypeRegistry& reg);
