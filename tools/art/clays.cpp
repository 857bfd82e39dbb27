#include "tools/art/clays.hpp"

#include <array>
#include <cmath>
#include <numbers>
#include <string>

namespace art {

namespace {

constexpr float kPi = std::numbers::pi_v<float>;
constexpr float R = kClayRadius, H = kClayHeight;

struct RY {
  float r, y;
};

// The clay's cross-section as a loop: over the dome from the centre out, the
// shoulder ring, down the rim, and back in under it.
const std::array<RY, 13>& profile() {
  static const std::array<RY, 13> p{{{0, H},
                                     {0.3f * R, 0.97f * H},
                                     {0.55f * R, 0.88f * H},
                                     {0.72f * R, 0.72f * H},
                                     {0.74f * R, 0.62f * H},
                                     {0.81f * R, 0.62f * H},
                                     {0.93f * R, 0.45f * H},
                                     {R, 0.3f * H},
                                     {R, 0.05f * H},
                                     {0.93f * R, 0},
                                     {0.88f * R, 0.18f * H},
                                     {0.3f * R, 0.3f * H},
                                     {0, 0.32f * H}}};
  return p;
}

// The colour of each profile segment: the dome, the ring, the rim, below.
Color segmentColour(size_t i) {
  const Color orange = hex(0xF26B1D), ring = hex(0xFF8A3D), rim = hex(0xD9561A), under = hex(0x3A2A22);
  if (i == 4) return ring;
  if (i >= 6 && i <= 7) return rim;
  if (i >= 8) return under;
  return orange;
}

// A light from above and in front, so the dome reads as round.
Color lit(Color c, P3 n) {
  const float l = (0.3f * n.x + 1.0f * n.y - 0.4f * n.z) / 1.118f;
  return shade(c, (l - 0.4f) * 0.35f);
}

P3 at(RY p, float a, P3 off) {
  return {p.r * std::cos(a) - off.x, p.y - off.y, p.r * std::sin(a) - off.z};
}

// The clay between the angles a0 and a1 (radians), moved by -off; closed
// with the cross-sections at both ends unless it is the whole round.
void claySector(MeshBuilder& m, float a0, float a1, P3 off, bool closed) {
  const auto& p = profile();
  const int steps = std::max(2, int(std::ceil((a1 - a0) / (2 * kPi) * 40)));
  for (int s = 0; s < steps; ++s) {
    const float b0 = a0 + (a1 - a0) * float(s) / float(steps), b1 = a0 + (a1 - a0) * float(s + 1) / float(steps);
    const float bm = (b0 + b1) / 2;
    for (size_t i = 0; i + 1 < p.size(); ++i) {
      const float nr = -(p[i + 1].y - p[i].y), ny = p[i + 1].r - p[i].r;
      const float len = std::sqrt(nr * nr + ny * ny);
      const P3 n{nr / len * std::cos(bm), ny / len, nr / len * std::sin(bm)};
      const Color c = lit(segmentColour(i), n);
      m.quad({at(p[i], b0, off), at(p[i], b1, off), at(p[i + 1], b1, off), at(p[i + 1], b0, off)}, n, c);
    }
  }
  if (!closed) return;
  // The broken faces: the cross-section fanned from a point inside it.
  const Color broken = hex(0xC9A27E);
  const RY inside{0.6f * R, 0.4f * H};
  for (float a : {a0, a1}) {
    const P3 n = a == a0 ? P3{std::sin(a), 0, -std::cos(a)} : P3{-std::sin(a), 0, std::cos(a)};
    for (size_t i = 0; i + 1 < p.size(); ++i)
      m.triangle({at(inside, a, off), at(p[i], a, off), at(p[i + 1], a, off)}, n,
                 {broken, shade(broken, -0.1f), shade(broken, -0.1f)});
  }
}

// The fragments' angles in degrees: uneven, as a clay breaks.
constexpr std::array<float, kClayFragments + 1> kCuts{0, 50, 115, 170, 235, 295, 360};

void trapMachine(MeshBuilder& m) {
  const Color concrete = hex(0xA7A39A), body = hex(0x3C6E47), steel = hex(0x6B7480), orange = hex(0xF26B1D);
  // Below the origin: the launch point is the arm's tip.
  m.box({0, -0.52f, -0.25f}, {1.0f, 0.16f, 1.1f}, concrete);
  m.box({0, -0.3f, -0.35f}, {0.5f, 0.28f, 0.6f}, body);
  m.box({0, -0.14f, -0.35f}, {0.56f, 0.04f, 0.66f}, shade(body, 0.15f));
  // The magazine of clays beside the arm, a stack on a spindle.
  m.post({-0.16f, -0.12f, -0.45f}, 0.015f, 0.42f, 6, steel);
  for (int k = 0; k < 6; ++k) {
    const float y = -0.1f + 0.045f * float(k);
    m.post({-0.16f, y, -0.45f}, 0.16f, 0.03f, 14, shade(orange, k % 2 ? -0.08f : 0.f));
    m.disc({-0.16f, y + 0.03f, -0.45f}, 0.16f, 14, shade(orange, 0.12f));
  }
  // The throwing arm from its pivot to the tip under the origin, and the
  // spring behind it.
  m.post({0.12f, -0.12f, -0.45f}, 0.035f, 0.1f, 8, steel);
  m.box({0.06f, -0.03f, -0.2f}, {0.05f, 0.03f, 0.5f}, steel);
  m.box({0.02f, -0.02f, 0.02f}, {0.2f, 0.012f, 0.16f}, shade(steel, 0.2f));
  m.box({0.2f, -0.1f, -0.62f}, {0.04f, 0.04f, 0.24f}, shade(steel, -0.2f));
}

}  // namespace

std::vector<P3> clayFragmentCentres() {
  std::vector<P3> out;
  for (int f = 0; f < kClayFragments; ++f) {
    const float mid = (kCuts[size_t(f)] + kCuts[size_t(f) + 1]) / 2 * kPi / 180;
    out.push_back({0.6f * R * std::cos(mid), 0.5f * H, 0.6f * R * std::sin(mid)});
  }
  return out;
}

std::vector<VenueMesh> clayMeshes() {
  std::vector<VenueMesh> out;
  VenueMesh body{"clay/body", {}};
  claySector(body.mesh, 0, 2 * kPi, {0, 0, 0}, false);
  out.push_back(std::move(body));
  const std::vector<P3> centres = clayFragmentCentres();
  for (int f = 0; f < kClayFragments; ++f) {
    VenueMesh piece{"clay/fragment-" + std::to_string(f), {}};
    claySector(piece.mesh, kCuts[size_t(f)] * kPi / 180, kCuts[size_t(f) + 1] * kPi / 180, centres[size_t(f)], true);
    out.push_back(std::move(piece));
  }
  VenueMesh pad{"clay/pad", {}};
  trapMachine(pad.mesh);
  out.push_back(std::move(pad));
  return out;
}

}  // namespace art
