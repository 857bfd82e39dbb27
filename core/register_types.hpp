#pragma once

// Registers the foundation kit's components with their scene fields
// ("TqPairControl": "key", "val"). Runs once per process however often it is
// called; registers the engine's UI types (and what they need) first.
void registerCoreKitTypes();
