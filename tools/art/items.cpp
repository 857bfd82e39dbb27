// The item models: each air rifle, scope, air pistol, goggle and glove of the
// catalogue has its own design below (stock style and finish, barrel,
// cylinder, scope size, grip, lens tint, glove colours), so that no two
// neighbours in the shop look alike; and the meshes of the shooter (the arms
// holding a rifle or a pistol in first person, bare and gloved, and the
// third-person figure) and of the paper target's stand.
#include "tools/art/items.hpp"

#include "tools/art/bonus_targets.hpp"

#include <array>
#include <cmath>
#include <fstream>
#include <map>
#include <numbers>

#include "tools/art/shapes.hpp"
#include "tools/art/shotguns.hpp"

namespace art {

namespace {

// ---- Air rifles ------------------------------------------------------------

enum class Stock { Classic, Thumbhole, Skeleton };

struct RifleDesign {
  Stock stock;
  Color wood, woodDark, metal, accent;
  float barrel, barrelRadius;
  bool shroud, cylinder, muzzleWeight, cheekPiece, hook;
  float buttDrop;
};

const std::map<std::string, RifleDesign>& rifleDesigns() {
  static const std::map<std::string, RifleDesign> d = {
      // The club's beech rifle: plain, short.
      {"aGun01",
       {Stock::Classic, hex(0xD9A066), hex(0xB98048), hex(0x2B3440), hex(0x55657A), 0.34f, 0.011f, false, false, false,
        false, false, 0.0f}},
      // Walnut with a cheek piece and a brass band at the muzzle.
      {"aGun02",
       {Stock::Classic, hex(0x7A4A2A), hex(0x5E3620), hex(0x3A3F47), hex(0xC9A24A), 0.42f, 0.012f, false, false, true,
        true, false, 0.02f}},
      // Black synthetic thumbhole with a blue air cylinder.
      {"aGun03",
       {Stock::Thumbhole, hex(0x2A2E35), hex(0x3A404A), hex(0x6B7785), hex(0x2D8CF0), 0.44f, 0.012f, false, true, false,
        false, false, 0.03f}},
      // Aluminium skeleton in silver and red.
      {"aGun04",
       {Stock::Skeleton, hex(0xC9D1DA), hex(0xA9B3BF), hex(0x4A5360), hex(0xE8484F), 0.48f, 0.011f, true, true, false,
        true, false, 0.04f}},
      // Green laminate thumbhole, orange fittings, a hooked butt.
      {"aGun05",
       {Stock::Thumbhole, hex(0x3E7D5A), hex(0x2A5540), hex(0x2E343C), hex(0xF5862A), 0.5f, 0.012f, true, true, true,
        true, true, 0.05f}},
      // The top match rifle: carbon black and gold.
      {"aGun06",
       {Stock::Skeleton, hex(0x1E2228), hex(0x30363F), hex(0x262A31), hex(0xFFC53D), 0.54f, 0.013f, true, true, true,
        true, true, 0.06f}},
  };
  return d;
}

void rifle(MeshBuilder& m, const RifleDesign& r) {
  const float railTop = kScopeRailHeight, axis = 0.03f, front = 0.25f, muzzle = front + r.barrel;
  // The action and the rail the scope clamps to.
  cuboid(m, {-0.025f, 0.0f, -0.05f}, {0.025f, railTop - 0.006f, front}, r.metal);
  cuboid(m, {-0.011f, railTop - 0.006f, -0.02f}, {0.011f, railTop, front - 0.03f}, shade(r.metal, 0.15f));
  // The barrel, its shroud and the muzzle weight.
  tube(m, {0, axis, front}, {0, axis, muzzle}, r.barrelRadius, 8, shade(r.metal, -0.1f));
  if (r.shroud) tube(m, {0, axis, front}, {0, axis, front + r.barrel * 0.62f}, r.barrelRadius * 1.6f, 8, r.metal);
  if (r.muzzleWeight)
    tube(m, {0, axis, muzzle - 0.07f}, {0, axis, muzzle}, r.barrelRadius * 1.9f, 8, r.accent);
  else
    tube(m, {0, axis, muzzle - 0.015f}, {0, axis, muzzle}, r.barrelRadius * 1.3f, 8, shade(r.metal, 0.2f));
  // The air cylinder under the barrel, with a coloured cap.
  if (r.cylinder) {
    const float end = front + r.barrel * 0.55f;
    tube(m, {0, -0.012f, 0.1f}, {0, -0.012f, end}, 0.02f, 10, shade(r.metal, 0.25f));
    tube(m, {0, -0.012f, end}, {0, -0.012f, end + 0.025f}, 0.021f, 10, r.accent);
  }
  // Trigger guard and blade.
  cuboid(m, {-0.006f, -0.045f, -0.06f}, {0.006f, -0.038f, 0.0f}, r.metal);
  cuboid(m, {-0.003f, -0.04f, -0.028f}, {0.003f, 0.0f, -0.022f}, r.accent);
  const float w = 0.028f, drop = r.buttDrop;
  if (r.stock == Stock::Skeleton) {
    // A frame of bars: fore-end rail, grip, comb, lower bar and butt plate.
    profile(m, {{{-0.04f, 0.0f}, {0.32f, 0.0f}, {0.3f, -0.045f}, {-0.04f, -0.05f}}}, -0.022f, 0.022f, r.wood);
    profile(m, {{{-0.02f, 0.0f}, {-0.09f, 0.0f}, {-0.13f, -0.13f}, {-0.06f, -0.14f}}}, -0.026f, 0.026f, r.woodDark);
    profile(m, {{{-0.06f, 0.045f}, {-0.43f, 0.045f - drop}, {-0.43f, 0.015f - drop}, {-0.06f, 0.02f}}}, -0.02f, 0.02f,
            r.wood);
    cuboid(m, {-0.018f, 0.045f - drop, -0.36f}, {0.018f, 0.065f - drop, -0.2f}, r.accent);  // cheek rest
    profile(m, {{{-0.1f, -0.1f}, {-0.43f, -0.11f - drop}, {-0.43f, -0.13f - drop}, {-0.1f, -0.125f}}}, -0.014f, 0.014f,
            r.wood);
    limb(m, {0, -0.01f, -0.06f}, {0, -0.06f - drop, -0.42f}, 0.01f, 0.01f, shade(r.wood, -0.2f));
  } else {
    // Wood or synthetic: fore-end, pistol grip and butt.
    profile(m, {{{-0.04f, 0.005f}, {0.33f, 0.005f}, {0.31f, -0.05f}, {-0.04f, -0.07f}}}, -w, w, r.woodDark);
    profile(m, {{{-0.02f, 0.0f}, {-0.1f, 0.0f}, {-0.14f, -0.13f}, {-0.06f, -0.145f}}}, -w + 0.002f, w - 0.002f,
            r.woodDark);
    if (r.stock == Stock::Thumbhole) {
      // The bridge over the thumb hole and the butt behind it.
      profile(m, {{{-0.04f, 0.045f}, {-0.2f, 0.045f - drop * 0.3f}, {-0.2f, 0.02f - drop * 0.3f}, {-0.04f, 0.02f}}},
              -0.02f, 0.02f, r.wood);
      profile(m, {{{-0.18f, 0.045f - drop * 0.3f}, {-0.45f, 0.04f - drop}, {-0.45f, -0.13f - drop}, {-0.13f, -0.1f}}},
              -w + 0.004f, w - 0.004f, r.wood);
    } else {
      profile(m, {{{-0.09f, 0.03f}, {-0.45f, 0.01f - drop}, {-0.45f, -0.13f - drop}, {-0.12f, -0.075f}}}, -w + 0.004f,
              w - 0.004f, r.wood);
    }
    if (r.cheekPiece)
      profile(m, {{{-0.2f, 0.045f - drop * 0.5f}, {-0.38f, 0.035f - drop}, {-0.38f, 0.0f - drop}, {-0.2f, 0.01f}}},
              -0.018f, 0.018f, shade(r.wood, 0.12f));
  }
  // The butt plate, and the hook under it on match rifles.
  cuboid(m, {-0.024f, -0.135f - drop, -0.47f}, {0.024f, 0.05f - drop, -0.43f}, shade(r.accent, -0.3f));
  if (r.hook) limb(m, {0, -0.13f - drop, -0.45f}, {0, -0.2f - drop, -0.4f}, 0.012f, 0.01f, r.accent);
}

// ---- Scopes --------------------------------------------------------------

struct ScopeDesign {
  float length, radius, bell, mount;
  Color body, accent;
  int turrets;  // 1: elevation only, 2: elevation and windage
  bool sunshade;
};

const std::map<std::string, ScopeDesign>& scopeDesigns() {
  static const std::map<std::string, ScopeDesign> d = {
      {"scope01", {0.2f, 0.013f, 0.017f, 0.016f, hex(0x23272E), hex(0x5B6B7F), 1, false}},
      {"scope02", {0.24f, 0.015f, 0.022f, 0.018f, hex(0x4A5360), hex(0x2D8CF0), 2, false}},
      {"scope03", {0.27f, 0.016f, 0.027f, 0.02f, hex(0x5D6B3A), hex(0x23272E), 2, true}},
      {"scope04", {0.3f, 0.017f, 0.031f, 0.021f, hex(0xC9D1DA), hex(0xE8484F), 2, false}},
      {"scope05", {0.32f, 0.018f, 0.034f, 0.022f, hex(0x30343A), hex(0xF5862A), 2, true}},
      {"scope06", {0.34f, 0.019f, 0.036f, 0.023f, hex(0xEEF2F7), hex(0x8A63E8), 2, false}},
      {"scope07", {0.36f, 0.02f, 0.041f, 0.025f, hex(0xD9A33A), hex(0x23272E), 2, true}},
  };
  return d;
}

void scope(MeshBuilder& m, const ScopeDesign& s) {
  const float y = s.mount + std::max(s.radius, s.bell * 0.6f), half = s.length / 2;
  const Color glass = hex(0x1F3A5C), lens = hex(0x6FA8DC);
  // The two rings clamping it to the rail.
  for (float z : {-half * 0.45f, half * 0.35f}) {
    cuboid(m, {-0.012f, 0, z - 0.012f}, {0.012f, y, z + 0.012f}, shade(s.body, -0.25f));
    tube(m, {0, y, z - 0.012f}, {0, y, z + 0.012f}, s.radius * 1.15f, 8, shade(s.body, -0.2f));
  }
  // The tube, the objective bell and the eyepiece.
  tube(m, {0, y, -half + 0.05f}, {0, y, half - 0.07f}, s.radius, 10, s.body);
  tube(m, {0, y, half - 0.07f}, {0, y, half - 0.035f}, s.radius, s.bell, 10, s.body, s.body);
  tube(m, {0, y, half - 0.035f}, {0, y, half}, s.bell, s.bell, 10, s.body, glass);
  tube(m, {0, y, half - 0.04f}, {0, y, half - 0.028f}, s.bell * 1.04f, 10, s.accent);
  if (s.sunshade) tube(m, {0, y, half}, {0, y, half + 0.06f}, s.bell * 0.98f, s.bell * 0.98f, 10, s.body, glass);
  tube(m, {0, y, -half}, {0, y, -half + 0.05f}, s.radius * 1.35f, s.radius * 1.1f, 10, s.body, lens);
  tube(m, {0, y, -half + 0.035f}, {0, y, -half + 0.045f}, s.radius * 1.4f, 10, s.accent);
  // The turrets.
  const float t = s.radius * 0.7f;
  tube(m, {0, y + s.radius * 0.8f, 0}, {0, y + s.radius + 0.018f, 0}, t, 8, s.accent);
  if (s.turrets > 1) tube(m, {s.radius * 0.8f, y, 0}, {s.radius + 0.018f, y, 0}, t, 8, s.accent);
}

// ---- Air pistols ---------------------------------------------------------

enum class Grip { Plain, Anatomic };

struct PistolDesign {
  Color frame, grip, metal, accent;
  float barrel;
  Grip style;
  bool cylinder, compensator;
};

const std::map<std::string, PistolDesign>& pistolDesigns() {
  static const std::map<std::string, PistolDesign> d = {
      {"aPistol01", {hex(0x2B3036), hex(0x3A3A3A), hex(0x4A5360), hex(0x8E9BAD), 0.1f, Grip::Plain, false, false}},
      {"aPistol02", {hex(0x2D6CC0), hex(0x7A4A2A), hex(0x2B3036), hex(0xEEF2F7), 0.12f, Grip::Plain, false, false}},
      {"aPistol03", {hex(0xC9D1DA), hex(0x2A2E35), hex(0x4A5360), hex(0x2D8CF0), 0.13f, Grip::Anatomic, true, false}},
      {"aPistol04", {hex(0xC8383F), hex(0xD9A066), hex(0x2B3036), hex(0xEEF2F7), 0.14f, Grip::Anatomic, true, true}},
      {"aPistol05", {hex(0x2F8A58), hex(0x8E9BAD), hex(0x2B3036), hex(0xFFC53D), 0.15f, Grip::Plain, true, false}},
      {"aPistol06", {hex(0xD9A33A), hex(0x4A2E1E), hex(0x1E2228), hex(0x1E2228), 0.16f, Grip::Anatomic, true, true}},
  };
  return d;
}

void pistol(MeshBuilder& m, const PistolDesign& p) {
  const float axis = 0.045f, front = 0.17f, muzzle = front + p.barrel;
  // Frame, barrel, sights.
  cuboid(m, {-0.015f, 0.025f, -0.05f}, {0.015f, 0.065f, front}, p.frame);
  tube(m, {0, axis, front}, {0, axis, muzzle}, 0.008f, 8, p.metal);
  if (p.compensator) cuboid(m, {-0.014f, 0.03f, muzzle - 0.045f}, {0.014f, 0.062f, muzzle + 0.005f}, p.accent);
  cuboid(m, {-0.002f, 0.053f, muzzle - 0.012f}, {0.002f, 0.075f, muzzle - 0.004f}, p.metal);
  for (float x : {-0.009f, 0.005f}) cuboid(m, {x, 0.065f, -0.045f}, {x + 0.004f, 0.08f, -0.035f}, p.metal);
  // The cylinder under the barrel.
  if (p.cylinder) {
    tube(m, {0, 0.012f, 0.03f}, {0, 0.012f, front + p.barrel * 0.75f}, 0.012f, 10, shade(p.metal, 0.3f));
    tube(m, {0, 0.012f, front + p.barrel * 0.75f}, {0, 0.012f, front + p.barrel * 0.75f + 0.015f}, 0.0125f, 10,
         p.accent);
  }
  // Trigger guard and blade.
  cuboid(m, {-0.005f, -0.005f, -0.03f}, {0.005f, 0.002f, 0.03f}, p.metal);
  cuboid(m, {-0.002f, 0.0f, 0.0f}, {0.002f, 0.025f, 0.006f}, p.accent);
  // The grip: slim and plain, or wide with a palm shelf for the right hand.
  if (p.style == Grip::Plain) {
    profile(m, {{{0.01f, 0.026f}, {-0.05f, 0.026f}, {-0.085f, -0.1f}, {-0.03f, -0.105f}}}, -0.017f, 0.017f, p.grip);
  } else {
    profile(m, {{{0.015f, 0.026f}, {-0.06f, 0.03f}, {-0.095f, -0.1f}, {-0.025f, -0.11f}}}, -0.024f, 0.026f, p.grip);
    cuboid(m, {-0.024f, -0.125f, -0.1f}, {0.045f, -0.108f, -0.015f}, shade(p.grip, -0.1f));
    cuboid(m, {-0.03f, 0.005f, -0.05f}, {-0.024f, 0.024f, 0.0f}, shade(p.grip, 0.1f));  // thumb rest
  }
}

// ---- Goggles ---------------------------------------------------------------

enum class Lens { Round, Wide, Wrap };

struct GoggleDesign {
  Color frame, lens;
  float tint;  // the lens's opacity
  Lens shape;
  bool blinder;  // a plate over the other eye
};

const std::map<std::string, GoggleDesign>& goggleDesigns() {
  static const std::map<std::string, GoggleDesign> d = {
      {"goggle01", {hex(0x23272E), hex(0xDDE8F0), 0.12f, Lens::Round, false}},
      {"goggle02", {hex(0xC9D1DA), hex(0xFFD23F), 0.22f, Lens::Round, true}},
      {"goggle03", {hex(0xD8434F), hex(0xF5862A), 0.22f, Lens::Wide, false}},
      {"goggle04", {hex(0x2D6CC0), hex(0x2D8CF0), 0.22f, Lens::Wide, true}},
      {"goggle05", {hex(0xEEF2F7), hex(0x4A5360), 0.28f, Lens::Wrap, false}},
      {"goggle06", {hex(0xD9A33A), hex(0x8A63E8), 0.26f, Lens::Wrap, true}},
  };
  return d;
}

// The goggle's origin is the aiming (right) eye; the other eye is 6.4 cm to
// its left. The lenses sit 2.5 cm in front of the eyes.
void goggle(MeshBuilder& m, const GoggleDesign& g) {
  constexpr int kSides = 14;
  const float z = 0.025f, r = 0.024f;
  auto outline = [&](float cx, float scale, float side) {
    std::vector<P3> pts;
    for (int i = 0; i < kSides; ++i) {
      const float t = 2 * kPi * float(i) / kSides;
      float x = std::cos(t), y = std::sin(t);
      if (g.shape != Lens::Round) {
        x *= 1.3f;
        y *= 0.8f;
      }
      const float out = x * side;  // towards the temple
      const float bend = g.shape == Lens::Wrap && out > 0 ? out * 0.012f : 0.f;
      pts.push_back({cx + x * r * scale, y * r * scale, z - bend});
    }
    return pts;
  };
  for (float cx : {0.f, -0.064f}) {
    const float side = cx == 0 ? 1.f : -1.f;  // the right lens's temple is at +x
    const std::vector<P3> inner = outline(cx, 1.f, side), outer = outline(cx, 1.18f, side);
    // The rim, facing both ways.
    for (int i = 0; i < kSides; ++i) {
      const size_t a = size_t(i), b = size_t((i + 1) % kSides);
      m.quad({inner[a], outer[a], outer[b], inner[b]}, {0, 0, -1}, g.frame);
      m.quad({inner[a], outer[a], outer[b], inner[b]}, {0, 0, 1}, shade(g.frame, -0.1f));
    }
    const bool blind = g.blinder && cx != 0;
    pane(m, {cx, 0, z}, inner, blind ? shade(g.frame, -0.35f) : withAlpha(g.lens, g.tint));
    // The temple arm back to the ear.
    const float tx = cx + side * r * (g.shape == Lens::Round ? 1.15f : 1.5f);
    limb(m, {tx, 0.005f, z - 0.004f}, {tx + side * 0.008f, 0.0f, z - 0.11f}, 0.0025f, 0.0025f, g.frame);
  }
  // The bridge.
  limb(m, {-0.064f + r * 0.95f, 0.006f, z}, {-r * 0.95f, 0.006f, z}, 0.003f, 0.003f, g.frame);
}

// ---- Gloves ----------------------------------------------------------------

struct GloveDesign {
  Color main, cuff;
  bool fingerless;
};

const std::map<std::string, GloveDesign>& gloveDesigns() {
  static const std::map<std::string, GloveDesign> d = {
      {"glove01", {hex(0xC8A478), hex(0x7A4A2A), false}}, {"glove02", {hex(0x2B2F36), hex(0xE8484F), true}},
      {"glove03", {hex(0xD8434F), hex(0xEEF2F7), false}}, {"glove04", {hex(0x2D6CC0), hex(0xFFD23F), false}},
      {"glove05", {hex(0x36B964), hex(0x23272E), true}},  {"glove06", {hex(0x6A3FD1), hex(0xFFC53D), false}},
  };
  return d;
}

// A glove standing on its cuff, the palm facing -z (towards the shop's
// camera), fingers up.
void glove(MeshBuilder& m, const GloveDesign& g) {
  cuboid(m, {-0.05f, 0.0f, -0.02f}, {0.05f, 0.06f, 0.02f}, g.cuff);
  cuboid(m, {-0.044f, 0.06f, -0.016f}, {0.044f, 0.15f, 0.016f}, g.main);
  cuboid(m, {-0.045f, 0.075f, -0.018f}, {0.045f, 0.09f, -0.016f}, g.cuff);  // strap across the palm
  const float lengths[] = {0.062f, 0.078f, 0.084f, 0.074f};
  for (int i = 0; i < 4; ++i) {
    const float x = -0.033f + 0.022f * float(i), len = lengths[i];
    const float cut = g.fingerless ? len * 0.45f : len;
    cuboid(m, {x - 0.0095f, 0.15f, -0.011f}, {x + 0.0095f, 0.15f + cut, 0.011f}, g.main);
    if (g.fingerless) cuboid(m, {x - 0.0085f, 0.15f + cut, -0.01f}, {x + 0.0085f, 0.15f + len, 0.01f}, kSkin);
  }
  limb(m, {0.044f, 0.08f, 0}, {0.075f, 0.135f, -0.004f}, 0.013f, 0.011f, g.main);  // thumb
}

// ---- The shooter -----------------------------------------------------------

const Color kJacket = hex(0xDCE3EA), kJacketBand = hex(0x2D8CF0), kShirt = hex(0x2F3E5A), kTrousers = hex(0x2B3440),
            kShoe = hex(0x1B2838), kHair = hex(0x5A3A24);

// The hands on a rifle, in the gun's frame (origin at the grip's top).
void rifleHands(MeshBuilder& m, Color c) {
  // Right hand round the grip, thumb over it, finger on the trigger.
  block(m,
        {P3{-0.034f, -0.02f, -0.045f},
         {0.034f, -0.02f, -0.045f},
         {0.034f, -0.02f, -0.125f},
         {-0.034f, -0.02f, -0.125f},
         {-0.034f, -0.11f, -0.075f},
         {0.034f, -0.11f, -0.075f},
         {0.034f, -0.11f, -0.155f},
         {-0.034f, -0.11f, -0.155f}},
        c);
  limb(m, {-0.03f, -0.02f, -0.09f}, {-0.028f, 0.012f, -0.04f}, 0.011f, 0.01f, c);
  limb(m, {0.03f, -0.035f, -0.07f}, {0.006f, -0.035f, -0.025f}, 0.009f, 0.008f, c);
  // Left palm under the fore-end, the fingers up its sides.
  cuboid(m, {-0.04f, -0.1f, 0.12f}, {0.04f, -0.068f, 0.24f}, c);
  for (float x : {-0.037f, 0.037f}) cuboid(m, {x - 0.008f, -0.07f, 0.14f}, {x + 0.008f, -0.03f, 0.22f}, c);
}

void rifleArms(MeshBuilder& m) {
  // Right: wrist behind the grip, the elbow out to the side, the shoulder
  // behind the butt.
  limb(m, {0.01f, -0.1f, -0.14f}, {0.2f, -0.23f, -0.32f}, 0.03f, 0.04f, kJacket);
  limb(m, {0.2f, -0.23f, -0.32f}, {0.1f, -0.04f, -0.55f}, 0.045f, 0.055f, kJacket);
  limb(m, {0.012f, -0.105f, -0.15f}, {0.05f, -0.135f, -0.19f}, 0.033f, 0.034f, kJacketBand);  // the cuff
  // Left: wrist under the fore-end, the elbow down on the hip.
  limb(m, {0.0f, -0.1f, 0.12f}, {-0.08f, -0.36f, -0.06f}, 0.032f, 0.042f, kJacket);
  limb(m, {-0.08f, -0.36f, -0.06f}, {-0.3f, -0.06f, -0.45f}, 0.045f, 0.055f, kJacket);
  limb(m, {0.0f, -0.1f, 0.12f}, {-0.015f, -0.15f, 0.085f}, 0.035f, 0.036f, kJacketBand);
}

// The hand on a pistol, in the pistol's frame (origin at the grip's top).
void pistolHand(MeshBuilder& m, Color c) {
  block(m,
        {P3{-0.026f, 0.008f, -0.01f},
         {0.03f, 0.008f, -0.01f},
         {0.03f, 0.008f, -0.07f},
         {-0.026f, 0.008f, -0.07f},
         {-0.026f, -0.085f, -0.04f},
         {0.03f, -0.085f, -0.04f},
         {0.03f, -0.085f, -0.1f},
         {-0.026f, -0.085f, -0.1f}},
        c);
  limb(m, {-0.027f, 0.015f, -0.05f}, {-0.024f, 0.03f, 0.025f}, 0.01f, 0.009f, c);  // thumb along the frame
  limb(m, {0.03f, 0.005f, -0.02f}, {0.004f, 0.008f, 0.01f}, 0.008f, 0.007f, c);    // trigger finger
}

void pistolArm(MeshBuilder& m) {
  // Straight out from the shoulder, a touch of bend at the elbow.
  limb(m, {0.004f, -0.05f, -0.1f}, {0.06f, -0.1f, -0.35f}, 0.03f, 0.04f, kShirt);
  limb(m, {0.06f, -0.1f, -0.35f}, {0.14f, -0.14f, -0.62f}, 0.042f, 0.055f, kShirt);
  limb(m, {0.004f, -0.052f, -0.1f}, {0.012f, -0.06f, -0.135f}, 0.032f, 0.033f, kJacketBand);
}

// The third-person figure standing side on to the range, the left shoulder
// towards the targets (+z), the rifle shouldered along +z. The rifle's
// grip is at kFigureGunPoint.
constexpr P3 kFigureGunPoint{0.05f, 1.4f, 0.22f};

void figure(MeshBuilder& m) {
  const P3 g = kFigureGunPoint;
  // Feet, legs and hips, apart along the range.
  for (float z : {-0.2f, 0.18f}) {
    cuboid(m, {-0.06f, 0.0f, z - 0.06f}, {0.07f, 0.07f, z + 0.06f}, kShoe);
    limb(m, {0.0f, 0.06f, z}, {0.0f, 0.5f, z * 0.7f}, 0.055f, 0.065f, kTrousers);
    limb(m, {0.0f, 0.5f, z * 0.7f}, {0.0f, 0.95f, z * 0.4f}, 0.065f, 0.08f, kTrousers);
  }
  // The jacket: a torso leaning back from the hips, shoulders along z.
  block(m,
        {P3{-0.11f, 0.9f, -0.17f},
         {0.11f, 0.9f, -0.17f},
         {0.11f, 0.9f, 0.17f},
         {-0.11f, 0.9f, 0.17f},
         {-0.13f, 1.45f, -0.26f},
         {0.1f, 1.45f, -0.26f},
         {0.1f, 1.45f, 0.2f},
         {-0.13f, 1.45f, 0.2f}},
        kJacket);
  cuboid(m, {-0.115f, 1.12f, -0.2f}, {0.105f, 1.18f, 0.19f}, kJacketBand);
  // Neck and head, turned down the gun; hair and a blue cap.
  limb(m, {-0.02f, 1.44f, -0.03f}, {-0.0f, 1.52f, 0.0f}, 0.045f, 0.045f, kSkin);
  tube(m, {0.0f, 1.5f, 0.0f}, {0.0f, 1.7f, 0.02f}, 0.085f, 0.08f, 8, kSkin, kHair);
  tube(m, {0.0f, 1.66f, -0.01f}, {0.0f, 1.71f, 0.02f}, 0.088f, 0.084f, 8, kHair, kHair);
  cuboid(m, {-0.06f, 1.67f, 0.06f}, {0.06f, 1.68f, 0.15f}, kJacketBand);  // the cap's peak
  // Arms to the rifle's grip and fore-end.
  const P3 rightHand = g + P3{0.0f, -0.08f, -0.1f}, leftHand = g + P3{0.0f, -0.09f, 0.18f};
  limb(m, {0.02f, 1.4f, -0.22f}, {0.2f, 1.2f, -0.1f}, 0.055f, 0.045f, kJacket);
  limb(m, {0.2f, 1.2f, -0.1f}, rightHand, 0.045f, 0.035f, kJacket);
  limb(m, {0.02f, 1.4f, 0.17f}, {0.06f, 1.05f, 0.12f}, 0.055f, 0.045f, kJacket);
  limb(m, {0.06f, 1.05f, 0.12f}, leftHand, 0.045f, 0.035f, kJacket);
  cuboid(m, rightHand + P3{-0.03f, -0.04f, -0.04f}, rightHand + P3{0.03f, 0.04f, 0.04f}, kSkin);
  cuboid(m, leftHand + P3{-0.035f, -0.02f, -0.05f}, leftHand + P3{0.035f, 0.02f, 0.05f}, kSkin);
}

// The paper target's stand: a base, a post and a board the card clips to,
// the card's centre 1.6 m up, its face towards the shooter (-z).
void targetStand(MeshBuilder& m) {
  const Color steel = hex(0x55657A), board = hex(0xC9A878), clip = hex(0xFFC53D);
  cuboid(m, {-0.3f, 0.0f, -0.2f}, {0.3f, 0.04f, 0.2f}, shade(steel, -0.2f));
  tube(m, {0, 0.04f, 0.05f}, {0, 1.36f, 0.05f}, 0.025f, 8, steel);
  cuboid(m, {-0.24f, 1.34f, 0.03f}, {0.24f, 1.37f, 0.08f}, steel);
  cuboid(m, {-0.22f, 1.38f, 0.008f}, {0.22f, 1.82f, 0.03f}, board);
  for (float x : {-0.17f, 0.17f}) cuboid(m, {x - 0.02f, 1.79f, 0.0f}, {x + 0.02f, 1.83f, 0.035f}, clip);
}

std::string hexOf(Color c) {
  auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.f, 1.f) * 255.f)); };
  char out[8];
  std::snprintf(out, sizeof out, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
  return out;
}

