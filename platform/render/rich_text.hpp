#pragma once
// The text markup the game writes, turned into runs of one style each:
//   <color=#RRGGBB>, <color=#RRGGBBAA>, <color=name>   (names: aqua, black,
//       blue, brown, cyan, darkblue, fuchsia, green, grey, gray, lightblue,
//       lime, magenta, maroon, navy, olive, orange, purple, red, silver,
//       teal, white, yellow; the value may be quoted)
//   <size=N>   (N a positive number, in the same units as the font size)
//   <b>, <i>
// closed by </color>, </size>, </b>, </i>. Tags nest. A tag whose closer
// does not follow at the same depth, a closer without its tag, an unknown
// tag or a bad value is shown literally. A line break ('\n', or "\r\n")
// starts a new line.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/math.hpp"

namespace plat {

// Where a text sits in its rectangle (or around its origin, for 3D text).
enum class TextAnchor : uint8_t {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  MiddleCenter,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

struct TextStyle {
  Color color{1, 1, 1, 1};
  float size = 14;
  bool bold = false, italic = false;
  bool operator==(const TextStyle&) const = default;
};

// One piece of text of a single style on a single line. offset and length
// index the plain text of its RichText (UTF-8 bytes, no line breaks).
struct TextRun {
  uint32_t offset = 0, length = 0;
  TextStyle style;
  int line = 0;
};

struct RichText {
  std::string text;           // every run's text, in order, without markup or breaks
  std::vector<TextRun> runs;  // in reading order; lines without text have no run
  int lineCount = 1;
  float baseSize = 14;  // the size of text outside any <size> tag
  std::string_view runText(const TextRun& r) const { return std::string_view(text).substr(r.offset, r.length); }
};

// A markup colour's alpha multiplies the base colour's alpha, so that a
// fading text fades its coloured parts too. With `markup` false the source
// is taken literally (line breaks still break). `out` is overwritten; its
// storage is reused.
void parseRichText(std::string_view source, const TextStyle& base, bool markup, RichText& out);
RichText parseRichText(std::string_view source, const TextStyle& base, bool markup = true);

// "#RRGGBB", "#RRGGBBAA" or one of the names above; false for anything else.
bool parseMarkupColor(std::string_view value, Color& out);

}  // namespace plat
