#pragma once
// The scoreboards of the paper disciplines and the shotgun: the air
// qualification board (one score per shot, the running total against the
// target, the next shot marked, the shot that cleared a score mission
// flagged), the shotgun's (a mark per clay: yellow a centred hit, white a
// hit, red a miss), and the final boards (six shooters' totals and the
// marks of this round's shots: two for the air guns, four for the shotgun).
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

class ScoreboardShotgun : public plat::Behaviour {
 public:
  std::vector<plat::Ref<plat::GameObject>> scoreMark;  // one per shot
  plat::Ref<plat::Text> totalScoreText;
  plat::Ref<TqSelect> currentShotSelect;

  // Draws and follows OnScoreDataChange.
  void onEnable() override;
  void onDisable() override;
  void UpdateUI();

 private:
  bool listening_ = false;
};

// The six shooters of a final; the disciplines differ in the marks a round
// has and in how a total and a mark read (the air guns' by default).
class ScoreboardFinalBoard : public plat::Behaviour {
 public:
  std::vector<plat::Ref<plat::GameObject>> shotCountObj;  // marksPerShooter per shooter
  std::vector<plat::Ref<plat::Text>> nameText;            // 6
  std::vector<plat::Ref<plat::Text>> scoreText;           // 6

  // Draws all six shooters, then hides every shot mark (a new round).
  void onEnable() override;
  void onDisable() override;
  // Redraws shooter `index` (the channel's board index).
  void UpdateUI(int32_t index);

  ScoreboardFinalBoard() = default;

 protected:
  explicit ScoreboardFinalBoard(bool shotgun) : shotgun_(shotgun) {}

 private:
  bool shotgun_ = false;
  bool listening_ = false;
};

// Air finals: totals "0.0", two marks per shooter, yellow a perfect shot.
class ScoreboardAirgunFinal : public ScoreboardFinalBoard {
 public:
  ScoreboardAirgunFinal() : ScoreboardFinalBoard(false) {}
};

// Shotgun finals: whole totals, four marks per shooter, red a counted 0.
class ScoreboardShotgunFinal : public ScoreboardFinalBoard {
 public:
  ScoreboardShotgunFinal() : ScoreboardFinalBoard(true) {}
};
