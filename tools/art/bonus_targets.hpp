#pragma once
// The bonus round's pop-up targets: the paper figure (a silhouette board on
// a post with a bullseye on the chest), the duck of the hunting set, what is
// left of each once hit, the shard the break throws out, and the wall of
// planks they rise from. The shooter looks along +z, so the faces that
// count look toward -z; every target stands on its origin (the post's foot
// is below it, inside the cover when the target is up), and the cover's top
// edge is at y = 0.
#include <vector>

#include "tools/art/venues.hpp"

namespace art {

// By resource path: "target/bonus-figure", "target/bonus-figure-broken",
// "target/bonus-duck", "target/bonus-duck-broken", "target/bonus-shard",
// "target/bonus-cover".
std::vector<VenueMesh> bonusTargetMeshes();

}  // namespace art
