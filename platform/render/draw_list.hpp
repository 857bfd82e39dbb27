#pragma once
// The draw list: everything a backend needs to draw one frame, built from
// the scene at the end of each frame (RenderSystem). A backend reads only
// this list and the assets it points to, never components.
//
// Contract
// - Coordinates. Scene items carry a local-to-world matrix (left-handed,
//   +y up, +z forward) and geometry in local units; each camera pass gives
//   the view and projection (depth 0 at the near plane, 1 at the far one)
//   and the pixel rectangle it covers on its surface (the screen, or the
//   render target named by `target`), pixels with the origin at the
//   lower-left.
// - Order. Draw the camera passes in list order (by camera depth, except
//   that a pass drawing into a render target comes before every pass that
//   samples that target, see orderPassesForTargets), each one
//   after clearing its rectangle (to clearColor, or only depth when
//   clearDepthOnly), then its items in list order: they are sorted back to
//   front for blended drawing, by sorting layer (the index in
//   SortingLayers::names()), then sorting order, then distance from the
//   camera (farther first), then the order renderers were enabled. After
//   each camera's items come the canvases whose cameraIndex is that
//   camera's index; after all cameras, the canvases with cameraIndex -1
//   (screen overlays). Canvases of one group are in drawing order already
//   (sorting layer, sorting order, then hierarchy order); the items of a
//   canvas are in hierarchy order (later ones on top).
// - Culling. A camera pass holds only renderers on a layer its cullingMask
//   lets through whose world bounds meet its view volume. Inactive objects
//   and disabled renderers are never in the list.
// - Canvas units. UI items carry a matrix from the element's local units
//   into canvas units: the canvas is `size` units with (0, 0) at its
//   lower-left corner. A point p of the canvas lands at pixel
//   pixelRect.xy + p * scaleFactor on the pass's surface.
// - Colour. DrawMaterial::color is final: the material's "_Color" times
//   the renderer's or graphic's own colour. texture is the picture to
//   sample, with uvOffset and uvScale applied to the item's texture
//   coordinates (uv' = uv * uvScale + uvOffset). Text glyphs take their
//   run's colour, which is final too (the markup's colour or the text's
//   own, times the material's "_Color").
// - Text runs and trail points live in shared pools (runs, text,
//   trailPoints); items refer to ranges of them.
// - Lifetime. Pointers in the list (meshes, materials, textures, fonts)
//   stay valid until the list is next built: the list keeps every asset it
//   names alive. The list itself lives in the RenderSystem of its engine.
// - objectId is the instance id of the game object an item came from, for
//   tests and diagnostics; backends ignore it.
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/math/math.hpp"
#include "platform/render/font.hpp"
#include "platform/render/mesh.hpp"
#include "platform/render/render_settings.hpp"
#include "platform/render/rich_text.hpp"
#include "platform/render/shader.hpp"