// An object drawing one mesh.
nlohmann::json meshObject(const std::string& name, const std::string& mesh, int sortingOrder) {
  return {{"name", name},
          {"components",
           {{{"type", "MeshFilter"}, {"mesh", mesh}},
            {{"type", "MeshRenderer"}, {"material", {{"shader", "Standard"}}}, {"sortingOrder", sortingOrder}}}}};
}

// ---- The scope's view -----------------------------------------------------
//
// Each scope's playable template carries, besides its model, what the shooter
// sees through it while aiming: a camera on the eye line (the shot's axis)
// drawing the range into the render target "scope", and a screen overlay
// showing that target as a round view with the reticle, the dark ring
// around it and the aim-time gauge on the ring. ScopeAimTime (on the root)
// shows "Aim" from the press to the shot, the cancel or the time-out.

enum class Reticle { Duplex, MilDot, Fine };

struct ScopeView {
  float fieldOfView;  // degrees: the paper target fills about two thirds of the view at the first stage
  Color ink;          // the reticle's lines
  Color centre;       // its centre mark
  Reticle style;
  bool ring;  // a small circle round the centre
};

const std::map<std::string, ScopeView>& scopeViews() {
  static const std::map<std::string, ScopeView> v = {
      {"scope01", {10.4f, hex(0x15181C), hex(0xE8484F), Reticle::Duplex, false}},
      {"scope02", {10.0f, hex(0x15181C), hex(0xE8484F), Reticle::MilDot, false}},
      {"scope03", {9.6f, hex(0xE8484F), hex(0xE8484F), Reticle::Fine, true}},
      {"scope04", {9.2f, hex(0xD8343C), hex(0xFFD84A), Reticle::Duplex, false}},
      {"scope05", {8.8f, hex(0xF5862A), hex(0xF5862A), Reticle::MilDot, true}},
      {"scope06", {8.4f, hex(0x22C55E), hex(0xE8484F), Reticle::Fine, true}},
      {"scope07", {8.0f, hex(0xF2C14E), hex(0xE8484F), Reticle::Duplex, true}},
  };
  return v;
}

