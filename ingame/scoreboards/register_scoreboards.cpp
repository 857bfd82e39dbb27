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
  reg.component<ScoreboardAirgunFinal>("ScoreboardAirgunFinal")
      .field("shotCountObj", &ScoreboardAirgunFinal::shotCountObj)
      .field("nameText", &ScoreboardAirgunFinal::nameText)
      .field("scoreText", &ScoreboardAirgunFinal::scoreText)
      .method("UpdateUI", &ScoreboardAirgunFinal::UpdateUI);
}
