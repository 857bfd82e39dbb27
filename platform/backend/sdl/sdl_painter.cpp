#include "platform/backend/sdl/sdl_painter.hpp"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/backend/sdl/font_set.hpp"
#include "platform/core/resources.hpp"

namespace plat::sdl {

namespace {

// Text textures unused for this many frames are dropped.
constexpr uint64_t kTextIdleFrames = 180;

Uint8 toByte(float v) {
  return static_cast<Uint8>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f));
}

SDL_Rect toSdl(const raster::PixelRect& r) {
  return {r.x, r.y, r.width, r.height};
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, FontSet* fonts) : renderer_(renderer), fonts_(fonts) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SdlPainter::~SdlPainter() {
  SDL_SetRenderTarget(renderer_, nullptr);
  for (auto& [name, t] : targets_) SDL_DestroyTexture(t.texture);
  for (auto& [file, t] : pictures_)
    if (t) SDL_DestroyTexture(t);
  for (auto& [key, e] : texts_) SDL_DestroyTexture(e.texture);
}

void SdlPainter::problem(std::string what) {
  if (std::find(problems_.begin(), problems_.end(), what) == problems_.end()) problems_.push_back(std::move(what));
}

bool SdlPainter::beginSurface(std::string_view target, int width, int height) {
  SDL_Texture* texture = nullptr;
  if (!target.empty()) {
    auto it = targets_.find(target);
    if (it == targets_.end()) it = targets_.emplace(std::string(target), Target{}).first;
    Target& t = it->second;
    if (!t.texture || t.width != width || t.height != height) {
      if (t.texture) SDL_DestroyTexture(t.texture);
      t.texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, width, height);
      t.width = width;
      t.height = height;
      if (!t.texture) {
        problem("render target '" + std::string(target) + "': " + SDL_GetError());
        return false;
      }
      SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    }
    texture = t.texture;
  }
  if (SDL_SetRenderTarget(renderer_, texture) != 0) {
    problem(std::string("cannot draw into a texture: ") + SDL_GetError());
    return false;
  }
  current_ = texture;
  SDL_RenderSetClipRect(renderer_, nullptr);
  return true;
}

void SdlPainter::setClip(const raster::PixelRect& r) {
  const SDL_Rect rect = toSdl(r);
  SDL_RenderSetClipRect(renderer_, &rect);
}

void SdlPainter::fill(const raster::PixelRect& r, Color c) {
  const SDL_Rect rect = toSdl(r);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
  SDL_SetRenderDrawColor(renderer_, toByte(c.r), toByte(c.g), toByte(c.b), toByte(c.a));
  SDL_RenderFillRect(renderer_, &rect);
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
}

SDL_Texture* SdlPainter::picture(const Texture* t) {
  const std::string file = t->file.string();
  if (auto it = pictures_.find(file); it != pictures_.end()) return it->second;
  SDL_Texture* tex = IMG_LoadTexture(renderer_, file.c_str());
  if (tex)
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
  else
    problem(file + ": " + IMG_GetError());
  pictures_[file] = tex;
  return tex;
}

void SdlPainter::drawTriangles(std::span<const raster::PaintVertex> v, const raster::PaintTexture& texture) {
  SDL_Texture* tex = nullptr;
  switch (texture.kind) {
    case raster::PaintTexture::Kind::None: break;
    case raster::PaintTexture::Kind::Picture: tex = picture(texture.picture); break;
    case raster::PaintTexture::Kind::RenderTarget:
      if (auto it = targets_.find(texture.target); it != targets_.end() && it->second.texture != current_)
        tex = it->second.texture;
      break;
    case raster::PaintTexture::Kind::Glyphs:
      if (texture.glyphs >= 1 && texture.glyphs <= frameTexts_.size()) tex = frameTexts_[texture.glyphs - 1];
      break;
  }
  vertices_.resize(v.size());
  for (size_t i = 0; i < v.size(); ++i) {
    const raster::PaintVertex& p = v[i];
    vertices_[i] = {{p.position.x, p.position.y},
                    {toByte(p.color.r), toByte(p.color.g), toByte(p.color.b), toByte(p.color.a)},
                    {p.uv.x, p.uv.y}};
  }
  SDL_RenderGeometry(renderer_, tex, vertices_.data(), static_cast<int>(vertices_.size()), nullptr, 0);
}

raster::GlyphMetrics SdlPainter::measureText(std::string_view text, const raster::GlyphStyle& style) {
  if (!fonts_) return {};
  const int px = std::max(1, static_cast<int>(std::lround(style.pixelSize)));
  const std::string s(text);
  TTF_Font* f = fonts_->fontFor(style.font, s, px, style.bold, style.italic);
  if (!f) return {};
  int w = 0, h = 0;
  if (TTF_SizeUTF8(f, s.c_str(), &w, &h) != 0) w = 0;
  return {static_cast<float>(w), static_cast<float>(TTF_FontAscent(f)), static_cast<float>(-TTF_FontDescent(f))};
}

raster::GlyphImage SdlPainter::glyphs(std::string_view text, const raster::GlyphStyle& style) {
  if (!fonts_ || text.empty()) return {};
  const int px = std::max(1, static_cast<int>(std::lround(style.pixelSize)));
  const std::string s(text);
  TTF_Font* f = fonts_->fontFor(style.font, s, px, style.bold, style.italic);
  if (!f) return {};
  // The colour is not part of the key: the texture is white and tinted.
  std::string key = std::to_string(reinterpret_cast<uintptr_t>(f)) + '/' + std::to_string(px) + '/' +
                    (style.bold ? 'b' : '-') + (style.italic ? 'i' : '-') + '/' + s;
  auto it = texts_.find(key);
  if (it == texts_.end()) {
    SDL_Surface* surface = TTF_RenderUTF8_Blended(f, s.c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) {
      problem("text '" + s + "': " + TTF_GetError());
      return {};
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(renderer_, surface);
    TextEntry e{tex, surface->w, surface->h, static_cast<float>(TTF_FontAscent(f)), frame_};
    SDL_FreeSurface(surface);
    if (!tex) {
      problem(std::string("text texture: ") + SDL_GetError());
      return {};
    }
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    it = texts_.emplace(std::move(key), e).first;
  }
  TextEntry& e = it->second;
  e.lastUsed = frame_;
  frameTexts_.push_back(e.texture);
  return {frameTexts_.size(), Vec2(static_cast<float>(e.width), static_cast<float>(e.height)), e.ascent};
}

void SdlPainter::endFrame() {
  frameTexts_.clear();
  ++frame_;
  for (auto it = texts_.begin(); it != texts_.end();) {
    if (frame_ - it->second.lastUsed > kTextIdleFrames) {
      SDL_DestroyTexture(it->second.texture);
      it = texts_.erase(it);
    } else {
      ++it;
    }
  }
}

SDL_Texture* SdlPainter::renderTarget(std::string_view name) const {
  auto it = targets_.find(name);
  return it == targets_.end() ? nullptr : it->second.texture;
}

}  // namespace plat::sdl
