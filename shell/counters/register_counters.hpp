#pragma once
// Registers the counters, clocks, percentage, price and item-option displays
// with their scene fields and the operations called by name. A property is
// reached by name through its accessors, "get_<Name>" and "set_<Name>"
// ("set_Val" with the new value); the counter's setters take 32-bit ints
// there, as data files and state-machine variables hold whole numbers.
// Called from registerShellTypes.
#include "platform/core/registry.hpp"

void registerCounterTypes(plat::TypeRegistry& reg);
