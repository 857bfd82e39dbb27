// Icons: currencies, stars, hearts, medals, licence badges, locks, marks,
// shells, the stand-by avatars, the shop's item icons, option and boost
// tiles, and the game's own icon.
#include <cmath>
#include <numbers>
#include <string>

#include "tools/art/lettering.hpp"
#include "tools/art/pictures.hpp"
#include "tools/art/style.hpp"

namespace art {

using namespace style;

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

V2 middle(const Canvas& c) {
  return {float(c.width()) * 0.5f, float(c.height()) * 0.5f};
}

// White with the ink outline, as on buttons.
void whiteMark(Canvas& c, const Shape& s) {
  // The ink is the shape grown by half a stroke and the white is the shape shrunk by the same, so
  // the outline is one `kStroke` wide and centred on the shape's edge. A line no thicker than
  // `kStroke` would have no white left.
  c.fill(s.grown(kStroke * 0.5f), withAlpha(kInk, 0.25f), 4);
  c.fill(s.grown(kStroke * 0.5f), kInk);
  c.fill(s.grown(-kStroke * 0.5f), kPaper);
}

// Traces a closed parametric curve with 96 points. Before scaling, x runs from -16 to 16 and y
// from -17 to about 12, so adding 2.5 centres it vertically and dividing by 34 makes the width
// 32/34 of `size`. The y term is subtracted because y grows downwards.
Shape heart(V2 centre, float size) {
  std::vector<V2> v;
  for (int i = 0; i < 96; ++i) {
    const float t = float(i) / 96.f * 2 * kPi;
    // The sine is negative for half the turn; `pow` accepts that because the exponent is a whole
    // number.
    const float x = 16 * std::pow(std::sin(t), 3.f);
    const float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    v.push_back({centre.x + x * size / 34.f, centre.y - (y + 2.5f) * size / 34.f});
  }
  return polygon(std::move(v));
}

// A five-pointed star with rounded tips.
Shape softStar(V2 centre, float r) {
  // Growing by 0.1r makes up for the star being built at 0.9r, so `r` is the reach of the finished
  // tips.
  return star(centre, r * 0.9f, r * 0.42f, 5).grown(r * 0.1f);
}

// The top-lit disc of a medal or coin: rim, face, an inner ring.
void metalDisc(Canvas& c, V2 centre, float r, Color face, Color deep) {
  // The shadow is cast by the disc plus half a stroke, since the outline reaches that far outside
  // it. The pale ring sits just outside the deep one, like light caught on a pressed groove. The
  // outline goes on last so that the gloss cannot tint it.
  const Shape disc = circle(centre, r);
  dropShadow(c, disc.grown(kStroke * 0.5f), 4, 8);
  c.fill(disc, topLit(face, disc.bounds(), 0.3f));
  c.fill(ring(centre, r * 0.74f, kStroke), deep);
  c.fill(ring(centre, r * 0.74f + kStroke * 0.9f, kStroke * 0.5f), withAlpha(kPaper, 0.4f));
  gloss(c, disc, r * 0.5f, 0.4f);
  c.stroke(disc, kStroke, kInk);
}

void coin(Canvas& c) {
  const V2 m = middle(c) - V2{0, 3};
  // On a 128-pixel canvas the radius is 52 around (64, 61), so the disc spans 9 to 113 vertically
  // and leaves more room below for the shadow.
  const float r = float(c.width()) * 0.5f - 12;
  metalDisc(c, m, r, kGold, kGoldDeep);
  // The emblem: a small target.
  c.fill(ring(m, r * 0.36f, kStroke * 1.2f), kGoldDeep);
  c.fill(circle(m, r * 0.13f), kGoldDeep);
}

void banknote(Canvas& c, V2 centre, float turn, float alpha) {
  const Box b = boxAround(centre, 46, 28);
  const Shape note = roundRect(b, 10).turned(turn, centre);
  dropShadow(c, note.grown(kStroke * 0.5f), 3, 6);
  // The note is built on its own layer and then drawn once with `alpha`, so overlapping details
  // fade together instead of showing through one another. The shadow goes straight to `c` and is
  // not scaled by `alpha`.
  Canvas layer(c.width(), c.height());
  layer.fill(note, topLit(kGreen, note.bounds(), 0.25f));
  // Details are laid out upright and turned about the note's centre, which keeps them in register
  // with it. The disc below needs no turn because its radii are equal.
  layer.fill(roundRect(b.grown(-8), 5).outline(3).turned(turn, centre), withAlpha(kPaper, 0.55f));
  layer.fill(ellipse(centre, {15, 15}), shade(kGreen, 0.35f));
  layer.fill(lettering("B", {centre.x - 8, centre.y - 11}, 22, 0.22f).turned(turn, centre), shade(kGreen, -0.35f));
  layer.stroke(note, kStroke, kInk);
  c.draw(layer, 0, 0, alpha);
}

void bucks(Canvas& c) {
  const V2 m = middle(c);
  // The second note is painted over the first; negative turns lean both anticlockwise.
  banknote(c, m + V2{6, -12}, -8, 1);
  banknote(c, m + V2{-4, 10}, -20, 1);
}

void starIcon(Canvas& c, bool on) {
  const V2 m = middle(c) + V2{0, 2};
  const float r = float(c.width()) * 0.5f - 10;
  const Shape s = softStar(m, r);
  if (on) {
    inked(c, s, kGold);
    gloss(c, s, r * 0.55f, 0.45f);
    c.stroke(s, kStroke, kInk);
  } else {
    // The unlit star is translucent ink without shadow or gloss, so whatever lies behind the icon
    // shows through.
    c.fill(s, withAlpha(kInk, 0.25f));
    c.stroke(s, kStroke, withAlpha(kInk, 0.45f));
  }
}

void heartIcon(Canvas& c, bool on) {
  const V2 m = middle(c) + V2{0, 2};
  // At 96 pixels wide the size is 74, which the curve's 32/34 factor turns into a heart about 70
  // pixels across.
  const Shape h = heart(m, float(c.width()) - 22);
  if (on) {
    inked(c, h, kRed);
    gloss(c, h, float(c.width()) * 0.22f, 0.45f);
    c.stroke(h, kStroke, kInk);
  } else {
    c.fill(h, withAlpha(kInk, 0.25f));
    c.stroke(h, kStroke, withAlpha(kInk, 0.45f));
  }
}

// `tier` must be 0 to 3: 0 is the empty place and returns early, and the others index the colour
// tables with `tier - 1`.
void medal(Canvas& c, int tier) {
  const float w = float(c.width());
  // The disc is placed from the bottom edge, leaving the rest of the height to the ribbon. At 128
  // by 168 the centre is (64, 108) and the radius 50, so the disc begins at y = 58.
  const V2 centre{w * 0.5f, float(c.height()) - w * 0.5f + 4};
  const float r = w * 0.5f - 14;
  if (tier == 0) {
    // An empty place: a faint disc and a star outline.
    const Shape disc = circle(centre, r);
    c.fill(disc, withAlpha(kInk, 0.2f));
    c.stroke(disc, kStroke, withAlpha(kInk, 0.4f));
    c.stroke(softStar(centre, r * 0.5f), kStroke * 0.75f, withAlpha(kInk, 0.35f));
    return;
  }
  const Color face[] = {kBronze, kSilver, kGold};
  const Color deep[] = {kBronzeDeep, kSilverDeep, kGoldDeep};
  // The ribbon: two bands meeting behind the disc.
  const float top = 6;
  // At 128 by 168 this band runs from x 20..50 at the top to x 46..74 at y 88..93. It passes the
  // centre line, so the two bands cross, and its lower end lies inside the disc, which is painted
  // later and hides it.
  const Shape left = polygon({{w * 0.5f - 44, top},
                              {w * 0.5f - 14, top},
                              {w * 0.5f + 10, centre.y - r * 0.4f},
                              {w * 0.5f - 18, centre.y - r * 0.3f}});
  const Shape right = left.mirrored(w * 0.5f);
  dropShadow(c, left | right, 3, 6);
  c.fill(left, topLit(kBlue, left.bounds(), 0.15f));
  c.fill(right, topLit(kRed, right.bounds(), 0.15f));
  c.stroke(left, kStroke, kInk);
  c.stroke(right, kStroke, kInk);
  metalDisc(c, centre, r, face[tier - 1], deep[tier - 1]);
  const Shape s = softStar(centre, r * 0.44f);
  c.fill(s, deep[tier - 1]);
  // Subtracting the same star moved 4 pixels down leaves thin slivers along its upward-facing
  // edges, which read as light from above.
  c.fill(s - s.moved({0, 4}), withAlpha(kPaper, 0.4f));
}

// The licence badge: a shield in the tier's colour, the number, and as
// many small stars as the tier.
Shape shield(const Box& b) {
  // The outline starts at the upper left corner, crosses the peak to the upper right, and then
  // follows two curves that meet at the bottom point.
  const float cx = b.centre().x;
  std::vector<V2> v{{b.x0, b.y0 + 14}, {cx, b.y0}, {b.x1, b.y0 + 14}};
  const auto right = bezierPoints({b.x1, b.y0 + 14}, {b.x1, b.y1 - b.height() * 0.3f},
                                  {cx + b.width() * 0.25f, b.y1 - 14}, {cx, b.y1}, 14);
  // The curve's first point is already in the list, so it is skipped. The left curve also drops
  // its last point, which would repeat the polygon's first.
  v.insert(v.end(), right.begin() + 1, right.end());
  const auto left = bezierPoints({cx, b.y1}, {cx - b.width() * 0.25f, b.y1 - 14}, {b.x0, b.y1 - b.height() * 0.3f},
                                 {b.x0, b.y0 + 14}, 14);
  v.insert(v.end(), left.begin() + 1, left.end() - 1);
  return polygon(std::move(v)).grown(-kCorner * 0.25f).grown(kCorner * 0.25f);
}

// `tier` must be 0 to 4, as it indexes the five colours directly. The "0" prefix gives two digits
// for that range.
void licence(Canvas& c, int tier) {
  const Color face[] = {kSlate, kBronze, kSilverDeep, kGold, kPurple};
  const Color colour = face[tier];
  const Box b{20, 14, float(c.width()) - 20, float(c.height()) - 16};
  const Shape s = shield(b);
  inked(c, s, colour);
  c.fill(shield(b.grown(-14)).outline(4), withAlpha(kPaper, 0.45f));
  gloss(c, s, 30, 0.35f);
  c.stroke(s, kStroke, kInk);
  const std::string number = "0" + std::to_string(tier);
  inkedLettering(c, letteringCentred(number, {b.centre().x, b.centre().y + 8}, 50, 0.2f));
  for (int i = 0; i < tier; ++i) {
    // Centres the row for any count: three stars sit at -22, 0 and 22 from the middle, four at
    // -33, -11, 11 and 33. Tier 0 draws none.
    const float x = b.centre().x + (float(i) - float(tier - 1) * 0.5f) * 22;
    const Shape st = softStar({x, b.y0 + 34}, 10);
    c.fill(st.grown(3), kInk);
    c.fill(st, kGold);
  }
}

void padlock(Canvas& c, bool open) {
  const float w = float(c.width());
  const Box body{w * 0.2f, w * 0.46f, w * 0.8f, w * 0.9f};
  // The shackle, swung up and aside when open.
  const float sr = w * 0.19f;
  // Height positions are taken from the width, so the drawing assumes a square canvas.
  const V2 pivot{w * 0.5f, w * 0.44f};
  std::vector<V2> path{{pivot.x - sr, pivot.y + 6}};
  // With 90 degrees pointing down, 180 to 360 runs from the left over the top to the right.
  const auto top = arcPoints({pivot.x, pivot.y - w * 0.08f}, {sr, sr}, 180, 360, 16);
  path.insert(path.end(), top.begin(), top.end());
  // When closed, both legs end at `pivot.y + 6`, just below the body's top edge (62 against 59 on
  // a 128-pixel canvas), and the body painted afterwards covers the ends. When open, the right leg
  // stops where the arc does.
  path.push_back({pivot.x + sr, open ? pivot.y - w * 0.08f : pivot.y + 6});
  Shape shackle = polyline(path, 15);
  // A negative turn is anticlockwise, so pivoting on the left leg lifts the free right side.
  if (open) shackle = shackle.moved({0, -w * 0.1f}).turned(-18, {pivot.x - sr, pivot.y});
  c.fill(shackle.grown(kStroke * 0.5f), kInk);
  c.fill(shackle.grown(-kStroke * 0.5f), linear({0, 0}, {0, pivot.y}, {{0, kSilver}, {1, kSilverDeep}}));
  const Shape s = roundRect(body, kCorner * 0.6f);
  inked(c, s, open ? kGold : kSlate);
  gloss(c, s, body.height() * 0.3f, 0.4f);
  c.stroke(s, kStroke, kInk);
  const V2 hole = body.centre() + V2{0, -4};
  c.fill(circle(hole, 9) | roundRect({hole.x - 4, hole.y, hole.x + 4, hole.y + 18}, 3), kInk);
}

void mark(Canvas& c, bool hit) {
  const V2 m = middle(c) - V2{0, 3};
  const float r = float(c.width()) * 0.5f - 12;
  const Shape disc = circle(m, r);
  inked(c, disc, hit ? kGreen : kRed);
  gloss(c, disc, r * 0.6f, 0.4f);
  c.stroke(disc, kStroke, kInk);
  // Half the size of the symbol: at 128 pixels the disc's radius is 52 and `k` is about 22, which
  // keeps the cross's corners, at about 31 from the centre, well within the disc.
  const float k = r * 0.42f;
  if (hit)
    whiteMark(c, polyline({{m.x - k, m.y}, {m.x - k * 0.3f, m.y + k * 0.7f}, {m.x + k, m.y - k * 0.6f}}, 16));
  else
    whiteMark(
        c, capsule({m.x - k, m.y - k}, {m.x + k, m.y + k}, 16) | capsule({m.x + k, m.y - k}, {m.x - k, m.y + k}, 16));
}

void shell(Canvas& c, bool loaded) {
  const float w = float(c.width()), h = float(c.height());
  // The hull reaches down to 0.74 of the height and the head starts at 0.7, so they overlap and
  // leave no gap; the head is painted second and covers the join.
  const Box hull{w * 0.2f, 8, w * 0.8f, h * 0.74f};
  const Box head{w * 0.16f, h * 0.7f, w * 0.84f, h - 10};
  const Shape hullShape = roundRect(hull, 8);
  const Shape headShape = roundRect(head, 5);
  // A spent shell is grey and faint.
  const Color hullColour = loaded ? kRed : kMist;
  const Color headLight = loaded ? shade(kGold, 0.3f) : kSilver;
  const Color headDeep = loaded ? kGoldDeep : kSilverDeep;
  const Color ink = loaded ? kInk : withAlpha(kInk, 0.45f);
  if (loaded) dropShadow(c, hullShape | headShape, 3, 5);
  // A gradient across the width, brightest at 0.35, makes the flat rectangle look like a cylinder
  // lit from the left. The head uses the same stop so that their highlights line up.
  c.fill(hullShape,
         linear({hull.x0, 0}, {hull.x1, 0},
                {{0, shade(hullColour, -0.2f)}, {0.35f, shade(hullColour, 0.2f)}, {1, shade(hullColour, -0.25f)}}));
  for (int i = 1; i < 6; ++i) {
    const float y = hull.y0 + hull.height() * float(i) / 6.f;
    // The bands are intersected with the hull so that they cannot spill past its outline.
    c.fill(rect({hull.x0, y - 1, hull.x1, y + 1}) & hullShape, withAlpha(kInk, 0.2f));
  }
  c.stroke(hullShape, kStroke, ink);
  c.fill(headShape, linear({head.x0, 0}, {head.x1, 0}, {{0, headDeep}, {0.35f, headLight}, {1, headDeep}}));
  c.fill(rect({head.x0, head.y0 + 8, head.x1, head.y0 + 11}) & headShape, withAlpha(kInk, 0.3f));
  c.stroke(headShape, kStroke, ink);
}

// Avatars fill their square: the frames that show them cut their corners.
void avatarBackground(Canvas& c, Color colour) {
  const float w = float(c.width());
  // The light is centred above the middle. At 256 pixels its radius is 230 and the bottom corners
  // are 220 away, so the darkening continues right into them.
  c.fill(rect(c.box()), radial({w * 0.5f, w * 0.3f}, w * 0.9f, {{0, shade(colour, 0.25f)}, {1, shade(colour, -0.2f)}}));
  for (int i = 1; i <= 3; ++i)
    c.fill(ring({w * 0.5f, w * 0.42f}, w * 0.22f * float(i), kStroke), withAlpha(kPaper, 0.08f));
}

void person(Canvas& c, Color colour) {
  const float w = float(c.width());
  const Shape head = circle({w * 0.5f, w * 0.4f}, w * 0.17f);
  // The ellipse is centred near the bottom edge, so just its upper part shows as shoulders. They
  // begin at 0.64w while the head ends at 0.57w, leaving a gap between the two.
  const Shape body = ellipse({w * 0.5f, w * 0.98f}, {w * 0.36f, w * 0.34f});
  const Shape who = head | body;
  c.fill(who.grown(2), withAlpha(kInk, 0.3f), 8);
  // `shade` keeps the alpha, so a translucent `colour` stays translucent over the whole gradient;
  // `waiting` relies on this for its faint figure.
  c.fill(who, linear({0, w * 0.2f}, {0, w}, {{0, colour}, {1, shade(colour, -0.1f)}}));
}

void standBy(Canvas& c) {
  avatarBackground(c, kBlue);
  person(c, shade(kPaper, -0.04f));
}

void robot(Canvas& c) {
  avatarBackground(c, kOrange);
  const float w = float(c.width());
  const Box head{w * 0.24f, w * 0.3f, w * 0.76f, w * 0.72f};
  // The antenna is painted before the head, whose top edge then covers its foot.
  c.fill(capsule({w * 0.5f, w * 0.3f}, {w * 0.5f, w * 0.16f}, 10).grown(kStroke * 0.5f), kInk);
  c.fill(capsule({w * 0.5f, w * 0.3f}, {w * 0.5f, w * 0.16f}, 10).grown(-kStroke * 0.5f), kSilver);
  inked(c, circle({w * 0.5f, w * 0.14f}, 13), kRed, false);
  const Shape face = roundRect(head, kCorner);
  inked(c, face, kCloud);
  gloss(c, face, 30, 0.5f);
  c.stroke(face, kStroke, kInk);
  for (float x : {0.39f, 0.61f}) {
    c.fill(circle({w * x, w * 0.48f}, 19), kInk);
    c.fill(circle({w * x, w * 0.48f}, 11), hex(0x5FE0FF));
    c.fill(circle({w * x - 4, w * 0.48f - 4}, 4), kPaper);
  }
  c.fill(roundRect({w * 0.38f, w * 0.6f, w * 0.62f, w * 0.65f}, 6), kInk);
  // The torso runs to 1.1w, past the canvas, so its lower corners are cut off. Its gradient box
  // stops at w and therefore ends at the visible edge.
  c.fill(roundRect({head.x0 + 20, w * 0.78f, head.x1 - 20, w * 1.1f}, kCorner), topLit(kCloud, {0, w * 0.78f, w, w}));
  c.stroke(roundRect({head.x0 + 20, w * 0.78f, head.x1 - 20, w * 1.1f}, kCorner), kStroke, kInk);
}

void waiting(Canvas& c) {
  avatarBackground(c, kSlate);
  person(c, withAlpha(kPaper, 0.3f));
  const float w = float(c.width());
  for (int i = 0; i < 3; ++i) {
    const V2 p{w * (0.32f + 0.18f * float(i)), w * 0.5f};
    c.fill(circle(p, 17), withAlpha(kInk, 0.35f), 6);
    // Opacity climbs from left to right: 0.55, 0.75, 0.95.
    c.fill(circle(p, 14), withAlpha(kPaper, 0.55f + 0.2f * float(i)));
  }
}

// ---------------------------------------------------------------- items

// Draws `parts` (fill colour each) laid out in a frame of `size`, turned and
// fitted into the canvas.
struct Part {
  // In the item's own frame, with the origin at its upper left and y downwards; `item` moves it
  // onto the canvas. The order of the parts is the order of painting.
  Shape shape;
  Color colour;
};

void item(Canvas& c, const std::vector<Part>& parts, V2 size, float turnDegrees) {
  const float w = float(c.width());
  // Fits the frame inside a 20-pixel margin. A turned item is enlarged by 1.18 since turning
  // shortens a long one's horizontal reach: the rifle's 340 by 90 frame in 256 pixels gets 0.635 *
  // 1.18 = 0.75, about 255 by 67, and spans about 254 across once turned by 30 degrees.
  const float scale = std::min((w - 40) / size.x, (w - 40) / size.y) * (turnDegrees != 0 ? 1.18f : 1.f);
  const V2 centre{w * 0.5f, w * 0.5f};
  std::vector<Shape> placed;
  placed.reserve(parts.size());
  // The frame's middle is moved onto the canvas centre first, because the scaling and the turn
  // both keep that point fixed.
  for (const Part& p : parts)
    placed.push_back(p.shape.moved(centre - size * 0.5f).scaled(scale, centre).turned(turnDegrees, centre));
  // Shadow and ink come from the union, so the item has one silhouette without shadows between its
  // parts.
  const Shape all = unite(placed);
  dropShadow(c, all.grown(kStroke * 0.5f), 5, 10);
  c.fill(all.grown(kStroke * 0.5f), kInk);
  for (size_t i = 0; i < parts.size(); ++i) {
    const Box& b = placed[i].bounds();
    // Shrunk by half a stroke so that the ink underneath stays visible as an outline. The gradient
    // box is taken after the turn, which keeps it upright on the canvas.
    c.fill(placed[i].grown(-kStroke * 0.5f), topLit(parts[i].colour, b, 0.25f));
  }
  // A second pass after the fills, so highlights and thin lines lie on top of them. The edge of a
  // part that is partly covered by a later one is therefore drawn too.
  for (size_t i = 0; i < parts.size(); ++i) {
    // Light from above along each part's upper edge.
    const Shape inner = placed[i].grown(-kStroke);
    c.fill(inner - inner.moved({0, 5}), withAlpha(kPaper, 0.3f));
    c.stroke(placed[i], kStroke * 0.5f, withAlpha(kInk, 0.8f));
  }
}

void airRifle(Canvas& c) {
  const Shape stock = polygon({{0, 26},
                               {8, 24},
                               {100, 32},
                               {128, 34},
                               {214, 38},
                               {214, 54},
                               {152, 56},
                               {134, 60},
                               {118, 82},
                               {100, 82},
                               {100, 64},
                               {70, 60},
                               {8, 86},
                               {0, 86}});
  const Shape action = roundRect({120, 22, 232, 40}, 5);
  const Shape barrel = rect({226, 28, 330, 36}) | roundRect({318, 24, 336, 40}, 3);
  const Shape sight = roundRect({150, 6, 204, 20}, 6) | rect({168, 18, 186, 24});
  const Shape guard = polyline({{138, 56}, {140, 70}, {160, 70}, {166, 56}}, 4);
  // The stock comes first so that the metal lies over it. The size must hold the coordinates
  // above, as it sets both scale and centring; the negative turn raises the muzzle on the right.
  item(c, {{stock, kWood}, {guard, kSteel}, {action, kSteel}, {barrel, kSteel}, {sight, kSteel}}, {340, 90}, -30);
}

void shotgun(Canvas& c) {
  const Shape stock = polygon({{0, 22},
                               {8, 20},
                               {110, 30},
                               {132, 34},
                               {150, 36},
                               {150, 52},
                               {126, 58},
                               {112, 78},
                               {96, 78},
                               {96, 60},
                               {66, 56},
                               {8, 84},
                               {0, 84}});
  const Shape action = roundRect({136, 30, 188, 56}, 6);
  // Two tubes with a one-pixel gap between y = 40 and 41, which the outlines turn into a dividing
  // line.
  const Shape barrels = roundRect({184, 30, 344, 40}, 3) | roundRect({184, 41, 340, 50}, 3);
  const Shape rib = rect({188, 27, 344, 31});
  const Shape fore = roundRect({196, 48, 270, 60}, 6);
  const Shape guard = polyline({{140, 56}, {142, 68}, {162, 68}, {168, 56}}, 4);
  item(c, {{stock, kWood}, {guard, kSteel}, {action, kSilverDeep}, {barrels, kSteel}, {rib, kSteel}, {fore, kWood}},
       {348, 90}, -30);
}

void airPistol(Canvas& c) {
  const Shape grip = polygon({{36, 56}, {86, 56}, {92, 70}, {78, 140}, {68, 146}, {30, 146}, {24, 138}, {44, 74}});
  const Shape frame = roundRect({30, 34, 190, 60}, 6);
  const Shape barrel = roundRect({150, 38, 210, 52}, 4);
  const Shape sights = rect({40, 24, 52, 36}) | rect({196, 28, 204, 38});
  const Shape guard = polyline({{84, 60}, {88, 82}, {118, 82}, {124, 60}}, 5);
  // With no turn the enlargement is skipped: the scale is 216 / 214, limited by the width.
  item(c, {{grip, kWood}, {guard, kSteel}, {frame, kSteel}, {barrel, kSteel}, {sights, kSteel}}, {214, 150}, 0);
}

void scope(Canvas& c) {
  const Shape tube = polygon({{0, 18},
                              {40, 18},
                              {64, 30},
                              {196, 30},
                              {226, 14},
                              {260, 14},
                              {260, 66},
                              {226, 66},
                              {196, 50},
                              {64, 50},
                              {40, 62},
                              {0, 62}})
                         .grown(-3)
                         .grown(3);
  const Shape turret = roundRect({112, 14, 140, 32}, 4) | roundRect({118, 48, 134, 60}, 3);
  const Shape lens = ellipse({256, 40}, {6, 22});
  item(c, {{tube, kSteel}, {turret, kSilverDeep}, {lens, hex(0x6EC8FF)}}, {264, 80}, -20);
}

// Diabolo pellets lying on their side, nose to the right: the dome, the
// waist, the flared skirt and its hollow end.
std::vector<Part> pellet(V2 at, float scale) {
  // Maps the pellet's own coordinates to the caller's frame, so one set of numbers serves any
  // place and scale. Radii are lengths and are scaled without the offset.
  const auto p = [&](float x, float y) { return at + V2{x, y} * scale; };
  // The ellipse spans x 96 to 176; the cut at 118 keeps its rounded right end. The waist reaches
  // 120 and the skirt 94 against the waist's 92, so neighbours overlap by two units and show no
  // seam.
  const Shape head = ellipse(p(136, 50), V2{40, 34} * scale) & rect({p(118, 0).x, p(0, 0).y, p(200, 0).x, p(0, 100).y});
  const Shape waist = polygon({p(120, 18), p(120, 82), p(92, 62), p(92, 38)});
  const Shape skirt = polygon({p(94, 38), p(94, 62), p(22, 86), p(22, 14)});
  const Shape hollow = ellipse(p(22, 50), V2{9, 34} * scale);
  const Color lead = hex(0xA9B4C2);
  return {{skirt, lead}, {waist, shade(lead, -0.15f)}, {head, lead}, {hollow, shade(lead, -0.45f)}};
}

void pellets(Canvas& c) {
  std::vector<Part> parts = pellet({0, 0}, 0.8f);
  const std::vector<Part> front = pellet({30, 54}, 1.f);
  // The larger pellet is appended last and so covers part of the smaller one behind it.
  parts.insert(parts.end(), front.begin(), front.end());
  item(c, parts, {210, 156}, -24);
}

void goggles(Canvas& c) {
  const Shape frame = roundRect({0, 10, 260, 30}, 10);
  const Shape left = roundRect({10, 18, 120, 92}, 30);
  // The axis is the middle of the 260-wide frame, which puts the right lens at 140 to 250.
  const Shape right = left.mirrored(130);
  const Shape bridge = roundRect({112, 22, 148, 44}, 8);
  const Color lens = hex(0xFFB938);
  item(c, {{frame, kSteel}, {bridge, kSteel}, {left, lens}, {right, lens}}, {260, 100}, 0);
  // A glint on each lens.
  const float w = float(c.width());
  // Repeats the scale `item` used, 216 / 260 at 256 pixels, where width is the limit and there is
  // no turn. The glints stay on the lenses as long as the size and turn passed above match this.
  const float s = (w - 40) / 260;
  // The second glint is 130 further right rather than mirrored, so both lenses catch the light on
  // the same side.
  for (float x : {40.f, 170.f}) {
    const V2 p{20 + x * s, w * 0.5f - 50 * s + 34 * s};
    c.fill(capsule(p, p + V2{22 * s, -10 * s}, 8), withAlpha(kPaper, 0.7f));
  }
}

// ---------------------------------------------------------------- tiles

void tile(Canvas& c, Color colour) {
  const Box body{8, 6, float(c.width()) - 8, float(c.height()) - 14};
  const Shape s = roundRect(body, kCorner);
  dropShadow(c, s);
  c.fill(s, topLit(colour, body));
  gloss(c, s, body.height() * 0.3f);
  c.stroke(s, kStroke, kInk);
}

V2 tileCentre(const Canvas& c) {
  // The tile's margins are 6 above and 14 below, so its middle lies 4 pixels above the canvas's.
  return {float(c.width()) * 0.5f, float(c.height()) * 0.5f - 4};
}

Shape stopwatch(V2 m, float r) {
  return ring(m, r, 12) | roundRect({m.x - 9, m.y - r - 18, m.x + 9, m.y - r - 4}, 3) |
         capsule(m, m + V2{0, -r * 0.62f}, 10) | capsule(m, m + V2{r * 0.45f, 0}, 10);
}

Shape magnifier(V2 m, float r, bool plus) {
  // The handle starts at 0.75r on both axes, about 1.06r from the centre, which puts its round end
  // on the ring.
  Shape s = ring(m, r, 12) | capsule(m + V2{r * 0.75f, r * 0.75f}, m + V2{r * 1.55f, r * 1.55f}, 18);
  if (plus)
    s = s | capsule(m - V2{r * 0.45f, 0}, m + V2{r * 0.45f, 0}, 10) |
        capsule(m - V2{0, r * 0.45f}, m + V2{0, r * 0.45f}, 10);
  return s;
}

Shape hourglass(V2 m, float h) {
  // `h` is half the glass's height; the caps add 8 at both ends, so 38 gives 92 pixels in total.
  // The neck stays 12 pixels wide whatever the size.
  const float w = h * 0.62f;
  return polygon({{m.x - w, m.y - h},
                  {m.x + w, m.y - h},
                  {m.x + 6, m.y},
                  {m.x + w, m.y + h},
                  {m.x - w, m.y + h},
                  {m.x - 6, m.y}})
             .grown(-2)
             .grown(2) |
         roundRect({m.x - w - 8, m.y - h - 8, m.x + w + 8, m.y - h + 2}, 4) |
         roundRect({m.x - w - 8, m.y + h - 2, m.x + w + 8, m.y + h + 8}, 4);
}

// A small gold "+" badge in the tile's upper right: the stronger version.
void upgradeBadge(Canvas& c) {
  const V2 p{float(c.width()) - 34, 34};
  inked(c, circle(p, 20), kGold, false);
  whiteMark(c, capsule(p - V2{9, 0}, p + V2{9, 0}, 7) | capsule(p - V2{0, 9}, p + V2{0, 9}, 7));
}

void aimTime(Canvas& c, bool stronger) {
  tile(c, kBlue);
  // Lowered by 8 to balance the button on top: in a 160-pixel tile the watch spans y 30 to 126,
  // close to centred on the tile's middle at 76.
  whiteMark(c, stopwatch(tileCentre(c) + V2{0, 8}, 36));
  if (stronger) upgradeBadge(c);
}

void zoom(Canvas& c, Color colour, bool stronger) {
  tile(c, colour);
  // Shifted up and left because the handle extends down to the right; the two together then sit
  // near the middle.
  whiteMark(c, magnifier(tileCentre(c) - V2{12, 12}, 30, true));
  if (stronger) upgradeBadge(c);
}

void slow(Canvas& c, Color colour) {
  tile(c, colour);
  whiteMark(c, hourglass(tileCentre(c), 38));
}

void barrel(Canvas& c) {
  tile(c, kBlue);
  const V2 m = tileCentre(c);
  // The pattern of shot spreading wider.
  Shape s = circle(m, 9);
  for (int i = 0; i < 6; ++i) {
    // Six dots at 60-degree steps, 26 from the centre and hence 26 apart, which leaves 12 pixels
    // between dots of radius 7.
    const float a = float(i) / 6.f * 2 * kPi;
    s = s | circle(m + V2{std::cos(a), std::sin(a)} * 26, 7);
  }
  for (int i = 0; i < 4; ++i) {
    // The half step puts the arrows on the diagonals. `side` is the direction turned by a right
    // angle, and the barbs end 12 back from the tip and 10 to either side.
    const float a = (float(i) + 0.5f) / 4.f * 2 * kPi;
    const V2 d{std::cos(a), std::sin(a)};
    const V2 tip = m + d * 52;
    const V2 side{-d.y, d.x};
    s = s | polyline({tip - d * 12 + side * 10, tip, tip - d * 12 - side * 10}, 8);
  }
  whiteMark(c, s);
}

void stability(Canvas& c) {
  tile(c, kBlue);
  const V2 m = tileCentre(c);
  // The ring's outer edge is at 33, and the ticks' round ends, 5 in radius from 38, just touch it.
  const Shape s = ring(m, 28, 10) | circle(m, 7) | capsule(m - V2{56, 0}, m - V2{38, 0}, 10) |
                  capsule(m + V2{38, 0}, m + V2{56, 0}, 10) | capsule(m - V2{0, 54}, m - V2{0, 38}, 10) |
                  capsule(m + V2{0, 38}, m + V2{0, 54}, 10);
  whiteMark(c, s);
}

// The game's own icon: a target with the crosshair on it.
void gameIcon(Canvas& c) {
  const float w = float(c.width());
  const Box body{10, 8, w - 10, w - 16};
  const Shape s = roundRect(body, kCorner * 1.5f);
  dropShadow(c, s);
  c.fill(s, linear({0, body.y0}, {0, body.y1}, {{0, shade(kBlue, 0.2f)}, {1, shade(kBlue, -0.25f)}}));
  const V2 m = body.centre();
  const float r = body.width() * 0.36f;
  c.fill(circle(m, r + kStroke), kInk);
  // Painted from the largest down, so the smaller discs leave rings of the larger ones showing.
  // Even steps are red, which makes both the rim and the bull red.
  for (int i = 0; i < 5; ++i) c.fill(circle(m, r * (1 - float(i) * 0.2f)), i % 2 ? kPaper : kRed);
  c.fill(ring(m, r * 1.12f, kStroke), kPaper);
  for (int i = 0; i < 4; ++i) {
    const float a = float(i) * kPi * 0.5f;
    const V2 d{std::cos(a), std::sin(a)};
    // The arms start inside the target at 0.95r and end at 1.32r. At 256 pixels that is about 81
    // to 112 from the centre, with the tile's edge 116 away vertically.
    c.fill(capsule(m + d * (r * 0.95f), m + d * (r * 1.32f), kStroke * 1.4f).grown(2), kInk);
    c.fill(capsule(m + d * (r * 0.95f), m + d * (r * 1.32f), kStroke * 1.4f), kPaper);
  }
  gloss(c, s, body.height() * 0.25f, 0.25f);
  c.stroke(s, kStroke, kInk);
}

}  // namespace

