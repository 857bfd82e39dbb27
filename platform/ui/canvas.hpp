#pragma once
// Canvases: the root of a tree of screen elements. A root canvas (one with
// no canvas above it) gives its rect transform the canvas size every frame,
// from the surface it covers and its scaling:
//   Expand (the default): scale = min(W / refW, H / refH), so the reference
//     rectangle always fits and the canvas grows in the other direction;
//     with the reference 768 x 1360 the canvas height is
//     max(1360, 768 / W x H) and its width max(768, 1360 / H x W).
//   Shrink: scale = max(W / refW, H / refH).
//   MatchWidthOrHeight: scale = 2^lerp(log2(W / refW), log2(H / refH), match).
//   ConstantPixelSize: scale = constantScaleFactor.
// The size is (W / scale, H / scale) canvas units, W x H being the pixels of
// the screen (overlay) or of the world camera's rectangle (camera mode).
// An overlay canvas is placed at the centre of the screen in pixels with a
// scale of `scale` (so world positions of its elements are screen pixels); a
// camera canvas `planeDistance` in front of its camera, turned with it and
// scaled to fill its view. Nested canvases are plain parts of their root's
// tree. A canvas needs a rect transform ("rect": true in scene data).
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {

class Camera;
class RectTransform;

enum class CanvasRenderMode : uint8_t { ScreenSpaceOverlay, ScreenSpaceCamera };
enum class CanvasScaleMode : uint8_t { ConstantPixelSize, Expand, Shrink, MatchWidthOrHeight };

class Canvas : public Behaviour {
 public:
  CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpaceOverlay;
  Ref<Camera> worldCamera;  // camera mode; without one the canvas is an overlay
  float planeDistance = 100;
  CanvasScaleMode scaleMode = CanvasScaleMode::Expand;
  Vec2 referenceResolution{768.f, 1360.f};
  float matchWidthOrHeight = 0;  // 0 width, 1 height
  float constantScaleFactor = 1;
  std::string sortingLayerName = "Default";
  int sortingOrder = 0;

  // The scale (pixels per canvas unit) for a surface of `pixels`.
  static float scaleFor(Vec2 pixels, Vec2 reference, CanvasScaleMode mode, float match, float constant);

  // The camera it is drawn with, or nullptr for an overlay (also when the
  // world camera is missing or not active and enabled).
  Camera* drawCamera() const;
  // The screen's size in pixels.
  static Vec2 screenSize();
  // The pixels it covers: the screen, or its camera's pixel rectangle.
  Rect pixelRect() const;
  // The same with the screen's size given: what a walk over every canvas
  // uses, asking the screen once.
  Rect pixelRectFor(Vec2 screen) const;
  float scaleFactor() const;
  // The scale factor for a rectangle of pixels (as pixelRect gives).
  float scaleFactorFor(Rect pixels) const;
  // Canvas units.
  Vec2 size() const;
  // No enabled canvas above it.
  bool isRootCanvas() const;
  RectTransform* rectTransform() const;
  // Applies the size and placement now (done every frame anyway).
  void updateLayout();
  void updateLayoutFor(Vec2 screen);
  // A screen point (pixels) in canvas units, origin at the lower-left.
  Vec2 screenToCanvas(Vec2 screen) const;
  int sortingLayerIndex() const;

  void onEnable() override;
  void onDisable() override;

 private:
  bool registered_ = false;
};

}  // namespace plat
