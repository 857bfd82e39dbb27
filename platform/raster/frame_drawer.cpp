#include "platform/raster/frame_drawer.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/render/material.hpp"
#include "platform/ui/image_geometry.hpp"

namespace plat::raster {

namespace {

// Triangles are clipped to this many times the view's width and height
// around it: far enough that the cut never shows, near enough that no
// backend meets huge coordinates.
constexpr float kGuardBand = 4.f;
// Text is drawn from glyph pictures of at most this many pixels a size and
// scaled beyond.
constexpr float kMaxGlyphPixels = 256.f;
constexpr float kMinGlyphPixels = 1.f;

// A placed piece of text as drawn: its glyph picture, the rectangle that
// covers in the text's local units, and its colour.
struct GlyphQuad {
  PaintTexture texture;
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  Color color;
  // Appends the quad's two triangles, made by `vertex(x, y, uv)`.
  template <class V, class MakeVertex>
  void triangles(std::vector<V>& out, MakeVertex vertex) const {
    out.insert(out.end(), {vertex(x0, y0, Vec2(0, 1)), vertex(x0, y1, Vec2(0, 0)), vertex(x1, y1, Vec2(1, 0)),
                           vertex(x0, y0, Vec2(0, 1)), vertex(x1, y1, Vec2(1, 0)), vertex(x1, y0, Vec2(1, 1))});
  }
};

// Hands `draw` the quad of each placed piece that is large enough to see,
// with the glyph picture the painter made for it; `ppu` is how many pixels
// one local unit covers. The same for text in the world and on a canvas.
template <class Draw>
void forEachGlyphQuad(const std::vector<PlacedText>& placed, const DrawList& list, const TextBlock& text, float ppu,
                      Painter& painter, Draw&& draw) {
  for (const PlacedText& piece : placed) {
    if (piece.pixelSize < kMinGlyphPixels) continue;
    const float drawnPx = std::min(piece.pixelSize, kMaxGlyphPixels);
    const float k = piece.pixelSize / drawnPx / ppu;
    const TextStyle& s = piece.run->style;
    const GlyphImage g = painter.glyphs(std::string_view(list.text).substr(piece.offset, piece.length),
                                        {text.font, drawnPx, s.bold, s.italic});
    if (!g.handle) continue;
    GlyphQuad q;
    q.texture.kind = PaintTexture::Kind::Glyphs;
    q.texture.glyphs = g.handle;
    q.x0 = piece.pen.x;
    q.x1 = q.x0 + g.size.x * k;
    q.y1 = piece.pen.y + g.ascent * k;
    q.y0 = q.y1 - g.size.y * k;
    q.color = s.color;
    draw(q);
  }
}

Color mul(Color a, Color b) {
  return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a};
}

Color mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

PixelRect toPixels(const Rect& r, int surfaceHeight) {
  const int x0 = static_cast<int>(std::lround(r.x)), x1 = static_cast<int>(std::lround(r.x + r.width));
  const int y0 = static_cast<int>(std::lround(r.y)), y1 = static_cast<int>(std::lround(r.y + r.height));
  return {x0, surfaceHeight - y1, x1 - x0, y1 - y0};
}

PixelRect intersect(const PixelRect& a, const PixelRect& b) {
  const int x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

// Texture fractions with the material's offset and scale, flipped to a
// top-left origin.
Vec2 sampleUv(Vec2 uv, const DrawMaterial& m) {
  uv = uv * m.uvScale + m.uvOffset;
  return {uv.x, 1.f - uv.y};
}

int surfaceSide(float v) {
  return std::max(0, static_cast<int>(std::lround(v)));
}

// What a quad looks like after the material's radial "_Fill".
UiItem quadItem(Rect rect, Rect uv, const DrawMaterial& m) {
  UiItem q;
  q.rect = rect;
  q.uvRect = uv;
  if (m.shader == ShaderKind::Sprite && m.fill < 1.f) {
    q.imageType = ImageType::Filled;
    q.fillMethod = FillMethod::Radial360;
    q.fillOrigin = 2;
    q.fillClockwise = true;
    q.fillAmount = std::max(0.f, m.fill);
  }
  return q;
}

}  // namespace

PaintTexture paintTextureOf(const Texture* texture) {
  PaintTexture t;
  if (!texture) return t;
  if (texture->file.empty()) {
    if (texture->name().empty()) return t;
    t.kind = PaintTexture::Kind::RenderTarget;
    t.target = texture->name();
    return t;
  }
  t.kind = PaintTexture::Kind::Picture;
  t.picture = texture;
  return t;
}

Color FrameDrawer::shadeLit(Color base, Vec3 n, const Lighting& lighting) {
  static const Vec3 kKeyLight = glm::normalize(Vec3(-0.3f, 0.6f, -0.75f));
  constexpr float kKeyStrength = 0.9f;
  const float up = std::clamp(n.y, -1.f, 1.f);
  const Color ambient = up >= 0 ? mix(lighting.ambientEquator, lighting.ambientSky, up)
                                : mix(lighting.ambientEquator, lighting.ambientGround, -up);
  const float key = kKeyStrength * std::max(0.f, glm::dot(n, kKeyLight));
  return {base.r * std::min(1.f, ambient.r + key), base.g * std::min(1.f, ambient.g + key),
          base.b * std::min(1.f, ambient.b + key), base.a};
}

void FrameDrawer::draw(const DrawList& list, Painter& painter) {
  const int sw = surfaceSide(list.screenSize.x), sh = surfaceSide(list.screenSize.y);
  const bool screen = sw > 0 && sh > 0;
  if (screen && painter.beginSurface("", sw, sh)) painter.fill({0, 0, sw, sh}, {0, 0, 0, 1});
  for (size_t i = 0; i < list.cameras.size(); ++i) drawCamera(list, i, painter);
  if (screen && painter.beginSurface("", sw, sh)) {
    const int cameras = static_cast<int>(list.cameras.size());
    for (const CanvasPass& c : list.canvases)
      if (c.cameraIndex < 0 || c.cameraIndex >= cameras) drawCanvas(list, c, sh, {0, 0, sw, sh}, painter);
  }
  painter.endFrame();
}

void FrameDrawer::drawCamera(const DrawList& list, size_t index, Painter& painter) {
  const CameraPass& cam = list.cameras[index];
  const int w = surfaceSide(cam.surfaceSize.x), h = surfaceSide(cam.surfaceSize.y);
  if (w <= 0 || h <= 0 || !painter.beginSurface(cam.target, w, h)) return;
  const PixelRect rect = intersect(toPixels(cam.pixelRect, h), {0, 0, w, h});
  if (rect.empty()) return;
  painter.setClip(rect);
  Pass pass{&cam, cam.projection * cam.view, h, rect};
  if (!cam.clearDepthOnly) {
    Color clear = cam.clearColor;
    // The screen has no transparency; render targets keep what they are given.
    if (cam.target.empty()) clear.a = 1;
    painter.fill(rect, clear);
    drawSky(list, pass, painter);
  }
  for (const DrawItem& item : list.itemsOf(cam)) drawItem(list, item, pass, painter);
  for (const CanvasPass& c : list.canvases)
    if (c.cameraIndex == static_cast<int>(index)) drawCanvas(list, c, h, rect, painter);
}

void FrameDrawer::drawSky(const DrawList& list, const Pass& pass, Painter& painter) {
  const Material* sky = list.lighting.skybox.get();
  if (!sky) return;
  const CameraPass& cam = *pass.camera;
  const Color tint = sky->mainColor();
  const Texture* texture = sky->mainTexture().get();
  if (!texture || cam.orthographic) {
    painter.fill(pass.rect, {tint.r, tint.g, tint.b, cam.target.empty() ? 1.f : tint.a});
    return;
  }
  // A panorama on a sphere around the camera, between its near and far
  // planes, turned by "_Rotation" degrees about the vertical.
  const Mat4& p = cam.projection;
  const float nearPlane = -p[3][2] / p[2][2], farPlane = p[3][2] / (1.f - p[2][2]);
  const float radius = std::sqrt(std::max(nearPlane, 1e-3f) * std::max(farPlane, 1e-3f));
  Mat4 view = cam.view;
  view[3] = Vec4(0, 0, 0, 1);
  Pass skyPass = pass;
  skyPass.viewProjection = cam.projection * view;
  const float turn = sky->getFloat(kRotationProperty) * math::kDeg2Rad;
  constexpr int kAround = 32, kUp = 16;
  auto corner = [&](int i, int j) {
    const float lon = 2.f * math::kPi * static_cast<float>(i) / kAround + turn;
    const float lat = math::kPi * (static_cast<float>(j) / kUp - 0.5f);
    const Vec3 d(std::cos(lat) * std::sin(lon), std::sin(lat), std::cos(lat) * std::cos(lon));
    ClipVertex v;
    v.clip = skyPass.viewProjection * Vec4(d * radius, 1.f);
    v.uv = {static_cast<float>(i) / kAround, 1.f - static_cast<float>(j) / kUp};
    v.color = {tint.r, tint.g, tint.b, 1};
    return v;
  };
  clipped_.clear();
  polygons_.clear();
  for (int j = 0; j < kUp; ++j)
    for (int i = 0; i < kAround; ++i) {
      ClipVertex a = corner(i, j), b = corner(i + 1, j), c = corner(i + 1, j + 1), d = corner(i, j + 1);
      Polygon poly;
      if (clipTriangle(a, b, c, poly)) polygons_.push_back(poly);
      if (clipTriangle(a, c, d, poly)) polygons_.push_back(poly);
    }
  emitPolygons(polygons_, skyPass);
  flush(painter, paintTextureOf(texture));
}

void FrameDrawer::drawItem(const DrawList& list, const DrawItem& item, const Pass& pass, Painter& painter) {
  switch (item.kind) {
    case DrawKind::Mesh: drawMesh(list, item, pass, painter); break;
    case DrawKind::SpriteQuad: drawSpriteQuad(list, item, pass, painter); break;
    case DrawKind::Text: drawText3d(list, item, pass, painter); break;
    case DrawKind::Trail: drawTrail(list, item, pass, painter); break;
  }
}

Color FrameDrawer::surfaceColor(const DrawList& list, const DrawMaterial& m, Color c, Vec3 worldPos, Vec3 n,
                                bool hasNormal, const Pass& pass) const {
  if (m.shader == ShaderKind::Lit) c = shadeLit(c, hasNormal ? n : Vec3(0, 1, 0), list.lighting);
  const Lighting& l = list.lighting;
  if (l.fog && (m.shader == ShaderKind::Lit || m.shader == ShaderKind::Unlit)) {
    const float d = glm::length(worldPos - pass.camera->position) * l.fogDensity;
    const float keep = std::exp(-d * d);
    c = {l.fogColor.r + (c.r - l.fogColor.r) * keep, l.fogColor.g + (c.g - l.fogColor.g) * keep,
         l.fogColor.b + (c.b - l.fogColor.b) * keep, c.a};
  }
  return c;
}

void FrameDrawer::drawMesh(const DrawList& list, const DrawItem& item, const Pass& pass, Painter& painter) {
  const Mesh* mesh = item.mesh;
  if (!mesh || mesh->vertices.empty()) return;
  const DrawMaterial& m = item.material;
  const Mat4 mvp = pass.viewProjection * item.world;
  const glm::mat3 linear(item.world);
  const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
  const bool lit = m.shader == ShaderKind::Lit;
  const bool solid = m.shader == ShaderKind::Lit || m.shader == ShaderKind::Unlit;
  const bool mirrored = glm::determinant(linear) < 0;
  const size_t n = mesh->vertices.size();
  const bool hasUv = mesh->uv.size() == n, hasColors = mesh->colors.size() == n;
  const bool vertexNormals = mesh->normals.size() == n;

  scratch_.resize(n);
  std::vector<Vec3>& worldPos = worldPos_;
  worldPos.resize(n);
  for (size_t i = 0; i < n; ++i) {
    const Vec4 local(mesh->vertices[i], 1.f);
    worldPos[i] = Vec3(item.world * local);
    ClipVertex& v = scratch_[i];
    v.clip = mvp * local;
    v.uv = sampleUv(hasUv ? mesh->uv[i] : Vec2(0.f), m);
    const Color base = hasColors ? mul(m.color, mesh->colors[i]) : m.color;
    if (!lit || vertexNormals) {
      Vec3 normal(0.f);
      if (vertexNormals) {
        normal = normalMatrix * mesh->normals[i];
        const float len = glm::length(normal);
        normal = len > 1e-8f ? normal / len : Vec3(0, 1, 0);
      }
      v.color = surfaceColor(list, m, base, worldPos[i], normal, vertexNormals, pass);
    } else {
      v.color = base;  // shaded per face below
    }
  }

  clipped_.clear();
  polygons_.clear();
  const std::vector<int>& tris = mesh->triangles;
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    const int i0 = tris[t], i1 = tris[t + 1], i2 = tris[t + 2];
    if (i0 < 0 || i1 < 0 || i2 < 0 || static_cast<size_t>(std::max({i0, i1, i2})) >= n) continue;
    ClipVertex a = scratch_[static_cast<size_t>(i0)], b = scratch_[static_cast<size_t>(i1)],
               c = scratch_[static_cast<size_t>(i2)];
    if (lit && !vertexNormals) {
      const Vec3 p0 = worldPos[static_cast<size_t>(i0)], p1 = worldPos[static_cast<size_t>(i1)],
                 p2 = worldPos[static_cast<size_t>(i2)];
      // Clockwise seen from the front: this cross product points out of the front face.
      Vec3 face = glm::cross(p1 - p0, p2 - p0);
      const float len = glm::length(face);
      face = len > 1e-12f ? face / len : Vec3(0, 1, 0);
      if (mirrored) face = -face;
      a.color = surfaceColor(list, m, a.color, p0, face, true, pass);
      b.color = surfaceColor(list, m, b.color, p1, face, true, pass);
      c.color = surfaceColor(list, m, c.color, p2, face, true, pass);
    }
    Polygon poly;
    if (!clipTriangle(a, b, c, poly)) continue;
    if (solid) {
      const float area = screenArea(poly);
      if (mirrored ? area <= 0 : area >= 0) {
        clipped_.resize(poly.first);
        continue;
      }
    }
    polygons_.push_back(poly);
  }
  std::stable_sort(polygons_.begin(), polygons_.end(),
                   [](const Polygon& x, const Polygon& y) { return x.depth > y.depth; });
  emitPolygons(polygons_, pass);
  flush(painter, paintTextureOf(m.texture));
}

