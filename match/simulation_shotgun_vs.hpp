#pragma once
// SimulationShotgunVS: the computer opponent of a shotgun VS game (and of a
// random battle). It shoots six clays a round (two in a shoot-off), 1 to 2 s
// apart. Each activation draws its thresholds, highScore from 85 to 94 and
// score from 35 to 59; a shot draws a from 0 to 99 and is a perfect (2) when
// a > highScore, a hit (1) when a > score, else a miss (0).
#include "match/simulation_rival.hpp"

class SimulationShotgunVS : public SimulationRivalBase<int32_t> {
 public:
  int32_t highScore = 0;
  int32_t score = 0;

  // One draw of the bot's shot value.
  int32_t GetRandomScore();

  float DrawDelay() override;
  int32_t DrawScore() override { return GetRandomScore(); }

 protected:
  int32_t ShooterCount() const override { return 1; }
  int32_t RoundLimit(const GameData& game) const override;
  void DrawThresholds() override;
  void PlayShotSound() override;
};
