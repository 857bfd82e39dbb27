#pragma once
// Registers the in-game markers and pop-ups with their scene fields and the
// operations called by name. Called from registerShellTypes.
#include "platform/core/registry.hpp"

void registerHudTypes(plat::TypeRegistry& reg);
