#include "platform/ui/image.hpp"

#include <algorithm>

#include "platform/core/game_object.hpp"
#include "platform/render/sprite.hpp"

namespace plat {

void Image::setNativeSize() {
  RectTransform* rt = rectTransform();
  if (!sprite || !rt) return;
  rt->setAnchorMax(rt->anchorMin());
  rt->setSizeDelta(sprite->pixelSize() * (100.f / sprite->pixelsPerUnit()));
}

Rect Image::drawnRect() const {
  RectTransform* rt = rectTransform();
  if (!rt) return {};
  Rect r = rt->rect();
  if (!preserveAspect || !sprite || r.width <= 0 || r.height <= 0) return r;
  Vec2 s = sprite->pixelSize();
  float spriteAspect = s.x / s.y, rectAspect = r.width / r.height;
  Vec2 pivot = rt->pivot();
  if (spriteAspect > rectAspect) {
    float h = r.width / spriteAspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  } else {
    float w = r.height * spriteAspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  }
  return r;
}

bool Image::describe(UiItem& item, DrawList& list) {
  if (!rectTransform()) return false;
  const float fill = std::clamp(fillAmount, 0.f, 1.f);
  if (type == ImageType::Filled && fill <= 0) return false;
  item.kind = UiKind::Quad;
  item.rect = drawnRect();
  if (item.rect.width <= 0 || item.rect.height <= 0) return false;
  resolveMaterial(material, color, ShaderKind::Ui, item.material, list);
  if (sprite) {
    item.material.texture = sprite->texture().get();
    list.pin(sprite->texture());
    item.uvRect = sprite->uvRect();
  }
  item.imageType = type;
  item.fillMethod = fillMethod;
  item.fillAmount = type == ImageType::Filled ? fill : 1.f;
  item.fillOrigin = fillOrigin;
  item.fillClockwise = fillClockwise;
  return true;
}

}  // namespace plat
