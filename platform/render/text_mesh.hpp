#pragma once
// Text in the scene, drawn by a MeshRenderer on the same object (whose
// material, usually the font's, tints it). The text lies in the object's
// local x-y plane, placed around its origin by `anchor`. A run of size s is
// s x characterSize / 10 local units tall: a size-13 line at character size
// 1 is 1.3 units.
#include <memory>
#include <string>

#include "platform/core/component.hpp"
#include "platform/math/math.hpp"
#include "platform/render/rich_text.hpp"

namespace plat {

class Font;

class TextMesh : public Component {
 public:
  std::string text;
  std::shared_ptr<Font> font;
  int fontSize = 0;  // 0: the default size, 13
  float characterSize = 1;
  float lineSpacing = 1;
  TextAnchor anchor = TextAnchor::UpperLeft;
  TextAnchor alignment = TextAnchor::UpperLeft;  // only its left / centre / right part is used
  Color color{1, 1, 1, 1};
  bool richText = true;

  // The runs of the current text in `color` times `tint` (the drawing
  // material's colour), parsed again when text, colours, size or the markup
  // flag changed since the last call.
  const RichText& parsed(Color tint = {1, 1, 1, 1});
  float effectiveFontSize() const { return fontSize > 0 ? static_cast<float>(fontSize) : 13.f; }
  // Local units per unit of run size.
  float unitsPerSize() const { return characterSize * 0.1f; }

 private:
  RichText parsed_;
  std::string parsedSource_;
  TextStyle parsedStyle_;
  bool parsedMarkup_ = true, parsedOnce_ = false;
};

}  // namespace plat
