#include "platform/raster/software_rasterizer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/raster/bitmap_font.hpp"
#include "platform/raster/png.hpp"

namespace plat::raster {

namespace {

uint8_t toByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

struct Texel {
  float r = 1, g = 1, b = 1, a = 1;
};

Texel sample(const Image* img, Vec2 uv) {
  if (!img || img->empty()) return {};
  // Nearest texel, the picture repeating beyond 0..1.
  auto wrap = [](float t, int n) {
    int i = static_cast<int>(std::floor(t * static_cast<float>(n)));
    i %= n;
    return i < 0 ? i + n : i;
  };
  const uint8_t* p = img->at(wrap(uv.x, img->width), wrap(uv.y, img->height));
  constexpr float k = 1.f / 255.f;
  return {p[0] * k, p[1] * k, p[2] * k, p[3] * k};
}

}  // namespace

class SoftwareRasterizer::ImagePainter final : public Painter {
 public:
  Image* screen = nullptr;
  std::map<std::string, Image, std::less<>> targets;
  std::map<const Texture*, Image> given;
  std::map<std::string, Image> decoded;  // by file
  std::vector<std::string> problems;

  bool beginSurface(std::string_view target, int width, int height) override {
    if (target.empty()) {
      surface_ = screen;
      if (surface_->width != width || surface_->height != height) surface_->reset(width, height);
    } else {
      auto it = targets.find(target);
      if (it == targets.end()) it = targets.emplace(std::string(target), Image(width, height, {0, 0, 0, 0})).first;
      if (it->second.width != width || it->second.height != height) it->second.reset(width, height, {0, 0, 0, 0});
      surface_ = &it->second;
    }
    clip_ = {0, 0, surface_->width, surface_->height};
    return true;
  }

  void setClip(const PixelRect& r) override { clip_ = r; }

