// The pieces screens are built from: panels, buttons, tabs, switches,
// gauges, the crosshair, toasts, effect sprites.
#include <cmath>
#include <string>

#include "tools/art/lettering.hpp"
#include "tools/art/pictures.hpp"
#include "tools/art/style.hpp"

namespace art {

using namespace style;

namespace {

// A raised slab: shadow, a darker lip along its foot, a top-lit face, the
// gloss and the ink outline.
void slab(Canvas& c, const Shape& body, const Shape& face, Color colour) {
  // The shadow comes from the body grown by half an outline, so the outline's width counts towards
  // it. The fills after it are layered: the darker body first, the face over all but its foot,
  // then the gloss, and the ink last so that it covers the edges of both.
  dropShadow(c, body.grown(kStroke * 0.5f));
  c.fill(body, shade(colour, -0.32f));
  c.fill(face, topLit(colour, face.bounds()));
  gloss(c, face, face.bounds().height() * 0.3f);
  c.stroke(body, kStroke, kInk);
}

// Body and face share their top and sides, but the face ends 10 higher, which leaves the darker
// lip showing. On a 280 by 104 canvas the body runs from y 6 to 90 and the face from 6 to 80. The
// wider margin at the foot leaves room for the shadow.
void button(Canvas& c, Color colour) {
  const Box body{8, 6, float(c.width()) - 8, float(c.height()) - 14};
  const Box face{body.x0, body.y0, body.x1, body.y1 - 10};
  slab(c, roundRect(body, kCorner), roundRect(face, kCorner), colour);
}

// A white symbol with the ink outline, for buttons and tiles.
void symbol(Canvas& c, const Shape& s) {
  // The ink is the shape grown by half a stroke and the white is the shape shrunk by half a
  // stroke, so the outline is one kStroke wide, centred on the shape's edge. A limb no thicker
  // than kStroke would lose its white core altogether.
  c.fill(s.grown(kStroke * 0.5f), withAlpha(kInk, 0.25f), 4);
  c.fill(s.grown(kStroke * 0.5f), kInk);
  c.fill(s.grown(-kStroke * 0.5f), kPaper);
}

// The mark must be drawn about (0, 0), because it is moved to the middle of the face, not of the
// canvas. At 112 pixels the body is a circle of radius 46 at (56, 52) and the face one of radius
// 41 at (56, 47). Both tops lie at y 6, and the lip is 10 deep at the foot, as on the rectangular
// buttons.
void roundButton(Canvas& c, Color colour, const Shape& mark) {
  const V2 centre{float(c.width()) * 0.5f, float(c.height()) * 0.5f - 4};
  const float r = float(c.width()) * 0.5f - 10;
  slab(c, circle(centre, r), circle({centre.x, centre.y - 5}, r - 5), colour);
  symbol(c, mark.moved({centre.x, centre.y - 5}));
}

// Symbols drawn about (0, 0), about 48 pixels across.
Shape crossMark(float size, float width) {
  // The round ends reach half the width past `size`: with 14 and 14 the limbs end about 7 beyond
  // the corner points.
  return capsule({-size, -size}, {size, size}, width) | capsule({size, -size}, {-size, size}, width);
}
Shape checkMark(float size, float width) {
  return polyline({{-size, 0}, {-size * 0.3f, size * 0.7f}, {size, -size * 0.6f}}, width);
}
// The shaft starts at x -14, inside the chevron's thick tip, so that the union shows no notch
// there.
Shape backArrow() {
  return polyline({{2, -16}, {-16, 0}, {2, 16}}, 16) | capsule({-14, 0}, {18, 0}, 16);
}
// Growing by 3 comes on top of `size`, so the finished triangle is larger than its three points.
Shape playMark(float size) {
  return polygon({{-size * 0.6f, -size}, {size, 0}, {-size * 0.6f, size}}).grown(3);
}
Shape pauseMark() {
  return roundRect({-16, -18, -4, 18}, 3) | roundRect({4, -18, 16, 18}, 3);
}
Shape plusMark(float size, float width) {
  return capsule({-size, 0}, {size, 0}, width) | capsule({0, -size}, {0, size}, width);
}

// The foot margin is only 2, with no shadow below, so the tab can sit against its page. The
// unselected state keeps the same geometry and differs in colour, lighting and a fainter outline,
// so switching pictures doesn't shift the shape.
void tab(Canvas& c, bool on) {
  const Box body{6, 6, float(c.width()) - 6, float(c.height()) - 2};
  // Rounded on top, square at the foot where it meets its page.
  const Shape shape = roundRect({body.x0, body.y0, body.x1, body.y1 + kCorner}, kCorner) & rect(body);
  const Color colour = on ? kBlue : kMist;
  c.fill(shape, topLit(colour, body, on ? 0.22f : 0.3f));
  gloss(c, shape, body.height() * 0.3f, on ? 0.32f : 0.4f);
  c.stroke(shape, kStroke, on ? kInk : withAlpha(kInk, 0.45f));
}

// The corner radius is half the track's height, which makes the ends half circles, and the knob
// shares their centres. At 136 by 76 the track is 56 high and r is 28, so the knob of radius 21
// sits at x 100 when on and x 36 when off, with 7 to spare all round.
void toggle(Canvas& c, bool on) {
  const Box track{8, 8, float(c.width()) - 8, float(c.height()) - 12};
  const float r = track.height() * 0.5f;
  const Shape trackShape = roundRect(track, r);
  dropShadow(c, trackShape, 3, 6);
  c.fill(trackShape, on ? shade(kGreen, -0.1f) : shade(kMist, -0.05f));
  // Taking away the same shape moved down by 5 leaves a sliver along the top edge, which makes the
  // track look sunken. It is painted before the outline so that the ink covers its outer edge.
  c.fill(trackShape - trackShape.moved({0, 5}), withAlpha(kInk, 0.18f));  // inner shade along the top
  c.stroke(trackShape, kStroke, kInk);
  const V2 knob{on ? track.x1 - r : track.x0 + r, track.centre().y};
  const Shape k = circle(knob, r - 7);
  c.fill(k, topLit(kPaper, k.bounds(), 0));
  c.stroke(k, kStroke, kInk);
}

// Both states share one box, so the mark is the one part that appears or goes. The box is centred
// on body.centre() and not on the canvas, whose foot margin is larger: at 76 by 76 that is (38,
// 36).
void checkBox(Canvas& c, bool on) {
  const Box body{8, 6, float(c.width()) - 8, float(c.height()) - 10};
  const Shape s = roundRect(body, kCorner * 0.75f);
  dropShadow(c, s, 3, 6);
  c.fill(s, on ? topLit(kGreen, body) : topLit(kPaper, body, 0));
  c.stroke(s, kStroke, kInk);
  if (on) symbol(c, checkMark(14, 10).moved(body.centre()));
}

// The shadow is half as large again as the standard one, and the margins are wider to hold it. The
// outline runs along a shape shrunk by half a stroke, which keeps it within the body. The dark
// variant is slightly transparent, so what lies behind shows through a little.
void panel(Canvas& c, bool dark) {
  const Box body{12, 8, float(c.width()) - 12, float(c.height()) - 20};
  const Shape s = roundRect(body, kCorner);
  dropShadow(c, s, kShadowDrop * 1.5f, kShadowBlur * 1.5f);
  if (dark) {
    c.fill(s, linear({0, body.y0}, {0, body.y1},
                     {{0, withAlpha(shade(kInk, 0.12f), 0.92f)}, {1, withAlpha(kInk, 0.92f)}}));
    c.stroke(s.grown(-kStroke * 0.5f), kStroke, withAlpha(kSlate, 0.9f));
  } else {
    c.fill(s, linear({0, body.y0}, {0, body.y1}, {{0, kPaper}, {1, kCloud}}));
    c.stroke(s.grown(-kStroke * 0.5f), kStroke, kMist);
  }
}

// Unlike a button it has a single face and no lip, so it doesn't look pressable.
void titleBar(Canvas& c, Color colour) {
  const Box body{8, 6, float(c.width()) - 8, float(c.height()) - 14};
  const Shape s = roundRect(body, kCorner);
  dropShadow(c, s);
  c.fill(s, topLit(colour, body));
  gloss(c, s, body.height() * 0.35f);
  c.stroke(s, kStroke, kInk);
}

// Margins here and in gaugeFill are tied together: the fill uses the same 6, 6, 6 and 8 plus one
// kStroke. Change one and the other must follow, or the bar no longer fits its track.
void gaugeTrack(Canvas& c) {
  const Box body{6, 6, float(c.width()) - 6, float(c.height()) - 8};
  const Shape s = roundRect(body, body.height() * 0.5f);
  dropShadow(c, s, 3, 6);
  c.fill(s, withAlpha(shade(kInk, 0.1f), 0.85f));
  c.fill(s - s.moved({0, 6}), withAlpha(kInk, 0.5f));
  c.stroke(s, kStroke, kInk);
}

void gaugeFill(Canvas& c, Color colour) {
  // Lies inside the track's outline when drawn over it at the same size.
  const Box body{6 + kStroke, 6 + kStroke, float(c.width()) - 6 - kStroke, float(c.height()) - 8 - kStroke};
  const Shape s = roundRect(body, body.height() * 0.5f);
  c.fill(s, topLit(colour, body, 0.3f));
  // The shape less its copy moved down by 40 per cent of the height leaves a pale band along the
  // top, following the round ends.
  c.fill(s - s.moved({0, body.height() * 0.4f}), withAlpha(kPaper, 0.35f));
}

// Track and fill use the same centre, radius and width, so they line up when laid over each other
// at the same size. At 192 pixels the coloured band runs from radius 61 to 87, and the track's ink
// adds one kStroke on both sides of it.
void gaugeRing(Canvas& c, bool fill) {
  const V2 centre{float(c.width()) * 0.5f, float(c.height()) * 0.5f};
  const float r = float(c.width()) * 0.5f - 22;
  const float width = 26;
  if (!fill) {
    const Shape band = ring(centre, r, width + kStroke * 2);
    dropShadow(c, band, 3, 6);
    c.fill(band, kInk);
    c.fill(ring(centre, r, width), withAlpha(shade(kInk, 0.25f), 1));
  } else {
    // The gradient's radius is the band's outer edge, 87 at 192 pixels. Its first stop at 0.8
    // therefore lies at about 70, inside the band, and the gold deepens from there outwards.
    c.fill(ring(centre, r, width), radial(centre, r + width * 0.5f, {{0.8f, shade(kGold, 0.25f)}, {1, kGoldDeep}}));
    c.fill(ring(centre, r + width * 0.22f, width * 0.22f), withAlpha(kPaper, 0.45f));
  }
}

void crosshairCircle(Canvas& c) {
  const V2 centre{float(c.width()) * 0.5f, float(c.height()) * 0.5f};
  const float r = float(c.width()) * 0.5f - 18;
  std::vector<Shape> parts{ring(centre, r, kStroke)};
  // Four ticks a quarter turn apart cross the ring, from 26 inside it to 10 outside. At 256 pixels
  // the ring's radius is 110, so they run from 84 to 120 and leave room for the halo before the
  // edge at 128.
  for (int i = 0; i < 4; ++i) {
    const float a = float(i) * 1.5707963f;
    const V2 dir{std::cos(a), std::sin(a)};
    parts.push_back(capsule(centre + dir * (r - 26), centre + dir * (r + 10), kStroke));
  }
  // Ring and ticks become one shape before filling, so the translucent halo is laid once and
  // doesn't darken where they cross.
  const Shape mark = unite(parts);
  // A dark halo keeps the white line visible on sky and on paper.
  c.fill(mark.grown(3), withAlpha(kInk, 0.55f), 4);
  c.fill(mark, kPaper);
}

// The three discs are painted from large to small, each covering the middle of the last. With its
// blur the halo reaches about 15, just inside the 16 available at 32 pixels.
void crosshairDot(Canvas& c) {
  const V2 centre{float(c.width()) * 0.5f, float(c.height()) * 0.5f};
  c.fill(circle(centre, 12), withAlpha(kInk, 0.5f), 3);
  c.fill(circle(centre, 10), kPaper);
  c.fill(circle(centre, 6), kRed);
}

// The rifle scope's surround: transparent inside the round view, a dark
// tube wall round it with a thin rim and a soft shade just inside the edge,
// fading out towards the corners. The picture is drawn 1000 canvas units
// across over a view 620 across.
void scopeMask(Canvas& c) {
  // The width serves for both directions, so the canvas must be square.
  const float w = float(c.width());
  const V2 centre{w * 0.5f, w * 0.5f};
  const float inner = w * 0.31f;  // 310 of 1000
  const Color wall = hex(0x0A0D11);
  const Shape outside = rect(boxAround(centre, w * 0.5f, w * 0.5f)) - circle(centre, inner);
  // The wall is solid from 0.6 to 0.84 of the half width. The hole's edge lies at 0.62 of it,
  // inside that solid stretch, so moving the hole inwards past 0.6 needs the first stop moved too.
  c.fill(outside, radial(centre, w * 0.5f, {{0.6f, wall}, {0.84f, wall}, {1.f, withAlpha(wall, 0)}}), 1.5f);
  // The shade disc is one unit larger than the hole and overlaps the wall, so no clear seam shows
  // between them. It stays fully transparent out to 0.86 of its radius, which leaves the middle of
  // the view untouched.
  c.fill(circle(centre, inner + 1),
         radial(centre, inner + 1, {{0.86f, withAlpha(wall, 0)}, {1.f, withAlpha(wall, 0.55f)}}));
  c.fill(ring(centre, inner + 3, 3), hex(0x3A4350));
}

// A thin white ring and a white disc for the reticle's marks, and the band
// of the aim-time gauge round the view; all tinted by their images.
void scopeRing(Canvas& c) {
  const V2 centre{float(c.width()) * 0.5f, float(c.height()) * 0.5f};
  c.fill(ring(centre, float(c.width()) * 0.5f - 4, 3), kPaper, 1);
}
void scopeDot(Canvas& c) {
  const V2 centre{float(c.width()) * 0.5f, float(c.height()) * 0.5f};
  c.fill(circle(centre, float(c.width()) * 0.5f - 1.5f), kPaper, 1);
}
void scopeGauge(Canvas& c) {
  const V2 centre{float(c.width()) * 0.5f, float(c.height()) * 0.5f};
  // At 680 pixels the band runs from radius 321 to 335, which leaves 5 pixels for its soft edge.
  c.fill(ring(centre, float(c.width()) * 0.5f - 12, 14), kPaper, 1);
}

// Twelve dots start at the top and go clockwise, growing from radius 5 to 11 and from a quarter to
// full opacity. The boldest dot ends up next to the faintest, so turning the picture clockwise
// gives a head with a fading tail.
void loadingRing(Canvas& c) {
  const V2 centre{float(c.width()) * 0.5f, float(c.height()) * 0.5f};
  const float r = float(c.width()) * 0.5f - 20;
  for (int i = 0; i < 12; ++i) {
    // Angles divide by 12 so that the last dot stops one step short of the first, while size and
    // opacity divide by 11 so that the last dot reaches the full value.
    const float a = float(i) / 12.f * 6.2831853f - 1.5707963f;
    const V2 p = centre + V2{std::cos(a), std::sin(a)} * r;
    const float size = 5 + 6 * float(i) / 11.f;
    const float alpha = 0.25f + 0.75f * float(i) / 11.f;
    c.fill(circle(p, size + 2), withAlpha(kInk, 0.35f * alpha), 3);
    c.fill(circle(p, size), withAlpha(kPaper, alpha));
  }
}

// `core` is the fraction of the radius at which the white has dropped to 0.85 opacity, so a larger
// one gives a fatter bright centre. It must lie between 0 and 1 to keep the stops in order.
void glow(Canvas& c, float core) {
  const V2 centre{float(c.width()) * 0.5f, float(c.height()) * 0.5f};
  const float r = float(c.width()) * 0.5f;
  c.fill(circle(centre, r),
         radial(centre, r, {{0, kPaper}, {core, withAlpha(kPaper, 0.85f)}, {1, withAlpha(kPaper, 0)}}));
}

void sparkle(Canvas& c) {
  const V2 centre{float(c.width()) * 0.5f, float(c.height()) * 0.5f};
  const float r = float(c.width()) * 0.5f - 2;
  c.fill(circle(centre, r * 0.6f), radial(centre, r * 0.6f, {{0, withAlpha(kPaper, 0.7f)}, {1, withAlpha(kPaper, 0)}}));
  // The star's inner radius is 0.18 of the outer, which makes four thin rays. They reach past the
  // halo, which stops at 0.6.
  c.fill(star(centre, r, r * 0.18f, 4), kPaper, 1.5f);
}

void softRing(Canvas& c) {
  const V2 centre{float(c.width()) * 0.5f, float(c.height()) * 0.5f};
  const float r = float(c.width()) * 0.5f - 14;
  // A wide blurred band gives the glow and a narrow one over it the clear line. At 128 pixels the
  // glow ends near 50 + 5 + 8 = 63, just inside the edge at 64.
  c.fill(ring(centre, r, 10), kPaper, 8);
  c.fill(ring(centre, r, 4), kPaper);
}

void toast(Canvas& c) {
  const Box body{10, 6, float(c.width()) - 10, float(c.height()) - 16};
  const Shape s = roundRect(body, kCorner);
  dropShadow(c, s);
  c.fill(s, withAlpha(kInk, 0.9f));
  c.stroke(s.grown(-kStroke * 0.5f), kStroke, withAlpha(kSlate, 0.8f));
}

void card(Canvas& c, Color border) {
  const Box body{8, 6, float(c.width()) - 8, float(c.height()) - 12};
  const Shape s = roundRect(body, kCorner);
  dropShadow(c, s, 4, 8);
  c.fill(s, linear({0, body.y0}, {0, body.y1}, {{0, kPaper}, {1, kCloud}}));
  c.stroke(s.grown(-kStroke * 0.5f), kStroke, border);
}

// Uses the same box and corner as card, so at the same size it frames one exactly. The inside
// isn't filled, so the card beneath stays visible.
void selection(Canvas& c) {
  const Box body{8, 6, float(c.width()) - 8, float(c.height()) - 12};
  const Shape s = roundRect(body, kCorner);
  c.fill(s.outline(kStroke * 3), withAlpha(kBlue, 0.35f), 6);
  c.stroke(s.grown(-kStroke * 0.5f), kStroke, kBlue);
}

// A button colour with the ending of its resource name, so "blue" gives "ui/btn-blue".
struct Named {
  const char* name;
  Color colour;
};

}  // namespace

// The names are the resource paths of the pictures, and the sizes belong to the drawings: margins
// and blurs are fixed in pixels while bodies follow the canvas. Pictures meant to overlay each
// other, such as a gauge's track and fill, must keep equal sizes.
void addKitPictures(std::vector<Picture>& out) {
  addDrawn(out, "ui/panel", 512, 384, [](Canvas& c) { panel(c, false); });
  addDrawn(out, "ui/panel-dark", 512, 384, [](Canvas& c) { panel(c, true); });
  addDrawn(out, "ui/panel-title", 512, 112, [](Canvas& c) { titleBar(c, kBlue); });
  addDrawn(out, "ui/toast", 560, 120, toast);
  addDrawn(out, "ui/card", 240, 200, [](Canvas& c) { card(c, kMist); });
  addDrawn(out, "ui/card-select", 240, 200, selection);
  addDrawn(out, "ui/lang-bg", 360, 100, [](Canvas& c) { card(c, kMist); });

  for (const Named& b : {Named{"blue", kBlue}, Named{"green", kGreen}, Named{"orange", kOrange}, Named{"red", kRed},
                         Named{"grey", kSlate}, Named{"yellow", kGold}, Named{"purple", kPurple}}) {
    // The colour is copied and captured by value, since `b` refers to a list that ends with the
    // loop. The drawing function stays valid however late it is called.
    const Color colour = b.colour;
    addDrawn(out, std::string("ui/btn-") + b.name, 280, 104, [colour](Canvas& c) { button(c, colour); });
  }
  addDrawn(out, "ui/btn-close", 112, 112, [](Canvas& c) { roundButton(c, kRed, crossMark(14, 14)); });
  addDrawn(out, "ui/btn-back", 112, 112, [](Canvas& c) { roundButton(c, kBlue, backArrow()); });
  addDrawn(out, "ui/btn-pause", 112, 112, [](Canvas& c) { roundButton(c, kSlate, pauseMark()); });
  addDrawn(out, "ui/btn-video", 112, 112, [](Canvas& c) { roundButton(c, kGreen, playMark(18).moved({3, 0})); });
  addDrawn(out, "ui/btn-plus", 112, 112, [](Canvas& c) { roundButton(c, kGreen, plusMark(16, 14)); });
  addDrawn(out, "ui/btn-help", 112, 112, [](Canvas& c) {
    // The stroke is 0.26 of 44, about 11.4, and growing by 2 brings it to about 15.4, close to the
    // 14 to 16 of the other marks.
    roundButton(c, kBlue, letteringCentred("?", {0, 0}, 44, 0.26f).grown(2));
  });

  addDrawn(out, "ui/tab-on", 220, 84, [](Canvas& c) { tab(c, true); });
  addDrawn(out, "ui/tab-off", 220, 84, [](Canvas& c) { tab(c, false); });
  addDrawn(out, "ui/toggle-on", 136, 76, [](Canvas& c) { toggle(c, true); });
  addDrawn(out, "ui/toggle-off", 136, 76, [](Canvas& c) { toggle(c, false); });
  addDrawn(out, "ui/check-on", 76, 76, [](Canvas& c) { checkBox(c, true); });
  addDrawn(out, "ui/check-off", 76, 76, [](Canvas& c) { checkBox(c, false); });

  addDrawn(out, "ui/gauge-bar-bg", 512, 56, gaugeTrack);
  addDrawn(out, "ui/gauge-bar-fill", 512, 56, [](Canvas& c) { gaugeFill(c, kGreen); });
  addDrawn(out, "ui/gauge-bar-fill-gold", 512, 56, [](Canvas& c) { gaugeFill(c, kGold); });
  addDrawn(out, "ui/gauge-ring-bg", 192, 192, [](Canvas& c) { gaugeRing(c, false); });
  addDrawn(out, "ui/gauge-ring-fill", 192, 192, [](Canvas& c) { gaugeRing(c, true); });

  addDrawn(out, "ui/crosshair-circle", 256, 256, crosshairCircle);
  addDrawn(out, "ui/crosshair-dot", 32, 32, crosshairDot);
  addDrawn(out, "ui/loading-ring", 128, 128, loadingRing);
  addDrawn(out, "ui/scope-mask", 1024, 1024, scopeMask);
  addDrawn(out, "ui/scope-ring", 128, 128, scopeRing);
  addDrawn(out, "ui/scope-dot", 32, 32, scopeDot);
  addDrawn(out, "ui/scope-gauge", 680, 680, scopeGauge);
  addDrawn(out, "ui/fx-spark", 64, 64, [](Canvas& c) { glow(c, 0.15f); });
  addDrawn(out, "ui/fx-firework", 32, 32, [](Canvas& c) { glow(c, 0.35f); });
  addDrawn(out, "ui/fx-star", 64, 64, sparkle);
  addDrawn(out, "ui/fx-ring", 128, 128, softRing);
}

}  // namespace art
