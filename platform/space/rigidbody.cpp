#include "platform/space/rigidbody.hpp"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/space/space_systems.hpp"

namespace plat {

Vec3 Rigidbody::position() const {
  return transform().position();
}
Quat Rigidbody::rotation() const {
  return transform().rotation();
}

void Rigidbody::onEnable() {
  detail::spaceState().bodies.push_back(this);
}
void Rigidbody::onDisable() {
  std::erase(detail::spaceState().bodies, this);
}

void Rigidbody::addForce(Vec3 f, ForceMode mode) {
  if (isKinematic) return;
  assert(mass > 0 && "a rigid body needs a mass above zero");
  switch (mode) {
    case ForceMode::Force: force_ += f; break;
    case ForceMode::Acceleration: acceleration_ += f; break;
    case ForceMode::Impulse: velocity += f / mass; break;
    case ForceMode::VelocityChange: velocity += f; break;
  }
}

void Rigidbody::addRelativeForce(Vec3 f, ForceMode mode) {
  addForce(rotation() * f, mode);
}

void Rigidbody::addTorque(Vec3 t, ForceMode mode) {
  if (isKinematic) return;
  assert(mass > 0 && "a rigid body needs a mass above zero");
  switch (mode) {
    case ForceMode::Force: torque_ += t; break;
    case ForceMode::Acceleration: angularAcceleration_ += t; break;
    case ForceMode::Impulse: angularVelocity += t / mass; break;
    case ForceMode::VelocityChange: angularVelocity += t; break;
  }
}

void Rigidbody::addRelativeTorque(Vec3 t, ForceMode mode) {
  addTorque(rotation() * t, mode);
}

void Rigidbody::addExplosionForce(float force, Vec3 center, float radius, float upwardsModifier, ForceMode mode) {
  if (isKinematic) return;
  Vec3 p = position();
  float distance = glm::length(p - center);
  float scale = 1;
  if (radius > 0) {
    if (distance >= radius) return;
    scale = 1 - distance / radius;
  }
  Vec3 away = p - (center - math::kUp * upwardsModifier);
  float len = glm::length(away);
  Vec3 dir = len > 1e-6f ? away / len : math::kUp;
  addForce(dir * (force * scale), mode);
}

void Rigidbody::movePosition(Vec3 p) {
  movePosition_ = p;
}
void Rigidbody::moveRotation(Quat q) {
  moveRotation_ = q;
}

void Rigidbody::step(float dt, Vec3 gravity) {
  Transform& t = transform();
  if (movePosition_) t.setPosition(*movePosition_);
  if (moveRotation_) t.setRotation(*moveRotation_);
  movePosition_.reset();
  moveRotation_.reset();
  if (isKinematic) {
    force_ = acceleration_ = torque_ = angularAcceleration_ = Vec3(0.f);
    return;
  }
  float invMass = mass > 0 ? 1 / mass : 0.f;
  Vec3 a = force_ * invMass + acceleration_;
  if (useGravity) a += gravity;
  velocity += a * dt;
  velocity *= 1 / (1 + std::max(drag, 0.f) * dt);
  angularVelocity += (torque_ * invMass + angularAcceleration_) * dt;
  angularVelocity *= 1 / (1 + std::max(angularDrag, 0.f) * dt);
  float speed = glm::length(angularVelocity);
  if (speed > maxAngularVelocity && maxAngularVelocity >= 0) {
    angularVelocity *= maxAngularVelocity / speed;
    speed = maxAngularVelocity;
  }
  force_ = acceleration_ = torque_ = angularAcceleration_ = Vec3(0.f);

  t.setPosition(t.position() + velocity * dt);
  if (speed > 0) {
    Quat turn = math::angleAxis(speed * dt * math::kRad2Deg, angularVelocity);
    t.setRotation(glm::normalize(turn * t.rotation()));
  }
}

}  // namespace plat
