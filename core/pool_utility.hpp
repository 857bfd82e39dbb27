#pragma once
// PoolUtility: the game's conventions over the engine's named object pools.
// Despawn is tolerant: an object that is not a spawned copy of the named
// pool (or of any pool) is deactivated instead, so callers need not know how
// an object was made. The spawn helpers create a missing pool.
//
// A template is either a stored template or a template object placed in a
// scene; an object is copied from the description its data file gave it, so
// an object made by code (which has none) cannot be pooled and spawns
// nothing.
#include <string_view>

#include "platform/math/math.hpp"

namespace plat {
class GameObject;
struct Template;
}  // namespace plat

namespace PoolUtility {

// Returns `obj` to pool `poolName` when it is one of that pool's spawned
// copies; otherwise, unless dontTriggerNoSpawned, deactivates it if it is
// active. Nothing for a missing object.
void Despawn(std::string_view poolName, plat::GameObject* obj, bool dontTriggerNoSpawned = false);
// The same, re-attaching the returned copy to `parent` (keeping its world
// placement).
void DespawnToParent(std::string_view poolName, plat::GameObject* obj, plat::GameObject* parent,
                     bool dontTriggerNoSpawned = false);
// Through the object's TqDelayedDespawn when it has one (DelayedQuit), at
// once otherwise.
void DelayedDespawn(std::string_view poolName, plat::GameObject* obj, float time);

// Spawns a copy (making the pool when there is none) under `parentObj` or as
// a root of the active scene; nullptr for a missing template.
plat::GameObject* Spawn(std::string_view poolName, const plat::Template& prefab, plat::GameObject* parentObj = nullptr);
plat::GameObject* Spawn(std::string_view poolName, plat::GameObject* prefab, plat::GameObject* parentObj = nullptr);
// Under the active object the engine finds with the tag (none when nothing
// has it).
plat::GameObject* Spawn(std::string_view poolName, const plat::Template& prefab, std::string_view parentTag);
plat::GameObject* Spawn(std::string_view poolName, plat::GameObject* prefab, std::string_view parentTag);
// At world position `pos` with rotation `rot`.
plat::GameObject* Spawn(std::string_view poolName, const plat::Template& prefab, plat::Vec3 pos, plat::Quat rot,
                        plat::GameObject* parentObj = nullptr);
plat::GameObject* Spawn(std::string_view poolName, plat::GameObject* prefab, plat::Vec3 pos, plat::Quat rot,
                        plat::GameObject* parentObj = nullptr);

// Whether `obj` is a spawned copy of pool `poolName` (false when the pool
// does not exist).
bool IsSpawned(std::string_view poolName, const plat::GameObject& obj);

}  // namespace PoolUtility
