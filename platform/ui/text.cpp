#include "platform/ui/text.hpp"

#include "platform/core/game_object.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/font.hpp"
#include "platform/render/material.hpp"
#include "platform/render/text_layout.hpp"

namespace plat {

const RichText& Text::parsed() {
  Color base = color;
  if (material) {
    Color m = material->mainColor();
    base = {m.r * base.r, m.g * base.g, m.b * base.b, m.a * base.a};
  }
  TextStyle style{base, static_cast<float>(bestFit ? bestFitMaxSize : fontSize), false, false};
  if (!parsedValid_ || parsedSource_ != text || !(parsedStyle_ == style) || parsedMarkup_ != richText) {
    parseRichText(text, style, richText, parsed_);
    parsedSource_ = text;
    parsedStyle_ = style;
    parsedMarkup_ = richText;
    parsedValid_ = true;
    ++parseCount_;
  }
  return parsed_;
}

int Text::shownFontSize() {
  const RichText& rt = parsed();
  if (!bestFit) return fontSize;
  RectTransform* r = rectTransform();
  Vec2 box = r ? Vec2(r->rect().width, r->rect().height) : Vec2(0.f);
  if (fitParse_ != parseCount_ || fitBox_ != box || fitMin_ != bestFitMinSize || fitMax_ != bestFitMaxSize ||
      fitSpacing_ != lineSpacing || fitFont_ != font.get() || fitWrap_ != wrap) {
    TextLayoutOptions o;
    o.font = font.get();
    o.lineSpacing = lineSpacing;
    o.wrapWidth = wrap ? box.x : 0.f;
    fitSize_ = bestFitSize(rt, bestFitMinSize, bestFitMaxSize, box, o);
    fitParse_ = parseCount_;
    fitBox_ = box;
    fitMin_ = bestFitMinSize;
    fitMax_ = bestFitMaxSize;
    fitSpacing_ = lineSpacing;
    fitFont_ = font.get();
    fitWrap_ = wrap;
  }
  return fitSize_;
}

Vec2 Text::preferredSize() {
  const RichText& rt = parsed();
  TextLayoutOptions o;
  o.font = font.get();
  o.lineSpacing = lineSpacing;
  if (bestFit && bestFitMaxSize > 0)
    o.sizeScale = static_cast<float>(shownFontSize()) / static_cast<float>(bestFitMaxSize);
  TextExtent e = measureText(rt, o);
  return {e.width, e.height};
}

std::string Text::fontName() const {
  return font ? font->family : std::string();
}

bool Text::describe(UiItem& item, DrawList& list) {
  RectTransform* rt = rectTransform();
  if (!rt) return false;
  const RichText& parsedText = parsed();
  if (parsedText.runs.empty()) return false;
  const int size = shownFontSize();
  const float base = static_cast<float>(bestFit ? bestFitMaxSize : fontSize);
  item.kind = UiKind::Text;
  item.rect = rt->rect();
  resolveMaterial(material, color, ShaderKind::Ui, item.material, list);
  item.fontSize = static_cast<float>(size);
  list.appendText(parsedText, base > 0 ? static_cast<float>(size) / base : 1.f, item.text);
  list.pin(font);
  item.text.font = font.get();
  item.text.anchor = alignment;
  item.text.alignment = alignment;
  item.text.lineSpacing = lineSpacing;
  item.text.wrap = wrap;
  return true;
}

}  // namespace plat
