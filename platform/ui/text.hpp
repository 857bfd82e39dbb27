#pragma once
// Text in a screen element's rect, with the game's markup (rich_text.hpp),
// best fit, line spacing and alignment.
#include <memory>
#include <string>

#include "platform/render/rich_text.hpp"
#include "platform/ui/graphic.hpp"

namespace plat {

class Font;

class Text : public Graphic {
 public:
  std::string text;
  std::shared_ptr<Font> font;  // null: the default font
  int fontSize = 14;
  // With best fit the text is drawn at the largest size in
  // [bestFitMinSize, bestFitMaxSize] at which it fits its rect (rough
  // layout, text_layout.hpp); fontSize is then unused.
  bool bestFit = false;
  int bestFitMinSize = 10, bestFitMaxSize = 40;
  float lineSpacing = 1;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool richText = true;
  bool wrap = true;  // wrap lines at the rect's width

  // The runs at the base size (fontSize, or bestFitMaxSize with best fit),
  // in the graphic's colour; parsed again when the text or style changes.
  const RichText& parsed();
  // The size drawn.
  int shownFontSize();
  // The rough extent of the text at the size drawn, unwrapped.
  Vec2 preferredSize();
  // The font's family, or "" for the default font.
  std::string fontName() const;

  bool describe(UiItem& item, DrawList& list) override;

 private:
  RichText parsed_;
  std::string parsedSource_;
  TextStyle parsedStyle_;
  bool parsedMarkup_ = true, parsedValid_ = false;
  uint64_t parseCount_ = 0;
  // Best-fit cache: the inputs of the last answer.
  uint64_t fitParse_ = 0;
  Vec2 fitBox_{-1.f};
  int fitMin_ = 0, fitMax_ = 0, fitSize_ = 0;
  float fitSpacing_ = 0;
  const Font* fitFont_ = nullptr;
  bool fitWrap_ = false;
};

}  // namespace plat