constexpr float kViewSize = 620;         // canvas units across the round view
constexpr float kViewLift = 40;          // the view's centre above the screen's, clear of the shot bars
constexpr int kTargetPixels = 640;       // the render target's side
constexpr float kEyeAboveMount = 0.06f;  // the eye line above the scope's mount point
constexpr float kScopeNearClip = 1.5f;   // past the scope's objective and the barrel
constexpr float kGaugeSize = 676;        // the aim-time ring round the view

nlohmann::json refTo(const std::string& path) {
  return {{"ref", path}};
}

nlohmann::json colourOf(Color c) {
  return {c.r, c.g, c.b, c.a};
}

// A screen element centred on its parent at `at`, `size` canvas units.
nlohmann::json element(const std::string& name, std::array<float, 2> at, std::array<float, 2> size,
                       nlohmann::json components = nlohmann::json::array()) {
  nlohmann::json e = {{"name", name},
                      {"rect", true},
                      {"anchoredPosition", at},
                      {"sizeDelta", size},
                      {"components", std::move(components)}};
  return e;
}

nlohmann::json image(Color c, const std::string& sprite = "") {
  nlohmann::json i = {{"type", "Image"}, {"color", colourOf(c)}, {"raycastTarget", false}};
  if (!sprite.empty()) i["sprite"] = sprite;
  return i;
}

