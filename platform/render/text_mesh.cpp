#include "platform/render/text_mesh.hpp"

namespace plat {

const RichText& TextMesh::parsed(Color tint) {
  const Color base{color.r * tint.r, color.g * tint.g, color.b * tint.b, color.a * tint.a};
  TextStyle style{base, effectiveFontSize(), false, false};
  if (!parsedOnce_ || parsedSource_ != text || !(parsedStyle_ == style) || parsedMarkup_ != richText) {
    parseRichText(text, style, richText, parsed_);
    parsedSource_ = text;
    parsedStyle_ = style;
    parsedMarkup_ = richText;
    parsedOnce_ = true;
  }
  return parsed_;
}

}  // namespace plat
