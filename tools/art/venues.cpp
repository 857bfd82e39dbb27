// The venues as meshes: the indoor 10 m range (lanes, target carriers, walls,
// baffles and ceiling lights, the firing line and the benches), the outdoor
// clay field (ground, the trap house and the two pads, trees, distant
// hills), the menu venue and the bonus gallery. Each venue has its own
// colours; the shapes are shared.
#include "tools/art/venues.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numbers>

#include "tools/art/dice.hpp"

namespace art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;

P3 operator-(P3 a, P3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
P3 cross(P3 a, P3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
float dot3(P3 a, P3 b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

float rounded(float v) {
  return std::round(v * 1000.f) / 1000.f;
}

}  // namespace

void MeshBuilder::corner(P3 p, Color c, std::array<float, 2> uv) {
  vertices_.push_back(p);
  colours_.push_back(c);
  uv_.push_back(uv);
}

void MeshBuilder::quad(std::array<P3, 4> p, P3 outward, std::array<Color, 4> c,
                       std::array<std::array<float, 2>, 4> uv) {
  const int base = vertexCount();
  for (int i = 0; i < 4; ++i) corner(p[size_t(i)], c[size_t(i)], uv[size_t(i)]);
  // Clockwise seen from the front: the cross product of the first two edges
  // points out of the front face.
  const bool asGiven = dot3(cross(p[1] - p[0], p[2] - p[0]), outward) >= 0;
  for (int t : asGiven ? std::array<int, 6>{0, 1, 2, 0, 2, 3} : std::array<int, 6>{0, 2, 1, 0, 3, 2})
    triangles_.push_back(base + t);
}

void MeshBuilder::triangle(std::array<P3, 3> p, P3 outward, std::array<Color, 3> c) {
  const int base = vertexCount();
  for (int i = 0; i < 3; ++i) corner(p[size_t(i)], c[size_t(i)], {0, 0});
  const bool asGiven = dot3(cross(p[1] - p[0], p[2] - p[0]), outward) >= 0;
  for (int t : asGiven ? std::array<int, 3>{0, 1, 2} : std::array<int, 3>{0, 2, 1}) triangles_.push_back(base + t);
}

void MeshBuilder::box(P3 m, P3 s, Color side, Color foot, Color top, bool withBottom) {
  const float x0 = m.x - s.x / 2, x1 = m.x + s.x / 2, y0 = m.y - s.y / 2, y1 = m.y + s.y / 2, z0 = m.z - s.z / 2,
              z1 = m.z + s.z / 2;
  const std::array<Color, 4> sides{foot, side, side, foot};
  quad({P3{x0, y0, z0}, {x0, y1, z0}, {x1, y1, z0}, {x1, y0, z0}}, {0, 0, -1}, sides);
  quad({P3{x1, y0, z1}, {x1, y1, z1}, {x0, y1, z1}, {x0, y0, z1}}, {0, 0, 1}, sides);
  quad({P3{x0, y0, z1}, {x0, y1, z1}, {x0, y1, z0}, {x0, y0, z0}}, {-1, 0, 0}, sides);
  quad({P3{x1, y0, z0}, {x1, y1, z0}, {x1, y1, z1}, {x1, y0, z1}}, {1, 0, 0}, sides);
  quad({P3{x0, y1, z0}, {x0, y1, z1}, {x1, y1, z1}, {x1, y1, z0}}, {0, 1, 0}, top);
  if (withBottom) quad({P3{x0, y0, z0}, {x1, y0, z0}, {x1, y0, z1}, {x0, y0, z1}}, {0, -1, 0}, foot);
}

void MeshBuilder::slab(float x0, float z0, float x1, float z1, float y, Color c) {
  slab(x0, z0, x1, z1, y, {c, c, c, c});
}

void MeshBuilder::slab(float x0, float z0, float x1, float z1, float y, std::array<Color, 4> c) {
  // Colours: near left, far left, far right, near right.
  quad({P3{x0, y, z0}, {x0, y, z1}, {x1, y, z1}, {x1, y, z0}}, {0, 1, 0}, c, {{{0, 1}, {0, 0}, {1, 0}, {1, 1}}});
}

void MeshBuilder::cone(P3 b, float radius, float height, int sides, Color foot, Color tip) {
  const P3 apex{b.x, b.y + height, b.z};
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * kPi * float(i) / float(sides), a1 = 2 * kPi * float(i + 1) / float(sides);
    const P3 p0{b.x + radius * std::cos(a0), b.y, b.z + radius * std::sin(a0)};
    const P3 p1{b.x + radius * std::cos(a1), b.y, b.z + radius * std::sin(a1)};
    const float am = (a0 + a1) / 2;
    triangle({p0, apex, p1}, {std::cos(am), radius / height, std::sin(am)}, {foot, tip, foot});
  }
}

void MeshBuilder::post(P3 b, float radius, float height, int sides, Color c) {
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * kPi * float(i) / float(sides), a1 = 2 * kPi * float(i + 1) / float(sides);
    const float cx0 = b.x + radius * std::cos(a0), cz0 = b.z + radius * std::sin(a0);
    const float cx1 = b.x + radius * std::cos(a1), cz1 = b.z + radius * std::sin(a1);
    const float am = (a0 + a1) / 2;
    const Color foot = shade(c, -0.15f);
    quad({P3{cx0, b.y, cz0}, {cx0, b.y + height, cz0}, {cx1, b.y + height, cz1}, {cx1, b.y, cz1}},
         {std::cos(am), 0, std::sin(am)}, {foot, c, c, foot});
  }
}