void FrameDrawer::drawClipTriangles(const std::vector<ClipVertex>& tris, const Pass& pass, Painter& painter,
                                    const PaintTexture& texture) {
  clipped_.clear();
  polygons_.clear();
  for (size_t i = 0; i + 2 < tris.size(); i += 3) {
    Polygon poly;
    if (clipTriangle(tris[i], tris[i + 1], tris[i + 2], poly)) polygons_.push_back(poly);
  }
  emitPolygons(polygons_, pass);
  flush(painter, texture);
}

void FrameDrawer::drawSpriteQuad(const DrawList& list, const DrawItem& item, const Pass& pass, Painter& painter) {
  const DrawMaterial& m = item.material;
  buildQuadGeometry(quadItem(item.localRect, item.uvRect, m), ui_);
  const Mat4 mvp = pass.viewProjection * item.world;
  const Vec3 normal = glm::normalize(glm::transpose(glm::inverse(glm::mat3(item.world))) * Vec3(0, 0, -1));
  tris_.clear();
  for (const UiVertex& u : ui_) {
    const Vec4 local(u.position, 0.f, 1.f);
    ClipVertex v;
    v.clip = mvp * local;
    v.uv = sampleUv(u.uv, m);
    v.color = surfaceColor(list, m, m.color, Vec3(item.world * local), normal, true, pass);
    tris_.push_back(v);
  }
  drawClipTriangles(tris_, pass, painter, paintTextureOf(m.texture));
}

