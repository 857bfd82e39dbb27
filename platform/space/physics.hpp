#pragma once
// The ray test against colliders, and gravity for rigid bodies.
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "platform/math/math.hpp"
#include "platform/space/colliders.hpp"
#include "platform/space/rigidbody.hpp"

namespace plat {

struct RaycastHit {
  Collider* collider = nullptr;
  Vec3 point{0.f};
  Vec3 normal{0.f, 1.f, 0.f};  // facing the side the ray came from
  float distance = 0;          // from the ray's origin
};

namespace Physics {

inline constexpr float kInfinity = std::numeric_limits<float>::infinity();
inline constexpr uint32_t kAllLayers = 0xffffffffu;

// Tests the ray against every enabled collider of an active object whose
// layer is in `layerMask` (bit 1 << layer), triggers only with `hitTriggers`,
// out to `maxDistance`. The direction need not be unit length; a zero
// direction hits nothing. A ray that starts inside a solid shape passes out
// of it unreported. The hit's collider pointer is valid until the collider
// is disabled or destroyed.
std::optional<RaycastHit> raycast(const Ray& ray, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                  bool hitTriggers = true);
std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance = kInfinity,
                                  uint32_t layerMask = kAllLayers, bool hitTriggers = true);
// Every collider the ray meets (its first entry), nearest first.
std::vector<RaycastHit> raycastAll(const Ray& ray, float maxDistance = kInfinity, uint32_t layerMask = kAllLayers,
                                   bool hitTriggers = true);

// Gravity of the current engine's rigid bodies; (0, -9.81, 0) at the start.
Vec3 gravity();
void setGravity(Vec3 g);

}  // namespace Physics
}  // namespace plat
