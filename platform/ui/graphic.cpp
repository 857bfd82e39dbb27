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

void Graphic::resolveMaterial(UiItem& item, DrawList& list) const {
  DrawMaterial& out = item.material;
  out.shader = ShaderKind::Ui;
  out.color = color;
  if (!material) return;
  list.pin(material);
  out.material = material.get();
  out.shader = material->shaderKind();
  Color c = material->mainColor();
  out.color = {c.r * color.r, c.g * color.g, c.b * color.b, c.a * color.a};
  out.texture = material->mainTexture().get();
  list.pin(material->mainTexture());
  out.uvOffset = material->mainTextureOffset();
  out.uvScale = material->mainTextureScale();
  out.fill = material->fill();
}

}  // namespace plat