void MeshBuilder::disc(P3 m, float radius, int sides, Color c) {
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * kPi * float(i) / float(sides), a1 = 2 * kPi * float(i + 1) / float(sides);
    triangle({m, P3{m.x + radius * std::cos(a0), m.y, m.z + radius * std::sin(a0)},
              P3{m.x + radius * std::cos(a1), m.y, m.z + radius * std::sin(a1)}},
             {0, 1, 0}, {c, c, c});
  }
}

nlohmann::json MeshBuilder::toJson() const {
  nlohmann::json v = nlohmann::json::array(), c = nlohmann::json::array(), uv = nlohmann::json::array();
  for (const P3& p : vertices_) v.push_back({rounded(p.x), rounded(p.y), rounded(p.z)});
  for (const Color& k : colours_) c.push_back({rounded(k.r), rounded(k.g), rounded(k.b), rounded(k.a)});
  for (const auto& t : uv_) uv.push_back({rounded(t[0]), rounded(t[1])});
  return {{"vertices", v}, {"colors", c}, {"uv", uv}, {"triangles", triangles_}};
}

namespace {

// ---- The indoor range ----------------------------------------------------

constexpr int kLanes = 7;  // the shooter's lane in the middle
constexpr float kLaneWidth = 1.1f;
constexpr float kRoomHalfWidth = kLanes * kLaneWidth / 2;  // 3.85 m
constexpr float kRoomBack = -2.5f, kBackstop = 11.f, kCeiling = 3.f;
constexpr float kTargetLine = 10.f, kFiringLine = 1.9f;
constexpr float kTargetHeight = 1.45f;

struct RangeLook {
  Color floor, floorLane, carpet, wall, wallFoot, wainscot, ceiling, baffle, backstop, trim, bench, accent, lamp;
};

RangeLook rangeLook(const std::string& venue) {
  if (venue == "bg-range02")  // warm wood and amber light
    return {hex(0x6B5A4A), hex(0x7A6855), hex(0x8C3B2E), hex(0xE8D3B0), hex(0xB89A74), hex(0x9C6B3E), hex(0xF2E6D2),
            hex(0x7E5A3A), hex(0x4A3A2C), hex(0xC08A4A), hex(0xA8763F), hex(0xF2B233), hex(0xFFE7B0)};
  if (venue == "bg-range03")  // the evening hall: deep teal, lamps warm
    return {hex(0x2E3B42), hex(0x36464E), hex(0x1F4F5C), hex(0x3F6873), hex(0x27434C), hex(0x213840), hex(0x4C6670),
            hex(0x1D2E35), hex(0x1A2328), hex(0x6FA3AF), hex(0x5C4A3A), hex(0xFF7A4D), hex(0xFFD9A0)};
  // bg-range01: a cool, bright club hall
  return {hex(0x7D8794), hex(0x8C96A3), hex(0x2F5E9E), hex(0xDCE5EE), hex(0xA9B6C4), hex(0x4E6B8C), hex(0xF4F7FA),
          hex(0x8FA0B3), hex(0x3B4654), hex(0x2D8CF0), hex(0x9AA7B5), hex(0xFFD23F), hex(0xF4FBFF)};
}

float laneCentre(int lane) {
  return -kRoomHalfWidth + kLaneWidth * (float(lane) + 0.5f);
}

void rangeRoom(MeshBuilder& m, MeshBuilder& decals, MeshBuilder& objects, const RangeLook& l) {
  const float w = kRoomHalfWidth;
  // The shooters' area, carpeted, and the range floor, lane by lane.
  m.slab(-w, kRoomBack, w, kFiringLine, 0, l.carpet);
  for (int i = 0; i < kLanes; ++i) {
    const float x0 = laneCentre(i) - kLaneWidth / 2, x1 = x0 + kLaneWidth;
    const Color c = i % 2 ? l.floor : l.floorLane;
    m.slab(x0, kFiringLine, x1, kBackstop, 0, {c, shade(c, -0.1f), shade(c, -0.1f), c});
    // The lane's edge line.
    decals.slab(x0, kFiringLine, x0 + 0.025f, kBackstop, 0.004f, shade(c, 0.25f));
  }
  // The firing line.
  decals.slab(-w, kFiringLine, w, kFiringLine + 0.08f, 0.006f, l.accent);
  // Side walls: a wainscot below, the wall above, darker towards the floor.
  for (float side : {-1.f, 1.f}) {
    const float x = side * w;
    const P3 in{-side, 0, 0};
    m.quad({P3{x, 0, kRoomBack}, {x, 1.1f, kRoomBack}, {x, 1.1f, kBackstop}, {x, 0, kBackstop}}, in,
           {shade(l.wainscot, -0.2f), l.wainscot, l.wainscot, shade(l.wainscot, -0.2f)});
    m.quad({P3{x, 1.1f, kRoomBack}, {x, kCeiling, kRoomBack}, {x, kCeiling, kBackstop}, {x, 1.1f, kBackstop}}, in,
           {l.wallFoot, l.wall, l.wall, l.wallFoot});
    objects.box({x - side * 0.02f, 1.12f, (kRoomBack + kBackstop) / 2}, {0.05f, 0.05f, kBackstop - kRoomBack}, l.trim);
    // Wall panels' joints.
    for (float z = 0.5f; z < kBackstop; z += 1.5f)
      objects.box({x - side * 0.01f, 2.05f, z}, {0.02f, 1.85f, 0.05f}, shade(l.wall, -0.12f));
  }
  // The back wall behind the shooters and the ceiling.
  m.quad({P3{-w, 0, kRoomBack}, {-w, kCeiling, kRoomBack}, {w, kCeiling, kRoomBack}, {w, 0, kRoomBack}}, {0, 0, 1},
         l.wall);
  m.quad({P3{-w, kCeiling, kRoomBack}, {-w, kCeiling, kBackstop}, {w, kCeiling, kBackstop}, {w, kCeiling, kRoomBack}},
         {0, -1, 0}, {l.ceiling, shade(l.ceiling, -0.15f), shade(l.ceiling, -0.15f), l.ceiling});
  // The backstop wall: dark, with a light band where the numbers hang.
  m.quad({P3{-w, 0, kBackstop}, {-w, kCeiling, kBackstop}, {w, kCeiling, kBackstop}, {w, 0, kBackstop}}, {0, 0, -1},
         {shade(l.backstop, -0.2f), shade(l.backstop, 0.1f), shade(l.backstop, 0.1f), shade(l.backstop, -0.2f)});
  objects.box({0, 2.2f, kBackstop - 0.06f}, {2 * w, 0.5f, 0.1f}, l.trim);
  // Baffles hanging across the range, keeping stray shots in.
  for (float z : {3.6f, 6.0f, 8.4f}) objects.box({0, kCeiling - 0.28f, z}, {2 * w, 0.56f, 0.12f}, l.baffle);
  // Benches at the firing line, one per lane, with their legs and a rest.
  for (int i = 0; i < kLanes; ++i) {
    const float x = laneCentre(i);
    objects.box({x, 0.76f, 1.3f}, {kLaneWidth - 0.16f, 0.05f, 0.62f}, l.bench, shade(l.bench, -0.2f),
                shade(l.bench, 0.1f));
    for (float dx : {-0.45f, 0.45f}) objects.box({x + dx, 0.37f, 1.3f}, {0.05f, 0.74f, 0.5f}, shade(l.bench, -0.3f));
    objects.box({x + 0.3f, 0.83f, 1.15f}, {0.18f, 0.09f, 0.16f}, shade(l.trim, -0.2f));
  }
  // The partitions between the shooting places.
  for (int i = 1; i < kLanes; ++i) {
    const float x = laneCentre(i) - kLaneWidth / 2;
    objects.box({x, 1.0f, 0.6f}, {0.05f, 2.0f, 2.2f}, l.trim, shade(l.trim, -0.3f), shade(l.trim, 0.1f));
  }
}

void rangeCarriers(MeshBuilder& m, const RangeLook& l) {
  const Color steel = hex(0x55657A), card = hex(0xF4F1E8);
  for (int i = 0; i < kLanes; ++i) {
    const float x = laneCentre(i);
    // The rail from the firing line to the target line, under the ceiling.
    m.box({x, kCeiling - 0.05f, (kFiringLine + kTargetLine) / 2 + 0.3f},
          {0.05f, 0.05f, kTargetLine - kFiringLine + 0.8f}, steel);
    // The carrier on the rail, its hanger and the card holder.
    m.box({x, kCeiling - 0.14f, kTargetLine}, {0.26f, 0.14f, 0.2f}, shade(l.trim, -0.1f));
    m.box({x, (kCeiling - 0.2f + kTargetHeight + 0.2f) / 2, kTargetLine + 0.02f},
          {0.02f, kCeiling - kTargetHeight - 0.4f, 0.02f}, steel);
    m.box({x, kTargetHeight + 0.2f, kTargetLine + 0.02f}, {0.34f, 0.025f, 0.03f}, steel);
    m.box({x, kTargetHeight, kTargetLine + 0.025f}, {0.3f, 0.36f, 0.02f}, card, card, card);
    // The backstop plate behind the card.
    m.box({x, kTargetHeight, kBackstop - 0.1f}, {0.9f, 1.1f, 0.1f}, shade(l.backstop, 0.15f));
  }
}

void rangeLights(MeshBuilder& m, const RangeLook& l) {
  // Light panels in the ceiling between the baffles, and the flood bar over
  // the targets.
  for (int i = 0; i < kLanes; i += 2) {
    const float x = laneCentre(i) + kLaneWidth / 2;
    for (float z : {-0.5f, 2.4f, 4.8f, 7.2f})
      m.quad({P3{x - 0.3f, kCeiling - 0.01f, z},
              {x - 0.3f, kCeiling - 0.01f, z + 0.9f},
              {x + 0.3f, kCeiling - 0.01f, z + 0.9f},
              {x + 0.3f, kCeiling - 0.01f, z}},
             {0, -1, 0}, l.lamp);
  }
  m.box({0, 2.55f, kTargetLine - 0.6f}, {2 * kRoomHalfWidth, 0.08f, 0.16f}, l.lamp, l.lamp, shade(l.lamp, -0.3f), true);
}

// The faces of the target cards, textured with the paper target.
void rangeFaces(MeshBuilder& m) {
  for (int i = 0; i < kLanes; ++i) {
    const float x = laneCentre(i), h = 0.13f, z = kTargetLine + 0.01f;
    m.quad({P3{x - h, kTargetHeight - h, z},
            {x - h, kTargetHeight + h, z},
            {x + h, kTargetHeight + h, z},
            {x + h, kTargetHeight - h, z}},
           {0, 0, -1}, {hex(0xFFFFFF), hex(0xFFFFFF), hex(0xFFFFFF), hex(0xFFFFFF)},
           {{{0, 0}, {0, 1}, {1, 1}, {1, 0}}});
  }
}

// The lane numbers over the backstop, one cell of the number strip each
// (a mesh's texture points run up from the picture's foot).
void rangeNumbers(MeshBuilder& m) {
  for (int i = 0; i < kLanes; ++i) {
    const float x = laneCentre(i), z = kBackstop - 0.12f, u0 = float(i) / 8.f, u1 = float(i + 1) / 8.f;
    const Color white = hex(0xFFFFFF);
    m.quad({P3{x - 0.22f, 2.02f, z}, {x - 0.22f, 2.38f, z}, {x + 0.22f, 2.38f, z}, {x + 0.22f, 2.02f, z}}, {0, 0, -1},
           {white, white, white, white}, {{{u0, 0}, {u0, 1}, {u1, 1}, {u1, 0}}});
  }
}

// ---- The outdoor field ---------------------------------------------------

struct FieldLook {
  Color grassNear, grassFar, stripe, concrete, house, houseTrim, treeDark, treeLight, trunk, hillNear, hillFar, roof,
      wall;
  bool trapHouse = true;
};

FieldLook fieldLook(const std::string& venue) {
  if (venue == "bg-field02")  // autumn
    return {hex(0xA8B85A), hex(0xC9B867), hex(0xB9C46A), hex(0xC9C2B4), hex(0x6E7F5A), hex(0xF5862A), hex(0x8E3F1E),
            hex(0xE08A2E), hex(0x5A3A24), hex(0x9A8A5A), hex(0xA9A7A0), hex(0x8C3B2E), hex(0xE8DCC4)};
  if (venue == "bg-field03")  // evening
    return {hex(0x4E6E3A), hex(0x5E6A48), hex(0x567844), hex(0x9C948E), hex(0x4A5848), hex(0xFF8A4D), hex(0x1F3324),
            hex(0x2F4A2E), hex(0x2E2420), hex(0x5A4A6A), hex(0x7A6A8A), hex(0x4A2E3A), hex(0xC9B4A8)};
  if (venue == "bg-1")  // the menus: calm, a clubhouse lawn with no trap
    return {hex(0x6FBF5A), hex(0x9CCB7A), hex(0x7CCB64), hex(0xE3E6EA), hex(0x5B6B7F), hex(0x2D8CF0), hex(0x2F6E3C),
            hex(0x4E9A4A), hex(0x6A4A34), hex(0x7FAFA0), hex(0xA9C4CF), hex(0x2D5C9E), hex(0xF4F1EA), false};
  // bg-field01: a bright summer morning
  return {hex(0x5DB04A), hex(0x8CC56A), hex(0x6CBF56), hex(0xD8D8D2), hex(0x4F7F4A), hex(0xF5862A), hex(0x24603A),
          hex(0x3F8A44), hex(0x5A3E2A), hex(0x7DAE9A), hex(0xA4C6D0), hex(0xA6452E), hex(0xF2EDE2)};
}

uint32_t seedOf(const std::string& s) {
  uint32_t h = 2166136261u;
  for (char c : s) h = (h ^ static_cast<uint8_t>(c)) * 16777619u;
  return h;
}

void fieldGround(MeshBuilder& m, MeshBuilder& decals, const FieldLook& l) {
  // The ground as bands from the shooter out to the hills, lighter with
  // distance; mown stripes run down the field towards the trees.
  // Tiles grow with distance and the ground widens with it, far enough to
  // the sides for a landscape window; small tiles near the shooter.
  const float bands[] = {-2, 4, 8, 14, 22, 34, 50, 75, 110, 160, 240, 360, 520, 700, 900};
  const float far = bands[std::size(bands) - 1];
  for (size_t i = 0; i + 1 < std::size(bands); ++i) {
    const float z0 = bands[i], z1 = bands[i + 1];
    const float half = std::min(1400.f, 20.f + z1 * 2.2f), tile = std::max(3.f, z1 * 0.6f);
    const int tiles = std::max(1, int(std::ceil(2 * half / tile)));
    const Color c0 = mix(l.grassNear, l.grassFar, std::sqrt(std::max(0.f, z0) / far)),
                c1 = mix(l.grassNear, l.grassFar, std::sqrt(z1 / far));
    for (int t = 0; t < tiles; ++t) {
      const float x0 = -half + 2 * half * float(t) / float(tiles), x1 = -half + 2 * half * float(t + 1) / float(tiles);
      m.slab(x0, z0, x1, z1, 0, {c0, c1, c1, c0});
    }
  }
  for (int s = -8; s <= 8; s += 2) {
    const float x0 = float(s) * 4.f - 2.f;
    decals.slab(x0, 3, x0 + 4, 60, 0.02f,
                {l.stripe, mix(l.stripe, l.grassFar, 0.5f), mix(l.stripe, l.grassFar, 0.5f), l.stripe});
  }
}

void fieldPads(MeshBuilder& m, MeshBuilder& decals, const FieldLook& l) {
  // The shooter's pad and the next station's, with the path out to the trap.
  m.box({0, 0.05f, 1.5f}, {2.0f, 0.1f, 5.0f}, l.concrete);
  m.box({2.9f, 0.05f, 4.5f}, {2.0f, 0.1f, 5.0f}, shade(l.concrete, -0.05f));
  decals.slab(-0.35f, 4, 0.35f, 13.5f, 0.03f, shade(l.concrete, -0.12f));
  for (float x : {0.f, 2.9f}) {
    const float z = x == 0 ? 3.7f : 6.7f;
    m.box({x, 0.105f, z}, {1.4f, 0.012f, 0.08f}, hex(0xFFFFFF));
  }
  m.post({3.7f, 0.1f, 6.6f}, 0.04f, 0.8f, 6, hex(0xF4F4F4));
  m.box({3.7f, 0.95f, 6.6f}, {0.24f, 0.24f, 0.04f}, l.houseTrim);
}

void fieldTrapHouse(MeshBuilder& m, const FieldLook& l) {
  // Low and sunk into a grass mound, its roof at the shooters' feet level,
  // an orange band along the front.
  const float z = 15.5f;
  m.box({0, 0.5f, z}, {3.6f, 1.0f, 2.8f}, l.house, shade(l.house, -0.25f), shade(l.house, 0.15f));
  m.box({0, 1.03f, z}, {3.8f, 0.08f, 3.0f}, shade(l.house, 0.25f));
  m.box({0, 0.8f, z - 1.41f}, {3.6f, 0.14f, 0.04f}, l.houseTrim);
  // The mound in front.
  const Color g0 = l.grassNear, g1 = shade(l.grassNear, 0.1f);
  m.quad({P3{-3.f, 0, z - 3.f}, {-1.9f, 0.6f, z - 1.5f}, {1.9f, 0.6f, z - 1.5f}, {3.f, 0, z - 3.f}}, {0, 1, -1},
         {g0, g1, g1, g0});
  // The marker posts on either side.
  for (float x : {-12.f, 12.f}) {
    m.post({x, 0, 22}, 0.08f, 2.2f, 6, hex(0xF4F4F4));
    m.box({x, 2.3f, 22}, {0.5f, 0.3f, 0.04f}, l.houseTrim);
  }
}

void clubhouse(MeshBuilder& m, MeshBuilder& windows, const FieldLook& l, float x, float z, float width) {
  const float depth = 6, height = 3.2f;
  m.box({x, height / 2, z}, {width, height, depth}, l.wall, shade(l.wall, -0.2f), l.wall);
  // A pitched roof.
  const float x0 = x - width / 2 - 0.4f, x1 = x + width / 2 + 0.4f, z0 = z - depth / 2 - 0.6f,
              z1 = z + depth / 2 + 0.6f;
  const float ridge = height + 1.8f;
  m.quad({P3{x0, height, z0}, {x0, ridge, z}, {x1, ridge, z}, {x1, height, z0}}, {0, 1, -1},
         {l.roof, shade(l.roof, 0.15f), shade(l.roof, 0.15f), l.roof});
  m.quad({P3{x0, height, z1}, {x0, ridge, z}, {x1, ridge, z}, {x1, height, z1}}, {0, 1, 1}, l.roof);
  m.triangle({P3{x0 + 0.4f, height, z0 + 0.6f}, {x0 + 0.4f, ridge, z}, {x0 + 0.4f, height, z1 - 0.6f}}, {-1, 0, 0},
             {l.wall, l.wall, l.wall});
  m.triangle({P3{x1 - 0.4f, height, z0 + 0.6f}, {x1 - 0.4f, ridge, z}, {x1 - 0.4f, height, z1 - 0.6f}}, {1, 0, 0},
             {l.wall, l.wall, l.wall});
  // Windows along the front, flat panes drawn over the wall (a layer of
  // their own: sorted with the wall, the far ones would sink behind it).
  for (float wx = x - width / 2 + 1.2f; wx < x + width / 2 - 0.8f; wx += 2.0f) {
    const float zf = z - depth / 2 - 0.02f;
    const Color glass = hex(0x3E5A78), sky = hex(0x9FC4E8);
    windows.quad({P3{wx - 0.55f, 1.2f, zf}, {wx - 0.55f, 2.2f, zf}, {wx + 0.55f, 2.2f, zf}, {wx + 0.55f, 1.2f, zf}},
                 {0, 0, -1}, {glass, sky, sky, glass});
  }
}

void tree(MeshBuilder& m, Dice& d, const FieldLook& l, float x, float z, float scale) {
  const Color dark = mix(l.treeDark, l.treeLight, d.between(0, 0.4f)),
              light = mix(l.treeDark, l.treeLight, d.between(0.5f, 1));
  m.post({x, 0, z}, 0.25f * scale, 2.5f * scale, 5, l.trunk);
  if (d.next() < 0.55f) {
    // A conifer: three stacked cones.
    for (int k = 0; k < 3; ++k)
      m.cone({x, (1.8f + 2.4f * float(k)) * scale, z}, (2.4f - 0.6f * float(k)) * scale, 4.2f * scale, 7, dark, light);
  } else {
    // A broad crown: a squat double cone.
    const float r = d.between(2.6f, 3.6f) * scale, y = 3.4f * scale;
    m.cone({x, y + 2.f * scale, z}, r, 3.4f * scale, 8, dark, light);
    m.cone({x, y, z}, r * 0.8f, 2.0f * scale, 8, shade(dark, -0.1f), dark);
  }
}

void fieldTrees(MeshBuilder& m, const FieldLook& l, uint32_t seed) {
  Dice d(seed);
  for (float x = -160; x <= 160; x += d.between(5.f, 9.f)) tree(m, d, l, x, d.between(70, 95), d.between(1.6f, 2.5f));
  for (float x = -300; x <= 300; x += d.between(9.f, 15.f))
    tree(m, d, l, x, d.between(150, 210), d.between(2.2f, 3.2f));
  // A few near the pads for scale.
  tree(m, d, l, -14, 12, 1.4f);
  tree(m, d, l, 17, 26, 1.6f);
  tree(m, d, l, -24, 34, 1.8f);
}

void ridge(MeshBuilder& m, Dice& d, float z, float halfWidth, float base, float amp, Color foot, Color top) {
  const int steps = 48;
  const float p1 = d.between(0, 6), p2 = d.between(0, 6);
  auto height = [&](float x) {
    const float t = x / halfWidth;
    return base + amp * (0.55f + 0.3f * std::sin(t * 5.f + p1) + 0.15f * std::sin(t * 13.f + p2));
  };
  for (int i = 0; i < steps; ++i) {
    const float x0 = -halfWidth + 2 * halfWidth * float(i) / steps,
                x1 = -halfWidth + 2 * halfWidth * float(i + 1) / steps;
    const float h0 = height(x0), h1 = height(x1);
    m.quad({P3{x0, -1, z}, {x0, h0, z}, {x1, h1, z}, {x1, -1, z}}, {0, 0, -1}, {foot, top, top, foot});
  }
}

void fieldHills(MeshBuilder& m, const FieldLook& l, uint32_t seed) {
  Dice d(seed + 7);
  ridge(m, d, 600, 1400, 40, 90, l.hillFar, shade(l.hillFar, 0.12f));
  ridge(m, d, 380, 1000, 10, 50, l.hillNear, shade(l.hillNear, 0.1f));
}

// ---- The bonus gallery ---------------------------------------------------

constexpr float kGalleryHalfWidth = 3.4f, kGalleryBack = 8.f, kGalleryTop = 3.6f;

void galleryRoom(MeshBuilder& m, MeshBuilder& objects) {
  const float w = kGalleryHalfWidth;
  const Color floor = hex(0x5A3A2C), red = hex(0xD8434F), cream = hex(0xFFF1D6), purple = hex(0x6A3FD1),
              wood = hex(0xB8743C), gold = hex(0xFFC53D);
  // Boards of the floor.
  for (int i = 0; i < 14; ++i) {
    const float x0 = -w + float(i) * (2 * w / 14);
    m.slab(x0, -1, x0 + 2 * w / 14, kGalleryBack, 0, i % 2 ? floor : shade(floor, 0.08f));
  }
  // The back wall in stripes.
  for (int i = 0; i < 17; ++i) {
    const float x0 = -w + float(i) * (2 * w / 17), x1 = x0 + 2 * w / 17;
    const Color c = i % 2 ? red : cream;
    m.quad({P3{x0, 0, kGalleryBack},
            {x0, kGalleryTop, kGalleryBack},
            {x1, kGalleryTop, kGalleryBack},
            {x1, 0, kGalleryBack}},
           {0, 0, -1}, {shade(c, -0.25f), c, c, shade(c, -0.25f)});
  }
  // Side walls and the ceiling, purple.
  for (float side : {-1.f, 1.f}) {
    const float x = side * w;
    m.quad({P3{x, 0, -1}, {x, kGalleryTop, -1}, {x, kGalleryTop, kGalleryBack}, {x, 0, kGalleryBack}}, {-side, 0, 0},
           {shade(purple, -0.3f), purple, purple, shade(purple, -0.3f)});
  }
  m.quad(
      {P3{-w, kGalleryTop, -1}, {-w, kGalleryTop, kGalleryBack}, {w, kGalleryTop, kGalleryBack}, {w, kGalleryTop, -1}},
      {0, -1, 0}, shade(purple, -0.35f));
  // Three rails where the targets pop up, with their back boards.
  for (int r = 0; r < 3; ++r) {
    const float y = 0.9f + 0.8f * float(r), z = kGalleryBack - 2.4f + 0.9f * float(r);
    objects.box({0, y, z}, {2 * w - 0.4f, 0.12f, 0.5f}, wood, shade(wood, -0.2f), shade(wood, 0.1f));
    objects.box({0, y + 0.07f, z - 0.24f}, {2 * w - 0.4f, 0.03f, 0.03f}, gold);
    objects.box({0, y / 2, z + 0.1f}, {2 * w - 0.4f, y, 0.3f}, shade(purple, -0.25f));
  }
  // The counter in front of the shooter, with its striped front.
  objects.box({0, 1.0f, 1.4f}, {2 * w, 0.08f, 0.7f}, wood, shade(wood, -0.2f), shade(wood, 0.15f));
  for (int i = 0; i < 34; ++i) {
    const float x0 = -w + float(i) * (2 * w / 34), x1 = x0 + 2 * w / 34;
    const Color c = i % 2 ? purple : gold;
    objects.quad({P3{x0, 0, 1.05f}, {x0, 0.96f, 1.05f}, {x1, 0.96f, 1.05f}, {x1, 0, 1.05f}}, {0, 0, -1}, c);
  }
  // The awning along the top: scallops in red and cream.
  const float z = 2.6f, top = kGalleryTop - 0.5f;
  for (int i = 0; i < 12; ++i) {
    const float x0 = -w + float(i) * (2 * w / 12), x1 = x0 + 2 * w / 12, xm = (x0 + x1) / 2;
    const Color c = i % 2 ? red : cream;
    objects.quad({P3{x0, top - 0.35f, z}, {x0, top, z}, {x1, top, z}, {x1, top - 0.35f, z}}, {0, 0, -1}, c);
    objects.triangle({P3{x0, top - 0.35f, z}, {xm, top - 0.6f, z}, {x1, top - 0.35f, z}}, {0, 0, -1}, {c, c, c});
  }
  // Painted bull's-eyes on the back wall, over the top rail.
  for (int i = 0; i < 5; ++i) {
    const float x = -2.4f + 1.2f * float(i), y = 2.95f;
    for (int ring = 0; ring < 3; ++ring) {
      const float radius = 0.32f - 0.1f * float(ring);
      const Color c = ring % 2 ? cream : (i % 2 ? purple : red);
      const float zz = kGalleryBack - 0.01f - 0.005f * float(ring);
      for (int k = 0; k < 20; ++k) {
        const float a0 = 2 * kPi * float(k) / 20, a1 = 2 * kPi * float(k + 1) / 20;
        objects.triangle({P3{x, y, zz},
                          {x + radius * std::cos(a0), y + radius * std::sin(a0), zz},
                          {x + radius * std::cos(a1), y + radius * std::sin(a1), zz}},
                         {0, 0, -1}, {c, c, c});
      }
    }
  }
  // Posts holding the awning.
  for (float x : {-w + 0.15f, w - 0.15f}) objects.box({x, kGalleryTop / 2, z}, {0.16f, kGalleryTop, 0.16f}, gold);
}

void galleryLights(MeshBuilder& m) {
  const Color bulb = hex(0xFFF1A8), warm = hex(0xFFB84D);
  int k = 0;
  for (float x = -kGalleryHalfWidth + 0.3f; x <= kGalleryHalfWidth - 0.2f; x += 0.42f, ++k)
    m.box({x, kGalleryTop - 1.15f, 2.57f}, {0.09f, 0.09f, 0.04f}, k % 2 ? warm : bulb, k % 2 ? warm : bulb, bulb);
  for (float side : {-1.f, 1.f})
    for (float y = 0.5f; y < kGalleryTop - 1.1f; y += 0.42f, ++k)
      m.box({side * (kGalleryHalfWidth - 0.15f), y, 2.5f}, {0.09f, 0.09f, 0.04f}, k % 2 ? warm : bulb,
            k % 2 ? warm : bulb, bulb);
  // A lamp bar over the rails.
  m.box({0, kGalleryTop - 0.15f, kGalleryBack - 2.5f}, {2 * kGalleryHalfWidth - 0.4f, 0.06f, 0.14f}, bulb, bulb, bulb,
        true);
}

}  // namespace

