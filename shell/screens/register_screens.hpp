#pragma once
// Registers the selection screens (season and stage grids, the unlock
// dialog, the options and the language and flag pickers) with their scene
// fields and the operations buttons call by name. Called from
// registerShellTypes after the kit's widgets, counters and dialogs.
#include "platform/core/registry.hpp"

void registerScreenTypes(plat::TypeRegistry& reg);
