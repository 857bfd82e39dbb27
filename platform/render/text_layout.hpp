#pragma once
// A rough text layout: enough to pick a best-fit size and to guess a text's
// extent without the glyphs. Each narrow glyph advances size x
// Font::glyphWidth, each wide (CJK) glyph one size; a line is as tall as
// size x Font::lineHeight x lineSpacing for the largest size on it. Wrapping
// breaks at spaces and after wide glyphs; a word longer than the width
// stays whole and overflows.
#include "platform/math/math.hpp"
#include "platform/render/rich_text.hpp"

namespace plat {

class Font;

struct TextLayoutOptions {
  const Font* font = nullptr;  // null: the default glyph numbers
  float lineSpacing = 1;
  float sizeScale = 1;  // multiplies every run's size (best fit)
  float wrapWidth = 0;  // 0 or less: lines are not wrapped
};

struct TextExtent {
  float width = 0, height = 0;
  int lines = 0;             // after wrapping
  bool wordTooWide = false;  // a word wider than wrapWidth
};

TextExtent measureText(const RichText& text, const TextLayoutOptions& options);

// The largest whole size in [minSize, maxSize] at which `text`, parsed at
// maxSize, fits `box` (height always; width too unless it wraps, and then no
// word may be wider than the box). minSize when none fits.
int bestFitSize(const RichText& textAtMaxSize, int minSize, int maxSize, Vec2 box, const TextLayoutOptions& options);

}  // namespace plat
