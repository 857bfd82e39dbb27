#pragma once
// Registers the in-game HUD, the stage introductions, the time limit, the
// pause screen, the rank list, the result screens and the boosts for scene
// data, with the operations buttons and machines call by name.
#include "platform/core/registry.hpp"

void registerInGameScreenTypes(plat::TypeRegistry& reg);
