#include "platform/render/text_layout.hpp"

#include <algorithm>

#include "platform/render/font.hpp"

namespace plat {

namespace {

// Decodes one UTF-8 code point; malformed bytes count as one narrow glyph.
uint32_t nextCodePoint(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
  if (i + static_cast<size_t>(n) > s.size()) n = 1;
  uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1fu) : n == 3 ? (b & 0x0fu) : (b & 0x07u);
  for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3fu);
  i += static_cast<size_t>(n);
  return cp;
}

bool isWide(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115f) || (cp >= 0x2e80 && cp <= 0xa4cf) || (cp >= 0xac00 && cp <= 0xd7a3) ||
         (cp >= 0xf900 && cp <= 0xfaff) || (cp >= 0xfe30 && cp <= 0xfe4f) || (cp >= 0xff00 && cp <= 0xff60) ||
         (cp >= 0xffe0 && cp <= 0xffe6);
}

}  // namespace

TextExtent measureText(const RichText& text, const TextLayoutOptions& o) {
  const float glyph = o.font ? o.font->glyphWidth : 0.55f;
  const float lineHeight = (o.font ? o.font->lineHeight : 1.15f) * o.lineSpacing;
  const bool wrap = o.wrapWidth > 0;
  TextExtent out;
  size_t r = 0;
  for (int line = 0; line < text.lineCount; ++line) {
    float tallest = 0, lineW = 0, wordW = 0, spaceW = 0;
    int visualLines = 1;
    auto commitWord = [&] {
      if (wordW <= 0) return;
      if (wrap && wordW > o.wrapWidth) out.wordTooWide = true;
      if (wrap && lineW > 0 && lineW + spaceW + wordW > o.wrapWidth) {
        out.width = std::max(out.width, lineW);
        ++visualLines;
        lineW = wordW;
      } else {
        lineW += spaceW + wordW;
      }
      spaceW = wordW = 0;
    };
    for (; r < text.runs.size() && text.runs[r].line == line; ++r) {
      const TextRun& run = text.runs[r];
      const float size = run.style.size * o.sizeScale;
      tallest = std::max(tallest, size);
      std::string_view s = text.runText(run);
      for (size_t i = 0; i < s.size();) {
        uint32_t cp = nextCodePoint(s, i);
        if (cp == ' ' || cp == '\t') {
          commitWord();
          spaceW += size * glyph;
        } else if (isWide(cp)) {
          wordW += size;
          commitWord();
        } else {
          wordW += size * glyph;
        }
      }
    }
    commitWord();
    if (!wrap) lineW += spaceW;  // trailing spaces count on an unwrapped line
    out.width = std::max(out.width, lineW);
    if (tallest <= 0) tallest = text.baseSize * o.sizeScale;
    out.height += tallest * lineHeight * static_cast<float>(visualLines);
    out.lines += visualLines;
  }
  return out;
}

int bestFitSize(const RichText& text, int minSize, int maxSize, Vec2 box, const TextLayoutOptions& options) {
  if (maxSize < minSize) std::swap(minSize, maxSize);
  if (maxSize <= 0) return std::max(minSize, 0);
  TextLayoutOptions o = options;
  for (int size = maxSize; size > minSize; --size) {
    o.sizeScale = options.sizeScale * static_cast<float>(size) / static_cast<float>(maxSize);
    TextExtent e = measureText(text, o);
    bool fits = e.height <= box.y + 1e-3f && (o.wrapWidth > 0 ? !e.wordTooWide : e.width <= box.x + 1e-3f);
    if (fits) return size;
  }
  return minSize;
}

}  // namespace plat
