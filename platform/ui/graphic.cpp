#include "platform/ui/graphic.hpp"

#include "platform/core/game_object.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/material.hpp"
#include "platform/ui/canvas.hpp"

namespace plat {

RectTransform* Graphic::rectTransform() const {
  return gameObject().rectTransform();
}

Canvas* Graphic::canvas() const {
  return gameObject().getComponentInParent<Canvas>();
}

bool Graphic::hitTest(Vec2 p) const {
  RectTransform* rt = rectTransform();
  return rt && rt->rect().contains(p);
}

}  // namespace plat
