#include "platform/render/rich_text.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "platform/render/font.hpp"
#include "platform/render/text_layout.hpp"

namespace {

using namespace plat;

struct WantRun {
  std::string text;
  const char* color;  // "#RRGGBBAA"
  float size;
  bool bold, italic;
  int line;
};

std::string hex(Color c) {
  char buf[10];
  auto b = [](float v) { return static_cast<int>(std::lround(v * 255.f)); };
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X%02X", b(c.r), b(c.g), b(c.b), b(c.a));
  return buf;
}

struct Case {
  const char* source;
  std::vector<WantRun> runs;
  int lines = 1;
};

constexpr const char* W = "#FFFFFFFF";

TEST(RichText, MarkupBecomesRuns) {
  const std::vector<Case> cases = {
      {"plain", {{"plain", W, 14, false, false, 0}}},
      {"a<color=#FF0000>b</color>c",
       {{"a", W, 14, false, false, 0}, {"b", "#FF0000FF", 14, false, false, 0}, {"c", W, 14, false, false, 0}}},
      {"<color=#00FF0080>x</color>", {{"x", "#00FF0080", 14, false, false, 0}}},
      {"<color=yellow>y</color><color=cyan>c</color><color=orange>o</color>",
       {{"y", "#FFFF00FF", 14, false, false, 0},
        {"c", "#00FFFFFF", 14, false, false, 0},
        {"o", "#FFA500FF", 14, false, false, 0}}},
      {"<color=\"#FFee55\">q</color>", {{"q", "#FFEE55FF", 14, false, false, 0}}},
      {"<size=30>big</size><size=43.2>f</size>", {{"big", W, 30, false, false, 0}, {"f", W, 43.2f, false, false, 0}}},
      {"<b><i>bi</i>b</b>", {{"bi", W, 14, true, true, 0}, {"b", W, 14, true, false, 0}}},
      {"<color=red>r<size=20>R</size>r</color>",
       {{"r", "#FF0000FF", 14, false, false, 0},
        {"R", "#FF0000FF", 20, false, false, 0},
        {"r", "#FF0000FF", 14, false, false, 0}}},
      {"SHOT<size=80><color=#FF4638> 3</color></size>",
       {{"SHOT", W, 14, false, false, 0}, {" 3", "#FF4638FF", 80, false, false, 0}}},
      {"line1\nline2", {{"line1", W, 14, false, false, 0}, {"line2", W, 14, false, false, 1}}, 2},
      {"\n\nx", {{"x", W, 14, false, false, 2}}, 3},
      {"a\r\nb", {{"a", W, 14, false, false, 0}, {"b", W, 14, false, false, 1}}, 2},
      {"<color=red>a\nb</color>",
       {{"a", "#FF0000FF", 14, false, false, 0}, {"b", "#FF0000FF", 14, false, false, 1}},
       2},
      // Malformed markup is shown as written.
      {"<color=red>open", {{"<color=red>open", W, 14, false, false, 0}}},
      {"close</b>", {{"close</b>", W, 14, false, false, 0}}},
      {"<b>x<i>y</b>", {{"<b>x<i>y</b>", W, 14, false, false, 0}}},
      {"<b>x</i></b>", {{"x</i>", W, 14, true, false, 0}}},
      {"<unknown>t</unknown>", {{"<unknown>t</unknown>", W, 14, false, false, 0}}},
      {"<color=#GG0000>t</color>", {{"<color=#GG0000>t</color>", W, 14, false, false, 0}}},
      {"<color=#FF00>t</color>", {{"<color=#FF00>t</color>", W, 14, false, false, 0}}},
      {"<size=-3>t</size>", {{"<size=-3>t</size>", W, 14, false, false, 0}}},
      {"a < b > c", {{"a < b > c", W, 14, false, false, 0}}},
      {"[ffdd55]USD [-]", {{"[ffdd55]USD [-]", W, 14, false, false, 0}}},
      {"<<b>x</b>", {{"<", W, 14, false, false, 0}, {"x", W, 14, true, false, 0}}},
      {"", {}},
  };
  const TextStyle base{{1, 1, 1, 1}, 14, false, false};
  for (const Case& c : cases) {
    RichText rt = parseRichText(c.source, base);
    EXPECT_EQ(rt.lineCount, c.lines) << c.source;
    ASSERT_EQ(rt.runs.size(), c.runs.size()) << c.source;
    for (size_t i = 0; i < c.runs.size(); ++i) {
      const TextRun& got = rt.runs[i];
      const WantRun& want = c.runs[i];
      EXPECT_EQ(rt.runText(got), want.text) << c.source << " run " << i;
      EXPECT_EQ(hex(got.style.color), want.color) << c.source << " run " << i;
      EXPECT_FLOAT_EQ(got.style.size, want.size) << c.source << " run " << i;
      EXPECT_EQ(got.style.bold, want.bold) << c.source << " run " << i;
      EXPECT_EQ(got.style.italic, want.italic) << c.source << " run " << i;
      EXPECT_EQ(got.line, want.line) << c.source << " run " << i;
    }
  }
}

TEST(RichText, MarkupColoursKeepTheBaseAlphaAndCanBeTurnedOff) {
  const TextStyle faded{{1, 1, 1, 0.5f}, 20, false, false};
  RichText rt = parseRichText("<color=#FF000080>x</color>y", faded);
  ASSERT_EQ(rt.runs.size(), 2u);
  EXPECT_NEAR(rt.runs[0].style.color.a, 0.5f * 128 / 255.f, 1e-4f);
  EXPECT_FLOAT_EQ(rt.runs[1].style.color.a, 0.5f);

  RichText literal = parseRichText("<b>x</b>\ny", faded, false);
  ASSERT_EQ(literal.runs.size(), 2u);
  EXPECT_EQ(literal.runText(literal.runs[0]), "<b>x</b>");
  EXPECT_EQ(literal.runs[1].line, 1);

  // Parsing into a used result starts it afresh.
  parseRichText("z", faded, true, rt);
  ASSERT_EQ(rt.runs.size(), 1u);
  EXPECT_EQ(rt.text, "z");
  EXPECT_EQ(rt.lineCount, 1);
}

TEST(TextLayout, RoughMeasureAndBestFit) {
  Font font;
  font.glyphWidth = 0.5f;
  font.lineHeight = 1.f;
  TextLayoutOptions o;
  o.font = &font;
  const TextStyle base{{1, 1, 1, 1}, 10, false, false};

  TextExtent e = measureText(parseRichText("abcd\nab<size=20>c</size>", base), o);
  EXPECT_FLOAT_EQ(e.width, 20.f);   // 2 x 5 + 10
  EXPECT_FLOAT_EQ(e.height, 30.f);  // 10 + 20
  EXPECT_EQ(e.lines, 2);
  // Wide glyphs take a full size: two Hangul syllables and one Latin letter.
  EXPECT_FLOAT_EQ(measureText(parseRichText("\xEA\xB0\x80\xEA\xB0\x80"
                                            "a",
                                            base),
                              o)
                      .width,
                  25.f);

  o.wrapWidth = 25;
  e = measureText(parseRichText("aaaa aaaa aaaa", base), o);  // words of 20, spaces of 5
  EXPECT_EQ(e.lines, 3);
  EXPECT_FLOAT_EQ(e.height, 30.f);
  EXPECT_FALSE(e.wordTooWide);

  struct Fit {
    const char* text;
    Vec2 box;
    bool wrap;
    int want;
  } fits[] = {
      {"WWWWWWWWWW", {110, 100}, true, 22},           // the one word must fit the width: 10 x s / 2 <= 110
      {"ab\ncd", {100, 50}, false, 25},               // two lines of s each in 50
      {"aaaa aaaa", {1000, 10}, false, 10},           // one line of at most 10
      {"aaaa aaaa", {20, 1000}, true, 10},            // wrapped: each word 2 x s <= 20
      {"a very long text indeed", {10, 5}, true, 8},  // nothing fits: the minimum
  };
  for (const Fit& f : fits) {
    TextLayoutOptions fo = o;
    fo.wrapWidth = f.wrap ? f.box.x : 0.f;
    RichText rt = parseRichText(f.text, TextStyle{{1, 1, 1, 1}, 40, false, false});
    EXPECT_EQ(bestFitSize(rt, 8, 40, f.box, fo), f.want) << f.text;
  }
}

}  // namespace