// The lines and marks of the reticle, centred on the view.
nlohmann::json reticle(const ScopeView& v) {
  nlohmann::json parts = nlohmann::json::array();
  const float half = kViewSize / 2, fine = 2;
  parts.push_back(element("H", {0, 0}, {kViewSize, fine}, {image(v.ink)}));
  parts.push_back(element("V", {0, 0}, {fine, kViewSize}, {image(v.ink)}));
  if (v.style == Reticle::Duplex) {
    // Heavy posts from the edge to a third of the way in.
    const float post = 9, inner = half / 3, length = half - inner;
    const float mid = inner + length / 2;
    parts.push_back(element("PostL", {-mid, 0}, {length, post}, {image(v.ink)}));
    parts.push_back(element("PostR", {mid, 0}, {length, post}, {image(v.ink)}));
    parts.push_back(element("PostB", {0, -mid}, {post, length}, {image(v.ink)}));
    parts.push_back(element("PostT", {0, mid}, {post, length}, {image(v.ink)}));
  } else if (v.style == Reticle::MilDot) {
    for (int i = 1; i <= 5; ++i) {
      const float d = 46.f * static_cast<float>(i);
      for (auto [x, y] : {std::pair{d, 0.f}, std::pair{-d, 0.f}, std::pair{0.f, d}, std::pair{0.f, -d}})
        parts.push_back(element("Dot", {x, y}, {8, 8}, {image(v.ink, "ui/scope-dot")}));
    }
  }
  if (v.ring) parts.push_back(element("Ring", {0, 0}, {58, 58}, {image(v.centre, "ui/scope-ring")}));
  parts.push_back(element("Centre", {0, 0}, {7, 7}, {image(v.centre, "ui/scope-dot")}));
  nlohmann::json r = element("Reticle", {0, 0}, {0, 0});
  r["children"] = std::move(parts);
  return r;
}

