#pragma once

// Registers the lifecycle, registry, provider, pooling and animator
// components of the foundation kit with their scene fields and the
// operations animation events and state machines call by name. Runs once
// per process however often it is called; registers the engine's types
// first.
void registerCoreKitBTypes();
