#pragma once
// Draws through SDL_Renderer what FrameDrawer asks for: render targets as
// target textures kept by name, pictures loaded with SDL2_image once per
// file, triangles with SDL_RenderGeometry, text as textures of whole runs
// made with SDL2_ttf (white, tinted by the vertex colour), kept while they
// are used and dropped a few seconds after their last use.
#include <SDL.h>

#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/raster/painter.hpp"

namespace plat::sdl {

class FontSet;

class SdlPainter final : public raster::Painter {
 public:
  // `renderer` and `fonts` outlive the painter; without fonts no text is drawn.
  SdlPainter(SDL_Renderer* renderer, FontSet* fonts);
  ~SdlPainter() override;
  SdlPainter(const SdlPainter&) = delete;
  SdlPainter& operator=(const SdlPainter&) = delete;

  bool beginSurface(std::string_view target, int width, int height) override;
  void setClip(const raster::PixelRect& r) override;
  void fill(const raster::PixelRect& r, Color color) override;
  void drawTriangles(std::span<const raster::PaintVertex> vertices, const raster::PaintTexture& texture) override;
  raster::GlyphMetrics measureText(std::string_view text, const raster::GlyphStyle& style) override;
  raster::GlyphImage glyphs(std::string_view text, const raster::GlyphStyle& style) override;
  void endFrame() override;

  // The texture of a render target, or nullptr.
  SDL_Texture* renderTarget(std::string_view name) const;
  // Pictures and texts that could not be made, once each.
  const std::vector<std::string>& problems() const { return problems_; }
  // Text textures alive now.
  size_t cachedTexts() const { return texts_.size(); }

 private:
  struct Target {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
  };
  struct TextEntry {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    float ascent = 0;
    uint64_t lastUsed = 0;
  };
  SDL_Texture* picture(const Texture* t);
  void problem(std::string what);

  SDL_Renderer* renderer_;
  FontSet* fonts_;
  SDL_Texture* current_ = nullptr;  // the surface drawn into (nullptr: the screen)
  std::map<std::string, Target, std::less<>> targets_;
  std::unordered_map<std::string, SDL_Texture*> pictures_;  // by file; nullptr when it failed
  std::unordered_map<std::string, TextEntry> texts_;        // by font, size, style and text
  std::vector<SDL_Texture*> frameTexts_;                    // glyph handles of this frame
  std::vector<SDL_Vertex> vertices_;
  std::vector<std::string> problems_;
  uint64_t frame_ = 0;
};

}  // namespace plat::sdl