nlohmann::json filledRing(const std::string& name, Color c) {
  nlohmann::json i = image(c, "ui/scope-gauge");
  i["imageType"] = "Filled";
  i["fillMethod"] = "Radial360";
  i["fillOrigin"] = 2;
  i["fillClockwise"] = true;
  i["fillAmount"] = 0.25;
  return element(name, {0, 0}, {kGaugeSize, kGaugeSize}, {i});
}

// The aim-time ring: green with time to spare, turning red as it runs out.
nlohmann::json timeRing(const std::string& path) {
  nlohmann::json ring = filledRing("Gauge", hex(0x5BD46A));
  ring["components"].push_back({{"type", "ImageCircleGauge"},
                                {"circleGaugeImg", {{"ref", path}}},
                                {"colorStart", colourOf(hex(0x5BD46A))},
                                {"colorEnd", colourOf(hex(0xE8484F))}});
  return ring;
}

nlohmann::json overlayCanvas() {
  return {{"type", "Canvas"}, {"sortingOrder", -1}};
}

nlohmann::json scopeTemplate(const std::string& id, const std::string& meshPath, int sortingOrder, const ScopeView& v) {
  const std::string aim = id + "/Aim", frame = aim + "/View/Frame";
  nlohmann::json eye = {{"name", "Eye"},
                        {"position", {0, kEyeAboveMount, 0}},
                        {"components",
                         {{{"type", "Camera"},
                           {"fieldOfView", v.fieldOfView},
                           {"nearClipPlane", kScopeNearClip},
                           {"farClipPlane", 60},
                           {"depth", -5},
                           {"clearColor", "#A9B6C4"},
                           {"targetTexture", "scope"},
                           {"targetWidth", kTargetPixels},
                           {"targetHeight", kTargetPixels}}}}};
  nlohmann::json shown = image({1, 1, 1, 1});
  shown["material"] = {{"shader", "UI"}, {"texture", {{"renderTarget", "scope"}}}};
  nlohmann::json picture = element("Picture", {0, 0}, {kViewSize, kViewSize}, {shown});
  nlohmann::json pin = element("Pin", {0, 0}, {0, 0});
  pin["children"] = {element("Tick", {0, kGaugeSize / 2}, {6, 34}, {image({1, 1, 1, 1})})};
  nlohmann::json tracking = element("Tracking", {0, 0}, {96, 96}, {image(withAlpha(v.centre, 0.75f), "ui/scope-ring")});
  tracking["active"] = false;
  nlohmann::json frameObj = element("Frame", {0, kViewLift}, {0, 0});
  frameObj["children"] = {picture,
                          reticle(v),
                          tracking,
                          element("Mask", {0, 0}, {1000, 1000}, {image({1, 1, 1, 1}, "ui/scope-mask")}),
                          filledRing("GaugeBack", {1, 1, 1, 0.22f}),
                          timeRing(frame + "/Gauge"),
                          pin};
  nlohmann::json view = {{"name", "View"}, {"rect", true}, {"components", {overlayCanvas()}}, {"children", {frameObj}}};
  nlohmann::json aimObj = {{"name", "Aim"}, {"active", false}, {"children", {eye, view}}};

  nlohmann::json timeOut = element("TimeOut", {0, kViewLift + 220}, {560, 80},
                                   {{{"type", "Text"},
                                     {"text", "TIME OUT"},
                                     {"fontSize", 56},
                                     {"alignment", "MiddleCenter"},
                                     {"color", "#FF5A5F"},
                                     {"raycastTarget", false}},
                                    {{"type", "TqLocalizeOnAppStart"}, {"key", "scopeTimeOut"}}});
  timeOut["active"] = false;
  nlohmann::json info = {
      {"name", "Info"},
      {"rect", true},
      {"components",
       {overlayCanvas(),
        {{"type", "TqTabSelect"}, {"tabs", {refTo(id + "/Info/Aiming"), refTo(id + "/Info/TimeOut")}}}}},
      {"children", {element("Aiming", {0, 0}, {0, 0}), timeOut}}};

  nlohmann::json model = meshObject("Model", meshPath, sortingOrder);
  nlohmann::json root = {{"name", id},
                         {"children", {model, aimObj, info}},
                         {"components",
                          {{{"type", "ScopeAimTime"},
                            {"gauge", refTo(frame + "/Gauge")},
                            {"fullGaugeBack", refTo(frame + "/GaugeBack")},
                            {"fullGaugePin", refTo(frame + "/Pin")},
                            {"targetTrackingObj", refTo(frame + "/Tracking")},
                            {"infoTab", refTo(id + "/Info")},
                            {"aimView", refTo(aim)}}}}};
  return {{"object", root}};
}

