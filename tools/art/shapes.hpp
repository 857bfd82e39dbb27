#pragma once
// The shapes the item models are built from (boxes bent or tapered by their
// corners, side profiles made solid, tubes and limbs, flat panes), and the
// colours the shooter's skin and gloved hands share between the disciplines'
// rigs. Colours go in the vertices, as the venues' pieces have them.
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "tools/art/venues.hpp"

namespace art {

inline constexpr float kPi = std::numbers::pi_v<float>;

inline P3 operator+(P3 a, P3 b) {
  return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline P3 operator-(P3 a, P3 b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline P3 operator*(P3 a, float s) {
  return {a.x * s, a.y * s, a.z * s};
}
inline P3 cross(P3 a, P3 b) {
  return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline P3 normalised(P3 a) {
  const float l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
  return l > 1e-9f ? a * (1.f / l) : P3{0, 1, 0};
}

// ---- Shapes --------------------------------------------------------------

// Six faces between two loops of four corners (p[0..3] and p[4..7], in the
// same order round): a box bent, tapered or sheared as the corners say.
// Upper corners a little lighter, as the venues' pieces are.
inline void block(MeshBuilder& m, const std::array<P3, 8>& p, Color c) {
  P3 centre{};
  for (const P3& q : p) centre = centre + q * (1.f / 8.f);
  auto tone = [&](const P3& q) { return shade(c, q.y > centre.y ? 0.06f : -0.08f); };
  auto face = [&](std::array<P3, 4> q) {
    const P3 mid = (q[0] + q[1] + q[2] + q[3]) * 0.25f;
    m.quad(q, mid - centre, {tone(q[0]), tone(q[1]), tone(q[2]), tone(q[3])});
  };
  face({p[0], p[1], p[2], p[3]});
  face({p[4], p[5], p[6], p[7]});
  for (size_t i = 0; i < 4; ++i) face({p[i], p[(i + 1) % 4], p[4 + (i + 1) % 4], p[4 + i]});
}

// A side profile in the z-y plane (four corners round) made solid between
// x0 and x1: stocks, grips and frames.
inline void profile(MeshBuilder& m, std::array<std::array<float, 2>, 4> zy, float x0, float x1, Color c) {
  std::array<P3, 8> p;
  for (size_t i = 0; i < 4; ++i) {
    p[i] = {x0, zy[i][1], zy[i][0]};
    p[4 + i] = {x1, zy[i][1], zy[i][0]};
  }
  block(m, p, c);
}

// An axis-aligned box by its corners' ranges.
inline void cuboid(MeshBuilder& m, P3 lo, P3 hi, Color c) {
  m.box({(lo.x + hi.x) / 2, (lo.y + hi.y) / 2, (lo.z + hi.z) / 2}, {hi.x - lo.x, hi.y - lo.y, hi.z - lo.z}, c,
        shade(c, -0.12f), shade(c, 0.08f), true);
}

// A closed tube from a to b, tapering from radius ra to rb, `sides` faces
// round; its ends in `end`.
inline void tube(MeshBuilder& m, P3 a, P3 b, float ra, float rb, int sides, Color c, Color end) {
  const P3 d = normalised(b - a);
  const P3 u = normalised(std::fabs(d.y) < 0.9f ? cross(d, P3{0, 1, 0}) : cross(d, P3{1, 0, 0}));
  const P3 v = cross(d, u);
  // Turned half a face so that a flat face lies on top.
  auto at = [&](P3 centre, float r, int i) {
    const float t = 2 * kPi * (float(i) + 0.5f) / float(sides);
    return centre + u * (r * std::cos(t)) + v * (r * std::sin(t));
  };
  for (int i = 0; i < sides; ++i) {
    const float t = 2 * kPi * float(i + 1) / float(sides);
    const P3 out = u * std::cos(t) + v * std::sin(t);
    const P3 a0 = at(a, ra, i), a1 = at(a, ra, i + 1), b0 = at(b, rb, i), b1 = at(b, rb, i + 1);
    const Color lo = shade(c, -0.1f), hi = shade(c, 0.08f);
    const Color ca = a0.y + a1.y > 2 * a.y ? hi : lo;
    m.quad({a0, a1, b1, b0}, out, {ca, ca, ca, ca});
    m.triangle({a, a1, a0}, d * -1.f, {end, end, end});
    m.triangle({b, b0, b1}, d, {end, end, end});
  }
}
inline void tube(MeshBuilder& m, P3 a, P3 b, float r, int sides, Color c) {
  tube(m, a, b, r, r, sides, c, shade(c, -0.15f));
}

// A limb from a to b: a tapered tube with six faces.
inline void limb(MeshBuilder& m, P3 a, P3 b, float ra, float rb, Color c) {
  tube(m, a, b, ra, rb, 6, c, shade(c, -0.1f));
}

// A flat shape facing both ways (lenses, plates): a fan round `centre`.
inline void pane(MeshBuilder& m, P3 centre, const std::vector<P3>& outline, Color c) {
  for (size_t i = 0; i < outline.size(); ++i) {
    const P3 a = outline[i], b = outline[(i + 1) % outline.size()];
    const P3 n = cross(a - centre, b - centre);
    m.triangle({centre, a, b}, n, {c, c, c});
    m.triangle({centre, a, b}, n * -1.f, {c, c, c});
  }
}

inline const Color kSkin = hex(0xE8B48A);
// The gloved hands are drawn white and take the glove's colour from its
// material.
inline const Color kGloveWhite = hex(0xF4F4F4);

}  // namespace art
