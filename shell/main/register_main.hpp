#pragma once
// Registers the main controller, its back-to-previous-screen helper and the
// daily gift's popup with their scene fields and the operations that state
// machines and buttons call by name. Called from registerShellTypes, after
// the foundation kit's types (TqObject) are registered.
#include "platform/core/registry.hpp"

void registerMainTypes(plat::TypeRegistry& reg);