// The order the first-person pieces draw in: the sleeves, then the gun,
// the hands on it, the scope over it and the goggles over everything.
int sortingOrderOf(const std::string& type) {
  if (type == "Scope") return 13;
  if (type == "Goggle") return 14;
  return 11;
}

}  // namespace

const std::vector<std::string>& modelledItemTypes() {
  static const std::vector<std::string> t = {"Airgun", "Scope",   "Airpistol", "Goggle",
                                             "Glove",  "Shotgun", "Bullet",    "License"};
  return t;
}

std::vector<ItemRecord> readItemRecords(const std::string& catalogueFile, std::string* error) {
  std::vector<ItemRecord> out;
  std::ifstream in(catalogueFile);
  const nlohmann::json doc = nlohmann::json::parse(in, nullptr, false);
  if (!in.is_open() || doc.is_discarded() || !doc.contains("records") || !doc["records"].is_object()) {
    if (error) *error = catalogueFile + ": not an item catalogue (no \"records\")";
    return out;
  }
  for (const auto& [id, r] : doc["records"].items()) {
    if (!r.is_object()) continue;
    const std::string type = r.value("itemType", "");
    if (std::find(modelledItemTypes().begin(), modelledItemTypes().end(), type) == modelledItemTypes().end()) continue;
    out.push_back({id, type, r.value("playablePrefabPath", ""), r.value("showcasePrefabPath", ""),
                   r.value("playableMatPath", ""), r.value("playablePrefab2Path", "")});
  }
  return out;
}

