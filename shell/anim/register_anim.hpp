#pragma once
// Registers the animation components (curve animators, tween motions,
// physics pushes, TqActionInAnim and TqObjSeqAnim over the kit's
// TqTabSelect) with their scene fields and the operations that scenes,
// buttons and animation events call by name.
namespace plat {
class TypeRegistry;
}

void registerAnimTypes(plat::TypeRegistry& reg);