const std::vector<std::string>& venueNames() {
  static const std::vector<std::string> names = {"bg-range01", "bg-range02", "bg-range03", "bg-field01",
                                                 "bg-field02", "bg-field03", "bg-1",       "bg-bonus"};
  return names;
}

std::vector<VenueMesh> allVenueMeshes() {
  std::vector<VenueMesh> out;
  auto add = [&](const std::string& venue, const std::string& part, auto build) {
    VenueMesh v{"venue/" + venue + "/" + part, {}};
    build(v.mesh);
    out.push_back(std::move(v));
  };
  for (const std::string& venue : venueNames()) {
    if (venue.starts_with("bg-range")) {
      const RangeLook l = rangeLook(venue);
      MeshBuilder shell, decals, objects;
      rangeRoom(shell, decals, objects, l);
      rangeCarriers(objects, l);
      out.push_back({"venue/" + venue + "/shell", std::move(shell)});
      out.push_back({"venue/" + venue + "/decals", std::move(decals)});
      out.push_back({"venue/" + venue + "/objects", std::move(objects)});
      add(venue, "lights", [&](MeshBuilder& m) { rangeLights(m, l); });
    } else if (venue == "bg-bonus") {
      MeshBuilder shell, objects;
      galleryRoom(shell, objects);
      out.push_back({"venue/" + venue + "/shell", std::move(shell)});
      out.push_back({"venue/" + venue + "/objects", std::move(objects)});
      add(venue, "lights", galleryLights);
    } else {
      const FieldLook l = fieldLook(venue);
      const uint32_t seed = seedOf(venue);
      MeshBuilder ground, decals, scenery, windows;
      fieldGround(ground, decals, l);
      fieldPads(scenery, decals, l);
      if (l.trapHouse) {
        fieldTrapHouse(scenery, l);
        clubhouse(scenery, windows, l, -26, 18, 10);
      } else {
        clubhouse(scenery, windows, l, -2, 26, 14);
      }
      fieldTrees(scenery, l, seed);
      out.push_back({"venue/" + venue + "/ground", std::move(ground)});
      out.push_back({"venue/" + venue + "/decals", std::move(decals)});
      out.push_back({"venue/" + venue + "/scenery", std::move(scenery)});
      out.push_back({"venue/" + venue + "/windows", std::move(windows)});
      add(venue, "hills", [&](MeshBuilder& m) { fieldHills(m, l, seed); });
    }
  }
  // Shared by the three ranges.
  add("range", "faces", [](MeshBuilder& m) { rangeFaces(m); });
  add("range", "numbers", [](MeshBuilder& m) { rangeNumbers(m); });
  return out;
}

}  // namespace art
