#pragma once
// Cameras: how the world is projected onto the screen or a render target,
// and the conversions between world, viewport and screen coordinates.
//
// Conventions: the camera looks along its transform's forward axis (+z in
// its own space) with +y up; its scale is ignored. Viewport coordinates run
// from (0, 0) at the lower-left to (1, 1) at the upper-right of the camera's
// own viewport rectangle; screen coordinates are pixels of the surface it
// draws into (the screen, or its render target), origin at the lower-left.
// The z of a viewport or screen point is its depth: the distance along the
// camera's forward axis in world units.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"

namespace plat {

class Camera : public Behaviour {
 public:
  float fieldOfView = 60;  // vertical, degrees
  float nearClipPlane = 0.3f, farClipPlane = 1000;
  bool orthographic = false;
  float orthographicSize = 5;  // half height in world units
  float depth = 0;             // drawing order, lower first
  Rect viewport{0, 0, 1, 1};   // normalised; clamped to the surface when used
  Color clearColor{0.1f, 0.1f, 0.15f, 1};
  bool clearDepthOnly = false;        // overlay cameras
  uint32_t cullingMask = 0xffffffff;  // bit per layer
  std::string targetTexture;          // name of a render target ("" = the screen)
  // When both are positive, the camera makes (or resizes) its render target
  // to this size as it awakes, so a scene can declare the target it draws into.
  int targetWidth = 0, targetHeight = 0;

  // The first active and enabled camera tagged "MainCamera", or nullptr.
  // Cameras are searched in the order they were enabled.
  static Camera* main();
  // Active and enabled cameras sorted by depth (ties in the order they were enabled).
  static std::vector<Camera*> allCameras();
  // The same into `out`, which keeps its capacity: no allocation once it has
  // held as many cameras (for the frame loop).
  static void allCameras(std::vector<Camera*>& out);

  // Pixel size of the surface drawn into: the render target named by
  // targetTexture, or the screen when that is empty or names no target.
  Vec2 targetSize() const;
  // The same, with the screen's size given: what a walk over every camera
  // uses, asking the screen once.
  Vec2 targetSizeFor(Vec2 screen) const;
  // The viewport rectangle in pixels of that surface.
  Rect pixelRect() const;
  // The viewport rectangle on a surface of `surfaceSize` pixels.
  Rect pixelRectOn(Vec2 surfaceSize) const;
  // Width over height of pixelRect (1 for an empty rectangle).
  float aspect() const;
  static float aspectOf(Rect pixels);

  // World to camera space (left-handed, looking along +z).
  Mat4 viewMatrix() const;
  // Camera space to clip space, left-handed, depth 0 at the near plane and 1
  // at the far plane after the divide by w.
  Mat4 projectionMatrix() const;
  // The projection for a viewport of that width over height.
  Mat4 projectionMatrix(float aspect) const;

  // Points behind a perspective camera come out mirrored with a negative
  // depth; a point in the camera's own plane divides by zero.
  Vec3 worldToViewportPoint(Vec3 world) const;
  Vec3 viewportToWorldPoint(Vec3 viewportWithDepth) const;
  Vec3 worldToScreenPoint(Vec3 world) const;
  Vec3 screenToWorldPoint(Vec3 screenWithDepth) const;
  Vec3 viewportToScreenPoint(Vec3 viewportWithDepth) const;
  Vec3 screenToViewportPoint(Vec3 screenWithDepth) const;

  // The ray from the near clip plane through the point: away from the camera's
  // position for a perspective camera, along the forward axis for an
  // orthographic one. The direction has unit length.
  Ray viewportPointToRay(Vec2 viewport) const;
  Ray screenPointToRay(Vec2 screen) const;

  // Subclasses that override these must call them.
  void awake() override;
  void onEnable() override;
  void onDisable() override;
};

// The first active and enabled camera whose object carries `tag` (for
// example "UICamera"), or nullptr; same order as Camera::main().
Camera* findCameraWithTag(std::string_view tag);

}  // namespace plat
