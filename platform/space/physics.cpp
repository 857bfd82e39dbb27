#include "platform/space/physics.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.hpp"
#include "platform/space/space_systems.hpp"

namespace plat::Physics {

namespace {

bool normalised(Ray& ray) {
  float len = glm::length(ray.direction);
  if (!(len > 0) || !std::isfinite(len)) return false;
  ray.direction /= len;
  return true;
}

bool considered(const Collider& c, uint32_t layerMask, bool hitTriggers) {
  if (c.isTrigger && !hitTriggers) return false;
  int layer = c.layer();
  return layer >= 0 && layer < 32 && ((layerMask >> layer) & 1u);
}

}  // namespace

std::optional<RaycastHit> raycast(const Ray& r, float maxDistance, uint32_t layerMask, bool hitTriggers) {
  Ray ray = r;
  if (!normalised(ray) || maxDistance < 0) return std::nullopt;
  std::optional<RaycastHit> best;
  for (Collider* c : detail::spaceState().colliders) {
    if (!considered(*c, layerMask, hitTriggers)) continue;
    float limit = best ? best->distance : maxDistance;
    if (auto h = c->intersectRay(ray, limit); h && (!best || h->distance < best->distance))
      best = RaycastHit{c, h->point, h->normal, h->distance};
  }
  return best;
}

std::optional<RaycastHit> raycast(Vec3 origin, Vec3 direction, float maxDistance, uint32_t layerMask,
                                  bool hitTriggers) {
  return raycast(Ray{origin, direction}, maxDistance, layerMask, hitTriggers);
}

std::vector<RaycastHit> raycastAll(const Ray& r, float maxDistance, uint32_t layerMask, bool hitTriggers) {
  std::vector<RaycastHit> out;
  Ray ray = r;
  if (!normalised(ray) || maxDistance < 0) return out;
  for (Collider* c : detail::spaceState().colliders) {
    if (!considered(*c, layerMask, hitTriggers)) continue;
    if (auto h = c->intersectRay(ray, maxDistance)) out.push_back(RaycastHit{c, h->point, h->normal, h->distance});
  }
  std::stable_sort(out.begin(), out.end(),
                   [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return out;
}

Vec3 gravity() {
  return detail::spaceState().gravity;
}
void setGravity(Vec3 g) {
  detail::spaceState().gravity = g;
}

}  // namespace plat::Physics