void FrameDrawer::drawTrail(const DrawList& list, const DrawItem& item, const Pass& pass, Painter& painter) {
  auto pts = list.pointsOf(item);
  if (pts.size() < 2) return;
  const CameraPass& cam = *pass.camera;
  const DrawMaterial& m = item.material;
  const size_t n = pts.size();
  tris_.clear();
  Vec3 lastSide(0, 1, 0);
  std::vector<ClipVertex>& edge = scratch_;
  edge.resize(n * 2);
  for (size_t i = 0; i < n; ++i) {
    const Vec3 p = pts[i].position;
    const Vec3 along = pts[std::min(i + 1, n - 1)].position - pts[i > 0 ? i - 1 : 0].position;
    const Vec3 toCamera = cam.orthographic ? -cam.forward : cam.position - p;
    Vec3 side = glm::cross(along, toCamera);
    const float len = glm::length(side);
    side = len > 1e-8f ? side / len : lastSide;
    lastSide = side;
    const Vec3 half = side * (pts[i].width * 0.5f);
    const float u = static_cast<float>(i) / static_cast<float>(n - 1);
    const Color c = surfaceColor(list, m, mul(m.color, pts[i].color), p, Vec3(0.f), false, pass);
    edge[i * 2] = {pass.viewProjection * Vec4(p + half, 1.f), sampleUv({u, 1.f}, m), c};
    edge[i * 2 + 1] = {pass.viewProjection * Vec4(p - half, 1.f), sampleUv({u, 0.f}, m), c};
  }
  for (size_t i = 0; i + 1 < n; ++i) {
    const ClipVertex &a = edge[i * 2], &b = edge[i * 2 + 1], &c = edge[i * 2 + 2], &d = edge[i * 2 + 3];
    tris_.insert(tris_.end(), {a, c, d, a, d, b});
  }
  drawClipTriangles(tris_, pass, painter, paintTextureOf(m.texture));
}

