#pragma once
// Lays a text block out with real glyph measurements from a painter: lines
// from the runs, wrapping at spaces and around wide (CJK) glyphs when the
// block wraps, line heights from the font's line height and the block's
// spacing, the block placed in its rect by its anchor and each line aligned
// by its alignment. Works in the item's local units (y up); `pixelsPerUnit`
// says how large a local unit is drawn, so that glyphs are measured at the
// size they will appear.
#include <cstdint>
#include <vector>

#include "platform/math/math.hpp"
#include "platform/raster/painter.hpp"
#include "platform/render/draw_list.hpp"

namespace plat::raster {

// One run, or a part of one, on one visual line.
struct PlacedText {
  uint32_t offset = 0, length = 0;  // bytes of DrawList::text
  const TextRun* run = nullptr;     // the run it belongs to (style, colour)
  Vec2 pen{0.f};                    // left end of its baseline, local units
  float pixelSize = 0;              // the font size in pixels it was measured at
};

struct TextPlacementInput {
  const DrawList* list = nullptr;
  const TextBlock* block = nullptr;
  // UI text: the rect it sits in. 3D text: hasRect false, and the block is
  // placed around the local origin by its anchor.
  Rect rect;
  bool hasRect = false;
  float pixelsPerUnit = 1;
  // Run sizes are multiplied by this to get local units (3D text:
  // TextBlock::unitsPerSize; UI text: 1).
  float unitsPerSize = 1;
};

// Appends the placed pieces to `out` (cleared first).
void placeText(const TextPlacementInput& in, Painter& painter, std::vector<PlacedText>& out);

// Decodes one UTF-8 code point at `i` and moves past it; a malformed byte
// counts as one code point of its own value.
uint32_t nextCodePoint(std::string_view s, size_t& i);
// Code points drawn one full size wide (Hangul, kana, CJK ideographs, full-width forms).
bool isWideCodePoint(uint32_t cp);

}  // namespace plat::raster