std::string itemMeshPath(const std::string& id) {
  return "items/mesh/" + id;
}

bool itemMesh(const ItemRecord& item, MeshBuilder& out) {
  auto find = [&](const auto& table, auto build) {
    auto it = table.find(item.id);
    if (it == table.end()) return false;
    build(out, it->second);
    return true;
  };
  if (item.type == "Airgun") return find(rifleDesigns(), rifle);
  if (item.type == "Scope") return find(scopeDesigns(), scope);
  if (item.type == "Airpistol") return find(pistolDesigns(), pistol);
  if (item.type == "Goggle") return find(goggleDesigns(), goggle);
  if (item.type == "Glove") return find(gloveDesigns(), glove);
  if (item.type == "Shotgun" || item.type == "Bullet") return shotgunItemMesh(item, out);
  if (item.type == "License") return licenceMesh(item, out);
  return false;
}

std::vector<VenueMesh> characterMeshes() {
  std::vector<VenueMesh> out;
  auto add = [&](const std::string& path, auto build) {
    VenueMesh v{path, {}};
    build(v.mesh);
    out.push_back(std::move(v));
  };
  add("char/fp-rifle-arms", rifleArms);
  add("char/fp-rifle-hands", [](MeshBuilder& m) { rifleHands(m, kSkin); });
  add("char/fp-rifle-glove", [](MeshBuilder& m) { rifleHands(m, kGloveWhite); });
  add("char/fp-pistol-arm", pistolArm);
  add("char/fp-pistol-hand", [](MeshBuilder& m) { pistolHand(m, kSkin); });
  add("char/fp-pistol-glove", [](MeshBuilder& m) { pistolHand(m, kGloveWhite); });
  add("char/figure-airgun", figure);
  add("target/stand", targetStand);
  for (VenueMesh& v : shotgunCharacterMeshes()) out.push_back(std::move(v));
  return out;
}