void FrameDrawer::drawText3d(const DrawList& list, const DrawItem& item, const Pass& pass, Painter& painter) {
  const CameraPass& cam = *pass.camera;
  const Mat4 mvp = pass.viewProjection * item.world;
  // How many pixels one local unit covers where the text stands.
  const Vec4 o = mvp * Vec4(0, 0, 0, 1), up = mvp * Vec4(0, 1, 0, 1), right = mvp * Vec4(1, 0, 0, 1);
  if (o.w <= 1e-6f || up.w <= 1e-6f || right.w <= 1e-6f) return;
  auto pixel = [&](const Vec4& c) {
    return Vec2((c.x / c.w) * 0.5f * cam.pixelRect.width, (c.y / c.w) * 0.5f * cam.pixelRect.height);
  };
  const float ppu = std::max(glm::length(pixel(up) - pixel(o)), glm::length(pixel(right) - pixel(o)));
  if (!(ppu > 0) || !std::isfinite(ppu)) return;
  TextPlacementInput in;
  in.list = &list;
  in.block = &item.text;
  in.pixelsPerUnit = ppu;
  in.unitsPerSize = item.text.unitsPerSize;
  placeText(in, painter, placed_);
  forEachGlyphQuad(placed_, list, item.text, ppu, painter, [&](const GlyphQuad& q) {
    tris_.clear();
    q.triangles(tris_, [&](float x, float y, Vec2 uv) { return ClipVertex{mvp * Vec4(x, y, 0, 1), uv, q.color}; });
    drawClipTriangles(tris_, pass, painter, q.texture);
  });
}

