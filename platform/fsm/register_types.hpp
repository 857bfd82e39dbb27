#pragma once
// Registers the state-machine component and the standard actions.

namespace plat {
// Safe to call more than once; registration happens on the first call.
void registerFsmTypes();
}  // namespace plat
