#pragma once
// The games service panel's types for scene data.
namespace plat {
class TypeRegistry;
}

void registerServiceTypes(plat::TypeRegistry& reg);
