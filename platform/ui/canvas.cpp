#include "platform/ui/canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/core/app.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/render/sorting_layers.hpp"
#include "platform/space/camera.hpp"
#include "platform/ui/ui_system.hpp"

namespace plat {

float Canvas::scaleFor(Vec2 px, Vec2 ref, CanvasScaleMode mode, float match, float constant) {
  if (mode == CanvasScaleMode::ConstantPixelSize) return constant > 0 ? constant : 1.f;
  if (px.x <= 0 || px.y <= 0 || ref.x <= 0 || ref.y <= 0) return 1.f;
  const float sx = px.x / ref.x, sy = px.y / ref.y;
  switch (mode) {
    case CanvasScaleMode::Expand: return std::min(sx, sy);
    case CanvasScaleMode::Shrink: return std::max(sx, sy);
    case CanvasScaleMode::MatchWidthOrHeight: {
      float t = std::clamp(match, 0.f, 1.f);
      return std::exp2(std::log2(sx) + (std::log2(sy) - std::log2(sx)) * t);
    }
    case CanvasScaleMode::ConstantPixelSize: break;
  }
  return 1.f;
}

Camera* Canvas::drawCamera() const {
  if (renderMode != CanvasRenderMode::ScreenSpaceCamera) return nullptr;
  Camera* c = worldCamera.get();
  return c && c->isActiveAndEnabled() ? c : nullptr;
}

Vec2 Canvas::screenSize() {
  const Screen::Size s = Screen::size();
  return {static_cast<float>(s.width), static_cast<float>(s.height)};
}

Rect Canvas::pixelRect() const {
  return pixelRectFor(screenSize());
}

Rect Canvas::pixelRectFor(Vec2 screen) const {
  if (Camera* c = drawCamera()) return c->pixelRectOn(c->targetSizeFor(screen));
  return {0, 0, screen.x, screen.y};
}

float Canvas::scaleFactor() const {
  return scaleFactorFor(pixelRect());
}

float Canvas::scaleFactorFor(Rect r) const {
  return scaleFor({r.width, r.height}, referenceResolution, scaleMode, matchWidthOrHeight, constantScaleFactor);
}

Vec2 Canvas::size() const {
  const Rect r = pixelRect();
  const float s = scaleFactorFor(r);
  return {r.width / s, r.height / s};
}

bool Canvas::isRootCanvas() const {
  for (Transform* t = transform().parent(); t; t = t->parent())
    if (auto* c = t->gameObject().getComponent<Canvas>(); c && c->isActiveAndEnabled()) return false;
  return true;
}

RectTransform* Canvas::rectTransform() const {
  return gameObject().rectTransform();
}

void Canvas::updateLayout() {
  updateLayoutFor(screenSize());
}

void Canvas::updateLayoutFor(Vec2 screen) {
  RectTransform* rt = rectTransform();
  if (!rt || !isRootCanvas()) return;
  const Rect px = pixelRectFor(screen);
  const float s = scaleFactorFor(px);
  rt->setPivot({0.5f, 0.5f});
  rt->setSizeDelta({px.width / s, px.height / s});
  if (Camera* cam = drawCamera()) {
    const Transform& ct = cam->transform();
    float worldHeight = cam->orthographic ? 2.f * cam->orthographicSize
                                          : 2.f * planeDistance * std::tan(cam->fieldOfView * 0.5f * math::kDeg2Rad);
    float k = px.height > 0 ? worldHeight / (px.height / s) : 1.f;
    rt->setPosition(ct.position() + ct.forward() * planeDistance);
    rt->setRotation(ct.rotation());
    rt->setLocalScale({k, k, k});
  } else {
    rt->setPosition({px.x + px.width * 0.5f, px.y + px.height * 0.5f, 0.f});
    rt->setRotation(math::identity());
    rt->setLocalScale({s, s, 1.f});
  }
}

Vec2 Canvas::screenToCanvas(Vec2 screen) const {
  const Rect px = pixelRect();
  return (screen - Vec2(px.x, px.y)) / scaleFactorFor(px);
}

int Canvas::sortingLayerIndex() const {
  return SortingLayers::drawIndex(sortingLayerName);
}

void Canvas::onEnable() {
  if (!rectTransform()) {
    logWarning("the canvas '" + name() + "' has no rect transform and draws nothing");
  }
  if (!registered_) {
    registered_ = true;
    UiSystem::current().addCanvas(this);
  }
  updateLayout();
}

void Canvas::onDisable() {
  if (!registered_) return;
  registered_ = false;
  UiSystem::current().removeCanvas(this);
}

}  // namespace plat
