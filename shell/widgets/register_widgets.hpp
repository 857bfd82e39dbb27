#pragma once
// Registers the buttons, tab groups, selectors, linking components and the
// bottom menu with their scene fields and the operations that scenes,
// buttons and state machines call by name. Called from registerShellTypes,
// after the foundation kit's types (TqObject) are registered.
#include "platform/core/registry.hpp"

void registerWidgetTypes(plat::TypeRegistry& reg);
