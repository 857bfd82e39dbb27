#pragma once
// Sprites: a region of a picture with a pivot and a pixel density.
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/resources.hpp"
#include "platform/core/result/result.hpp"
#include "platform/math/math.hpp"

namespace plat {

class Sprite : public Asset {
 public:
  // A sprite of `rect` (pixels of the picture, origin at its lower-left
  // corner) with `pivot` as a fraction of the rect ((0.5, 0.5) is the
  // centre). Returns nullptr when the rect is empty, reaches outside the
  // picture, or pixelsPerUnit is not positive. A null texture is allowed: the
  // sprite is then a plain rectangle of that size.
  static std::shared_ptr<Sprite> create(std::shared_ptr<Texture> texture, Rect rect, Vec2 pivot = {0.5f, 0.5f},
                                        float pixelsPerUnit = 100);

  const std::shared_ptr<Texture>& texture() const { return texture_; }
  Rect rect() const { return rect_; }
  Vec2 pivot() const { return pivot_; }
  float pixelsPerUnit() const { return pixelsPerUnit_; }
  // Size in pixels.
  Vec2 pixelSize() const { return {rect_.width, rect_.height}; }
  // Size in world units (pixels / pixelsPerUnit).
  Vec2 size() const { return pixelSize() / pixelsPerUnit_; }
  // Half the world size, z = 0.
  Vec3 boundsExtents() const { return {size().x * 0.5f, size().y * 0.5f, 0.f}; }
  // The rect as fractions of the picture (0..1, origin lower-left); the
  // whole of (0, 0, 1, 1) without a texture.
  Rect uvRect() const;
  // The quad in the sprite's own units around its pivot.
  Rect localRect() const;

  // Reads {"texture": "path", "rect": [x, y, w, h], "pivot": [x, y],
  // "pixelsPerUnit": 100}; without "rect" the whole picture. An error names
  // the bad entry.
  static Result<std::shared_ptr<Sprite>> fromJson(const nlohmann::json& description);
  // The sprite at a resource path: a ".sprite.json" description, or a whole
  // ".png" picture with a centred pivot at 100 pixels per unit. nullptr when
  // there is none.
  static std::shared_ptr<Sprite> load(std::string_view path);

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vec2 pivot_{0.5f};
  float pixelsPerUnit_ = 100;
};

}  // namespace plat
