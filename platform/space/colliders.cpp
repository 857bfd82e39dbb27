#include "platform/space/colliders.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/core/game_object.hpp"
#include "platform/space/rigidbody.hpp"
#include "platform/space/space_systems.hpp"

namespace plat {

namespace {

constexpr float kParallel = 1e-8f;

// Entry distance of a ray into a sphere; nothing when the ray starts inside
// it or the sphere lies behind.
std::optional<float> enterSphere(const Ray& ray, Vec3 c, float r) {
  Vec3 oc = ray.origin - c;
  float b = glm::dot(oc, ray.direction);
  float cc = glm::dot(oc, oc) - r * r;
  if (cc < 0) return std::nullopt;
  float disc = b * b - cc;
  if (disc < 0) return std::nullopt;
  float t = -b - std::sqrt(disc);
  if (t < 0) return std::nullopt;
  return t;
}

Vec3 absScale(const Transform& t) {
  return glm::abs(t.lossyScale());
}

}  // namespace

const std::string& Collider::tag() const {
  return gameObject().tag();
}
bool Collider::compareTag(std::string_view t) const {
  return gameObject().compareTag(t);
}
int Collider::layer() const {
  return gameObject().layer();
}
Rigidbody* Collider::attachedRigidbody() const {
  return gameObject().getComponentInParent<Rigidbody>();
}

void Collider::onEnable() {
  detail::spaceState().colliders.push_back(this);
}
void Collider::onDisable() {
  std::erase(detail::spaceState().colliders, this);
}

Vec3 SphereCollider::worldCenter() const {
  return transform().transformPoint(center);
}

float SphereCollider::worldRadius() const {
  Vec3 s = absScale(transform());
  return std::abs(radius) * std::max({s.x, s.y, s.z});
}

std::optional<ShapeHit> SphereCollider::intersectRay(const Ray& ray, float maxDistance) const {
  Vec3 c = worldCenter();
  float r = worldRadius();
  if (!(r > 0)) return std::nullopt;
  auto t = enterSphere(ray, c, r);
  if (!t || *t > maxDistance) return std::nullopt;
  Vec3 p = ray.at(*t);
  return ShapeHit{*t, p, (p - c) / r};
}

// Works in the box's own space, where it is axis aligned: the local ray
// keeps the world ray's parameter, so distances need no conversion.
std::optional<ShapeHit> BoxCollider::intersectRay(const Ray& ray, float maxDistance) const {
  Mat4 toWorld = transform().localToWorldMatrix();
  if (std::abs(glm::determinant(glm::mat3(toWorld))) < 1e-12f) return std::nullopt;
  Mat4 toLocal = glm::inverse(toWorld);
  Vec3 o = Vec3(toLocal * Vec4(ray.origin, 1.f));
  Vec3 d = glm::mat3(toLocal) * ray.direction;
  Vec3 half = glm::abs(size) * 0.5f;
  Vec3 lo = center - half, hi = center + half;

  float tNear = -std::numeric_limits<float>::infinity();
  float tFar = std::numeric_limits<float>::infinity();
  int axis = -1;
  float entrySign = 0;
  bool inside = true;
  for (int i = 0; i < 3; ++i) {
    if (o[i] < lo[i] || o[i] > hi[i]) inside = false;
    if (std::abs(d[i]) < kParallel) {
      if (o[i] < lo[i] || o[i] > hi[i]) return std::nullopt;
      continue;
    }
    float t1 = (lo[i] - o[i]) / d[i], t2 = (hi[i] - o[i]) / d[i];
    float sign = -1;  // entering through the low face
    if (t1 > t2) {
      std::swap(t1, t2);
      sign = 1;
    }
    if (t1 > tNear) {
      tNear = t1;
      axis = i;
      entrySign = sign;
    }
    tFar = std::min(tFar, t2);
  }
  if (inside || axis < 0 || tNear > tFar || tNear < 0 || tNear > maxDistance) return std::nullopt;
  Vec3 n(0.f);
  n[axis] = entrySign;
  // Normals go to the world with the inverse transpose of the box's matrix.
  Vec3 wn = glm::normalize(glm::transpose(glm::mat3(toLocal)) * n);
  return ShapeHit{tNear, ray.at(tNear), wn};
}

std::optional<ShapeHit> CapsuleCollider::intersectRay(const Ray& ray, float maxDistance) const {
  int dir = std::clamp(direction, 0, 2);
  int o1 = (dir + 1) % 3, o2 = (dir + 2) % 3;
  Vec3 s = absScale(transform());
  float r = std::abs(radius) * std::max(s[o1], s[o2]);
  if (!(r > 0)) return std::nullopt;
  float half = std::max(std::abs(height) * s[dir] * 0.5f, r) - r;
  Vec3 localAxis(0.f);
  localAxis[dir] = 1;
  Vec3 axis = transform().rotation() * localAxis;
  Vec3 c = transform().transformPoint(center);
  Vec3 a = c - axis * half;
  Vec3 b = c + axis * half;

  // A ray starting inside does not hit.
  float along = std::clamp(glm::dot(ray.origin - a, axis), 0.f, 2 * half);
  if (glm::length(ray.origin - (a + axis * along)) < r) return std::nullopt;

  // The capsule is the union of the side of a cylinder and two end spheres;
  // from outside, its first entry is the first entry into any of them.
  float best = std::numeric_limits<float>::infinity();
  Vec3 normal(0.f);
  if (half > 0) {
    Vec3 oa = ray.origin - a;
    float dAxis = glm::dot(ray.direction, axis), oAxis = glm::dot(oa, axis);
    Vec3 dPerp = ray.direction - axis * dAxis, oPerp = oa - axis * oAxis;
    float qa = glm::dot(dPerp, dPerp), qb = glm::dot(oPerp, dPerp), qc = glm::dot(oPerp, oPerp) - r * r;
    float disc = qb * qb - qa * qc;
    if (qa > kParallel && disc >= 0) {
      float t = (-qb - std::sqrt(disc)) / qa;
      float y = oAxis + t * dAxis;
      if (t >= 0 && y >= 0 && y <= 2 * half) {
        best = t;
        normal = (oPerp + dPerp * t) / r;
      }
    }
  }
  for (Vec3 end : {a, b}) {
    if (auto t = enterSphere(ray, end, r); t && *t < best) {
      best = *t;
      normal = (ray.at(*t) - end) / r;
    }
  }
  if (std::isinf(best) || best > maxDistance) return std::nullopt;
  return ShapeHit{best, ray.at(best), glm::normalize(normal)};
}

std::optional<ShapeHit> PlaneCollider::intersectRay(const Ray& ray, float maxDistance) const {
  Vec3 n = transform().up();
  float denom = glm::dot(n, ray.direction);
  if (std::abs(denom) < kParallel) return std::nullopt;
  float t = glm::dot(transform().position() - ray.origin, n) / denom;
  if (t < 0 || t > maxDistance) return std::nullopt;
  Vec3 p = ray.at(t);
  if (size.x != 0 || size.y != 0) {
    Vec3 local = transform().inverseTransformPoint(p);
    if (std::abs(local.x) > std::abs(size.x) * 0.5f || std::abs(local.z) > std::abs(size.y) * 0.5f) return std::nullopt;
  }
  return ShapeHit{t, p, denom < 0 ? n : -n};
}

}  // namespace plat
