// The drawing kit of the picture generator: shapes, their edges, paints,
// shadows, compositing and lettering.
#include <gtest/gtest.h>

#include <cmath>

#include "tools/art/draw.hpp"
#include "tools/art/lettering.hpp"

namespace {

using art::Canvas;
using art::Color;
using art::V2;

const Color kRed{1, 0, 0, 1};
const Color kBlue{0, 0, 1, 1};

float alphaAt(const Canvas& c, int x, int y) {
  return c.at(x, y).a;
}

TEST(ArtDraw, RoundedRectangleHasClearCornersAFilledBodyAndSoftEdges) {
  Canvas c(64, 48);
  c.fill(art::roundRect({0, 0, 64, 48}, 16), kRed);
  // The corners are cut, the middle and the straight edges are filled.
  for (auto [x, y] : {std::pair{0, 0}, {63, 0}, {0, 47}, {63, 47}, {2, 2}})
    EXPECT_EQ(alphaAt(c, x, y), 0) << x << "," << y;
  EXPECT_EQ(c.at(32, 24), kRed);
  EXPECT_FLOAT_EQ(alphaAt(c, 0, 24), 1);
  EXPECT_FLOAT_EQ(alphaAt(c, 32, 0), 1);
  // On the arc the edge is blended, not stepped: pixel (4, 4) lies about a
  // quarter of a pixel outside the corner's circle.
  EXPECT_GT(alphaAt(c, 4, 4), 0.05f);
  EXPECT_LT(alphaAt(c, 4, 4), 0.6f);
  // Further in along the diagonal it is solid.
  EXPECT_FLOAT_EQ(alphaAt(c, 7, 7), 1);
}

TEST(ArtDraw, ShapesCombineAndMove) {
  struct Case {
    const char* what;
    art::Shape shape;
    std::vector<std::pair<V2, bool>> probes;  // pixel, filled
  };
  const art::Shape square = art::rect({8, 8, 40, 40});
  const Case cases[] = {
      {"a ring is hollow, also far from its edge",
       art::ring({64, 64}, 50, 6),
       {{{64, 64}, false}, {{64, 14}, true}, {{114, 64}, true}, {{64, 30}, false}, {{2, 2}, false}}},
      {"a disc with a hole",
       art::circle({64, 64}, 40) - art::circle({64, 64}, 20),
       {{{64, 64}, false}, {{64, 34}, true}, {{64, 20}, false}}},
      {"the overlap of two squares",
       square & square.moved({16, 16}),
       {{{30, 30}, true}, {{12, 12}, false}, {{50, 50}, false}}},
      {"two squares side by side",
       square | square.moved({60, 0}),
       {{{20, 20}, true}, {{80, 20}, true}, {{50, 20}, false}}},
      {"a bar turned upright",
       art::rect({24, 60, 104, 68}).turned(90, {64, 64}),
       {{{64, 30}, true}, {{30, 64}, false}, {{64, 100}, true}}},
      {"a bar scaled to twice its size",
       art::rect({56, 56, 72, 72}).scaled(2, {64, 64}),
       {{{50, 50}, true}, {{78, 78}, true}, {{44, 44}, false}}},
      {"a concave outline keeps its notch",
       art::polygon({{10, 10}, {110, 10}, {110, 110}, {60, 110}, {60, 60}, {10, 60}}),
       {{{30, 30}, true}, {{90, 90}, true}, {{30, 90}, false}}},
      {"a mirrored triangle points the other way",
       art::polygon({{10, 10}, {60, 64}, {10, 118}}).mirrored(64),
       {{{110, 64}, true}, {{14, 64}, false}}},
      {"an open path has thickness but no inside",
       art::polyline({{10, 10}, {118, 10}, {118, 118}}, 8),
       {{{64, 10}, true}, {{118, 64}, true}, {{64, 64}, false}}},
  };
  for (const Case& k : cases) {
    Canvas c(128, 128);
    c.fill(k.shape, kBlue);
    for (auto [p, filled] : k.probes)
      EXPECT_EQ(alphaAt(c, int(p.x), int(p.y)) > 0.5f, filled) << k.what << " at " << p.x << "," << p.y;
  }
}

TEST(ArtDraw, PaintsBlendOverWhatIsThere) {
  Canvas c(64, 8);
  c.fill(art::rect(c.box()), art::linear({0, 0}, {64, 0}, {{0, kRed}, {1, kBlue}}));
  EXPECT_GT(c.at(1, 4).r, 0.9f);
  EXPECT_GT(c.at(62, 4).b, 0.9f);
  EXPECT_NEAR(c.at(32, 4).r, 0.5f, 0.05f);
  // Half-clear blue over red makes purple, still opaque.
  Canvas over(4, 4, kRed);
  over.fill(art::rect(over.box()), art::withAlpha(kBlue, 0.5f));
  const Color p = over.at(1, 1);
  EXPECT_NEAR(p.r, 0.5f, 1e-3f);
  EXPECT_NEAR(p.b, 0.5f, 1e-3f);
  EXPECT_FLOAT_EQ(p.a, 1);
  // On a clear canvas the 8-bit picture keeps the colour straight.
  Canvas clear(4, 4);
  clear.fill(art::rect(clear.box()), art::withAlpha(kRed, 0.5f));
  const auto px = clear.image().pixel(1, 1);
  EXPECT_EQ(px.r, 255);
  EXPECT_EQ(px.g, 0);
  EXPECT_EQ(px.a, 128);
}

TEST(ArtDraw, ShadowsFadeOutwardsAndClipCutsTheCorners) {
  Canvas c(128, 64);
  c.shadow(art::rect({32, 16, 96, 40}), {0, 8}, 16, Color{0, 0, 0, 1});
  // Dark under the moved shape, fading steadily below it, clear far away.
  EXPECT_GT(alphaAt(c, 64, 36), 0.95f);
  float last = 1;
  for (int y = 46; y <= 58; y += 4) {
    const float a = alphaAt(c, 64, y);
    EXPECT_LT(a, last) << y;
    last = a;
  }
  EXPECT_GT(alphaAt(c, 64, 50), 0.1f);
  EXPECT_EQ(alphaAt(c, 2, 2), 0);

  Canvas full(64, 64, kRed);
  full.clip(art::roundRect(full.box(), 20));
  EXPECT_EQ(alphaAt(full, 0, 0), 0);
  EXPECT_EQ(full.at(32, 32), kRed);
}

TEST(ArtDraw, PlacingAPictureAtItsOwnSizeCopiesItExactly) {
  plat::raster::Image picture(3, 2, {0, 0, 0, 0});
  picture.setPixel(0, 0, {255, 0, 0, 255});
  picture.setPixel(1, 0, {0, 255, 0, 128});
  picture.setPixel(2, 1, {10, 20, 30, 255});
  Canvas c(3, 2);
  c.place(picture, c.box());
  EXPECT_EQ(c.image().rgba, picture.rgba);
  // Shrunk to one pixel, it averages.
  Canvas small(1, 1);
  small.place(picture, small.box());
  EXPECT_GT(small.at(0, 0).a, 0.3f);
  EXPECT_LT(small.at(0, 0).a, 0.7f);
}

TEST(ArtLettering, LettersHaveTheirShapes) {
  const auto draw = [](const char* text) {
    Canvas c(int(art::letteringWidth(text, 40)) + 4, 44);
    c.fill(art::lettering(text, {2, 2}, 40), kRed);
    return c;
  };
  // "0" is open in the middle, "8" crosses it; digits share one width so
  // that numbers line up, letters have their own.
  const Canvas zero = draw("0"), eight = draw("8");
  EXPECT_EQ(alphaAt(zero, zero.width() / 2, 22), 0);
  EXPECT_GT(alphaAt(eight, eight.width() / 2, 22), 0.5f);
  EXPECT_GT(art::letteringWidth("10", 40), art::letteringWidth("1", 40) + art::letteringWidth("0", 40) * 0.9f);
  EXPECT_EQ(art::letteringWidth("1", 40), art::letteringWidth("0", 40));
  EXPECT_LT(art::letteringWidth("I", 40), art::letteringWidth("W", 40));
  // The ink spans the cap height from top to bottom.
  EXPECT_GT(alphaAt(draw("I"), 4, 3), 0.5f);
  EXPECT_GT(alphaAt(draw("I"), 4, 41), 0.5f);
  EXPECT_EQ(alphaAt(draw("I"), 4, 43), 0);
  // Lower case is drawn as capitals; a character with no drawing as "?".
  EXPECT_EQ(draw("kos").image().rgba, draw("KOS").image().rgba);
  EXPECT_EQ(draw("#").image().rgba, draw("?").image().rgba);
  EXPECT_FALSE(art::hasLetter('#'));
  for (char ch : std::string("0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ+-?!")) EXPECT_TRUE(art::hasLetter(ch)) << ch;
}

TEST(ArtLettering, CentredTextSitsOnItsCentre) {
  Canvas c(200, 100);
  c.fill(art::letteringCentred("HOH", {100, 50}, 30), kRed);
  // Equal ink either side of the centre line.
  float left = 0, right = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) (x < 100 ? left : right) += alphaAt(c, x, y);
  EXPECT_GT(left, 100);
  EXPECT_NEAR(left, right, (left + right) * 0.08f);
  EXPECT_EQ(alphaAt(c, 100, 20), 0);  // above the letters
}

}  // namespace
