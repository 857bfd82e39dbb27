#include "platform/raster/text_placement.hpp"

#include <algorithm>

#include "platform/render/font.hpp"

namespace plat::raster {

uint32_t nextCodePoint(std::string_view s, size_t& i) {
  auto b = static_cast<unsigned char>(s[i]);
  int n = b < 0x80 ? 1 : (b >> 5) == 6 ? 2 : (b >> 4) == 14 ? 3 : (b >> 3) == 30 ? 4 : 1;
  if (i + static_cast<size_t>(n) > s.size()) n = 1;
  for (int k = 1; k < n; ++k)
    if ((static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0xc0u) != 0x80u) n = 1;
  uint32_t cp = n == 1 ? b : n == 2 ? (b & 0x1fu) : n == 3 ? (b & 0x0fu) : (b & 0x07u);
  for (int k = 1; k < n; ++k) cp = (cp << 6) | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3fu);
  i += static_cast<size_t>(n);
  return cp;
}

bool isWideCodePoint(uint32_t cp) {
  return (cp >= 0x1100 && cp <= 0x115f) || (cp >= 0x2e80 && cp <= 0xa4cf) || (cp >= 0xac00 && cp <= 0xd7a3) ||
         (cp >= 0xf900 && cp <= 0xfaff) || (cp >= 0xfe30 && cp <= 0xfe4f) || (cp >= 0xff00 && cp <= 0xff60) ||
         (cp >= 0xffe0 && cp <= 0xffe6);
}

namespace {

enum class TokenKind : uint8_t { Word, Space, Wide };

// A piece of one run that wrapping treats as a whole.
struct Token {
  const TextRun* run;
  uint32_t offset, length;  // bytes of DrawList::text
  TokenKind kind;
};

struct Line {
  std::vector<Token> tokens;
  float width = 0;  // without trailing spaces
  float size = 0;   // the largest run size on it, local units
  float ascent = 0, descent = 0;
};

class Placer {
 public:
  Placer(const TextPlacementInput& in, Painter& painter) : in_(in), painter_(painter) {
    const Font* f = in.block->font;
    lineFactor_ = (f ? f->lineHeight : 1.15f) * in.block->lineSpacing;
  }

  void run(std::vector<PlacedText>& out) {
    buildLines();
    float blockW = 0, blockH = 0;
    for (const Line& l : lines_) {
      blockW = std::max(blockW, l.width);
      blockH += l.size * lineFactor_;
    }
    const int anchor = static_cast<int>(in_.block->anchor);
    const int row = anchor / 3;
    Rect box = in_.rect;
    if (!in_.hasRect) {
      // 3D text: the block itself is the box, its anchor point at the origin.
      box = {-(anchor % 3) * 0.5f * blockW, -blockH + row * 0.5f * blockH, blockW, blockH};
    }
    float top = box.y + box.height;
    if (row == 1) top = box.y + box.height * 0.5f + blockH * 0.5f;
    if (row == 2) top = box.y + blockH;
    const int column = static_cast<int>(in_.block->alignment) % 3;
    for (const Line& l : lines_) {
      const float height = l.size * lineFactor_;
      float x = box.x;
      if (column == 1) x = box.x + (box.width - l.width) * 0.5f;
      if (column == 2) x = box.x + box.width - l.width;
      // The glyphs sit in the middle of their line box.
      const float baseline = top - (height - (l.ascent + l.descent)) * 0.5f - l.ascent;
      emit(l, x, baseline, out);
      top -= height;
    }
  }

 private:
  float pixelSize(const TextRun& r) const { return r.style.size * in_.unitsPerSize * in_.pixelsPerUnit; }
  GlyphStyle style(const TextRun& r) const { return {in_.block->font, pixelSize(r), r.style.bold, r.style.italic}; }
  std::string_view text(uint32_t offset, uint32_t length) const {
    return std::string_view(in_.list->text).substr(offset, length);
  }
  // Width in local units.
  float measure(const TextRun& r, uint32_t offset, uint32_t length) const {
    return painter_.measureText(text(offset, length), style(r)).advance / in_.pixelsPerUnit;
  }

  void tokenize(const TextRun& r, std::vector<Token>& out) const {
    std::string_view s = in_.list->runText(r);
    size_t i = 0;
    while (i < s.size()) {
      const size_t start = i;
      uint32_t cp = nextCodePoint(s, i);
      TokenKind kind = cp == ' ' || cp == '\t' ? TokenKind::Space
                       : isWideCodePoint(cp)   ? TokenKind::Wide
                                               : TokenKind::Word;
      if (kind == TokenKind::Word) {
        while (i < s.size()) {
          size_t j = i;
          uint32_t next = nextCodePoint(s, j);
          if (next == ' ' || next == '\t' || isWideCodePoint(next)) break;
          i = j;
        }
      }
      out.push_back({&r, r.offset + static_cast<uint32_t>(start), static_cast<uint32_t>(i - start), kind});
    }
  }

