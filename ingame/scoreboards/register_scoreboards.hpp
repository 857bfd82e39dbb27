#pragma once
// Registers the air rifle's and air pistol's scoreboards for scene data.
#include "platform/core/registry.hpp"

void registerScoreboardTypes(plat::TypeRegistry& reg);
