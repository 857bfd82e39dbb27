#pragma once
// A tiny built-in bitmap font: printable ASCII in 5 x 7 glyphs on a 6 x 8
// cell, enough for legible text in software-drawn screenshots without any
// font file. Any other character is drawn as a hollow box, one cell wide, or
// two for wide (CJK) characters.
#include <string_view>

#include "platform/raster/image.hpp"

namespace plat::raster {

namespace bitmap_font {

inline constexpr int kCellWidth = 6, kCellHeight = 8;
// Rows of a cell above the baseline (the rest hang below it).
inline constexpr int kAscentRows = 7;

// Cells the text advances (wide characters count two).
int cellCount(std::string_view utf8);
// The text drawn white on transparent, `scale` device pixels per font pixel;
// bold thickens strokes one pixel to the right, italic leans the upper rows.
Image render(std::string_view utf8, int scale, bool bold, bool italic);

}  // namespace bitmap_font

}  // namespace plat::raster