  void finishLine(Line& l, float fallbackSize) {
    while (!l.tokens.empty() && l.tokens.back().kind == TokenKind::Space) l.tokens.pop_back();
    l.size = fallbackSize;
    l.ascent = l.descent = 0;
    for (const Token& t : l.tokens) {
      l.size = std::max(l.size, t.run->style.size * in_.unitsPerSize);
      GlyphMetrics m = painter_.measureText(text(t.offset, t.length), style(*t.run));
      l.ascent = std::max(l.ascent, m.ascent / in_.pixelsPerUnit);
      l.descent = std::max(l.descent, m.descent / in_.pixelsPerUnit);
    }
    lines_.push_back(std::move(l));
    l = Line{};
  }

  void buildLines() {
    auto runs = in_.list->runsOf(*in_.block);
    const bool wrap = in_.hasRect && in_.block->wrap && in_.rect.width > 0;
    float lastSize = runs.empty() ? 0.f : runs.front().style.size * in_.unitsPerSize;
    size_t r = 0;
    std::vector<Token> tokens;
    for (int line = 0; line < in_.block->lineCount; ++line) {
      tokens.clear();
      for (; r < runs.size() && runs[r].line <= line; ++r) tokenize(runs[r], tokens);
      Line cur;
      // Words run on across run boundaries: a group is the tokens between
      // two break chances.
      size_t i = 0;
      float pendingSpace = 0;
      bool wrapped = false;  // leading spaces count only on the first visual line
      std::vector<Token> spaces;
      while (i < tokens.size()) {
        if (tokens[i].kind == TokenKind::Space) {
          pendingSpace += measure(*tokens[i].run, tokens[i].offset, tokens[i].length);
          spaces.push_back(tokens[i]);
          ++i;
          continue;
        }
        size_t end = i + 1;
        if (tokens[i].kind == TokenKind::Word)
          while (end < tokens.size() && tokens[end].kind == TokenKind::Word) ++end;
        float w = 0;
        for (size_t k = i; k < end; ++k) w += measure(*tokens[k].run, tokens[k].offset, tokens[k].length);
        if (wrap && !cur.tokens.empty() && cur.width + pendingSpace + w > in_.rect.width) {
          finishLine(cur, 0);
          spaces.clear();
          pendingSpace = 0;
          wrapped = true;
        }
        const bool keepSpaces = !cur.tokens.empty() || !wrapped;
        if (keepSpaces) cur.tokens.insert(cur.tokens.end(), spaces.begin(), spaces.end());
        cur.width += (keepSpaces ? pendingSpace : 0.f) + w;
        cur.tokens.insert(cur.tokens.end(), tokens.begin() + static_cast<std::ptrdiff_t>(i),
                          tokens.begin() + static_cast<std::ptrdiff_t>(end));
        spaces.clear();
        pendingSpace = 0;
        i = end;
      }
      // A line without text keeps the height of the text before it.
      for (const Token& t : cur.tokens) lastSize = t.run->style.size * in_.unitsPerSize;
      finishLine(cur, cur.tokens.empty() ? lastSize : 0.f);
      if (lines_.back().ascent == 0 && lastSize > 0) {
        lines_.back().ascent = lastSize * 0.8f;
        lines_.back().descent = lastSize * 0.2f;
      }
    }
  }

  void emit(const Line& l, float x, float baseline, std::vector<PlacedText>& out) const {
    // Neighbouring tokens of one run become one piece, measured as a whole.
    size_t i = 0;
    while (i < l.tokens.size()) {
      size_t end = i + 1;
      while (end < l.tokens.size() && l.tokens[end].run == l.tokens[i].run &&
             l.tokens[end].offset == l.tokens[end - 1].offset + l.tokens[end - 1].length)
        ++end;
      const Token& first = l.tokens[i];
      const uint32_t length = l.tokens[end - 1].offset + l.tokens[end - 1].length - first.offset;
      out.push_back({first.offset, length, first.run, {x, baseline}, pixelSize(*first.run)});
      x += measure(*first.run, first.offset, length);
      i = end;
    }
  }

  const TextPlacementInput& in_;
  Painter& painter_;
  float lineFactor_ = 1.15f;
  std::vector<Line> lines_;
};

}  // namespace

void placeText(const TextPlacementInput& in, Painter& painter, std::vector<PlacedText>& out) {
  out.clear();
  if (!in.list || !in.block || in.block->runCount == 0 || !(in.pixelsPerUnit > 0)) return;
  Placer(in, painter).run(out);
}

}  // namespace plat::raster
