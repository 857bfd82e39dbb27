#include "platform/render/sprite_renderer.hpp"

#include "platform/render/draw_list.hpp"
#include "platform/render/sprite.hpp"

namespace plat {

Vec2 SpriteRenderer::drawSize() const {
  if (size.x > 0 && size.y > 0) return size;
  return sprite ? sprite->size() : Vec2(0.f);
}

Rect SpriteRenderer::localRect() const {
  Vec2 s = drawSize();
  Vec2 pivot = sprite ? sprite->pivot() : Vec2(0.5f);
  Rect r{-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
  if (flipX) r.x = -(r.x + r.width);
  if (flipY) r.y = -(r.y + r.height);
  return r;
}

bool SpriteRenderer::describe(DrawItem& item, const Mat4& world, DrawList& list) {
  if (!sprite) return false;
  Rect r = localRect();
  if (r.width <= 0 || r.height <= 0) return false;
  item.kind = DrawKind::SpriteQuad;
  item.world = world;
  item.localRect = r;
  Rect uv = sprite->uvRect();
  if (flipX) {
    uv.x += uv.width;
    uv.width = -uv.width;
  }
  if (flipY) {
    uv.y += uv.height;
    uv.height = -uv.height;
  }
  item.uvRect = uv;
  resolveMaterial(sharedMaterial(), color, ShaderKind::Sprite, item.material, list);
  // The sprite's own picture is what a sprite draws, whatever the material holds.
  item.material.texture = sprite->texture().get();
  list.pin(sprite->texture());
  Bounds local{Vec3(r.x + r.width * 0.5f, r.y + r.height * 0.5f, 0.f), Vec3(r.width * 0.5f, r.height * 0.5f, 0.f)};
  item.worldBounds = local.transformed(world);
  return true;
}

}  // namespace plat
