// Pictures of places: the season pictures (the venue's sky and ground, the
// discipline's target or clay, the season's number), the venues' own
// pictures and light maps, the three discipline cards and the paper target
// faces.
#include <cmath>
#include <cstdint>
#include <numbers>
#include <string>

#include "tools/art/dice.hpp"
#include "tools/art/lettering.hpp"
#include "tools/art/pictures.hpp"
#include "tools/art/style.hpp"

namespace art {

using namespace style;

namespace {

// Scenes are painted back to front on one canvas: place lays down the venue with the colours from
// lookOf, subject puts the target or clay before it, and frame cuts the corners last.
// addScenePictures registers the painters, which hold copies of what they need because they
// outlive its loops. Scattered details come from a Dice seeded with the picture's name and passed
// from layer to layer, so adding or removing a dice call in one layer changes the layers after it.
// paperTarget draws a target from measures in millimetres, while targetFace follows the game's
// scoring bands.
constexpr float kPi = std::numbers::pi_v<float>;
constexpr int kSceneWidth = 512, kSceneHeight = 288;

// Selects the layers that place paints: Range adds the backstop, Field the trees, Party the rays
// and floating targets, and Menu replaces the whole landscape with rings.
enum class Ground { Range, Field, Party, Menu };

// lookOf fills the first six colours by position, so their order matters and a new field belongs
// after them.
struct Look {
  Color skyTop, skyLow, ground, groundDeep, hills;
  Color sun;
  Color trees = hex(0x2F7A3A);
  float sunX = 0.36f, sunY = 0.2f;  // fractions of the picture
  Ground kind = Ground::Range;
  bool evening = false;
  float horizon = 0.58f;  // fraction of the height
};

// An unlisted name keeps the first look, and "bg-range01" relies on that. Each branch replaces the
// whole struct, which puts the other fields back to their defaults, so sun position, kind, evening
// and trees have to be set after the braces.
Look lookOf(const std::string& venue) {
  Look l{kSkyTop, kSkyLow, kGrass, kGrassDeep, hex(0x7DB5A8), hex(0xFFF4C2)};
  l.trees = shade(kGrassDeep, -0.15f);
  if (venue == "bg-range02") {
    l = {hex(0x5C8FD8), hex(0xFFE0B0), hex(0x9CC453), hex(0x5E9A3A), hex(0xB7A98F), hex(0xFFD27A)};
    l.sunX = 0.78f, l.sunY = 0.3f;
  } else if (venue == "bg-range03") {
    l = {hex(0x28306E), hex(0xF39063), hex(0x3F7550), hex(0x244A36), hex(0x6B4E78), hex(0xFFB27A)};
    l.sunX = 0.16f, l.sunY = 0.5f, l.evening = true;
  } else if (venue == "bg-field01") {
    l = {hex(0x5DB0F5), hex(0xE4F4FF), hex(0x8FD35E), hex(0x4FA345), hex(0x86C2A4), hex(0xFFF8D6)};
    l.sunX = 0.82f, l.sunY = 0.2f, l.kind = Ground::Field, l.trees = hex(0x3C8A3E);
  } else if (venue == "bg-field02") {
    l = {hex(0x4C9BE8), hex(0xFFEBC9), hex(0xD8B457), hex(0xA57E32), hex(0x8FA062), hex(0xFFE3A0)};
    l.sunX = 0.42f, l.sunY = 0.22f, l.kind = Ground::Field, l.trees = hex(0xC8662E);
  } else if (venue == "bg-field03") {
    l = {hex(0x463A8C), hex(0xFFA070), hex(0x607F3C), hex(0x34502A), hex(0x7A5478), hex(0xFFC58A)};
    l.sunX = 0.74f, l.sunY = 0.52f, l.kind = Ground::Field, l.evening = true, l.trees = hex(0x2A3D2A);
  } else if (venue == "bg-bonus") {
    l = {hex(0x6A3FD1), hex(0xFF8FC8), hex(0x8FD35E), hex(0x4FA345), hex(0x9C7BE0), hex(0xFFF1A8)};
    l.sunX = 0.5f, l.sunY = 0.45f, l.kind = Ground::Party;
  } else if (venue == "bg-1") {
    // The menu backdrop reads only the two sky colours, but lightMap still uses the sun and
    // groundDeep of this look.
    l = {hex(0x1F5FB8), hex(0x5FB2F5), kBlue, kBlue, kBlue, kPaper};
    l.kind = Ground::Menu;
  } else if (venue == "bg-2") {
    l = {hex(0x1E7F73), hex(0x6ED6A8), kGreen, kGreen, kGreen, kPaper};
    l.kind = Ground::Menu;
  }
  return l;
}

// Any other mode, "AirGun" included, is blue.
Color disciplineColour(const std::string& gameMode) {
  if (gameMode == "ShotGun") return kOrange;
  if (gameMode == "AirPistol") return kGreen;
  return kBlue;
}

// Three overlapping puffs, cut flat underneath: the ellipse reaches 0.45 of the size below `at`,
// and the rectangle stops it at 0.3.
void cloud(Canvas& c, V2 at, float size, float alpha) {
  const Shape s =
      unite({ellipse(at, {size * 1.1f, size * 0.45f}), circle(at + V2{-size * 0.4f, -size * 0.25f}, size * 0.42f),
             circle(at + V2{size * 0.25f, -size * 0.38f}, size * 0.5f)}) &
      rect({at.x - size * 2, at.y - size * 2, at.x + size * 2, at.y + size * 0.3f});
  c.fill(s, linear({0, at.y - size}, {0, at.y + size * 0.3f},
                   {{0, withAlpha(kPaper, alpha)}, {1, withAlpha(hex(0xE3EEF8), alpha)}}));
}

void menuBackdrop(Canvas& c, const Look& l, Dice& dice) {
  const float w = float(c.width()), h = float(c.height());
  c.fill(rect(c.box()), linear({0, 0}, {w * 0.3f, h}, {{0, l.skyTop}, {1, l.skyLow}}));
  const V2 centre{w * dice.between(0.6f, 0.8f), h * dice.between(0.4f, 0.6f)};
  // At 288 pixels high the radii run from 46 to 323, so the outer rings leave the picture and show
  // only as arcs.
  for (int i = 1; i <= 7; ++i) c.fill(ring(centre, float(i) * h * 0.16f, h * 0.05f), withAlpha(kPaper, 0.07f));
  c.fill(circle(centre, h * 0.07f), withAlpha(kPaper, 0.12f));
}

void sky(Canvas& c, const Look& l, Dice& dice) {
  const float w = float(c.width()), h = float(c.height());
  const float horizon = h * l.horizon;
  // The gradient ends at the horizon; the flat colour below it is covered later by the ground.
  c.fill(rect(c.box()), linear({0, 0}, {0, horizon}, {{0, l.skyTop}, {1, l.skyLow}}));
  const V2 sun{w * l.sunX, h * l.sunY};
  // The glow reaches zero alpha exactly at the circle's edge, so no rim shows.
  c.fill(circle(sun, h * 0.4f), radial(sun, h * 0.4f, {{0, withAlpha(l.sun, 0.55f)}, {1, withAlpha(l.sun, 0)}}));
  c.fill(circle(sun, h * 0.07f), l.sun);
  if (l.evening) {
    // The stars keep to the top 45 percent of the sky, above the hills: 75 of 167 pixels in a 288
    // pixel scene.
    for (int i = 0; i < 18; ++i) {
      const V2 p{dice.between(0, w), dice.between(0, horizon * 0.45f)};
      c.fill(circle(p, dice.between(0.8f, 1.8f)), withAlpha(kPaper, dice.between(0.4f, 0.9f)));
    }
  } else {
    for (int i = 0; i < 3; ++i)
      cloud(c, {dice.between(0.3f, 0.95f) * w, dice.between(0.12f, 0.34f) * h}, dice.between(0.06f, 0.1f) * w, 1);
  }
  // Two rows of hills, the far one paler.
  for (int row = 0; row < 2; ++row) {
    const float base = horizon - (row == 0 ? h * 0.12f : h * 0.05f);
    const float f1 = dice.between(1.5f, 3.f), f2 = dice.between(4.f, 7.f), p1 = dice.between(0, 6),
                p2 = dice.between(0, 6);
    // The outline starts and ends 2 pixels outside the picture and below the horizon, so its sides
    // stay out of view and no gap opens at the ground.
    std::vector<V2> v{{-2, horizon + 2}};
    for (int i = 0; i <= 32; ++i) {
      const float x = w * float(i) / 32.f;
      // A slow wave and a quicker, smaller one. At 288 pixels high they move the ridge by up to 20
      // pixels about a base that is 14 above the horizon in the near row, so dips can fall below
      // the line, where the ground hides them.
      const float y = base - h * 0.05f * std::sin(x / w * f1 * kPi + p1) - h * 0.02f * std::sin(x / w * f2 * kPi + p2);
      v.push_back({x, y});
    }
    v.push_back({w + 2, horizon + 2});
    const Color tone = row == 0 ? mix(l.hills, l.skyLow, 0.45f) : l.hills;
    c.fill(polygon(v), tone);
  }
}

// Has to follow the sky, trees and backstop, whose lower edges it covers.
void ground(Canvas& c, const Look& l, Dice& dice) {
  const float w = float(c.width()), h = float(c.height());
  const float horizon = h * l.horizon;
  const Box land{0, horizon, w, h};
  c.fill(rect(land), linear({0, horizon}, {0, h}, {{0, l.ground}, {1, l.groundDeep}}));
  if (l.kind == Ground::Range || l.kind == Ground::Party) {
    // Mown lanes running away to the targets.
    const V2 vanish{w * 0.5f, horizon - h * 0.3f};
    // Steps of two leave every other strip bare. The lanes meet 0.3 of the height above the
    // horizon, not on it, so they still have width there: with the horizon at 0.58, 0.3 / 0.72 =
    // 0.42 of their width at the bottom edge, or 61 pixels narrowing to 26 in a 512 pixel scene.
    for (int i = -6; i <= 6; i += 2) {
      const float a = w * 0.5f + float(i) * w * 0.12f, b = a + w * 0.12f;
      const Shape lane = polygon({lerp(vanish, {a, h}, (horizon - vanish.y) / (h - vanish.y)),
                                  lerp(vanish, {b, h}, (horizon - vanish.y) / (h - vanish.y)),
                                  {b, h},
                                  {a, h}});
      c.fill(lane & rect(land), withAlpha(kPaper, 0.07f));
    }
  } else {
    // Furrows across the field.
    for (int i = 0; i < 7; ++i) {
      const float t = float(i) / 7.f;
      // Squaring t crowds the furrows near the horizon and spreads them towards the viewer: in a
      // 288 pixel scene the first lies at 171 and the last at 260, where it is also 7 pixels thick
      // instead of 2.
      const float y = horizon + (h - horizon) * t * t + 4;
      c.fill(rect({0, y, w, y + 2 + 6 * t}), withAlpha(kInk, 0.06f));
    }
  }
  c.fill(rect({0, horizon - 1, w, horizon + 2}), withAlpha(kInk, 0.12f));
  (void)dice;
}

// A line of round trees along the horizon.
void treeLine(Canvas& c, const Look& l, Dice& dice) {
  const float w = float(c.width()), h = float(c.height());
  const float horizon = h * l.horizon;
  std::vector<Shape> crowns;
  // x moves on here and again at a gap, so the number of crowns varies. The row runs past the
  // right edge to avoid stopping short of it.
  for (float x = dice.between(-10, 10); x < w + 20; x += dice.between(14, 30)) {
    const float r = dice.between(9, 17);
    // The centre is 0.8 of the radius above the horizon, so the lowest part of each crown sinks
    // behind the ground.
    crowns.push_back(circle({x, horizon - r * 0.8f}, r));
    if (dice.next() < 0.3f) x += dice.between(20, 60);  // a gap
  }
  // Joined into one shape, so overlapping crowns share a single shading. The tallest is 1.8 * 17 =
  // 31 pixels high, just inside the 34 that the gradient spans.
  const Shape trees = unite(crowns);
  c.fill(trees, linear({0, horizon - 34}, {0, horizon}, {{0, shade(l.trees, 0.12f)}, {1, shade(l.trees, -0.12f)}}));
}

// The wooden backstop behind a range's targets.
void backstop(Canvas& c, const Look& l) {
  const float w = float(c.width()), h = float(c.height());
  const float horizon = h * l.horizon;
  // One pixel past the horizon, so that no line of sky shows between wall and ground.
  const Box wall{0, horizon - h * 0.1f, w, horizon + 1};
  const Color wood = mix(kWood, l.groundDeep, 0.45f);
  c.fill(rect(wall), linear({0, wall.y0}, {0, wall.y1}, {{0, shade(wood, 0.1f)}, {1, shade(wood, -0.15f)}}));
  for (float x = 8; x < w; x += 18) c.fill(rect({x, wall.y0, x + 2, wall.y1}), withAlpha(kInk, 0.12f));
  c.fill(rect({0, wall.y0, w, wall.y0 + 4}), shade(wood, -0.3f));
}

void floodlight(Canvas& c, V2 foot, float height) {
  const V2 top = foot - V2{0, height};
  c.fill(capsule(foot, top, 4), shade(kInk, 0.2f));
  c.fill(circle(top, height * 0.5f),
         radial(top, height * 0.5f, {{0, withAlpha(hex(0xFFF6D0), 0.5f)}, {1, withAlpha(hex(0xFFF6D0), 0)}}));
  c.fill(roundRect(boxAround(top, 9, 5), 2), hex(0xFFF6D0));
}

// A paper target: white card, rings, the black aiming mark, ring numbers.
// The rifle's black covers rings 4 to 9, the pistol's 7 to 10.
void paperTarget(Canvas& c, V2 centre, float r, bool pistol, bool numbers) {
  const float outer = pistol ? 77.75f : 22.75f;  // millimetres
  const float step = pistol ? 8.f : 2.5f;
  const int firstBlack = pistol ? 7 : 4;
  // The outer radius of a ring in pixels, scaled so that ring 1 reaches r. For the rifle at r =
  // 72, ring 4 is 72 * 15.25 / 22.75 = 48 pixels and ring 10 only 0.8.
  const auto ringRadius = [&](int ring) { return r * (outer - step * float(ring - 1)) / outer; };
  const float line = std::max(1.f, r / 110.f);
  c.fill(circle(centre, r), kPaper);
  c.fill(circle(centre, ringRadius(firstBlack)), hex(0x15191F));
  for (int ring = 1; ring <= 10; ++ring) {
    const float rr = ringRadius(ring);
    // A ring hardly wider than its own line would become a blot. The rifle's ring 10 at r = 72 is
    // skipped here and drawn below as a dot of at least 1.2 line widths.
    if (rr < line * 1.5f) continue;
    c.fill(circle(centre, rr).outline(line), ring >= firstBlack ? hex(0xE8ECF0) : hex(0x15191F));
  }
  if (!pistol) c.fill(circle(centre, std::max(ringRadius(10), line * 1.2f)), kPaper);
  c.fill(circle(centre, r).outline(line * 1.4f), hex(0x15191F));
  if (!numbers) return;
  for (int ring = 1; ring <= 8; ++ring) {
    const float mid = (ringRadius(ring) + ringRadius(ring + 1)) * 0.5f;
    const float size = (ringRadius(ring) - ringRadius(ring + 1)) * 0.55f;
    // Numbers too small to read are left out. At r = 72 the rifle's would be 7.9 * 0.55 = 4.4
    // pixels tall, so none appears.
    if (size < 5) continue;
    const Color ink = ring >= firstBlack ? hex(0xE8ECF0) : hex(0x15191F);
    const std::string n = std::to_string(ring);
    for (V2 d : {V2{1, 0}, V2{-1, 0}, V2{0, 1}, V2{0, -1}})
      c.fill(letteringCentred(n, centre + d * mid, size, 0.14f), ink);
  }
}

void targetOnStand(Canvas& c, V2 centre, float r, bool pistol) {
  const float h = float(c.height());
  const Box card = boxAround(centre, r * 1.12f, r * 1.12f);
  const float foot = h * 0.86f;
  // Posts into the ground, then the card.
  for (float dx : {-r * 0.78f, r * 0.78f}) {
    c.fill(ellipse({centre.x + dx + 6, foot}, {16, 4}), withAlpha(kInk, 0.25f), 3);
    const Shape post = rect({centre.x + dx - 5, centre.y, centre.x + dx + 5, foot});
    c.fill(post,
           linear({centre.x + dx - 5, 0}, {centre.x + dx + 5, 0}, {{0, shade(kWood, 0.1f)}, {1, shade(kWood, -0.3f)}}));
    c.stroke(post, 3, withAlpha(kInk, 0.7f));
  }
  const Shape cardShape = roundRect(card, 6);
  dropShadow(c, cardShape, 5, 12);
  c.fill(cardShape, hex(0xF6F1E4));
  c.stroke(cardShape, 4, withAlpha(kInk, 0.8f));
  paperTarget(c, centre, r, pistol, r > 60);
}

void trapHouse(Canvas& c, V2 foot, float width) {
  // `foot` is the middle of the base, so the house stands on that point and grows upwards.
  const Box b{foot.x - width * 0.5f, foot.y - width * 0.28f, foot.x + width * 0.5f, foot.y};
  const Shape house = roundRect(b, 5);
  dropShadow(c, house, 3, 8);
  c.fill(house, linear({0, b.y0}, {0, b.y1}, {{0, hex(0xC9CDD3)}, {1, hex(0x8E959F)}}));
  c.fill(rect({b.x0 + width * 0.3f, b.y0 + width * 0.06f, b.x1 - width * 0.3f, b.y0 + width * 0.14f}), kInk);
  c.stroke(house, 4, withAlpha(kInk, 0.8f));
}

// A clay in flight from `from`, with the streak of its path behind it.
void clay(Canvas& c, V2 at, V2 from, float size, float turnDegrees) {
  const auto path =
      bezierPoints(from, {from.x + (at.x - from.x) * 0.2f, at.y - size * 0.5f}, {at.x - size * 3, at.y}, at, 24);
  // Skipping the first 12 points leaves a gap between the trap house and the streak. From there t
  // rises from 0 to nearly 1, widening the streak from 0.15 to about 0.6 of the size and making it
  // less clear. The loop needs at least 14 points to run, so the divisor below is at least 1.
  for (size_t i = 12; i + 1 < path.size(); ++i) {
    const float t = float(i - 12) / float(path.size() - 13);
    c.fill(capsule(path[i], path[i + 1], size * (0.15f + 0.45f * t)), withAlpha(kPaper, 0.05f + 0.3f * t), 3);
  }
  const Shape disc = ellipse(at, {size, size * 0.42f}).turned(turnDegrees, at);
  // Raised a little on the disc but turned about the same point, so the two tilt as one body.
  const Shape dome = ellipse(at - V2{0, size * 0.12f}, {size * 0.55f, size * 0.22f}).turned(turnDegrees, at);
  dropShadow(c, disc, 4, 8);
  c.fill(disc, linear({0, at.y - size * 0.4f}, {0, at.y + size * 0.4f},
                      {{0, shade(kClay, 0.25f)}, {1, shade(kClay, -0.25f)}}));
  c.fill(dome, shade(kClay, 0.15f));
  c.fill(dome.outline(3), withAlpha(kInk, 0.35f));
  c.stroke(disc, 4, kInk);
}

void partyScene(Canvas& c, Dice& dice) {
  const float w = float(c.width()), h = float(c.height());
  const V2 centre{w * 0.5f, h * 0.45f};
  // Every other twelfth of the circle is filled, giving six pale rays. They are as long as the
  // picture is wide, which carries them past the corners.
  for (int i = 0; i < 12; i += 2) {
    const float a0 = float(i) / 12.f * 2 * kPi, a1 = float(i + 1) / 12.f * 2 * kPi;
    c.fill(polygon({centre, centre + V2{std::cos(a0), std::sin(a0)} * w, centre + V2{std::cos(a1), std::sin(a1)} * w}),
           withAlpha(kPaper, 0.1f));
  }
  const Color colours[] = {kRed, kGold, kBlue, kGreen, kOrange};
  for (int i = 0; i < 40; ++i) {
    const V2 p{dice.between(0, w), dice.between(0, h * 0.55f)};
    const Shape bit = rect(boxAround(p, 3, 6)).turned(dice.between(0, 180), p);
    c.fill(bit, colours[i % 5]);
  }
  // Bonus targets floating above the field.
  for (int i = 0; i < 3; ++i) {
    const V2 p{w * (0.25f + 0.25f * float(i)), h * (0.38f + 0.08f * float(i % 2))};
    const float r = h * 0.1f;
    c.fill(circle(p, r + 4), kInk);
    // Four discs, each smaller by a quarter of the full radius, painted from the largest down so
    // that red and white rings remain.
    for (int k = 0; k < 4; ++k) c.fill(circle(p, r * (1 - float(k) * 0.25f)), k % 2 ? kPaper : kRed);
  }
}

void place(Canvas& c, const std::string& venue, const std::string& seed) {
  Dice dice(seed);
  const Look l = lookOf(venue);
  if (l.kind == Ground::Menu) {
    menuBackdrop(c, l, dice);
    return;
  }
  sky(c, l, dice);
  if (l.kind == Ground::Range) backstop(c, l);
  if (l.kind == Ground::Field) treeLine(c, l, dice);
  ground(c, l, dice);
  // Painted after the ground, because the poles stand at 0.62 of the height, below the horizon at
  // 0.58, and would otherwise lose their feet.
  if (l.evening && l.kind == Ground::Range) {
    floodlight(c, {float(c.width()) * 0.08f, float(c.height()) * 0.62f}, float(c.height()) * 0.4f);
    floodlight(c, {float(c.width()) * 0.93f, float(c.height()) * 0.62f}, float(c.height()) * 0.4f);
  }
  if (l.kind == Ground::Party) partyScene(c, dice);
}

// The discipline's subject in front of the venue: a paper target on its
// stand, or a clay in flight over its trap house.
void subject(Canvas& c, const std::string& gameMode, float shift) {
  const float w = float(c.width()), h = float(c.height());
  if (gameMode == "ShotGun") {
    // `shift` slides the house and the clay to the right, the house faster. At -0.5 the house
    // stands at 0.26 of the width, at 1 in the middle.
    const V2 house{w * (0.34f + shift * 0.16f), h * 0.8f};
    trapHouse(c, house, w * 0.26f);
    clay(c, {w * (0.68f + shift * 0.1f), h * (0.32f + shift * 0.1f)}, house - V2{0, w * 0.16f}, h * 0.15f, -12);
  } else {
    targetOnStand(c, {w * (0.64f + shift * 0.1f), h * 0.4f}, h * 0.25f, gameMode == "AirPistol");
  }
}

void numberBadge(Canvas& c, int number, Color colour) {
  // Fixed pixels, not fractions, so the badge suits the scene size used here and would not scale
  // with another.
  const Box b{18, 18, 18 + 92, 18 + 92};
  const Shape s = roundRect(b, kCorner);
  dropShadow(c, s);
  c.fill(s, topLit(colour, b));
  gloss(c, s, 28);
  c.stroke(s, kStroke, kInk);
  inkedLettering(c, letteringCentred(std::to_string(number), b.centre(), 48, 0.2f));
}

// Scenes are framed like cards: the one corner radius, cut clean.
void frame(Canvas& c) {
  c.clip(roundRect(c.box(), kCorner));
}

void seasonPicture(Canvas& c, const SeasonInfo& s) {
  place(c, s.venue, s.picture);
  // Spreads the subject over four positions so that neighbouring seasons differ: numbers 1 to 4
  // give -0.5, -0.17, 0.17 and 0.5, and 5 starts again. Numbers are expected to begin at 1.
  subject(c, s.gameMode, float((s.number - 1) % 4) / 3.f - 0.5f);
  numberBadge(c, s.number, disciplineColour(s.gameMode));
  frame(c);
}

void lightMap(Canvas& c, const std::string& venue) {
  const Look l = lookOf(venue);
  const float w = float(c.width());
  const Color light = mix(l.sun, kPaper, 0.5f);
  // Evening venues darken towards their sky, the others towards their ground.
  const Color dark = mix(l.evening ? l.skyTop : l.groundDeep, kInk, 0.3f);
  // The width serves for both axes, so the map has to be square. At 64 pixels the light fades out
  // 48 from a point just above the middle, which is about the distance to the lower corners.
  c.fill(rect(c.box()),
         radial({w * 0.5f, w * 0.45f}, w * 0.75f, {{0, light}, {0.6f, mix(light, dark, 0.4f)}, {1, dark}}));
}

// The face the game scores on, drawn by the scoring rule so that picture and
// score agree to the pixel. With R the scoring radius (kFaceRadius pixels,
// the face template's scoreObjs span), integer score s covers
// [(10 - s) / 10 + 0.01, (11 - s) / 10 + 0.01) R: the ring lines are centred
// on 0.11 R, 0.21 R, ... 1.01 R, the black reaches the line of the first
// black ring (4 for the rifle, 7 for the pistol), and the perfect dot (10.5
// and up) has radius 0.06 R. Numbers sit on the four axes, clear of the lines.
constexpr float kFaceRadius = 220.f;

void targetFace(Canvas& c, bool pistol) {
  const float w = float(c.width());
  const V2 centre{w * 0.5f, w * 0.5f};
  const float R = kFaceRadius;
  const float line = 2.f;
  const int firstBlack = pistol ? 7 : 4;
  const Color black = hex(0x15191F), white = hex(0xE8ECF0), paper = hex(0xF6F1E4);
  // The inner edge of integer score s, where its line is centred.
  const auto edge = [R](int s) { return (float(10 - s) / 10.f + 0.01f) * R; };
  c.fill(rect(c.box()), paper);
  c.fill(rect(c.box()).outline(8), hex(0xD8CFB8));
  // The inner edge of the last white score is the outer edge of the first black one: for the rifle
  // edge(3) = 0.71 R, or 156 pixels.
  c.fill(circle(centre, edge(firstBlack - 1)), black);
  for (int s = 0; s <= 9; ++s) {
    const bool inBlack = s + 1 >= firstBlack;  // the line is the outer edge of ring s + 1
    // White only inside the black; the line on the black's own rim stays black and merges with it.
    c.fill(circle(centre, edge(s)).outline(line), inBlack && s + 1 != firstBlack ? white : black);
  }
  c.fill(circle(centre, 0.06f * R), white);
  for (int ring = 1; ring <= 8; ++ring) {
    // Halfway between the ring's two edges: ring 1 lies between 0.91 R and 1.01 R, so its number
    // sits at 0.96 R, 211 pixels out.
    const float mid = (edge(ring) + edge(ring - 1)) * 0.5f;
    const Color ink = ring >= firstBlack ? white : black;
    const std::string n = std::to_string(ring);
    for (V2 d : {V2{1, 0}, V2{-1, 0}, V2{0, 1}, V2{0, -1}})
      c.fill(letteringCentred(n, centre + d * mid, R * 0.05f, 0.14f), ink);
  }
}

}  // namespace

void addScenePictures(const Inputs& in, std::vector<Picture>& out) {
  for (const SeasonInfo& s : in.seasons)
    addDrawn(out, "season/" + s.picture, kSceneWidth, kSceneHeight, [s](Canvas& c) { seasonPicture(c, s); });
  for (const VenueInfo& v : in.venues) {
    addDrawn(out, "ui/" + v.picture, kSceneWidth, kSceneHeight, [v](Canvas& c) {
      place(c, v.venue, v.picture);
      frame(c);
    });
    // The light map's name is already a full resource path, so it gets no "ui/" in front.
    addDrawn(out, v.lightmap, 64, 64, [v](Canvas& c) { lightMap(c, v.venue); });
  }
  const struct {
    const char* name;
    const char* gameMode;
    const char* venue;
  } modes[] = {{"mode-airgun", "AirGun", "bg-range01"},
               {"mode-shotgun", "ShotGun", "bg-field01"},
               {"mode-airpistol", "AirPistol", "bg-range02"}};
  for (const auto& m : modes) {
    const std::string name = m.name, gameMode = m.gameMode, venue = m.venue;
    addDrawn(out, "ui/" + name, kSceneWidth, kSceneHeight, [name, gameMode, venue](Canvas& c) {
      place(c, venue, name);
      subject(c, gameMode, gameMode == "ShotGun" ? 1.f : 0.f);  // the trap house clear of the gun
      // The gun's picture is 256 pixels high and starts at 288 - 236 = 52, so its lowest 20 rows
      // fall off the bottom edge. It has to come before frame, which also trims it at the corner.
      c.draw(gunPicture(gameMode), -6, c.height() - 236);
      frame(c);
    });
  }
  // The size goes with kFaceRadius: the outermost line lies 222 pixels from a centre at 256, which
  // leaves 34 for the margin and border.
  addDrawn(out, "target/face-airgun", 512, 512, [](Canvas& c) { targetFace(c, false); });
  addDrawn(out, "target/face-airpistol", 512, 512, [](Canvas& c) { targetFace(c, true); });
}

}  // namespace art