namespace plat {

class Material;

struct DrawMaterial {
  const Material* material = nullptr;  // for any further named property; may be null
  ShaderKind shader = ShaderKind::Unlit;
  Color color{1, 1, 1, 1};
  const Texture* texture = nullptr;  // null: plain colour
  Vec2 uvOffset{0.f}, uvScale{1.f};
  float fill = 1;  // "_Fill": the share of a radial gauge shown, clockwise from the top
};

// A block of text made of runs (see rich_text.hpp).
struct TextBlock {
  uint32_t firstRun = 0, runCount = 0;
  int lineCount = 1;
  const Font* font = nullptr;  // null: the default font
  // Where the block sits: in its rect (UI), or around the local origin (3D).
  TextAnchor anchor = TextAnchor::UpperLeft;
  // How lines line up within the block; only its left / centre / right part counts.
  TextAnchor alignment = TextAnchor::UpperLeft;
  float lineSpacing = 1;
  bool wrap = false;  // UI text: wrap lines at the width of its rect
  // 3D text: world units (local, before the matrix) per unit of run size.
  float unitsPerSize = 0.01f;
};

enum class DrawKind : uint8_t {
  Mesh,        // `mesh`'s triangles under `world`
  SpriteQuad,  // the quad `localRect` (z = 0) under `world`, textured from `uvRect`
  Text,        // `text` placed by its anchor at the local origin, in the local x-y plane
  Trail,       // a strip through `pointCount` trail points, oldest first, in world space
};

struct DrawItem {
  DrawKind kind = DrawKind::Mesh;
  int sortingLayer = 0;
  int sortingOrder = 0;
  float distance = 0;  // from the camera: along its forward axis when orthographic, else straight-line
  Mat4 world{1.f};
  Bounds worldBounds;
  DrawMaterial material;
  const Mesh* mesh = nullptr;
  // SpriteQuad: the quad in local units, and the picture region to draw on
  // it as fractions of the texture (origin lower-left). A negative uv width
  // or height mirrors the picture (flips).
  Rect localRect;
  Rect uvRect{0, 0, 1, 1};
  TextBlock text;
  uint32_t firstPoint = 0, pointCount = 0;
  uint64_t objectId = 0;
};

struct TrailPoint {
  Vec3 position{0.f};
  float width = 0;
  Color color;
};

enum class ImageType : uint8_t { Simple, Filled };
enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

enum class UiKind : uint8_t {
  Quad,  // `rect` filled with the picture from `uvRect` (or plain colour), cut by the fill settings
  Text,  // `text` inside `rect`, at size `fontSize` (markup sizes already scaled for best fit)
  Mesh,  // `mesh` (in the element's local units), drawn with `material`
};

struct UiItem {
  UiKind kind = UiKind::Quad;
  Mat4 matrix{1.f};  // element local units -> canvas units
  Rect rect;         // in element local units
  DrawMaterial material;
  Rect uvRect{0, 0, 1, 1};
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Radial360;
  float fillAmount = 1;  // 0..1
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0
  // bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;
  TextBlock text;
  float fontSize = 14;
  const Mesh* mesh = nullptr;
  uint64_t objectId = 0;
  // Drawn only inside clipRect (canvas units) when clipped.
  bool clipped = false;
  Rect clipRect;
};

struct CanvasPass {
  Vec2 size{0.f};         // canvas units
  float scaleFactor = 1;  // pixels per canvas unit
  int cameraIndex = -1;   // the camera pass it is drawn with, or -1 for a screen overlay
  Rect pixelRect;         // where the canvas lies on its surface
  int sortingLayer = 0, sortingOrder = 0;
  uint32_t firstItem = 0, itemCount = 0;
  uint64_t objectId = 0;
};

struct CameraPass {
  Mat4 view{1.f}, projection{1.f};
  Vec3 position{0.f}, forward{0.f, 0.f, 1.f};
  bool orthographic = false;
  float depth = 0;
  Rect pixelRect;
  Vec2 surfaceSize{0.f};
  std::string target;  // render target name, "" for the screen
  Color clearColor;
  bool clearDepthOnly = false;
  uint32_t cullingMask = 0xffffffff;
  uint32_t firstItem = 0, itemCount = 0;
  uint64_t objectId = 0;
};

class DrawList {
 public:
  int frame = 0;
  Vec2 screenSize{0.f};
  Lighting lighting;
  std::vector<CameraPass> cameras;
  std::vector<DrawItem> items;
  std::vector<CanvasPass> canvases;
  std::vector<UiItem> uiItems;
  std::vector<TextRun> runs;
  std::string text;  // the text of every run
  std::vector<TrailPoint> trailPoints;

  std::span<const DrawItem> itemsOf(const CameraPass& c) const { return {items.data() + c.firstItem, c.itemCount}; }
  std::span<const UiItem> itemsOf(const CanvasPass& c) const { return {uiItems.data() + c.firstItem, c.itemCount}; }
  std::span<const TextRun> runsOf(const TextBlock& t) const { return {runs.data() + t.firstRun, t.runCount}; }
  std::string_view runText(const TextRun& r) const { return std::string_view(text).substr(r.offset, r.length); }
  std::span<const TrailPoint> pointsOf(const DrawItem& i) const {
    return {trailPoints.data() + i.firstPoint, i.pointCount};
  }

  // For builders. Empties the list, keeping its storage.
  void clear();
  // Keeps an asset alive until the next clear(); cheap for the same asset
  // pinned again in a row.
  template <class T>
  void pin(const std::shared_ptr<T>& asset) {
    if (!asset || asset.get() == lastPin_[slotOf<T>()]) return;
    lastPin_[slotOf<T>()] = asset.get();
    pins_.emplace_back(asset);
  }
  // Appends a parsed text's runs to the pools; returns the block's run range.
  void appendText(const RichText& rt, float sizeScale, TextBlock& block);

 private:
  template <class T>
  static constexpr int slotOf() {
    if constexpr (std::is_base_of_v<Mesh, T>)
      return 0;
    else if constexpr (std::is_base_of_v<Texture, T>)
      return 1;
    else if constexpr (std::is_base_of_v<Font, T>)
      return 2;
    else
      return 3;
  }
  std::vector<std::shared_ptr<const void>> pins_;
  const void* lastPin_[4] = {};
};

// What a material (which may be null) tinted by `tint` draws with: its
// shader, the tint times its "_Color", its texture with offset and scale,
// and its fill; without a material, `fallback` and the tint alone. Pins the
// material and its texture in `list`. Shared by every renderer and screen
// element, so that a material looks the same on each.
void resolveMaterial(const std::shared_ptr<Material>& material, Color tint, ShaderKind fallback, DrawMaterial& out,
                     DrawList& list);

// Reorders the camera passes so that a pass drawing into a render target
// comes before every pass whose items or camera canvases sample that target
// (a texture without a file, named as the target), whatever the cameras'
// depths; otherwise the depth order stays. Canvas camera indices follow their
// passes. Passes that sample each other in a ring keep their depth order.
void orderPassesForTargets(DrawList& list);

}  // namespace plat
