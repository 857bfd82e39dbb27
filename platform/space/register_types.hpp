#pragma once

namespace plat {

// Registers the cameras, colliders and rigid bodies with their scene fields:
// "Camera", "Collider" (the base, not made from data), "SphereCollider",
// "BoxCollider", "CapsuleCollider", "PlaneCollider", "BoxCollider2D",
// "Rigidbody". Runs once per process however often it is called.
void registerSpaceTypes();

}  // namespace plat
