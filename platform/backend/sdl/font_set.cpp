#include "platform/backend/sdl/font_set.hpp"

#include "platform/backend/sdl/font_finder.hpp"
#include "platform/raster/text_placement.hpp"
#include "platform/render/font.hpp"

namespace plat::sdl {

namespace {

bool hasGlyph(const std::filesystem::path& file, uint32_t cp) {
  TTF_Font* f = TTF_OpenFont(file.c_str(), 12);
  if (!f) return false;
  const bool has = TTF_GlyphIsProvided32(f, cp) != 0;
  TTF_CloseFont(f);
  return has;
}

}  // namespace

Result<std::unique_ptr<FontSet>> FontSet::open() {
  if (TTF_Init() != 0) return Error("cannot start SDL2_ttf", "", TTF_GetError());
  std::unique_ptr<FontSet> set(new FontSet());
  // fontconfig first, so the machine's own choice wins; it answers with its
  // closest match, so the answer must really be able to show the text.
  if (auto f = matchFontFile("DejaVu Sans"); f && hasGlyph(*f, 'A'))
    set->default_ = *f;
  else if (auto k = knownDefaultFont())
    set->default_ = *k;
  constexpr uint32_t kHangulGa = 0xAC00, kHiraganaA = 0x3042;
  for (const char* family : {"Noto Sans CJK KR", "Noto Sans CJK JP"}) {
    if (auto f = matchFontFile(family); f && hasGlyph(*f, kHangulGa) && hasGlyph(*f, kHiraganaA)) {
      set->cjk_ = *f;
      break;
    }
  }
  if (set->cjk_.empty())
    if (auto k = knownCjkFont()) set->cjk_ = *k;
  if (set->default_.empty()) set->default_ = set->cjk_;
  if (set->default_.empty() || !set->opened(set->default_, 16))
    return Error("no usable system font", "",
                 "install DejaVu Sans (Debian package fonts-dejavu-core) and, for Korean and Japanese, Noto Sans CJK "
                 "(fonts-noto-cjk)");
  return set;
}

FontSet::~FontSet() {
  for (auto& [key, f] : open_)
    if (f) TTF_CloseFont(f);
  TTF_Quit();
}

TTF_Font* FontSet::opened(const std::filesystem::path& file, int pixelSize) {
  auto key = std::make_pair(file.string(), pixelSize);
  if (auto it = open_.find(key); it != open_.end()) return it->second;
  // SDL2_ttf counts sizes in points at 72 dpi: one point a pixel.
  TTF_Font* f = TTF_OpenFont(file.c_str(), pixelSize);
  open_[key] = f;
  return f;
}

std::filesystem::path FontSet::fileOf(const Font& font) {
  if (!font.file.empty()) return font.file;
  auto it = families_.find(font.family);
  if (it == families_.end()) {
    auto f = matchFontFile(font.family);
    it = families_.emplace(font.family, f ? *f : std::filesystem::path()).first;
  }
  return it->second;
}

bool FontSet::covers(TTF_Font* f, std::string_view text) {
  for (size_t i = 0; i < text.size();) {
    const uint32_t cp = raster::nextCodePoint(text, i);
    if (cp >= 0x20 && !TTF_GlyphIsProvided32(f, cp)) return false;
  }
  return true;
}

TTF_Font* FontSet::fontFor(const Font* font, std::string_view text, int pixelSize, bool bold, bool italic) {
  pixelSize = std::max(1, pixelSize);
  TTF_Font* first = nullptr;
  auto consider = [&](const std::filesystem::path& file) -> TTF_Font* {
    if (file.empty()) return nullptr;
    TTF_Font* f = opened(file, pixelSize);
    if (!f) return nullptr;
    if (!first) first = f;
    return covers(f, text) ? f : nullptr;
  };
  TTF_Font* chosen = nullptr;
  if (font) chosen = consider(fileOf(*font));
  if (!chosen) chosen = consider(default_);
  if (!chosen) chosen = consider(cjk_);
  if (!chosen) chosen = first;
  if (chosen) {
    const int style = (bold ? TTF_STYLE_BOLD : 0) | (italic ? TTF_STYLE_ITALIC : 0);
    if (TTF_GetFontStyle(chosen) != style) TTF_SetFontStyle(chosen, style);
  }
  return chosen;
}

}  // namespace plat::sdl