void FrameDrawer::drawCanvas(const DrawList& list, const CanvasPass& canvas, int surfaceHeight, const PixelRect& clip,
                             Painter& painter) {
  const float sf = canvas.scaleFactor;
  const Vec2 origin(canvas.pixelRect.x, canvas.pixelRect.y);
  auto toPixel = [&](const Mat4& matrix, Vec2 local) {
    const Vec4 c = matrix * Vec4(local, 0.f, 1.f);
    const Vec2 p = origin + Vec2(c.x, c.y) * sf;
    return Vec2(p.x, static_cast<float>(surfaceHeight) - p.y);
  };
  bool masked = false;
  for (const UiItem& item : list.itemsOf(canvas)) {
    const DrawMaterial& m = item.material;
    if (item.clipped) {
      const Rect& r = item.clipRect;
      const Rect px{origin.x + r.x * sf, origin.y + r.y * sf, r.width * sf, r.height * sf};
      const PixelRect cut = intersect(clip, toPixels(px, surfaceHeight));
      if (cut.empty()) continue;
      painter.setClip(cut);
      masked = true;
    } else if (masked) {
      painter.setClip(clip);
      masked = false;
    }
    switch (item.kind) {
      case UiKind::Quad: {
        UiItem q = item;
        if (q.imageType == ImageType::Simple) {
          const UiItem cut = quadItem(item.rect, item.uvRect, m);
          q.imageType = cut.imageType;
          q.fillMethod = cut.fillMethod;
          q.fillOrigin = cut.fillOrigin;
          q.fillClockwise = cut.fillClockwise;
          q.fillAmount = cut.fillAmount;
        }
        buildQuadGeometry(q, ui_);
        for (const UiVertex& u : ui_)
          out_.push_back({toPixel(item.matrix, u.position), 1.f, sampleUv(u.uv, m), m.color});
        flush(painter, paintTextureOf(m.texture));
        break;
      }
      case UiKind::Mesh: {
        const Mesh* mesh = item.mesh;
        if (!mesh) break;
        const size_t n = mesh->vertices.size();
        const bool hasUv = mesh->uv.size() == n, hasColors = mesh->colors.size() == n;
        for (size_t t = 0; t + 2 < mesh->triangles.size(); t += 3)
          for (size_t k = 0; k < 3; ++k) {
            const int idx = mesh->triangles[t + k];
            if (idx < 0 || static_cast<size_t>(idx) >= n) {
              out_.resize(out_.size() - k);
              break;
            }
            const auto i = static_cast<size_t>(idx);
            const Vec3 p = mesh->vertices[i];
            out_.push_back({toPixel(item.matrix, Vec2(p.x, p.y)), 1.f, sampleUv(hasUv ? mesh->uv[i] : Vec2(0.f), m),
                            hasColors ? mul(m.color, mesh->colors[i]) : m.color});
          }
        flush(painter, paintTextureOf(m.texture));
        break;
      }
      case UiKind::Text: {
        const float ppu = sf * glm::length(Vec3(item.matrix[1]));
        if (!(ppu > 0)) break;
        TextPlacementInput in;
        in.list = &list;
        in.block = &item.text;
        in.rect = item.rect;
        in.hasRect = true;
        in.pixelsPerUnit = ppu;
        placeText(in, painter, placed_);
        forEachGlyphQuad(placed_, list, item.text, ppu, painter, [&](const GlyphQuad& q) {
          q.triangles(out_, [&](float x, float y, Vec2 uv) {
            return PaintVertex{toPixel(item.matrix, {x, y}), 1.f, uv, q.color};
          });
          flush(painter, q.texture);
        });
        break;
      }
    }
  }
  if (masked) painter.setClip(clip);
}