// The mode must match exactly; an unknown one gets the air rifle.
Canvas gunPicture(const std::string& gameMode) {
  Canvas c(256, 256);
  if (gameMode == "ShotGun")
    shotgun(c);
  else if (gameMode == "AirPistol")
    airPistol(c);
  else
    airRifle(c);
  return c;
}

void addIconPictures(std::vector<Picture>& out) {
  addDrawn(out, "ui/coin", 128, 128, coin);
  addDrawn(out, "ui/bucks", 128, 128, bucks);
  addDrawn(out, "ui/star-big", 256, 256, [](Canvas& c) { starIcon(c, true); });
  addDrawn(out, "ui/star-on", 96, 96, [](Canvas& c) { starIcon(c, true); });
  addDrawn(out, "ui/star-off", 96, 96, [](Canvas& c) { starIcon(c, false); });
  addDrawn(out, "ui/heart-on", 96, 96, [](Canvas& c) { heartIcon(c, true); });
  addDrawn(out, "ui/heart-off", 96, 96, [](Canvas& c) { heartIcon(c, false); });
  // In the order of `medal`'s tiers, since the index names the picture and picks its drawing.
  const char* medals[] = {"none", "bronze", "silver", "gold"};
  for (int i = 0; i < 4; ++i)
    addDrawn(out, std::string("ui/medal-") + medals[i], 128, 168, [i](Canvas& c) { medal(c, i); });
  for (int i = 0; i <= 4; ++i)
    addDrawn(out, "ui/license-0" + std::to_string(i), 160, 176, [i](Canvas& c) { licence(c, i); });
  addDrawn(out, "ui/icon-unlock", 128, 128, [](Canvas& c) { padlock(c, true); });
  addDrawn(out, "ui/icon-lock", 128, 128, [](Canvas& c) { padlock(c, false); });
  addDrawn(out, "ui/mark-hit", 128, 128, [](Canvas& c) { mark(c, true); });
  addDrawn(out, "ui/mark-miss", 128, 128, [](Canvas& c) { mark(c, false); });
  addDrawn(out, "ui/shell-on", 64, 128, [](Canvas& c) { shell(c, true); });
  addDrawn(out, "ui/shell-off", 64, 128, [](Canvas& c) { shell(c, false); });

  addDrawn(out, "ui/sample-icon1", 256, 256, standBy);
  addDrawn(out, "ui/sample-icon2", 256, 256, robot);
  addDrawn(out, "ui/sample-wating", 256, 256, waiting);

  addDrawn(out, "ui/aGun", 256, 256, airRifle);
  addDrawn(out, "ui/sGun", 256, 256, shotgun);
  addDrawn(out, "ui/airPistol", 256, 256, airPistol);
  addDrawn(out, "ui/scope", 256, 256, scope);
  addDrawn(out, "ui/bullet", 256, 256, pellets);
  addDrawn(out, "ui/goggle", 256, 256, goggles);

  addDrawn(out, "ui/opt-aimtime", 160, 160, [](Canvas& c) { aimTime(c, false); });
  addDrawn(out, "ui/opt-aimtime2", 160, 160, [](Canvas& c) { aimTime(c, true); });
  addDrawn(out, "ui/opt-barrel", 160, 160, barrel);
  addDrawn(out, "ui/opt-stability", 160, 160, stability);
  addDrawn(out, "ui/opt-zoom", 160, 160, [](Canvas& c) { zoom(c, kBlue, false); });
  addDrawn(out, "ui/opt-zoom2", 160, 160, [](Canvas& c) { zoom(c, kBlue, true); });
  addDrawn(out, "ui/opt-slow", 160, 160, [](Canvas& c) { slow(c, kBlue); });
  addDrawn(out, "ui/boost-slow", 160, 160, [](Canvas& c) { slow(c, kPurple); });
  addDrawn(out, "ui/boost-zoom", 160, 160, [](Canvas& c) { zoom(c, kPurple, false); });
  addDrawn(out, "ui/promo-icon", 256, 256, gameIcon);
}

}  // namespace art
