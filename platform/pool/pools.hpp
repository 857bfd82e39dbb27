#pragma once
// The named pools of the current engine. Pools live as long as the engine
// (their holder objects are kept across scene loads).
#include <string_view>

#include "platform/pool/spawn_pool.hpp"

namespace plat::Pools {

bool exists(std::string_view name);
// The pool of that name, made when there is none yet. The reference stays
// valid until destroyAll or the end of the engine.
SpawnPool& create(std::string_view name);
// nullptr when there is no pool of that name.
SpawnPool* get(std::string_view name);
// Destroys every pool with its holder and every copy it made (the objects go
// at the end of the frame, the pools at once).
void destroyAll();

}  // namespace plat::Pools