bool FrameDrawer::clipTriangle(const ClipVertex& a, const ClipVertex& b, const ClipVertex& c, Polygon& out) {
  std::array<ClipVertex, 16> bufA, bufB;
  size_t count = 3;
  bufA[0] = a;
  bufA[1] = b;
  bufA[2] = c;
  ClipVertex* in = bufA.data();
  ClipVertex* next = bufB.data();
  auto distance = [](int plane, const Vec4& p) {
    switch (plane) {
      case 0: return p.z;
      case 1: return p.w - p.z;
      case 2: return p.x + kGuardBand * p.w;
      case 3: return kGuardBand * p.w - p.x;
      case 4: return p.y + kGuardBand * p.w;
      default: return kGuardBand * p.w - p.y;
    }
  };
  for (int plane = 0; plane < 6; ++plane) {
    size_t kept = 0;
    for (size_t i = 0; i < count; ++i) {
      const ClipVertex& p = in[i];
      const ClipVertex& q = in[(i + 1) % count];
      const float dp = distance(plane, p.clip), dq = distance(plane, q.clip);
      if (dp >= 0) next[kept++] = p;
      if ((dp >= 0) != (dq >= 0)) {
        const float t = dp / (dp - dq);
        ClipVertex& v = next[kept++];
        v.clip = p.clip + (q.clip - p.clip) * t;
        v.uv = p.uv + (q.uv - p.uv) * t;
        v.color = mix(p.color, q.color, t);
      }
    }
    count = kept;
    std::swap(in, next);
    if (count < 3) return false;
  }
  out.first = static_cast<uint32_t>(clipped_.size());
  out.count = static_cast<uint32_t>(count);
  float depth = 0;
  for (size_t i = 0; i < count; ++i) {
    // On the near plane w can reach 0 for an orthographic-like corner case;
    // keep it just in front so the divide stays finite.
    if (in[i].clip.w < 1e-6f) in[i].clip.w = 1e-6f;
    depth += in[i].clip.z / in[i].clip.w;
    clipped_.push_back(in[i]);
  }
  out.depth = depth / static_cast<float>(count);
  return true;
}

