#pragma once
namespace plat {
class TypeRegistry;
}

// Registers the gauges, followers and fixers, drawing and UI geometry
// components and the one-purpose display components with their scene
// fields and their operations called by name. For registerShellTypes,
// after the engine's types.
void registerVisualTypes(plat::TypeRegistry& reg);
