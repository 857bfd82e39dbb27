// Random points in areas, the camera's view rectangle, angles and blends.
#include <algorithm>
#include <cmath>

#include "core/transform_extension.hpp"
#include "core/utility.hpp"
#include "platform/core/game_object.hpp"
#include "platform/math/random.hpp"
#include "platform/space/camera.hpp"
#include "platform/space/colliders.hpp"

namespace {

using plat::Vec3;
using plat::Vec4;

// The flat box after removing margins (local units) and scaling by
// sizeRatio, as (centre x, centre y, half width, half height) in world units.
Vec4 flatArea(const plat::BoxCollider2D& box, float sizeRatio, float left, float right, float top, float bottom) {
  const Vec3 s = box.transform().lossyScale();
  const Vec3 p = box.transform().position();
  const float cx = (box.offset.x + (left - right) / 2) * s.x + p.x;
  const float cy = (box.offset.y + (bottom - top) / 2) * s.y + p.y;
  const float hw = (box.size.x - (left + right)) * s.x * sizeRatio / 2;
  const float hh = (box.size.y - (top + bottom)) * s.y * sizeRatio / 2;
  return {cx, cy, hw, hh};
}

Vec3 randomIn(const Vec4& area) {
  return {area.x + plat::rnd::range(-area.z, area.z), area.y + plat::rnd::range(-area.w, area.w), 0.f};
}

// Degrees between two vectors; 0 when either is (nearly) zero.
float angleBetween(Vec3 a, Vec3 b) {
  const double denominator = std::sqrt(static_cast<double>(glm::dot(a, a)) * static_cast<double>(glm::dot(b, b)));
  if (denominator < 1e-15) return 0;
  const double cosine = std::clamp(static_cast<double>(glm::dot(a, b)) / denominator, -1.0, 1.0);
  return static_cast<float>(std::acos(cosine) * 180.0 / 3.14159265358979323846);
}

float signedAngleFromUp(Vec3 from, Vec3 to) {
  const Vec3 v = to - from;
  const float a = angleBetween(v, Vec3(-1.f, 0.f, 0.f));
  const float b = angleBetween(v, Vec3(0.f, 1.f, 0.f));
  return a < 90 ? b : -b;
}

}  // namespace

namespace TqUtility {

Vec3 getRandomPosFromCollider(const plat::BoxCollider& box) {
  const plat::Transform& t = box.transform();
  const Vec3 s = t.lossyScale();
  const Vec3 half = box.size * s / 2.f;
  const Vec3 inside(plat::rnd::range(-half.x, half.x), plat::rnd::range(-half.y, half.y),
                    plat::rnd::range(-half.z, half.z));
  return box.center * s + t.position() + t.rotation() * inside;
}

Vec3 getRandomPosFromCollider(const plat::BoxCollider2D& box, float sizeRatio) {
  return randomIn(flatArea(box, sizeRatio, 0, 0, 0, 0));
}

Vec3 getRandomPosFromCollider(const plat::BoxCollider2D& box, float marginLeft, float marginRight, float marginTop,
                              float marginBottom) {
  return randomIn(flatArea(box, 1, marginLeft, marginRight, marginTop, marginBottom));
}

Vec4 getBoundFromCollider(const plat::BoxCollider2D& box, float sizeRatio) {
  const Vec4 a = flatArea(box, sizeRatio, 0, 0, 0, 0);
  return {a.x - a.z, a.y - a.w, a.x + a.z, a.y + a.w};
}

Vec3 getCenterPosFromCollider(const plat::BoxCollider2D& box) {
  const Vec4 a = flatArea(box, 1, 0, 0, 0, 0);
  return {a.x, a.y, 0.f};
}

Vec4 getBoundary(const plat::Transform& t) {
  return getBoundary(t.position());
}

Vec4 getBoundary(Vec3 pos) {
  const plat::Camera* camera = plat::Camera::main();
  if (!camera) return Vec4(0.f);
  const float d = glm::distance(camera->transform().position(), pos);
  const Vec3 lowerLeft = camera->viewportToWorldPoint(Vec3(0.f, 0.f, d));
  const Vec3 upperRight = camera->viewportToWorldPoint(Vec3(1.f, 1.f, d));
  return {lowerLeft.x, lowerLeft.y, upperRight.x, upperRight.y};
}

Vec3 getRandomPosInArea(const plat::Transform& t) {
  return getRandomPosInArea(t.position());
}

Vec3 getRandomPosInArea(Vec3 pos) {
  const Vec4 b = getBoundary(pos);
  return {plat::rnd::range(b.x, b.z), plat::rnd::range(b.y, b.w), 0.f};
}

Vec3 getRandomPosInBoundary(const plat::Transform& t) {
  return getRandomPosInBoundary(t.position());
}

Vec3 getRandomPosInBoundary(Vec3 pos) {
  const Vec4 b = getBoundary(pos);
  const float left = b.x, bottom = b.y, right = b.z, top = b.w;
  const float w = right - left, h = top - bottom;
  // The generator's real range includes its upper end; r = 2w + 2h lands on
  // the top-left corner, still on the outline.
  const float r = plat::rnd::range(0.f, 2 * w + 2 * h);
  if (r < w) return {left + r, top, 0.f};
  if (r < w + h) return {right, bottom + (r - w), 0.f};
  if (r < 2 * w + h) return {left + (r - w - h), bottom, 0.f};
  return {left, bottom + (r - 2 * w - h), 0.f};
}

bool IsEllipseCollision(Vec3 pos, Vec3 centerPos, float disX, float disY) {
  if (disX <= 0 || disY <= 0) return false;
  const float dx = (pos.x - centerPos.x) / disX;
  const float dy = (pos.y - centerPos.y) / disY;
  return dx * dx + dy * dy <= 1;
}

Vec3 getHitPoint(Vec3 dealer, Vec3 suffer, float attackRadius) {
  const Vec3 way = suffer - dealer;
  const float distance = glm::length(way);
  if (distance < 0.00001f) return dealer;
  return dealer + way / distance * std::min(attackRadius, distance);
}

float InverseLerpDouble(double start, double end, double current, bool onlyRightDirection, bool clamp1) {
  if (start == end) return 1;
  if (onlyRightDirection && start > end) std::swap(start, end);
  float t = static_cast<float>((current - start) / (end - start));
  if (clamp1) t = std::clamp(t, 0.f, 1.f);
  return t;
}

}  // namespace TqUtility

namespace TransformExtension {

float AngleToTarget2D(const plat::Transform& t, const plat::Transform& target) {
  return signedAngleFromUp(t.position(), target.position());
}

float AngleToPoint2D(const plat::Transform& t, Vec3 point) {
  return signedAngleFromUp(t.position(), point);
}

}  // namespace TransformExtension
