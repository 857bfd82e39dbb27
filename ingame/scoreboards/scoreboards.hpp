#pragma once
// The air rifle's and air pistol's scoreboards: the qualification board (one
// score per shot, the running total against the target, the next shot
// marked, the shot that cleared a score mission flagged) and the final board
// (six shooters' totals and the marks of this round's two shots).
//
// Both follow the match state's channels while active, and only once the
// data hub exists and start-up has run.
#include <cstdint>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
class Image;
class Text;
}  // namespace plat
class TqSelect;
class SeasonStatic;

class ScoreboardAirgun : public plat::Behaviour {
 public:
  std::vector<plat::Ref<plat::Text>> scoreText;  // one per shot
  plat::Ref<plat::Text> totalScoreText;
  plat::Ref<TqSelect> currentShotSelect;                            // the next shot's place
  std::vector<plat::Ref<plat::GameObject>> missionSpecScoreMarker;  // one per shot
  plat::Ref<SeasonStatic> seasonData;                               // not read

  // Draws, hides every mission marker and follows OnScoreDataChange and the
  // hub's OnMissionDataChange.
  void onEnable() override;
  void onDisable() override;
  void UpdateUI();
  // Shows the mission marker of shot num (nothing outside the markers).
  void SetMarkMissionSpec(int32_t num);

 private:
  // A score mission cleared by the shot just counted marks that shot.
  void OnMissionDataChange();
  std::vector<bool> specCleared_;  // the stage's score missions cleared so far
  bool listening_ = false;
};

class ScoreboardAirgunFinal : public plat::Behaviour {
 public:
  std::vector<plat::Ref<plat::GameObject>> shotCountObj;  // 2 per shooter: 2p, 2p + 1
  std::vector<plat::Ref<plat::Text>> nameText;            // 6
  std::vector<plat::Ref<plat::Text>> scoreText;           // 6

  // Draws all six shooters, then hides every shot mark (a new round).
  void onEnable() override;
  void onDisable() override;
  // Redraws shooter `index` (the channel's board index).
  void UpdateUI(int32_t index);

 private:
  bool listening_ = false;
};
