#include "tools/art/bonus_targets.hpp"

#include <array>
#include <cmath>
#include <utility>

namespace art {

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kBoard = 0.025f;  // the boards' thickness
const P3 kFront{0, 0, -1}, kBack{0, 0, 1};

using Outline = std::vector<std::array<float, 2>>;

// A flat convex piece cut from a board: front face at z0, back at z0 +
// depth, and its edges. `outline` runs round the piece in either direction.
void plate(MeshBuilder& m, const Outline& outline, float z0, float depth, Color front, Color back) {
  const size_t n = outline.size();
  const auto at = [&](size_t i, float z) { return P3{outline[i % n][0], outline[i % n][1], z}; };
  for (size_t i = 1; i + 1 < n; ++i) {
    m.triangle({at(0, z0), at(i, z0), at(i + 1, z0)}, kFront, {front, front, front});
    m.triangle({at(0, z0 + depth), at(i, z0 + depth), at(i + 1, z0 + depth)}, kBack, {back, back, back});
  }
  float cx = 0, cy = 0;
  for (const auto& p : outline) cx += p[0], cy += p[1];
  cx /= static_cast<float>(n), cy /= static_cast<float>(n);
  const Color edge = shade(back, -0.1f);
  for (size_t i = 0; i < n; ++i) {
    const P3 a = at(i, z0), b = at(i + 1, z0);
    const float mx = (a.x + b.x) * 0.5f - cx, my = (a.y + b.y) * 0.5f - cy;
    m.quad({a, b, at(i + 1, z0 + depth), at(i, z0 + depth)}, P3{mx, my, 0}, edge);
  }
}

Outline circle(float x, float y, float r, int sides, float squash = 1) {
  Outline out;
  for (int i = 0; i < sides; ++i) {
    const float a = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    out.push_back({x + r * std::cos(a), y + r * squash * std::sin(a)});
  }
  return out;
}

// A ring of the bullseye painted on a front face at z (just in front of it).
void ring(MeshBuilder& m, float x, float y, float z, float outer, float inner, Color c, int sides = 28) {
  for (int i = 0; i < sides; ++i) {
    const float a0 = 2 * kPi * static_cast<float>(i) / static_cast<float>(sides);
    const float a1 = 2 * kPi * static_cast<float>(i + 1) / static_cast<float>(sides);
    const P3 o0{x + outer * std::cos(a0), y + outer * std::sin(a0), z};
    const P3 o1{x + outer * std::cos(a1), y + outer * std::sin(a1), z};
    if (inner <= 0) {
      m.triangle({P3{x, y, z}, o0, o1}, kFront, {c, c, c});
      continue;
    }
    const P3 i0{x + inner * std::cos(a0), y + inner * std::sin(a0), z};
    const P3 i1{x + inner * std::cos(a1), y + inner * std::sin(a1), z};
    m.quad({o0, o1, i1, i0}, kFront, c);
  }
}

void bullseye(MeshBuilder& m, float x, float y, float z, float r) {
  const Color white = hex(0xF4F1E8), black = hex(0x22252B), red = hex(0xD8342C);
  ring(m, x, y, z - 0.001f, r, r * 0.78f, white);
  ring(m, x, y, z - 0.002f, r * 0.78f, r * 0.52f, black);
  ring(m, x, y, z - 0.003f, r * 0.52f, r * 0.3f, white);
  ring(m, x, y, z - 0.004f, r * 0.3f, 0, red);
}

const Color kPost = hex(0x6B4F32);
const Color kPaper = hex(0xE9DFC6), kPaperBack = hex(0xB8A987);
const Color kFigureInk = hex(0x3A4A5C);

void stick(MeshBuilder& m, float top) {
  m.box({0, (top - 0.3f) * 0.5f, 0.02f}, {0.05f, top + 0.3f, 0.04f}, kPost);
}

// The silhouette: head, neck and shoulders over a chest that narrows to the
// waist, printed dark with a light bullseye.
void figure(MeshBuilder& m) {
  stick(m, 0.3f);
  const float z = 0;
  plate(m, {{-0.3f, 0.2f}, {0.3f, 0.2f}, {0.26f, 0.92f}, {0.12f, 1.02f}, {-0.12f, 1.02f}, {-0.26f, 0.92f}}, z, kBoard,
        kFigureInk, kPaperBack);
  plate(m, {{-0.06f, 1.0f}, {0.06f, 1.0f}, {0.06f, 1.1f}, {-0.06f, 1.1f}}, z, kBoard, kFigureInk, kPaperBack);
  plate(m, circle(0, 1.22f, 0.14f, 20, 1.1f), z, kBoard, kFigureInk, kPaperBack);
  bullseye(m, 0, 0.62f, z, 0.2f);
  ring(m, 0, 1.22f, z - 0.001f, 0.06f, 0.035f, kPaper, 20);
}

// The figure once hit: the post and the torn foot of the board.
void figureBroken(MeshBuilder& m) {
  stick(m, 0.3f);
  plate(m,
        {{-0.3f, 0.2f}, {0.3f, 0.2f}, {0.29f, 0.42f}, {0.16f, 0.5f}, {0.05f, 0.38f}, {-0.08f, 0.55f}, {-0.29f, 0.44f}},
        0, kBoard, kFigureInk, kPaperBack);
}

const Color kDuck = hex(0x2E7D4F), kDuckBody = hex(0x8A5A36), kBeak = hex(0xF2A22C);

// A duck in profile flying to the left: body, breast, head, beak, the wing
// raised, a small bullseye on the body.
void duck(MeshBuilder& m) {
  stick(m, 0.45f);
  const float z = 0;
  const Color back = shade(kDuckBody, -0.25f);
  plate(m, circle(0.02f, 0.68f, 0.3f, 24, 0.55f), z, kBoard, kDuckBody, back);
  plate(m, {{0.26f, 0.62f}, {0.44f, 0.74f}, {0.42f, 0.82f}, {0.24f, 0.74f}}, z, kBoard, kDuckBody, back);  // tail
  plate(m, circle(-0.3f, 0.9f, 0.12f, 18), z, kBoard, kDuck, back);
  plate(m, {{-0.22f, 0.72f}, {-0.12f, 0.72f}, {-0.2f, 0.86f}, {-0.3f, 0.84f}}, z, kBoard, kDuck, back);  // neck
  plate(m, {{-0.4f, 0.86f}, {-0.54f, 0.88f}, {-0.4f, 0.93f}}, z, kBoard, kBeak, shade(kBeak, -0.3f));
  plate(m, {{-0.06f, 0.72f}, {0.2f, 0.74f}, {0.28f, 1.08f}, {0.1f, 1.0f}}, z - 0.004f, kBoard * 0.5f,
        shade(kDuckBody, 0.18f), back);  // the wing up
  ring(m, -0.32f, 0.93f, z - 0.001f, 0.025f, 0, hex(0xF4F1E8), 12);
  bullseye(m, 0.0f, 0.62f, z - 0.005f, 0.11f);
}

void duckBroken(MeshBuilder& m) {
  stick(m, 0.45f);
  const Color back = shade(kDuckBody, -0.25f);
  plate(m, {{-0.16f, 0.5f}, {0.2f, 0.46f}, {0.3f, 0.58f}, {0.12f, 0.66f}, {0.02f, 0.56f}, {-0.12f, 0.64f}}, 0, kBoard,
        kDuckBody, back);
}

// A shard of board thrown out by a break.
void shard(MeshBuilder& m) {
  plate(m, {{-0.07f, -0.05f}, {0.08f, -0.03f}, {0.02f, 0.07f}}, -0.01f, 0.02f, kPaper, kPaperBack);
}

// The wall of planks the targets rise from: 1.3 m wide, 2 m down from its
// top at y = 0, with a capping board and the planks' seams.
void cover(MeshBuilder& m) {
  const Color wood = hex(0x8C6A43), dark = hex(0x5E4529);
  for (int i = 0; i < 5; ++i) {
    const float x = -0.65f + 0.13f + 0.26f * static_cast<float>(i);
    const Color c = i % 2 ? wood : shade(wood, 0.05f);
    m.box({x, -1.0f, -0.22f}, {0.25f, 2.0f, 0.06f}, c, shade(c, -0.2f), shade(c, 0.08f));
  }
  m.box({0, -0.03f, -0.25f}, {1.36f, 0.07f, 0.12f}, dark);
  m.box({0, -1.3f, -0.26f}, {1.32f, 0.08f, 0.02f}, dark);
}

}  // namespace

std::vector<VenueMesh> bonusTargetMeshes() {
  std::vector<VenueMesh> out;
  auto add = [&](const char* path, void (*build)(MeshBuilder&)) {
    VenueMesh v{path, {}};
    build(v.mesh);
    out.push_back(std::move(v));
  };
  add("target/bonus-figure", figure);
  add("target/bonus-figure-broken", figureBroken);
  add("target/bonus-duck", duck);
  add("target/bonus-duck-broken", duckBroken);
  add("target/bonus-shard", shard);
  add("target/bonus-cover", cover);
  return out;
}

}  // namespace art
