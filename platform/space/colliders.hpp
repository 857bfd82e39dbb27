#pragma once
// Collider shapes for the ray test. A collider follows its object: it takes
// part while it is enabled and its object is active, it carries the object's
// tag and layer, and its shape moves, turns and scales with the object's
// transform. Shape sizes are in the object's local units.
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace plat {

class Rigidbody;

// Where a ray meets a shape.
struct ShapeHit {
  float distance = 0;  // along the ray, world units
  Vec3 point{0.f};
  Vec3 normal{0.f, 1.f, 0.f};  // unit length, facing the side the ray came from
};

class Collider : public Behaviour {
 public:
  bool isTrigger = false;

  const std::string& tag() const;
  bool compareTag(std::string_view tag) const;
  int layer() const;
  // The rigid body on this object or the nearest ancestor, or nullptr.
  Rigidbody* attachedRigidbody() const;

  // The first entry of `ray` (unit direction) into the shape within
  // `maxDistance`. A ray that starts inside a solid shape does not hit it.
  virtual std::optional<ShapeHit> intersectRay(const Ray& ray, float maxDistance) const = 0;

  void onEnable() final;
  void onDisable() final;
};

// A sphere; its radius scales with the largest axis of the object's scale.
class SphereCollider final : public Collider {
 public:
  Vec3 center{0.f};
  float radius = 0.5f;

  Vec3 worldCenter() const;
  float worldRadius() const;
  std::optional<ShapeHit> intersectRay(const Ray& ray, float maxDistance) const override;
};

// A box, fully oriented and scaled by the object's transform.
class BoxCollider final : public Collider {
 public:
  Vec3 center{0.f};
  Vec3 size{1.f};

  std::optional<ShapeHit> intersectRay(const Ray& ray, float maxDistance) const override;
};

// A capsule along one local axis (0 = x, 1 = y, 2 = z). `height` is the
// whole length including both caps; it never comes out shorter than the
// diameter. The radius scales with the larger of the other two axes' scale,
// the height with the scale of its own axis.
class CapsuleCollider final : public Collider {
 public:
  Vec3 center{0.f};
  float radius = 0.5f;
  float height = 2.f;
  int direction = 1;

  std::optional<ShapeHit> intersectRay(const Ray& ray, float maxDistance) const override;
};

// A plane through the object's position with the object's up axis as its
// normal, struck from either side. With a size, only the rectangle of that
// size (x along the object's right axis, y along its forward axis, local
// units, centred on the object) counts; a zero size is the infinite plane.
class PlaneCollider final : public Collider {
 public:
  Vec2 size{0.f};

  std::optional<ShapeHit> intersectRay(const Ray& ray, float maxDistance) const override;
};

// A flat box area in the object's x-y plane, read by spawners; rays never hit it.
class BoxCollider2D final : public Behaviour {
 public:
  Vec2 offset{0.f};
  Vec2 size{1.f};
  bool isTrigger = false;
};

}  // namespace plat
