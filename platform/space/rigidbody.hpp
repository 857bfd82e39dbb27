#pragma once
// Rigid bodies: free motion under gravity, forces and damping, integrated at
// every physics step (Engine::fixedDeltaTime) with semi-implicit Euler:
//   v += (gravity + force / mass + acceleration) * dt;  v *= 1 / (1 + drag * dt);
//   position += v * dt
// and likewise for the angular velocity, which turns the body about the
// world axis it points along. A non-kinematic body moves its object's
// transform; a kinematic one is left where it is (only movePosition and
// moveRotation move it), and forces on it are ignored.
//
// Bodies do not collide with each other or with colliders: the game's bodies
// only fall and fly (fragments, spent shells).
//
// Angular quantities are in radians per second. Torque uses an inertia equal
// to the mass about every axis. The angular speed is capped at
// maxAngularVelocity after each step, as common engines do.
#include <optional>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace plat {

enum class ForceMode {
  Force,           // mass-weighted, spread over the next physics step
  Impulse,         // mass-weighted, at once
  VelocityChange,  // ignores the mass, at once
  Acceleration,    // ignores the mass, spread over the next physics step
};

// A Behaviour so that it follows its object's activation: a body on an
// inactive object, or a disabled one, is not stepped.
class Rigidbody final : public Behaviour {
 public:
  float mass = 1;  // above zero
  bool isKinematic = false;
  bool useGravity = true;
  Vec3 velocity{0.f};         // world units per second
  Vec3 angularVelocity{0.f};  // radians per second, world axes
  float drag = 0;             // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  float maxAngularVelocity = 7;

  Vec3 position() const;
  Quat rotation() const;

  // World-space force (or impulse, or velocity change, see ForceMode).
  void addForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // The force in the body's own axes.
  void addRelativeForce(Vec3 force, ForceMode mode = ForceMode::Force);
  // World-space torque.
  void addTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  void addRelativeTorque(Vec3 torque, ForceMode mode = ForceMode::Force);
  // A push away from `center` of `force` scaled by 1 - distance / radius:
  // full strength at the centre, nothing at or beyond the radius (a radius of
  // zero or less reaches everywhere at full strength). The direction is taken
  // from the centre lowered by `upwardsModifier` along the world up axis, so
  // a positive modifier lifts the bodies; a body at that point is pushed
  // straight up. The falloff uses the distance from the body's position.
  void addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier = 0,
                         ForceMode mode = ForceMode::Force);
  // Moves the body to the world position or rotation at the next physics step.
  void movePosition(Vec3 position);
  void moveRotation(Quat rotation);

  // One physics step; called by the physics system.
  void step(float dt, Vec3 gravity);

  void onEnable() override;
  void onDisable() override;

 private:
  Vec3 force_{0.f}, acceleration_{0.f};
  Vec3 torque_{0.f}, angularAcceleration_{0.f};
  std::optional<Vec3> movePosition_;
  std::optional<Quat> moveRotation_;
};

}  // namespace plat