float FrameDrawer::screenArea(const Polygon& p) const {
  float area = 0;
  for (uint32_t i = 0; i < p.count; ++i) {
    const Vec4& a = clipped_[p.first + i].clip;
    const Vec4& b = clipped_[p.first + (i + 1) % p.count].clip;
    area += (a.x / a.w) * (b.y / b.w) - (b.x / b.w) * (a.y / a.w);
  }
  return area * 0.5f;
}

void FrameDrawer::emitPolygons(const std::vector<Polygon>& polygons, const Pass& pass) {
  const Rect& r = pass.camera->pixelRect;
  const float h = static_cast<float>(pass.surfaceHeight);
  auto paint = [&](const ClipVertex& v) {
    const float x = r.x + (v.clip.x / v.clip.w * 0.5f + 0.5f) * r.width;
    const float y = r.y + (v.clip.y / v.clip.w * 0.5f + 0.5f) * r.height;
    return PaintVertex{{x, h - y}, v.clip.w, v.uv, v.color};
  };
  for (const Polygon& p : polygons)
    for (uint32_t i = 1; i + 1 < p.count; ++i) {
      out_.push_back(paint(clipped_[p.first]));
      out_.push_back(paint(clipped_[p.first + i]));
      out_.push_back(paint(clipped_[p.first + i + 1]));
    }
}

void FrameDrawer::flush(Painter& painter, const PaintTexture& texture) {
  if (out_.empty()) return;
  painter.drawTriangles(out_, texture);
  out_.clear();
}

}  // namespace plat::raster
