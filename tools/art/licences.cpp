// The licences' shop models: a badge standing up, a shield in the tier's
// colour (slate, bronze, silver, gold, purple, as the licence pictures) with
// a paper plate across it and a gold star per tier above the first. It faces
// -z, where the shop's camera stands, once the showcase turns it round.
#include <string>

#include "tools/art/items.hpp"
#include "tools/art/style.hpp"

namespace art {

using namespace style;

namespace {

Color tierColour(int tier) {
  switch (tier) {
    case 1: return kBronze;
    case 2: return kSilver;
    case 3: return kGold;
    case 4: return kPurple;
    default: return kSlate;
  }
}

}  // namespace

bool licenceMesh(const ItemRecord& item, MeshBuilder& out) {
  // "license01" is the first tier.
  const std::string digits = item.id.size() >= 2 ? item.id.substr(item.id.size() - 2) : "";
  if (digits.size() != 2 || digits[0] < '0' || digits[0] > '9' || digits[1] < '0' || digits[1] > '9') return false;
  const int tier = (digits[0] - '0') * 10 + (digits[1] - '0') - 1;
  if (tier < 0) return false;
  const Color face = tierColour(tier);
  const Color edge = shade(face, -0.25f);
  // Each tier a little larger than the one before.
  const float grow = 1.f + 0.06f * static_cast<float>(tier);
  const float kHalfWidth = 0.11f * grow, kTop = 0.14f * grow, kShoulder = -0.02f * grow, kTip = -0.15f * grow;
  constexpr float kDepth = 0.03f;
  // The shield's upper part, and its point below.
  out.box({0, (kTop + kShoulder) / 2, 0}, {2 * kHalfWidth, kTop - kShoulder, kDepth}, face, edge, shade(face, 0.08f));
  for (float z : {kDepth / 2, -kDepth / 2}) {
    const P3 outward{0, 0, z > 0 ? 1.f : -1.f};
    out.triangle({P3{-kHalfWidth, kShoulder, z}, P3{kHalfWidth, kShoulder, z}, P3{0, kTip, z}}, outward,
                 {face, face, edge});
  }
  for (float side : {-1.f, 1.f})
    out.quad({P3{side * kHalfWidth, kShoulder, kDepth / 2}, P3{side * kHalfWidth, kShoulder, -kDepth / 2},
              P3{0, kTip, -kDepth / 2}, P3{0, kTip, kDepth / 2}},
             P3{side * 0.8f, -0.6f, 0}, edge);
  // The plate that carries the number on the picture, on both faces.
  out.box({0, 0.035f * grow, 0}, {0.15f * grow, 0.07f * grow, kDepth + 0.01f}, kCloud);
  // A star (a small gold block) per tier above the first, in a row on top.
  for (int i = 0; i < tier; ++i) {
    const float x = (static_cast<float>(i) - (tier - 1) / 2.f) * 0.04f;
    out.box({x, kTop + 0.016f, 0}, {0.028f, 0.028f, 0.028f}, kGold, kGoldDeep, shade(kGold, 0.1f));
  }
  return true;
}

}  // namespace art
