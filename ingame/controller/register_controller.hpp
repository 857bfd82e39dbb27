#pragma once
#include "platform/core/registry.hpp"

// The in-game controller and what the in-game machine calls on it by name.
void registerControllerTypes(plat::TypeRegistry& reg);
