#pragma once
// Registers the start-up and scene-loading components for scene data.
namespace plat {
class TypeRegistry;
}

void registerSceneTypes(plat::TypeRegistry& reg);
