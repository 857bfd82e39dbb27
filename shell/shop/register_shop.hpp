#pragma once
// The equipment shop's types for scene data.
namespace plat {
class TypeRegistry;
}

void registerShopTypes(plat::TypeRegistry& reg);
