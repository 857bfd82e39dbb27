#pragma once
// Fonts: which typeface a text uses, and the numbers the rough layout
// estimate needs. The backend finds the glyphs (a font file, or a system
// font of that family).
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/resources.hpp"
#include "platform/core/result/result.hpp"

namespace plat {

class Material;

class Font : public Asset {
 public:
  std::string family = "DejaVu Sans";  // system font family, used when there is no file
  std::filesystem::path file;          // a font file, or empty
  // Advance of a narrow glyph and height of a line, as fractions of the font
  // size; wide (CJK) glyphs advance one full size.
  float glyphWidth = 0.55f;
  float lineHeight = 1.15f;

  // The material a 3D text mesh draws with (its shared material follows the
  // font); may be null.
  const std::shared_ptr<Material>& material() const { return material_; }
  void setMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  // Reads {"family": "Noto Sans CJK KR", "file": "fonts/x.ttf" (under the
  // resource folder), "glyphWidth": 0.55, "lineHeight": 1.15,
  // "material": "path" | {...}}. An error names the bad entry.
  static Result<std::shared_ptr<Font>> fromJson(const nlohmann::json& description);
  // The font at a resource path (assets/resources/<path>.font.json), or nullptr.
  static std::shared_ptr<Font> load(std::string_view path);

 private:
  std::shared_ptr<Material> material_;
};

}  // namespace plat
