#pragma once
// Registers the credit shop (CreditShopUI, FreeAdBucksTimerUI) with its
// scene fields and the operations its buttons call by name. Called from
// registerShellTypes.
#include "platform/core/registry.hpp"

void registerCreditShopTypes(plat::TypeRegistry& reg);
