#pragma once
// Registers the clay targets' types for scene data: TargetLauncherControl,
// TargetClayMove, FragmentControl, ClayIndicator, ClayPoint and
// TargetDirection.
namespace plat {
class TypeRegistry;
}
void registerClayTypes(plat::TypeRegistry& reg);
