#include "platform/space/camera.hpp"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/app.hpp"
#include "platform/core/game_object.hpp"
#include "platform/space/render_target.hpp"
#include "platform/space/space_systems.hpp"

namespace plat {

namespace {
constexpr std::string_view kMainCameraTag = "MainCamera";

Rect clampedToUnit(Rect r) {
  float x0 = std::clamp(r.x, 0.f, 1.f), y0 = std::clamp(r.y, 0.f, 1.f);
  float x1 = std::clamp(r.x + r.width, 0.f, 1.f), y1 = std::clamp(r.y + r.height, 0.f, 1.f);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}
}  // namespace

Camera* findCameraWithTag(std::string_view tag) {
  for (Camera* c : detail::spaceState().cameras)
    if (c->gameObject().compareTag(tag)) return c;
  return nullptr;
}

Camera* Camera::main() {
  return findCameraWithTag(kMainCameraTag);
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  allCameras(out);
  return out;
}

void Camera::allCameras(std::vector<Camera*>& out) {
  out.assign(detail::spaceState().cameras.begin(), detail::spaceState().cameras.end());
  // An insertion sort: stable, in place (std::stable_sort takes a buffer),
  // and quick for the few cameras a scene has.
  for (size_t i = 1; i < out.size(); ++i) {
    Camera* c = out[i];
    size_t j = i;
    for (; j > 0 && c->depth < out[j - 1]->depth; --j) out[j] = out[j - 1];
    out[j] = c;
  }
}

void Camera::awake() {
  if (!targetTexture.empty() && targetWidth > 0 && targetHeight > 0)
    RenderTargets::create(targetTexture, targetWidth, targetHeight);
}

void Camera::onEnable() {
  detail::spaceState().cameras.push_back(this);
}

void Camera::onDisable() {
  std::erase(detail::spaceState().cameras, this);
}

Vec2 Camera::targetSize() const {
  const Screen::Size s = Screen::size();
  return targetSizeFor({static_cast<float>(s.width), static_cast<float>(s.height)});
}

Vec2 Camera::targetSizeFor(Vec2 screen) const {
  if (!targetTexture.empty())
    if (const RenderTarget* t = RenderTargets::get(targetTexture))
      return {static_cast<float>(t->width), static_cast<float>(t->height)};
  return screen;
}

Rect Camera::pixelRect() const {
  return pixelRectOn(targetSize());
}

Rect Camera::pixelRectOn(Vec2 size) const {
  Rect v = clampedToUnit(viewport);
  return {v.x * size.x, v.y * size.y, v.width * size.x, v.height * size.y};
}

float Camera::aspect() const {
  return aspectOf(pixelRect());
}

float Camera::aspectOf(Rect r) {
  return r.height > 0 && r.width > 0 ? r.width / r.height : 1.f;
}

Mat4 Camera::viewMatrix() const {
  Mat4 rot = glm::mat4_cast(glm::conjugate(transform().rotation()));
  return glm::translate(rot, -transform().position());
}

Mat4 Camera::projectionMatrix() const {
  return projectionMatrix(aspect());
}

Mat4 Camera::projectionMatrix(float a) const {
  if (orthographic)
    return glm::orthoLH_ZO(-orthographicSize * a, orthographicSize * a, -orthographicSize, orthographicSize,
                           nearClipPlane, farClipPlane);
  return glm::perspectiveLH_ZO(fieldOfView * math::kDeg2Rad, a, nearClipPlane, farClipPlane);
}

// The conversions work from the camera's placement directly rather than
// through the matrices, which keeps them exact to float rounding far from
// the origin; the tests hold both to the same values.
Vec3 Camera::worldToViewportPoint(Vec3 world) const {
  Vec3 q = glm::conjugate(transform().rotation()) * (world - transform().position());
  float a = aspect();
  if (orthographic) return {0.5f + 0.5f * q.x / (orthographicSize * a), 0.5f + 0.5f * q.y / orthographicSize, q.z};
  float t = std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
  return {0.5f + 0.5f * q.x / (q.z * t * a), 0.5f + 0.5f * q.y / (q.z * t), q.z};
}

Vec3 Camera::viewportToWorldPoint(Vec3 v) const {
  float a = aspect();
  float hx = 2 * v.x - 1, hy = 2 * v.y - 1;
  Vec3 q;
  if (orthographic) {
    q = {hx * orthographicSize * a, hy * orthographicSize, v.z};
  } else {
    float t = std::tan(fieldOfView * math::kDeg2Rad * 0.5f);
    q = {hx * t * a * v.z, hy * t * v.z, v.z};
  }
  return transform().position() + transform().rotation() * q;
}

Vec3 Camera::viewportToScreenPoint(Vec3 v) const {
  Rect r = pixelRect();
  return {r.x + v.x * r.width, r.y + v.y * r.height, v.z};
}

Vec3 Camera::screenToViewportPoint(Vec3 s) const {
  Rect r = pixelRect();
  return {r.width > 0 ? (s.x - r.x) / r.width : 0.f, r.height > 0 ? (s.y - r.y) / r.height : 0.f, s.z};
}

Vec3 Camera::worldToScreenPoint(Vec3 world) const {
  return viewportToScreenPoint(worldToViewportPoint(world));
}

Vec3 Camera::screenToWorldPoint(Vec3 s) const {
  return viewportToWorldPoint(screenToViewportPoint(s));
}

Ray Camera::viewportPointToRay(Vec2 v) const {
  Ray r;
  r.origin = viewportToWorldPoint({v.x, v.y, nearClipPlane});
  if (orthographic) {
    r.direction = transform().forward();
  } else {
    Vec3 d = r.origin - transform().position();
    float len = glm::length(d);
    r.direction = len > 0 ? d / len : transform().forward();
  }
  return r;
}

Ray Camera::screenPointToRay(Vec2 s) const {
  Vec3 v = screenToViewportPoint({s.x, s.y, 0.f});
  return viewportPointToRay({v.x, v.y});
}

}  // namespace plat
