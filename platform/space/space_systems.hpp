#pragma once
// The per-engine state of cameras and physics, and the engine systems that
// step rigid bodies and deliver pointer taps to colliders.
//
// The systems are installed on an engine the first time anything of this
// library needs them: when a camera, collider or rigid body is enabled, or
// when the ray test, gravity or the pointer blocker is first used. Each
// engine gets its own systems and state, dropped with the engine.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/math/math.hpp"

namespace plat {

class Camera;
class Collider;
class Rigidbody;

// Installs the physics step and the pointer taps on `engine` unless they are
// there already. Safe to call any number of times.
void ensureSpaceSystems(Engine& engine);

namespace detail {

struct SpaceState {
  // Each list holds the active and enabled members in the order they were
  // enabled; the hooks of the members keep them current.
  std::vector<Camera*> cameras;
  std::vector<Collider*> colliders;
  std::vector<Rigidbody*> bodies;
  Vec3 gravity{0.f, -9.81f, 0.f};
  std::function<bool(Vec2)> pointerBlocker;
  std::unique_ptr<EngineSystem> physicsStep, pointerTaps;
};

// The state of the current engine, with its systems installed.
SpaceState& spaceState();

}  // namespace detail
}  // namespace plat
