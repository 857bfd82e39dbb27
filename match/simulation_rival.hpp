#pragma once
// The common frame of the rival simulators: simulated shooter i (0-based)
// writes board i + 1 of the match state. Each shooter gets a shot at a
// random moment of game time with a random value, until its board has its
// round's shots or is eliminated (count -1); the value goes through
// GameData::SetRivalScore, which raises the board's change event.
//
// Activating the object (with the data hub present and the start flag set)
// makes the arrays anew, draws the bot's thresholds (VS simulators) and sets
// every shooter up; a shooter already done stays done, because being done is
// read from its board. Timing follows the game clock, so a paused game
// (time scale 0) fires nothing.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"

class GameData;

template <class Score>
class SimulationRivalBase : public plat::Behaviour {
 public:
  std::vector<float> rivalShotTime;  // game time at which the next shot is due
  std::vector<Score> rivalScore;     // the value of that shot
  std::vector<bool> rivalShotComplete;

  void onEnable() override;
  void update() override;

  // Decides whether shooter i has finished the round; if not, schedules its
  // next shot and draws the value.
  void SetupRival(int32_t i);
  // Fires shooter i when it has not finished and its time has passed, then
  // sets it up again.
  void UpdateRival(int32_t i);

  // One draw of the delay until a shot (seconds) and of a shot's value, by
  // the simulator's table.
  virtual float DrawDelay() = 0;
  virtual Score DrawScore() = 0;

 protected:
  virtual int32_t ShooterCount() const = 0;
  // A shooter whose board counts more shots than this has finished.
  virtual int32_t RoundLimit(const GameData& game) const = 0;
  virtual void DrawThresholds() {}
  virtual void PlayShotSound() = 0;
};

extern template class SimulationRivalBase<float>;
extern template class SimulationRivalBase<int32_t>;
