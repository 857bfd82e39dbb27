#pragma once
// Registers the animation components (curve animators, tween motions,
// physics pushes and TqActionInAnim) with their scene fields and the
// operations that scenes, buttons and animation events call by name.
// TqObjSeqAnim is registered apart, over the tab group type
// (obj_seq_anim.hpp).
namespace plat {
class TypeRegistry;
}

void registerAnimTypes(plat::TypeRegistry& reg);
