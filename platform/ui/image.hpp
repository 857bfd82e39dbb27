#pragma once
// A picture (or a plain colour) filling an element's rect, whole or cut by a
// fill amount.
#include <memory>

#include "platform/render/draw_list.hpp"
#include "platform/ui/graphic.hpp"

namespace plat {

class Sprite;

class Image : public Graphic {
 public:
  std::shared_ptr<Sprite> sprite;  // null: a plain colour
  ImageType type = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;  // clamped to 0..1 when drawn
  int fillOrigin = 0;    // see UiItem::fillOrigin
  bool fillClockwise = true;
  // Draw the sprite at its own aspect ratio, as large as fits the rect and
  // placed in it by the rect's pivot.
  bool preserveAspect = false;

  // Sizes the rect to the sprite's pixel size at 100 pixels per unit (a
  // sprite of 200 pixels per unit comes out half its pixel size), with the
  // anchors brought together at their minimum. Nothing without a sprite.
  void setNativeSize();
  // The part of the rect the picture covers (local units).
  Rect drawnRect() const;

  bool describe(UiItem& item, DrawList& list) override;
};

}  // namespace plat
