#pragma once
// SimulationAirgunVS: the computer opponent of an air rifle or air pistol VS
// game (and of a random battle). It shoots six shots a round (two in a
// shoot-off), 2 to 8 s apart, each from nomalScore to 10.9 with one decimal
// (rounded, "{0:0.0}"). nomalScore, its lower bound, is drawn from 7.0 to
// 9.0 each time the object is activated.
#include "match/simulation_rival.hpp"

class SimulationAirgunVS : public SimulationRivalBase<float> {
 public:
  float nomalScore = 0;

  // One decimal, as the text "{0:0.0}" of `value` reads back.
  static float RoundToTenth(float value);

  float DrawDelay() override;
  float DrawScore() override;

 protected:
  int32_t ShooterCount() const override { return 1; }
  int32_t RoundLimit(const GameData& game) const override;
  void DrawThresholds() override;
  void PlayShotSound() override;
};
