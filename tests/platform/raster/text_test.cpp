// Text as the software rasteriser draws it: placement by anchor and
// alignment, wrapping, line breaks, run colours, 3D text.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/raster/bitmap_font.hpp"
#include "platform/raster/software_rasterizer.hpp"
#include "platform/render/rich_text.hpp"
#include "tests/platform/raster/lists.hpp"

namespace {

using namespace plat;
using namespace plat::raster;
using namespace raster_test;

// The box around every pixel of `color` (lower-left coordinates), or an
// empty box when there is none.
struct Box {
  int x0 = 1 << 20, y0 = 1 << 20, x1 = -1, y1 = -1;
  bool empty() const { return x1 < x0; }
};

Box boxOf(const Image& img, Rgba8 color) {
  Box b;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (at(img, x, y) == color) {
        b.x0 = std::min(b.x0, x);
        b.x1 = std::max(b.x1, x);
        b.y0 = std::min(b.y0, y);
        b.y1 = std::max(b.y1, y);
      }
  return b;
}

class TextDrawing : public ::testing::Test {
 protected:
  // A 200 x 100 screen with a canvas over it at one pixel a unit.
  ListBuilder b{200, 100};
  void SetUp() override {
    b.fullCamera(kBlack);
    b.canvas({200, 100}, 1, {0, 0, 200, 100});
  }
  UiItem& text(std::string_view markup, Rect rect, TextAnchor anchor, float size = 16, bool wrap = false,
               Color color = kWhite) {
    UiItem item;
    item.kind = UiKind::Text;
    item.rect = rect;
    item.fontSize = size;
    item.text.anchor = item.text.alignment = anchor;
    item.text.wrap = wrap;
    RichText rt = parseRichText(markup, TextStyle{color, size, false, false});
    b.list.appendText(rt, 1, item.text);
    return b.ui(item);
  }
  Image draw() { return SoftwareRasterizer().draw(b.list); }
};

TEST_F(TextDrawing, AnchorPlacesTheBlockInItsRect) {
  const Rect rect{20, 10, 160, 80};
  struct Case {
    TextAnchor anchor;
    int column, row;  // 0 left / bottom .. 2 right / top
  } cases[] = {
      {TextAnchor::UpperLeft, 0, 2},  {TextAnchor::UpperCenter, 1, 2},  {TextAnchor::UpperRight, 2, 2},
      {TextAnchor::MiddleLeft, 0, 1}, {TextAnchor::MiddleCenter, 1, 1}, {TextAnchor::LowerRight, 2, 0},
      {TextAnchor::LowerLeft, 0, 0},
  };
  for (const Case& c : cases) {
    SetUp();
    b = ListBuilder(200, 100);
    b.fullCamera(kBlack);
    b.canvas({200, 100}, 1, {0, 0, 200, 100});
    text("Tenring", rect, c.anchor);
    const Box box = boxOf(draw(), rgba(kWhite));
    ASSERT_FALSE(box.empty()) << int(c.anchor);
    // Inside the rect, in the third of it the anchor names.
    EXPECT_GE(box.x0, 20);
    EXPECT_LE(box.x1, 179);
    EXPECT_GE(box.y0, 10);
    EXPECT_LE(box.y1, 89);
    const float cx = (box.x0 + box.x1) * 0.5f, cy = (box.y0 + box.y1) * 0.5f;
    EXPECT_EQ(static_cast<int>((cx - 20) / (160 / 3.f)), c.column) << int(c.anchor) << " centre x " << cx;
    EXPECT_EQ(static_cast<int>((cy - 10) / (80 / 3.f)), c.row) << int(c.anchor) << " centre y " << cy;
  }
}

TEST_F(TextDrawing, RunsKeepTheirColoursInReadingOrder) {
  text("<color=#ff0000>red</color> <color=#00ff00>green</color>", {0, 0, 200, 100}, TextAnchor::MiddleCenter);
  const Image img = draw();
  const Box red = boxOf(img, rgba(kRed)), green = boxOf(img, rgba(kGreen));
  ASSERT_FALSE(red.empty());
  ASSERT_FALSE(green.empty());
  EXPECT_LT(red.x1, green.x0);
  EXPECT_TRUE(boxOf(img, rgba(kWhite)).empty()) << "no uncoloured text";
}

TEST_F(TextDrawing, LineBreaksAndWrappingStackLines) {
  // One line, then the same words broken by hand, then wrapped by a narrow rect.
  auto heightOf = [&](std::string_view s, float width, bool wrap) {
    b = ListBuilder(200, 100);
    b.fullCamera(kBlack);
    b.canvas({200, 100}, 1, {0, 0, 200, 100});
    text(s, {0, 0, width, 100}, TextAnchor::UpperLeft, 12, wrap);
    const Box box = boxOf(draw(), rgba(kWhite));
    EXPECT_FALSE(box.empty());
    EXPECT_LT(box.x1, static_cast<int>(width) + 1) << s;
    return box.y1 - box.y0 + 1;
  };
  const int one = heightOf("aim fire", 200, false);
  const int broken = heightOf("aim\nfire", 200, false);
  const int wrapped = heightOf("aim fire", 40, true);
  EXPECT_GT(broken, one * 2 - 2);
  EXPECT_EQ(wrapped, broken);
  // A word wider than the rect stays whole and reaches out of it.
  b = ListBuilder(200, 100);
  b.fullCamera(kBlack);
  b.canvas({200, 100}, 1, {0, 0, 200, 100});
  text("marksmanship", {0, 0, 20, 100}, TextAnchor::UpperLeft, 12, true);
  const Box box = boxOf(draw(), rgba(kWhite));
  EXPECT_GT(box.x1, 40);
  EXPECT_LT(box.y0, 100 - 1);
  EXPECT_GT(box.y0, 100 - 20) << "one line only";
}

TEST_F(TextDrawing, SizeScalesTheGlyphs) {
  text("<size=32>8</size>", {0, 0, 100, 100}, TextAnchor::LowerLeft, 8);
  text("8", {100, 0, 100, 100}, TextAnchor::LowerLeft, 8);
  // Both white: measure the big one on the left half, the small on the right.
  const Image img = draw();
  Box big, small;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      if (at(img, x, y) == rgba(kWhite)) {
        Box& bx = x < 100 ? big : small;
        bx.x0 = std::min(bx.x0, x);
        bx.x1 = std::max(bx.x1, x);
        bx.y0 = std::min(bx.y0, y);
        bx.y1 = std::max(bx.y1, y);
      }
  ASSERT_FALSE(big.empty());
  ASSERT_FALSE(small.empty());
  EXPECT_NEAR(static_cast<float>(big.y1 - big.y0 + 1) / static_cast<float>(small.y1 - small.y0 + 1), 4.f, 0.5f);
}

TEST(Text3d, StandsInTheWorldAtItsAnchor) {
  ListBuilder b(100, 100);
  b.fullCamera(kBlack);
  DrawItem item;
  item.kind = DrawKind::Text;
  // 1 unit of run size = 0.01 local units; the item scaled by 2 and moved
  // right of centre: the text starts at the middle of the screen.
  item.world = glm::scale(glm::translate(Mat4(1.f), Vec3(0, 0, 0.5f)), Vec3(2.f));
  item.text.anchor = TextAnchor::LowerLeft;
  item.text.unitsPerSize = 0.01f;
  RichText rt = parseRichText("<color=#ff0000>HIT</color>", TextStyle{kWhite, 10, false, false});
  b.list.appendText(rt, 1, item.text);
  b.item(item);
  const Box box = boxOf(SoftwareRasterizer().draw(b.list), rgba(kRed));
  ASSERT_FALSE(box.empty());
  EXPECT_GE(box.x0, 50);
  EXPECT_GE(box.y0, 50);
  EXPECT_LE(box.y1, 50 + 10 + 1);  // 10 size x 0.01 x 2 = 0.2 units = 10 pixels tall at most
}

TEST(BitmapFont, GlyphsAreDistinctAndUnknownCharactersAreBoxes) {
  // Every printable character has its own picture (space excepted, blank).
  std::vector<std::vector<uint8_t>> seen;
  for (char c = 33; c < 127; ++c) {
    Image img = bitmap_font::render(std::string_view(&c, 1), 1, false, false);
    for (const auto& s : seen) EXPECT_NE(s, img.rgba) << "'" << c << "' looks like another glyph";
    seen.push_back(img.rgba);
  }
  EXPECT_EQ(bitmap_font::cellCount("ab"), 2);
  EXPECT_EQ(bitmap_font::cellCount("\xea\xb0\x80"), 2) << "a Hangul syllable is wide";
  Image box = bitmap_font::render("\xc3\xa9", 1, false, false);
  EXPECT_EQ(box.pixel(0, 0).a, 255);
  EXPECT_EQ(box.pixel(2, 3).a, 0) << "hollow";
}

}  // namespace
