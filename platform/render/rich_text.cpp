#include "platform/render/rich_text.hpp"

#include <array>
#include <charconv>

namespace plat {

namespace {

enum class Tag : uint8_t { Color, Size, Bold, Italic };

struct Token {
  enum Kind : uint8_t { Text, Open, Close } kind = Text;
  Tag tag = Tag::Bold;
  bool valid = false;  // a tag matched with its partner
  size_t begin = 0, end = 0;
  Color color;
  float size = 0;
};

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

struct NamedColor {
  std::string_view name;
  uint32_t rgb;
};
constexpr std::array<NamedColor, 23> kNames = {{
    {"aqua", 0x00ffff},      {"black", 0x000000},   {"blue", 0x0000ff},    {"brown", 0xa52a2a},  {"cyan", 0x00ffff},
    {"darkblue", 0x0000a0},  {"fuchsia", 0xff00ff}, {"green", 0x008000},   {"grey", 0x808080},   {"gray", 0x808080},
    {"lightblue", 0xadd8e6}, {"lime", 0x00ff00},    {"magenta", 0xff00ff}, {"maroon", 0x800000}, {"navy", 0x000080},
    {"olive", 0x808000},     {"orange", 0xffa500},  {"purple", 0x800080},  {"red", 0xff0000},    {"silver", 0xc0c0c0},
    {"teal", 0x008080},      {"white", 0xffffff},   {"yellow", 0xffff00},
}};

std::string_view unquote(std::string_view v) {
  if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
    return v.substr(1, v.size() - 2);
  return v;
}

bool parseSize(std::string_view v, float& out) {
  v = unquote(v);
  if (v.empty()) return false;
  float f = 0;
  auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), f);
  if (ec != std::errc() || p != v.data() + v.size() || !(f > 0)) return false;
  out = f;
  return true;
}

// Reads the tag that starts at source[at] == '<'; false when it is not one.
bool readTag(std::string_view source, size_t at, Token& t) {
  size_t close = source.find('>', at + 1);
  if (close == std::string_view::npos) return false;
  std::string_view body = source.substr(at + 1, close - at - 1);
  t.begin = at;
  t.end = close + 1;
  if (!body.empty() && body[0] == '/') {
    std::string_view n = body.substr(1);
    t.kind = Token::Close;
    if (n == "color")
      t.tag = Tag::Color;
    else if (n == "size")
      t.tag = Tag::Size;
    else if (n == "b")
      t.tag = Tag::Bold;
    else if (n == "i")
      t.tag = Tag::Italic;
    else
      return false;
    return true;
  }
  t.kind = Token::Open;
  if (body == "b") {
    t.tag = Tag::Bold;
    return true;
  }
  if (body == "i") {
    t.tag = Tag::Italic;
    return true;
  }
  if (body.starts_with("color=")) {
    t.tag = Tag::Color;
    return parseMarkupColor(unquote(body.substr(6)), t.color);
  }
  if (body.starts_with("size=")) {
    t.tag = Tag::Size;
    return parseSize(body.substr(5), t.size);
  }
  return false;
}

void appendText(std::string_view s, const TextStyle& style, RichText& out) {
  size_t start = 0;
  while (start <= s.size()) {
    size_t nl = s.find('\n', start);
    std::string_view piece = s.substr(start, nl == std::string_view::npos ? std::string_view::npos : nl - start);
    if (nl != std::string_view::npos && !piece.empty() && piece.back() == '\r') piece.remove_suffix(1);
    if (!piece.empty()) {
      const int line = out.lineCount - 1;
      TextRun* last = out.runs.empty() ? nullptr : &out.runs.back();
      if (last && last->line == line && last->style == style && last->offset + last->length == out.text.size()) {
        last->length += static_cast<uint32_t>(piece.size());
      } else {
        out.runs.push_back(
            TextRun{static_cast<uint32_t>(out.text.size()), static_cast<uint32_t>(piece.size()), style, line});
      }
      out.text.append(piece);
    }
    if (nl == std::string_view::npos) break;
    ++out.lineCount;
    start = nl + 1;
  }
}

}  // namespace

bool parseMarkupColor(std::string_view v, Color& out) {
  if (!v.empty() && v[0] == '#') {
    if (v.size() != 7 && v.size() != 9) return false;
    float parts[4] = {0, 0, 0, 1};
    for (size_t i = 0; i * 2 + 1 < v.size(); ++i) {
      int hi = hexDigit(v[1 + i * 2]), lo = hexDigit(v[2 + i * 2]);
      if (hi < 0 || lo < 0) return false;
      parts[i] = static_cast<float>(hi * 16 + lo) / 255.f;
    }
    out = {parts[0], parts[1], parts[2], parts[3]};
    return true;
  }
  for (const NamedColor& n : kNames) {
    if (n.name == v) {
      out = {static_cast<float>((n.rgb >> 16) & 0xff) / 255.f, static_cast<float>((n.rgb >> 8) & 0xff) / 255.f,
             static_cast<float>(n.rgb & 0xff) / 255.f, 1.f};
      return true;
    }
  }
  return false;
}

void parseRichText(std::string_view source, const TextStyle& base, bool markup, RichText& out) {
  out.text.clear();
  out.runs.clear();
  out.lineCount = 1;
  out.baseSize = base.size;
  if (!markup || source.find('<') == std::string_view::npos) {
    appendText(source, base, out);
    return;
  }
  std::vector<Token> tokens;
  size_t textStart = 0;
  for (size_t i = 0; i < source.size();) {
    Token t;
    if (source[i] == '<' && readTag(source, i, t)) {
      if (i > textStart) tokens.push_back(Token{Token::Text, Tag::Bold, false, textStart, i, {}, 0});
      tokens.push_back(t);
      i = t.end;
      textStart = i;
    } else {
      ++i;
    }
  }
  if (textStart < source.size())
    tokens.push_back(Token{Token::Text, Tag::Bold, false, textStart, source.size(), {}, 0});

  // A closer pairs only with the innermost open tag; everything left
  // unpaired is text.
  std::vector<size_t> open;
  for (size_t i = 0; i < tokens.size(); ++i) {
    Token& t = tokens[i];
    if (t.kind == Token::Open) {
      open.push_back(i);
    } else if (t.kind == Token::Close && !open.empty() && tokens[open.back()].tag == t.tag) {
      t.valid = true;
      tokens[open.back()].valid = true;
      open.pop_back();
    }
  }

  std::vector<TextStyle> styles{base};
  for (const Token& t : tokens) {
    if (t.kind == Token::Text || !t.valid) {
      appendText(source.substr(t.begin, t.end - t.begin), styles.back(), out);
    } else if (t.kind == Token::Open) {
      TextStyle s = styles.back();
      switch (t.tag) {
        case Tag::Color: s.color = {t.color.r, t.color.g, t.color.b, t.color.a * base.color.a}; break;
        case Tag::Size: s.size = t.size; break;
        case Tag::Bold: s.bold = true; break;
        case Tag::Italic: s.italic = true; break;
      }
      styles.push_back(s);
    } else {
      styles.pop_back();
    }
  }
}

RichText parseRichText(std::string_view source, const TextStyle& base, bool markup) {
  RichText r;
  parseRichText(source, base, markup, r);
  return r;
}

}  // namespace plat
