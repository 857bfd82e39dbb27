#pragma once
// SimulationAirgunRival: the five rivals of an air rifle or air pistol
// final. Each shoots the round's two shots, 2 to 3 s apart, with a decimal
// score from 5.0 to 11.0 (one decimal, truncated).
#include "match/simulation_rival.hpp"

class SimulationAirgunRival : public SimulationRivalBase<float> {
 public:
  static constexpr int32_t kShooters = 5;

  float DrawDelay() override;
  float DrawScore() override;

 protected:
  int32_t ShooterCount() const override { return kShooters; }
  int32_t RoundLimit(const GameData&) const override { return 1; }
  void PlayShotSound() override;
};
