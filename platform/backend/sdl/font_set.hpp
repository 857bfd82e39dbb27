#pragma once
// The fonts the window draws text with, through SDL2_ttf: the default font
// (DejaVu Sans), the Korean and Japanese font (Noto Sans CJK) for text the
// default font has no glyphs for, and the fonts that Font assets name (a
// file, or a family found through fontconfig). Opened fonts are kept per
// file and pixel size.
#include <SDL_ttf.h>

#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/result/result.hpp"

namespace plat {
class Font;
}

namespace plat::sdl {

class FontSet {
 public:
  // Starts SDL2_ttf and finds the default and CJK fonts; an error says what
  // to install when no usable font is installed.
  static Result<std::unique_ptr<FontSet>> open();
  ~FontSet();
  FontSet(const FontSet&) = delete;
  FontSet& operator=(const FontSet&) = delete;

  // A font at `pixelSize` with the style set that has glyphs for all of
  // `text`: the asset's own font when it has them, else the default font,
  // else the CJK font; the first usable of those when none has every glyph.
  // nullptr only when no font opens at that size.
  TTF_Font* fontFor(const Font* font, std::string_view text, int pixelSize, bool bold, bool italic);

  const std::filesystem::path& defaultFile() const { return default_; }
  // Empty when no CJK font was found (Korean and Japanese then show boxes).
  const std::filesystem::path& cjkFile() const { return cjk_; }

 private:
  FontSet() = default;
  TTF_Font* opened(const std::filesystem::path& file, int pixelSize);
  std::filesystem::path fileOf(const Font& font);
  static bool covers(TTF_Font* f, std::string_view text);

  std::filesystem::path default_, cjk_;
  std::map<std::pair<std::string, int>, TTF_Font*> open_;
  std::map<std::string, std::filesystem::path> families_;  // family -> file ("" when not found)
};

}  // namespace plat::sdl
