/*
 * Turns a strike on the paper into a score, a visible marker and a plotted point. The start method
 * empties the hub's plot and hides the markers, and measures the radius unless a controller
 * already has. GetScore depends on that radius: it divides by it both for the plot and for the
 * distance it hands to RingScore.
 */
#include "ingame/targets/target_score.hpp"

#include <algorithm>
#include <cmath>
#include <memory>

#include "match/data_class.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"

namespace {

// Beyond this many hundredths of R every score is 0; it also keeps the
// truncation below far from the integer limits.
constexpr float kZeroFrom = 110.f;

}  // namespace

// At 34.7 the truncation gives k = 34 and a score of 11 - 3.4 = 7.6; the exact centre gives 11,
// which the clamp cuts to 10.9.
float TargetScore::RingScore(float hundredths) {
  if (!(hundredths < kZeroFrom)) return 0.f;  // far out, or not a number
  const int32_t k = static_cast<int32_t>(std::max(hundredths, 0.f));
  const float s = 11.f - 0.1f * static_cast<float>(k);
  return std::clamp(s, 0.f, 10.9f);
}

void TargetScore::start() {
  if (DataClass* hub = DataClass::Instance()) {
    auto& plot = hub->gameData.airGunTargetPosition;
    if (!plot) plot = std::make_shared<std::vector<plat::Vec2>>();
    plot->clear();
  }
  for (const auto& marker : ImpactPoints)
    if (marker) marker->setActive(false);
  ImpactPointCount = 0;
  if (socreDistances <= 0) SetTarget();
}

void TargetScore::SetTarget() {
  if (scoreObjs.size() < 2 || !scoreObjs[0] || !scoreObjs[1]) return;
  socreDistances = glm::length(scoreObjs[1]->position() - scoreObjs[0]->position());
}

float TargetScore::GetScore(float x, float y, float z) {
  if (scoreObjs.empty() || !scoreObjs[0] || !(socreDistances > 0)) return 0.f;
  const plat::Vec3 hit{x, y, z};
  if (!ImpactPoints.empty()) {
    // A list shorter than usedImpactPoints lets the index run past its end; it then falls back to
    // the first marker.
    if (ImpactPointCount < 0 || ImpactPointCount >= static_cast<int32_t>(ImpactPoints.size())) ImpactPointCount = 0;
    if (plat::GameObject* marker = ImpactPoints[static_cast<size_t>(ImpactPointCount)].get()) {
      marker->setActive(true);
      plat::Transform& t = marker->transform();
      t.setPosition(hit);
      t.setPosition(hit + t.forward() * impactPointLift);
    }
    ImpactPointCount = ImpactPointCount + 1 >= usedImpactPoints ? 0 : ImpactPointCount + 1;
  }
  const plat::Vec3 centre = scoreObjs[0]->position();
  const float R = socreDistances;
  // In units of R, so the plotted point does not depend on the target's size.
  const plat::Vec2 relative{(x - centre.x) / R, (y - centre.y) / R};
  if (DataClass* hub = DataClass::Instance()) {
    auto& plot = hub->gameData.airGunTargetPosition;
    if (!plot) plot = std::make_shared<std::vector<plat::Vec2>>();
    plot->push_back(relative);
  }
  const float dx = x - centre.x, dy = y - centre.y;
  return RingScore(std::sqrt(dx * dx + dy * dy) / R * 100.f);
}
