// The shotguns, their shells and the shooter with a shotgun. Each shotgun
// has its own design (barrels over and under or side by side, the grip, the
// wood and the metal, the engraving's colour, the barrels' length, rib and
// chokes) and each shell its hull colour, brass height and length, so that
// no two neighbours in the shop look alike.
#include "tools/art/shotguns.hpp"

#include <map>

#include "tools/art/shapes.hpp"

namespace art {

namespace {

// ---- Shotguns --------------------------------------------------------------

enum class Grip { English, Pistol, Adjustable };

struct ShotgunDesign {
  bool overUnder;
  Grip grip;
  Color wood, woodDark, metal, barrel, engraving, pad;
  float pull;    // from the grip back to the butt's end
  float drop;    // how far the butt falls below the comb's front
  float length;  // of the barrels, hinge to muzzle
  bool ventRib, chokes, beavertail, sidePlates;
};

const std::map<std::string, ShotgunDesign>& shotgunDesigns() {
  static const std::map<std::string, ShotgunDesign> d = {
      // The club's side-by-side: beech, blued steel, a straight grip.
      {"sGun01",
       {false, Grip::English, hex(0xD9A066), hex(0xB98048), hex(0x2B3440), hex(0x23272E), hex(0x55657A), hex(0x5E3620),
        0.36f, 0.04f, 0.66f, false, false, false, false}},
      // Walnut over-and-under with a silver action engraved in gold.
      {"sGun02",
       {true, Grip::Pistol, hex(0x7A4A2A), hex(0x5E3620), hex(0xC9D1DA), hex(0x262A31), hex(0xFFC53D), hex(0x23272E),
        0.38f, 0.05f, 0.71f, true, false, false, false}},
      // A dark side-by-side with a pistol grip, a broad fore-end and a
      // colour-hardened action engraved in silver.
      {"sGun03",
       {false, Grip::Pistol, hex(0x4E2E1A), hex(0x3A2214), hex(0x8A6A4A), hex(0x2B3440), hex(0xEEF2F7), hex(0x8A2E2A),
        0.365f, 0.035f, 0.71f, false, false, true, false}},
      // Black synthetic sporter with an adjustable comb and orange chokes.
      {"sGun04",
       {true, Grip::Adjustable, hex(0x2A2E35), hex(0x3A404A), hex(0x30343A), hex(0x1E2228), hex(0xF5862A),
        hex(0xF5862A), 0.39f, 0.03f, 0.76f, true, true, false, false}},
      // Figured walnut with side plates engraved in blue.
      {"sGun05",
       {true, Grip::Pistol, hex(0xA0643A), hex(0x7A4A2A), hex(0xDCE3EA), hex(0x30363F), hex(0x2D8CF0), hex(0x3A2214),
        0.37f, 0.045f, 0.76f, true, true, true, true}},
      // The top trap gun: dark walnut, a black action with gold side plates.
      {"sGun06",
       {true, Grip::Adjustable, hex(0x5E3620), hex(0x3A2214), hex(0x1E2228), hex(0x262A31), hex(0xFFC53D),
        hex(0x23272E), 0.395f, 0.025f, 0.81f, true, true, true, true}},
  };
  return d;
}

constexpr float kBarrelRadius = 0.0105f;

// The barrels' axes in the barrels' frame: the under (or right) barrel first.
std::array<P3, 2> barrelAxes(const ShotgunDesign& g) {
  if (g.overUnder) return {P3{0, kShotgunMuzzleY - kBarrelRadius, 0}, P3{0, kShotgunMuzzleY + kBarrelRadius, 0}};
  return {P3{kBarrelRadius, kShotgunMuzzleY, 0}, P3{-kBarrelRadius, kShotgunMuzzleY, 0}};
}

// Engraving on one side of a plate at x: a border and a scroll of short bars.
void engrave(MeshBuilder& m, float x, float y0, float y1, float z0, float z1, Color c) {
  const float t = 0.0006f, s = x > 0 ? 1.f : -1.f, x0 = x, x1 = x + s * t;
  const float lo = std::min(x0, x1), hi = std::max(x0, x1), b = 0.0015f;
  cuboid(m, {lo, y0, z0}, {hi, y0 + b, z1}, c);
  cuboid(m, {lo, y1 - b, z0}, {hi, y1, z1}, c);
  cuboid(m, {lo, y0, z0}, {hi, y1, z0 + b}, c);
  cuboid(m, {lo, y0, z1 - b}, {hi, y1, z1}, c);
  const float my = (y0 + y1) / 2, mz = (z0 + z1) / 2, h = (y1 - y0) * 0.18f, w = (z1 - z0) * 0.14f;
  for (int i = -1; i <= 1; ++i)
    cuboid(m, {lo, my - h + float(i) * h * 0.9f, mz - w + float(i) * w * 0.6f},
           {hi, my - h + float(i) * h * 0.9f + b, mz + w + float(i) * w * 0.6f}, c);
}

void shotgunBody(MeshBuilder& m, const ShotgunDesign& g) {
  const float w = g.overUnder ? 0.019f : 0.023f;
  const float top = kShotgunHinge.y + kShotgunMuzzleY + (g.overUnder ? 2 * kBarrelRadius : kBarrelRadius);
  const float bottom = -0.035f, front = kShotgunHinge.z, back = 0.015f;
  // The action, its top strap and the lever that opens it.
  cuboid(m, {-w, bottom, back}, {w, top, front}, g.metal);
  cuboid(m, {-0.006f, top - 0.004f, -0.03f}, {0.006f, top + 0.002f, back}, shade(g.metal, -0.1f));
  cuboid(m, {-0.005f, top, -0.01f}, {0.005f, top + 0.006f, 0.02f}, shade(g.metal, 0.1f));
  block(m,
        {P3{0.0f, top, -0.012f},
         {0.022f, top, -0.024f},
         {0.024f, top, -0.014f},
         {0.002f, top, -0.002f},
         {0.0f, top + 0.005f, -0.012f},
         {0.022f, top + 0.005f, -0.024f},
         {0.024f, top + 0.005f, -0.014f},
         {0.002f, top + 0.005f, -0.002f}},
        shade(g.metal, 0.05f));
  cuboid(m, {-0.003f, top + 0.002f, -0.026f}, {0.003f, top + 0.005f, -0.018f}, g.engraving);  // the safety
  for (float x : {-w, w}) engrave(m, x, bottom + 0.008f, top - 0.006f, back + 0.012f, front - 0.01f, g.engraving);
  if (g.sidePlates) {
    // Plates running back into the stock, engraved too.
    for (float s : {-1.f, 1.f}) {
      const float x = s * (w - 0.001f), x1 = s * (w + 0.0015f);
      cuboid(m, {std::min(x, x1), bottom + 0.004f, -0.06f}, {std::max(x, x1), top - 0.004f, back + 0.004f}, g.metal);
      engrave(m, x1, bottom + 0.01f, top - 0.01f, -0.055f, back - 0.002f, g.engraving);
    }
  }
  // The trigger guard and the trigger.
  cuboid(m, {-0.005f, -0.078f, -0.035f}, {0.005f, -0.071f, 0.06f}, shade(g.metal, -0.15f));
  cuboid(m, {-0.005f, -0.078f, 0.052f}, {0.005f, bottom, 0.06f}, shade(g.metal, -0.15f));
  cuboid(m, {-0.005f, -0.078f, -0.035f}, {0.005f, -0.06f, -0.027f}, shade(g.metal, -0.15f));
  cuboid(m, {-0.003f, -0.062f, 0.012f}, {0.003f, bottom, 0.018f}, g.engraving);
  // The stock's wrist, behind the action.
  const float sw = 0.018f, drop = g.drop, pull = g.pull;
  profile(m, {{{back, top - 0.004f}, {-0.09f, top - 0.006f}, {-0.09f, -0.05f}, {back, bottom}}}, -sw, sw, g.woodDark);
  if (g.grip != Grip::English) {
    profile(m, {{{-0.025f, -0.03f}, {-0.1f, -0.03f}, {-0.13f, -0.12f}, {-0.07f, -0.128f}}}, -sw + 0.002f, sw - 0.002f,
            g.woodDark);
    block(m,
          {P3{-sw + 0.003f, -0.117f, -0.128f},
           {sw - 0.003f, -0.117f, -0.128f},
           {sw - 0.003f, -0.124f, -0.07f},
           {-sw + 0.003f, -0.124f, -0.07f},
           {-sw + 0.003f, -0.126f, -0.13f},
           {sw - 0.003f, -0.126f, -0.13f},
           {sw - 0.003f, -0.133f, -0.072f},
           {-sw + 0.003f, -0.133f, -0.072f}},
          shade(g.metal, -0.2f));  // the grip cap
  }
  // The butt, its comb and the recoil pad.
  const float comb = top - 0.006f;
  const float combBack = g.grip == Grip::Adjustable ? comb - 0.012f : comb - drop;
  profile(m, {{{-0.08f, comb}, {-pull, combBack}, {-pull, -0.13f - drop}, {-0.09f, -0.05f}}}, -sw - 0.003f, sw + 0.003f,
          g.wood);
  if (g.grip == Grip::Adjustable) {
    // The comb on two posts, raised off the butt.
    const float raise = 0.012f;
    for (float z : {-0.16f, -0.3f})
      cuboid(m, {-0.003f, comb - 0.012f, z - 0.004f}, {0.003f, comb + raise, z + 0.004f}, g.metal);
    profile(m,
            {{{-0.12f, comb + raise + 0.012f},
              {-pull + 0.02f, comb + raise + 0.01f},
              {-pull + 0.02f, comb + raise - 0.004f},
              {-0.12f, comb + raise - 0.002f}}},
            -sw, sw, g.woodDark);
    cuboid(m, {-sw - 0.0035f, comb - 0.05f, -0.3f}, {sw + 0.0035f, comb - 0.043f, -0.14f}, g.pad);  // a band
  }
  cuboid(m, {-sw - 0.004f, -0.135f - drop, -pull - 0.022f}, {sw + 0.004f, combBack + 0.003f, -pull}, g.pad);
}

void shotgunBarrels(MeshBuilder& m, const ShotgunDesign& g) {
  const float L = g.length, r = kBarrelRadius, tip = r * 0.9f;
  const std::array<P3, 2> axes = barrelAxes(g);
  for (const P3& a : axes) {
    tube(m, a, a + P3{0, 0, L}, r, tip, 12, g.barrel, shade(g.barrel, -0.5f));
    if (g.chokes)
      tube(m, a + P3{0, 0, L - 0.03f}, a + P3{0, 0, L + 0.004f}, tip * 1.12f, tip * 1.12f, 12, g.engraving,
           shade(g.barrel, -0.5f));
  }
  // The breech block that carries the barrels on the hinge, and the ribs
  // between the barrels.
  const float xo = g.overUnder ? r + 0.003f : 2 * r + 0.0015f;
  const float yLo = g.overUnder ? axes[0].y - r - 0.002f : axes[0].y - r - 0.001f;
  const float yHi = g.overUnder ? axes[1].y + r - 0.001f : axes[0].y + r;
  cuboid(m, {-xo, yLo, 0.0f}, {xo, yHi, 0.055f}, g.metal);
  cuboid(m, {-0.004f, -0.006f, 0.0f}, {0.004f, yLo, 0.03f}, shade(g.metal, -0.15f));  // the hinge lug
  if (g.overUnder)
    for (float x : {-0.006f, 0.006f})
      cuboid(m, {x - 0.002f, axes[0].y, 0.055f}, {x + 0.002f, axes[1].y, L - 0.01f}, g.barrel);
  else
    for (float y : {axes[0].y - r * 0.7f, axes[0].y + r * 0.7f})
      cuboid(m, {-0.003f, y - 0.002f, 0.055f}, {0.003f, y + 0.002f, L - 0.005f}, g.barrel);
  // The sighting rib and its bead.
  const float ribBase = g.overUnder ? axes[1].y + r - 0.002f : axes[0].y + r * 0.7f;
  float ribTop = ribBase + 0.004f;
  if (g.ventRib) {
    ribTop = ribBase + 0.009f;
    for (float z = 0.08f; z < L - 0.02f; z += 0.07f)
      cuboid(m, {-0.0015f, ribBase, z}, {0.0015f, ribTop - 0.002f, z + 0.008f}, g.barrel);
    cuboid(m, {-0.0045f, ribTop - 0.002f, 0.06f}, {0.0045f, ribTop, L}, shade(g.barrel, 0.12f));
  } else {
    cuboid(m, {-0.004f, ribBase - 0.002f, 0.055f}, {0.004f, ribTop, L}, shade(g.barrel, 0.1f));
  }
  cuboid(m, {-0.0022f, ribTop, L - 0.009f}, {0.0022f, ribTop + 0.0045f, L - 0.0045f}, hex(0xF4F4F4));
  // The fore-end under the barrels, and its iron at the back.
  const float fw = g.beavertail ? 0.028f : 0.02f;
  const float fTop = g.overUnder ? axes[0].y - r * 0.4f : axes[0].y - r * 0.5f, fBottom = fTop - 0.03f;
  profile(m, {{{0.02f, fTop}, {0.26f, fTop}, {0.25f, fBottom + 0.01f}, {0.03f, fBottom}}}, -fw, fw, g.woodDark);
  cuboid(m, {-fw + 0.002f, fBottom + 0.003f, 0.005f}, {fw - 0.002f, fTop, 0.02f}, g.metal);
}

// ---- Shells ----------------------------------------------------------------

struct ShellDesign {
  Color hull, brass;
  float brassHeight, length, radius;
};

const std::map<std::string, ShellDesign>& shellDesigns() {
  static const std::map<std::string, ShellDesign> d = {
      {"bullet01", {hex(0xD8434F), hex(0xC9A24A), 0.008f, 0.065f, 0.0101f}},
      {"bullet02", {hex(0x2D6CC0), hex(0xC9A24A), 0.012f, 0.071f, 0.0101f}},
      {"bullet03", {hex(0x36B964), hex(0xC9D1DA), 0.016f, 0.064f, 0.0101f}},
      {"bullet04", {hex(0x23272E), hex(0xFFC53D), 0.02f, 0.072f, 0.0101f}},
      {"bullet05", {hex(0xFFD23F), hex(0xB98048), 0.014f, 0.066f, 0.0088f}},
      {"bullet06", {hex(0x6A3FD1), hex(0xFFC53D), 0.025f, 0.076f, 0.0101f}},
  };
  return d;
}

// A shell standing on its rim at the origin, along +y.
void shell(MeshBuilder& m, const ShellDesign& s) {
  const float r = s.radius, h = s.brassHeight, l = s.length;
  tube(m, {0, 0, 0}, {0, 0.0015f, 0}, r * 1.09f, r * 1.09f, 12, s.brass, shade(s.brass, -0.15f));
  tube(m, {0, 0.0015f, 0}, {0, h, 0}, r, r, 12, s.brass, s.brass);
  tube(m, {0, h, 0}, {0, l - 0.004f, 0}, r * 0.98f, r * 0.98f, 12, s.hull, s.hull);
  tube(m, {0, l - 0.004f, 0}, {0, l, 0}, r * 0.98f, r * 0.8f, 12, shade(s.hull, -0.1f), shade(s.hull, -0.3f));
  cuboid(m, {-0.0026f, -0.0004f, -0.0026f}, {0.0026f, 0.0f, 0.0026f}, hex(0xB0B8C0));  // the primer
}

// ---- The shooter with a shotgun ---------------------------------------------

const Color kShirt = hex(0x6F7F4E), kCuff = hex(0x4E5A36), kVest = hex(0xC8A46A), kPocket = hex(0xA8844A),
            kTrousers = hex(0x4A4438), kBoot = hex(0x3A2A1E), kHair = hex(0x3A2A1E), kCap = hex(0xF5862A),
            kMuffs = hex(0x23272E);

// The hands on a shotgun, in the body's frame.
void shotgunHands(MeshBuilder& m, Color c) {
  // Right hand round the wrist of the stock, thumb over it, finger on the
  // trigger.
  block(m,
        {P3{-0.032f, 0.004f, -0.035f},
         {0.032f, 0.004f, -0.035f},
         {0.032f, 0.004f, -0.115f},
         {-0.032f, 0.004f, -0.115f},
         {-0.032f, -0.085f, -0.06f},
         {0.032f, -0.085f, -0.06f},
         {0.032f, -0.085f, -0.14f},
         {-0.032f, -0.085f, -0.14f}},
        c);
  limb(m, {-0.028f, 0.004f, -0.085f}, {-0.016f, 0.03f, -0.03f}, 0.011f, 0.01f, c);
  limb(m, {0.028f, -0.035f, -0.06f}, {0.004f, -0.05f, 0.014f}, 0.009f, 0.008f, c);
  // Left palm under the fore-end, the fingers and thumb up its sides.
  const float y = kShotgunHinge.y + kShotgunMuzzleY - 0.058f, z = kShotgunHinge.z;
  cuboid(m, {-0.04f, y - 0.03f, z + 0.1f}, {0.04f, y, z + 0.2f}, c);
  for (float dz : {0.11f, 0.135f, 0.16f, 0.185f})
    cuboid(m, {0.029f, y - 0.01f, z + dz}, {0.043f, y + 0.03f, z + dz + 0.02f}, c);
  limb(m, {-0.034f, y - 0.01f, z + 0.1f}, {-0.035f, y + 0.028f, z + 0.19f}, 0.011f, 0.01f, c);
}

void shotgunArms(MeshBuilder& m) {
  const float y = kShotgunHinge.y + kShotgunMuzzleY - 0.07f, z = kShotgunHinge.z;
  // Right: the elbow up and out, the shoulder behind the butt.
  limb(m, {0.01f, -0.08f, -0.13f}, {0.22f, -0.17f, -0.3f}, 0.03f, 0.04f, kShirt);
  limb(m, {0.22f, -0.17f, -0.3f}, {0.12f, -0.03f, -0.52f}, 0.045f, 0.055f, kShirt);
  limb(m, {0.012f, -0.085f, -0.14f}, {0.05f, -0.11f, -0.18f}, 0.033f, 0.034f, kCuff);
  // Left: reaching along the fore-end, the elbow down.
  limb(m, {-0.005f, y, z + 0.12f}, {-0.12f, -0.3f, -0.02f}, 0.032f, 0.042f, kShirt);
  limb(m, {-0.12f, -0.3f, -0.02f}, {-0.3f, -0.06f, -0.45f}, 0.045f, 0.055f, kShirt);
  limb(m, {-0.005f, y, z + 0.12f}, {-0.025f, y - 0.045f, z + 0.075f}, 0.035f, 0.036f, kCuff);
}

// The third-person figure with a shotgun mounted: side on to the field, the
// left foot forward (+z), leaning into the gun; a vest with shell pockets,
// ear muffs and an orange cap. The gun's grip is at kFigureShotgunPoint.
constexpr P3 kFigureShotgunPoint{0.05f, 1.42f, 0.2f};

void shotgunFigure(MeshBuilder& m) {
  const P3 g = kFigureShotgunPoint;
  for (float z : {-0.24f, 0.22f}) {
    cuboid(m, {-0.06f, 0.0f, z - 0.065f}, {0.07f, 0.09f, z + 0.065f}, kBoot);
    limb(m, {0.0f, 0.08f, z}, {0.0f, 0.5f, z * 0.65f}, 0.055f, 0.065f, kTrousers);
    limb(m, {0.0f, 0.5f, z * 0.65f}, {0.0f, 0.95f, z * 0.3f}, 0.065f, 0.08f, kTrousers);
  }
  // The torso leaning forward from the hips, in the vest.
  block(m,
        {P3{-0.11f, 0.9f, -0.16f},
         {0.11f, 0.9f, -0.16f},
         {0.11f, 0.9f, 0.17f},
         {-0.11f, 0.9f, 0.17f},
         {-0.12f, 1.45f, -0.19f},
         {0.11f, 1.45f, -0.19f},
         {0.11f, 1.45f, 0.22f},
         {-0.12f, 1.45f, 0.22f}},
        kVest);
  for (float z : {-0.1f, 0.1f}) cuboid(m, {0.105f, 0.98f, z - 0.06f}, {0.125f, 1.1f, z + 0.06f}, kPocket);
  cuboid(m, {0.108f, 1.25f, 0.1f}, {0.12f, 1.36f, 0.18f}, kPocket);
  // Neck and head, turned down the gun; hair, ear muffs and the cap.
  limb(m, {-0.02f, 1.44f, 0.0f}, {0.0f, 1.52f, 0.04f}, 0.045f, 0.045f, kSkin);
  tube(m, {0.0f, 1.5f, 0.04f}, {0.0f, 1.7f, 0.07f}, 0.085f, 0.08f, 8, kSkin, kHair);
  tube(m, {0.0f, 1.66f, 0.03f}, {0.0f, 1.72f, 0.07f}, 0.088f, 0.084f, 8, kCap, kCap);
  cuboid(m, {-0.065f, 1.68f, 0.11f}, {0.065f, 1.69f, 0.2f}, kCap);
  for (float x : {-0.095f, 0.085f}) cuboid(m, {x, 1.56f, 0.01f}, {x + 0.02f, 1.64f, 0.09f}, kMuffs);
  limb(m, {-0.09f, 1.64f, 0.05f}, {0.09f, 1.64f, 0.05f}, 0.008f, 0.008f, kMuffs);
  // Arms to the grip and the fore-end, the right elbow up.
  const P3 rightHand = g + P3{0.0f, -0.05f, -0.08f};
  const P3 leftHand = g + kShotgunHinge + P3{0.0f, kShotgunMuzzleY - 0.07f, 0.15f};
  limb(m, {0.02f, 1.42f, -0.19f}, {0.23f, 1.34f, -0.1f}, 0.055f, 0.045f, kShirt);
  limb(m, {0.23f, 1.34f, -0.1f}, rightHand, 0.045f, 0.035f, kShirt);
  limb(m, {0.02f, 1.42f, 0.2f}, {0.09f, 1.18f, 0.32f}, 0.055f, 0.045f, kShirt);
  limb(m, {0.09f, 1.18f, 0.32f}, leftHand, 0.045f, 0.035f, kShirt);
  cuboid(m, rightHand + P3{-0.03f, -0.04f, -0.04f}, rightHand + P3{0.03f, 0.04f, 0.04f}, kSkin);
  cuboid(m, leftHand + P3{-0.035f, -0.02f, -0.05f}, leftHand + P3{0.035f, 0.02f, 0.05f}, kSkin);
}

// A muzzle flash along +z from the origin: two crossed flames and a star
// facing the shooter, drawn unlit.
void muzzleFlash(MeshBuilder& m) {
  const Color core = hex(0xFFF1B8), mid = hex(0xFFD23F), tip = hex(0xF5862A);
  pane(m, {0, 0, 0.03f}, {{0, 0, 0}, {0.03f, 0, 0.05f}, {0, 0, 0.16f}, {-0.03f, 0, 0.05f}}, mid);
  pane(m, {0, 0, 0.03f}, {{0, 0, 0}, {0, 0.03f, 0.05f}, {0, 0, 0.16f}, {0, -0.03f, 0.05f}}, mid);
  std::vector<P3> star;
  for (int i = 0; i < 12; ++i) {
    const float t = 2 * kPi * float(i) / 12, r = i % 2 ? 0.018f : 0.055f;
    star.push_back({r * std::cos(t), r * std::sin(t), 0.01f});
  }
  pane(m, {0, 0, 0.01f}, star, tip);
  pane(m, {0, 0, 0.012f}, {{0.012f, 0, 0.012f}, {0, 0.012f, 0.012f}, {-0.012f, 0, 0.012f}, {0, -0.012f, 0.012f}}, core);
}

nlohmann::json meshChild(const std::string& name, const std::string& mesh) {
  return {{"name", name},
          {"components",
           {{{"type", "MeshFilter"}, {"mesh", mesh}},
            {{"type", "MeshRenderer"}, {"material", {{"shader", "Standard"}}}, {"sortingOrder", 11}}}}};
}

}  // namespace

P3 shotgunChamber(const std::string& id, int barrel) {
  auto it = shotgunDesigns().find(id);
  if (it == shotgunDesigns().end()) return {};
  return barrelAxes(it->second)[barrel == 0 ? 0 : 1];
}

bool shotgunItemMesh(const ItemRecord& item, MeshBuilder& out) {
  if (item.type == "Shotgun") {
    auto it = shotgunDesigns().find(item.id);
    if (it == shotgunDesigns().end()) return false;
    shotgunBody(out, it->second);
    return true;
  }
  if (item.type == "Bullet") {
    auto it = shellDesigns().find(item.id);
    if (it == shellDesigns().end()) return false;
    shell(out, it->second);
    return true;
  }
  return false;
}

bool shotgunBarrelMesh(const std::string& id, MeshBuilder& out) {
  auto it = shotgunDesigns().find(id);
  if (it == shotgunDesigns().end()) return false;
  shotgunBarrels(out, it->second);
  return true;
}

std::string shotgunBarrelMeshPath(const std::string& id) {
  return itemMeshPath(id) + "-barrel";
}

float shotgunBarrelLength(const std::string& id) {
  auto it = shotgunDesigns().find(id);
  return it == shotgunDesigns().end() ? 0.f : it->second.length;
}

void addShotgunFiles(const ItemRecord& item, std::vector<ItemFile>& out) {
  if (item.type != "Shotgun") return;
  MeshBuilder barrels;
  if (!shotgunBarrelMesh(item.id, barrels)) return;
  const std::string meshPath = shotgunBarrelMeshPath(item.id);
  out.push_back({meshPath + ".mesh.json", barrels.toJson()});
  const nlohmann::json firePoint = {{"name", "firePoint"},
                                    {"position", {0, kShotgunMuzzleY, shotgunBarrelLength(item.id) + 0.005f}}};
  if (!item.play2Path.empty()) {
    nlohmann::json barrel = meshChild(item.id + "-barrel", meshPath);
    barrel["children"] = {firePoint};
    out.push_back({item.play2Path + ".prefab.json", {{"object", barrel}}});
  }
  // The shop shows the whole gun: the barrels closed on the body.
  if (item.showPath.empty()) return;
  for (ItemFile& f : out) {
    if (f.file != item.showPath + ".prefab.json") continue;
    nlohmann::json& model = f.content["object"]["children"][0];
    nlohmann::json part = meshChild("barrels", meshPath);
    part["position"] = {kShotgunHinge.x, kShotgunHinge.y, kShotgunHinge.z};
    model["children"] = {part};
  }
}

std::vector<VenueMesh> shotgunCharacterMeshes() {
  std::vector<VenueMesh> out;
  auto add = [&](const std::string& path, auto build) {
    VenueMesh v{path, {}};
    build(v.mesh);
    out.push_back(std::move(v));
  };
  add("char/fp-shotgun-arms", shotgunArms);
  add("char/fp-shotgun-hands", [](MeshBuilder& m) { shotgunHands(m, kSkin); });
  add("char/fp-shotgun-glove", [](MeshBuilder& m) { shotgunHands(m, kGloveWhite); });
  add("char/figure-shotgun", shotgunFigure);
  add("fx/muzzle-flash", muzzleFlash);
  return out;
}

}  // namespace art
