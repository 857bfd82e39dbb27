#pragma once
// What a drawing backend provides so that FrameDrawer can draw a draw list
// through it: surfaces, clipping, filled rectangles, blended triangles and
// pictures of text. The software rasteriser and the SDL backend both draw
// through this, so a screenshot shows what the window shows.
#include <cstdint>
#include <span>
#include <string_view>

#include "platform/math/math.hpp"

namespace plat {
class Font;
class Texture;
}  // namespace plat

namespace plat::raster {

// Whole pixels of a surface, origin at its top-left corner, y down.
struct PixelRect {
  int x = 0, y = 0, width = 0, height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  bool operator==(const PixelRect&) const = default;
};

// One corner of a triangle as a backend draws it.
struct PaintVertex {
  Vec2 position{0.f};  // surface pixels, origin top-left, y down
  // The clip-space w of a projected point (1 for flat drawing): a backend
  // that can interpolates uv and colour with 1 / w so that textures on
  // slanted surfaces stay straight.
  float w = 1;
  Vec2 uv{0.f};             // fractions of the texture, origin at its top-left corner
  Color color{1, 1, 1, 1};  // multiplies the texel; straight (not premultiplied) alpha
};

// What a batch of triangles samples.
struct PaintTexture {
  enum class Kind : uint8_t {
    None,          // plain vertex colour
    Picture,       // `picture`, decoded from its file by the backend
    RenderTarget,  // what cameras drew into the render target named `target`
    Glyphs,        // a picture of text from Painter::glyphs
  };
  Kind kind = Kind::None;
  const Texture* picture = nullptr;
  std::string_view target;
  uint64_t glyphs = 0;
};

struct GlyphStyle {
  const Font* font = nullptr;  // null: the default font
  float pixelSize = 14;        // font size in pixels
  bool bold = false, italic = false;
};

struct GlyphMetrics {
  float advance = 0;  // pixels the pen moves over the text
  float ascent = 0;   // pixels above the baseline
  float descent = 0;  // pixels below the baseline (positive)
};

// A white picture of a text on a transparent ground, for tinting with the
// vertex colour. handle 0 means there is nothing to draw.
struct GlyphImage {
  uint64_t handle = 0;
  Vec2 size{0.f};    // pixels
  float ascent = 0;  // pixels from the picture's top edge to the baseline
};

class Painter {
 public:
  virtual ~Painter() = default;
  // Starts drawing into the screen (`target` empty) or into the render
  // target of that name, which the backend makes, or resizes, to width x
  // height pixels. The clip is then the whole surface. false: the surface
  // cannot be drawn and what would go on it is skipped.
  virtual bool beginSurface(std::string_view target, int width, int height) = 0;
  // Limits the drawing that follows to `r`, which lies inside the surface.
  virtual void setClip(const PixelRect& r) = 0;
  // Sets every pixel of `r` (inside the surface) to `color`, without blending.
  virtual void fill(const PixelRect& r, Color color) = 0;
  // Draws triangles, three vertices each, blended over the surface with the
  // source alpha, in order. Triangles may wind either way.
  virtual void drawTriangles(std::span<const PaintVertex> vertices, const PaintTexture& texture) = 0;
  // The extent of one line of text (UTF-8) in `style`.
  virtual GlyphMetrics measureText(std::string_view text, const GlyphStyle& style) = 0;
  // A picture of one line of text, valid until endFrame().
  virtual GlyphImage glyphs(std::string_view text, const GlyphStyle& style) = 0;
  // The frame is complete.
  virtual void endFrame() {}
};

}  // namespace plat::raster
