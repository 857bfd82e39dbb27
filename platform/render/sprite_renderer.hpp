#pragma once
// A sprite drawn in the scene as a quad around the object's origin (at the
// sprite's pivot), in the object's local x-y plane.
#include <memory>

#include "platform/render/mesh.hpp"
#include "platform/render/renderer.hpp"

namespace plat {

class Sprite;

class SpriteRenderer : public Renderer {
 public:
  std::shared_ptr<Sprite> sprite;
  Color color{1, 1, 1, 1};
  bool flipX = false, flipY = false;  // mirror about the pivot
  Vec2 size{0.f};                     // world units; (0, 0) draws the sprite at its own size

  // The size drawn, in local units.
  Vec2 drawSize() const;
  // The quad around the pivot, in local units.
  Rect localRect() const;

  bool describe(DrawItem& item, const Mat4& world, DrawList& list) override;
};

}  // namespace plat