std::vector<ItemFile> allItemFiles(const std::vector<ItemRecord>& items, std::vector<std::string>* missing) {
  std::vector<ItemFile> out;
  for (const ItemRecord& item : items) {
    MeshBuilder mesh;
    if (!itemMesh(item, mesh)) {
      if (missing) missing->push_back(item.id);
      continue;
    }
    const std::string meshPath = itemMeshPath(item.id);
    out.push_back({meshPath + ".mesh.json", mesh.toJson()});
    // What the game holds: the model at the point the outfit puts it.
    if (!item.playPath.empty()) {
      auto view = scopeViews().find(item.id);
      if (item.type == "Scope" && view != scopeViews().end())
        out.push_back({item.playPath + ".prefab.json",
                       scopeTemplate(item.id, meshPath, sortingOrderOf(item.type), view->second)});
      else
        out.push_back(
            {item.playPath + ".prefab.json", {{"object", meshObject(item.id, meshPath, sortingOrderOf(item.type))}}});
    }
    // The shop's model: turned side on (guns and scopes) and lifted so that
    // it turns about its middle.
    if (!item.showPath.empty()) {
      const bool sideOn =
          item.type == "Airgun" || item.type == "Scope" || item.type == "Airpistol" || item.type == "Shotgun";
      nlohmann::json model = meshObject("model", meshPath, 0);
      model["rotation"] = {0, sideOn ? -90 : 180, 0};
      const double lift = item.type == "Glove" ? -0.1 : item.type == "Goggle" ? 0.0 : 0.03;
      model["position"] = {0, lift, 0};
      out.push_back({item.showPath + ".prefab.json", {{"object", {{"name", item.id}, {"children", {model}}}}}});
    }
    if (!item.matPath.empty() && item.type == "Glove")
      out.push_back(
          {item.matPath + ".mat.json", {{"shader", "Standard"}, {"color", hexOf(gloveDesigns().at(item.id).main)}}});
    addShotgunFiles(item, out);
  }
  for (VenueMesh& v : characterMeshes()) out.push_back({v.path + ".mesh.json", v.mesh.toJson()});
  for (VenueMesh& v : bonusTargetMeshes()) out.push_back({v.path + ".mesh.json", v.mesh.toJson()});
  return out;
}

}  // namespace art