  void fill(const PixelRect& r, Color c) override {
    const int x0 = std::max(r.x, 0), y0 = std::max(r.y, 0);
    const int x1 = std::min(r.x + r.width, surface_->width), y1 = std::min(r.y + r.height, surface_->height);
    const Rgba8 v{toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a)};
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) surface_->setPixel(x, y, v);
  }

  void drawTriangles(std::span<const PaintVertex> v, const PaintTexture& texture) override {
    const Image* tex = resolve(texture);
    for (size_t i = 0; i + 2 < v.size(); i += 3) triangle(v[i], v[i + 1], v[i + 2], tex, texture.kind);
  }

  GlyphMetrics measureText(std::string_view text, const GlyphStyle& style) override {
    const float unit = style.pixelSize / bitmap_font::kCellHeight;
    return {static_cast<float>(bitmap_font::cellCount(text) * bitmap_font::kCellWidth) * unit,
            bitmap_font::kAscentRows * unit, (bitmap_font::kCellHeight - bitmap_font::kAscentRows) * unit};
  }

  GlyphImage glyphs(std::string_view text, const GlyphStyle& style) override {
    if (text.empty()) return {};
    const int scale = std::max(1, static_cast<int>(std::lround(style.pixelSize / bitmap_font::kCellHeight)));
    glyphs_.push_back(bitmap_font::render(text, scale, style.bold, style.italic));
    const Image& img = glyphs_.back();
    const float k = style.pixelSize / static_cast<float>(bitmap_font::kCellHeight * scale);
    return {glyphs_.size(), Vec2(static_cast<float>(img.width), static_cast<float>(img.height)) * k,
            bitmap_font::kAscentRows * scale * k};
  }

  void endFrame() override { glyphs_.clear(); }

 private:
  const Image* resolve(const PaintTexture& t) {
    switch (t.kind) {
      case PaintTexture::Kind::None: return nullptr;
      case PaintTexture::Kind::Glyphs:
        return t.glyphs >= 1 && t.glyphs <= glyphs_.size() ? &glyphs_[t.glyphs - 1] : nullptr;
      case PaintTexture::Kind::RenderTarget: {
        auto it = targets.find(t.target);
        return it == targets.end() || &it->second == surface_ ? nullptr : &it->second;
      }
      case PaintTexture::Kind::Picture: {
        if (auto it = given.find(t.picture); it != given.end()) return &it->second;
        const std::string file = t.picture->file.string();
        if (auto it = decoded.find(file); it != decoded.end()) return it->second.empty() ? nullptr : &it->second;
        Result<Image> img = readPng(t.picture->file);
        if (!img) problems.push_back(img.error().message());
        Image& slot = decoded[file];
        if (img) slot = std::move(img).value();
        return slot.empty() ? nullptr : &slot;
      }
    }
    return nullptr;
  }

  // One edge of a triangle as a line function, positive on the inner side.
  // It is evaluated from the edge's lower end point whichever way the edge
  // runs, so two triangles sharing an edge get exactly opposite values and
  // leave no gap and no overlap along it.
  struct Edge {
    Vec2 from{0.f};
    float a = 0, b = 0, sign = 1;
    bool owns = false;  // pixels exactly on it belong to this triangle
    Edge(Vec2 p, Vec2 q) {
      const Vec2 d = q - p;
      owns = d.y < 0 || (d.y == 0 && d.x > 0);
      const bool flip = q.x < p.x || (q.x == p.x && q.y < p.y);
      if (flip) std::swap(p, q);
      from = p;
      a = -(q.y - p.y);
      b = q.x - p.x;
      sign = flip ? -1.f : 1.f;
    }
    float at(Vec2 r) const { return sign * (a * (r.x - from.x) + b * (r.y - from.y)); }
  };

  void triangle(const PaintVertex& a, const PaintVertex& b0, const PaintVertex& c0, const Image* tex,
                PaintTexture::Kind kind) {
    const PaintVertex* b = &b0;
    const PaintVertex* c = &c0;
    float area = Edge(a.position, b->position).at(c->position);
    if (!(std::fabs(area) > 1e-12f)) return;
    if (area < 0) std::swap(b, c);
    const float minX = std::min({a.position.x, b->position.x, c->position.x});
    const float maxX = std::max({a.position.x, b->position.x, c->position.x});
    const float minY = std::min({a.position.y, b->position.y, c->position.y});
    const float maxY = std::max({a.position.y, b->position.y, c->position.y});
    const int x0 = std::max(clip_.x, static_cast<int>(std::floor(minX)));
    const int x1 = std::min(clip_.x + clip_.width - 1, static_cast<int>(std::ceil(maxX)));
    const int y0 = std::max(clip_.y, static_cast<int>(std::floor(minY)));
    const int y1 = std::min(clip_.y + clip_.height - 1, static_cast<int>(std::ceil(maxY)));
    if (x0 > x1 || y0 > y1) return;
    const Edge ea(b->position, c->position), eb(c->position, a.position), ec(a.position, b->position);
    const float iwA = 1.f / a.w, iwB = 1.f / b->w, iwC = 1.f / c->w;
    const bool glyphs = kind == PaintTexture::Kind::Glyphs;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) {
        const Vec2 p(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
        const float wa = ea.at(p), wb = eb.at(p), wc = ec.at(p);
        if (wa < 0 || wb < 0 || wc < 0) continue;
        if ((wa == 0 && !ea.owns) || (wb == 0 && !eb.owns) || (wc == 0 && !ec.owns)) continue;
        // Perspective-correct weights.
        float la = wa * iwA, lb = wb * iwB, lc = wc * iwC;
        const float sum = la + lb + lc;
        if (!(sum > 0)) continue;
        la /= sum;
        lb /= sum;
        lc /= sum;
        const Color col{
            a.color.r * la + b->color.r * lb + c->color.r * lc, a.color.g * la + b->color.g * lb + c->color.g * lc,
            a.color.b * la + b->color.b * lb + c->color.b * lc, a.color.a * la + b->color.a * lb + c->color.a * lc};
        Texel t;
        if (tex) {
          Vec2 uv = a.uv * la + b->uv * lb + c->uv * lc;
          // Glyph pictures are not tiled: keep inside their edge texels.
          if (glyphs) uv = glm::clamp(uv, Vec2(0.f), Vec2(0.99999f));
          t = sample(tex, uv);
        }
        blend(x, y, col.r * t.r, col.g * t.g, col.b * t.b, col.a * t.a);
      }
  }

  void blend(int x, int y, float r, float g, float b, float a) {
    a = std::clamp(a, 0.f, 1.f);
    if (a <= 0) return;
    uint8_t* d = surface_->at(x, y);
    constexpr float k = 1.f / 255.f;
    const float keep = 1.f - a;
    d[0] = toByte(r * a + d[0] * k * keep);
    d[1] = toByte(g * a + d[1] * k * keep);
    d[2] = toByte(b * a + d[2] * k * keep);
    d[3] = toByte(a + d[3] * k * keep);
  }

  Image* surface_ = nullptr;
  PixelRect clip_;
  std::vector<Image> glyphs_;
};

SoftwareRasterizer::SoftwareRasterizer() : painter_(std::make_unique<ImagePainter>()) {}

SoftwareRasterizer::~SoftwareRasterizer() = default;

void SoftwareRasterizer::draw(const DrawList& list, Image& screen) {
  painter_->screen = &screen;
  screen.reset(std::max(0, static_cast<int>(std::lround(list.screenSize.x))),
               std::max(0, static_cast<int>(std::lround(list.screenSize.y))));
  drawer_.draw(list, *painter_);
  painter_->screen = nullptr;
}

Image SoftwareRasterizer::draw(const DrawList& list) {
  Image out;
  draw(list, out);
  return out;
}

const Image* SoftwareRasterizer::renderTarget(std::string_view name) const {
  auto it = painter_->targets.find(name);
  return it == painter_->targets.end() ? nullptr : &it->second;
}

void SoftwareRasterizer::setPicture(const Texture* texture, Image picture) {
  painter_->given[texture] = std::move(picture);
}

const std::vector<std::string>& SoftwareRasterizer::problems() const {
  return painter_->problems;
}

}  // namespace plat::raster
