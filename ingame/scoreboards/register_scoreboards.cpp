/*
 * Binds the scoreboard components to the strings by which scene data and calls by name find their
 * fields and methods. The strings are separate from the C++ names: renaming a member leaves them
 * valid, while changing a string breaks whatever still refers to the old one.
 */
#include "ingame/scoreboards/register_scoreboards.hpp"

#include "data/season_static.hpp"
#include "ingame/scoreboards/scoreboards.hpp"
#include "platform/core/game_object.hpp"
#include "platform/ui/text.hpp"
#include "shell/widgets/tq_select.hpp"

void registerScoreboardTypes(plat::TypeRegistry& reg) {
  reg.component<ScoreboardAirgun>("ScoreboardAirgun")
      .field("scoreText", &ScoreboardAirgun::scoreText)
      .field("totalScoreText", &ScoreboardAirgun::totalScoreText)
      .field("currentShotSelect", &ScoreboardAirgun::currentShotSelect)
      .field("missionSpecScoreMarker", &ScoreboardAirgun::missionSpecScoreMarker)
      .field("seasonData", &ScoreboardAirgun::seasonData)
      .method("UpdateUI", &ScoreboardAirgun::UpdateUI)
      .method("SetMarkMissionSpec", &ScoreboardAirgun::SetMarkMissionSpec);
  reg.component<ScoreboardShotgun>("ScoreboardShotgun")
      .field("scoreMark", &ScoreboardShotgun::scoreMark)
      .field("totalScoreText", &ScoreboardShotgun::totalScoreText)
      .field("currentShotSelect", &ScoreboardShotgun::currentShotSelect)
      .method("UpdateUI", &ScoreboardShotgun::UpdateUI);
  // The fields of both final boards; the kinds differ in how they draw.
  reg.component<ScoreboardFinalBoard>("ScoreboardFinalBoard")
      .field("shotCountObj", &ScoreboardFinalBoard::shotCountObj)
      .field("nameText", &ScoreboardFinalBoard::nameText)
      .field("scoreText", &ScoreboardFinalBoard::scoreText)
      .method("UpdateUI", &ScoreboardFinalBoard::UpdateUI);
  // The second template argument names the base, whose three fields and UpdateUI are therefore not
  // listed again. The two kinds differ only in the flag their constructors pass on.
  reg.component<ScoreboardAirgunFinal, ScoreboardFinalBoard>("ScoreboardAirgunFinal");
  reg.component<ScoreboardShotgunFinal, ScoreboardFinalBoard>("ScoreboardShotgunFinal");
}
