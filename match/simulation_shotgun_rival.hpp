#pragma once
// SimulationShotgunRival: the five rivals of a shotgun final. Each shoots
// the round's four clays (two doubles), 1 to 2 s apart, hitting (1) when a
// draw from 0 to 9 is above 3: six times in ten.
#include "match/simulation_rival.hpp"

class SimulationShotgunRival : public SimulationRivalBase<int32_t> {
 public:
  static constexpr int32_t kShooters = 5;

  float DrawDelay() override;
  int32_t DrawScore() override;

 protected:
  int32_t ShooterCount() const override { return kShooters; }
  int32_t RoundLimit(const GameData&) const override { return 3; }
  void PlayShotSound() override;
};
