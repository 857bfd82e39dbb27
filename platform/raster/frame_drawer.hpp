#pragma once
// Draws a draw list through a Painter, following the list's contract
// (draw_list.hpp): the screen cleared to black, then each camera pass in
// order on its surface (its rectangle cleared, the sky, its items back to
// front as listed, the canvases drawn with it), then the screen overlays.
// No depth buffer: items are drawn in list order and the triangles of one
// mesh far to near, with back faces of solid shaders (Standard, Unlit)
// culled, which draws closed convex shapes right.
//
// Shading, the same in every backend: Standard lights a surface with the
// scene's three ambient colours by its normal plus one fixed key light from
// above; Standard and Unlit surfaces fade into the fog by their distance
// when fog is on; every colour is the material colour times the vertex
// colour times the texel. A sprite whose material has "_Fill" below 1 shows
// that share, clockwise from the top. A picture texture without a file is a
// render target of the texture's name.
#include <vector>

#include "platform/raster/painter.hpp"
#include "platform/raster/text_placement.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/ui/image_geometry.hpp"

namespace plat::raster {

class FrameDrawer {
 public:
  void draw(const DrawList& list, Painter& painter);

  // The colour of a Standard surface of colour `base` facing `worldNormal`
  // (unit length) under `lighting`, before fog.
  static Color shadeLit(Color base, Vec3 worldNormal, const Lighting& lighting);

 private:
  struct ClipVertex {
    Vec4 clip{0.f};
    Vec2 uv{0.f};  // texture fractions, origin top-left
    Color color;
  };
  struct Polygon {
    uint32_t first, count;  // into clipped_
    float depth;            // mean depth after the divide, for sorting
  };
  struct Pass {
    const CameraPass* camera = nullptr;
    Mat4 viewProjection{1.f};
    int surfaceHeight = 0;
    PixelRect rect;  // the camera's pixels on its surface
  };

  void drawCamera(const DrawList& list, size_t index, Painter& painter);
  void drawSky(const DrawList& list, const Pass& pass, Painter& painter);
  void drawItem(const DrawList& list, const DrawItem& item, const Pass& pass, Painter& painter);
  void drawMesh(const DrawList& list, const DrawItem& item, const Pass& pass, Painter& painter);
  void drawSpriteQuad(const DrawList& list, const DrawItem& item, const Pass& pass, Painter& painter);
  void drawTrail(const DrawList& list, const DrawItem& item, const Pass& pass, Painter& painter);
  void drawText3d(const DrawList& list, const DrawItem& item, const Pass& pass, Painter& painter);
  // `clip` is the surface's clip the canvas is drawn in; items clipped by a
  // mask get its intersection with their mask rect.
  void drawCanvas(const DrawList& list, const CanvasPass& canvas, int surfaceHeight, const PixelRect& clip,
                  Painter& painter);

  // Per-vertex colour of a world-space point for the item's shader.
  Color surfaceColor(const DrawList& list, const DrawMaterial& m, Color base, Vec3 worldPos, Vec3 worldNormal,
                     bool hasNormal, const Pass& pass) const;
  // Clips the triangle in clip space against the near and far planes (and
  // a wide band around the view) and keeps it as a polygon in clipped_.
  // Returns false when nothing is left.
  bool clipTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, Polygon& out);
  // Signed area of a kept polygon after the divide, y up: negative when it
  // winds clockwise on screen (a front face).
  float screenArea(const Polygon& p) const;
  // Turns the kept polygons into painter triangles on the pass's rectangle.
  void emitPolygons(const std::vector<Polygon>& polygons, const Pass& pass);
  void flush(Painter& painter, const PaintTexture& texture);
  // Clips triangles given in clip space (three vertices each) and draws
  // them in order.
  void drawClipTriangles(const std::vector<ClipVertex>& tris, const Pass& pass, Painter& painter,
                         const PaintTexture& texture);

  // Scratch space, kept from item to item and frame to frame.
  std::vector<ClipVertex> clipped_, scratch_, tris_;
  std::vector<Polygon> polygons_;
  std::vector<PaintVertex> out_;
  std::vector<Vec3> worldPos_;
  std::vector<UiVertex> ui_;
  std::vector<PlacedText> placed_;
};

// What a material's texture is for a painter.
PaintTexture paintTextureOf(const Texture* texture);

}  // namespace plat::raster
