/*
 * Draws the scores of a stage and of a final from the shared GameData. Each board subscribes to
 * its channels in onEnable when the hub is live, draws at once, then redraws on each signal until
 * onDisable unsubscribes. The two stage boards read the first entry of scoreboardList and redraw
 * whole; a final board redraws one shooter per signal. The scores are read afresh on each draw,
 * while the air board also remembers which score missions were cleared, to notice new ones.
 */
#include "ingame/scoreboards/scoreboards.hpp"

#include <string>

#include "data/season_data.hpp"
#include "data/season_static.hpp"
#include "ingame/scoreboards/board_colours.hpp"
#include "match/data_class.hpp"
#include "platform/core/game_object.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/text.hpp"
#include "shell/screens/screen_common.hpp"
#include "shell/widgets/tq_select.hpp"

namespace {

void show(const plat::Ref<plat::GameObject>& obj, bool on) {
  if (plat::GameObject* g = obj.get()) g->setActive(on);
}

// Which of the stage's missions are cleared score missions.
std::vector<bool> clearedSpecMissions(const StageData* stage) {
  std::vector<bool> cleared;
  if (!stage) return cleared;
  // The result keeps one entry per mission, false for other mission types, so that two results can
  // be compared index by index. A mission without a clear flag counts as not cleared.
  for (size_t i = 0; i < stage->missionList.size(); ++i)
    cleared.push_back(stage->missionList[i].missionType == MissionData::MissionType::SpecScore &&
                      i < stage->missionClearFlag.size() && stage->missionClearFlag[i]);
  return cleared;
}

// "{total}/{target}" with the stage's target score.
std::string totalAgainstTarget(const GameData& data) {
  const SeasonStatic* season = data.currentSeasonStatic.get();
  // The target reads 0 while the season table or the stage is missing.
  const int32_t target = season && data.currentStageData ? season->GetTargetScore(data.currentStageData->stageNum) : 0;
  return plat::text::format("{0}<color=yellow><size=30>/{1}</size></color>", data.GetTotalScore(), target);
}

}  // namespace

// --- ScoreboardAirgun -------------------------------------------------------

void ScoreboardAirgun::onEnable() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  hub->gameData.OnScoreDataChange.add_OnAction(this, &ScoreboardAirgun::UpdateUI);
  hub->OnMissionDataChange.add_OnAction(this, &ScoreboardAirgun::OnMissionDataChange);
  listening_ = true;
  // Taken as the baseline before any mission signal arrives, so missions cleared before the board
  // was enabled do not mark a later shot.
  specCleared_ = clearedSpecMissions(hub->gameData.currentStageData.get());
  UpdateUI();
  for (const plat::Ref<plat::GameObject>& m : missionSpecScoreMarker) show(m, false);
}

void ScoreboardAirgun::onDisable() {
  // onEnable may have returned before subscribing; then there is nothing to remove.
  if (!listening_) return;
  listening_ = false;
  if (DataClass* hub = DataClass::Instance()) {
    hub->gameData.OnScoreDataChange.remove_OnAction(this, &ScoreboardAirgun::UpdateUI);
    hub->OnMissionDataChange.remove_OnAction(this, &ScoreboardAirgun::OnMissionDataChange);
  }
}

void ScoreboardAirgun::UpdateUI() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  const GameData& data = hub->gameData;
  const ScoreboardData* board = data.scoreboardList.empty() ? nullptr : &data.scoreboardList[0];
  for (size_t i = 0; i < scoreText.size(); ++i) {
    plat::Text* t = scoreText[i].get();
    if (!t) continue;
    const auto shot = static_cast<int32_t>(i);
    // With a currentShotCount of 3, shots 0 to 2 are shown and the rest hidden. Without a board
    // every score is hidden.
    const bool shown = board && shot < data.currentShotCount;
    t->gameObject().setActive(shown);
    if (!shown) continue;
    t->text = plat::text::format("{0:0}", board->GetProperScore(shot));
    t->color = board->IsPerfectShot(shot) ? boards::kPerfectColour : boards::kNormalColour;
  }
  // The count of shots fired is also the zero-based index of the next one, so it is passed on
  // unchanged.
  if (TqSelect* select = currentShotSelect.get()) select->Select(data.currentShotCount, true);
  if (plat::Text* t = totalScoreText.get()) t->text = totalAgainstTarget(data);
}

void ScoreboardAirgun::SetMarkMissionSpec(int32_t num) {
  if (num < 0 || num >= static_cast<int32_t>(missionSpecScoreMarker.size())) return;
  show(missionSpecScoreMarker[static_cast<size_t>(num)], true);
}

void ScoreboardAirgun::OnMissionDataChange() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  std::vector<bool> now = clearedSpecMissions(hub->gameData.currentStageData.get());
  // A mission is new when it is cleared now and was not, or had no entry, in the last list. The
  // mark goes to the last counted shot: a count of 4 marks index 3. This needs the count to be
  // raised before the mission signal. A count of 0 gives -1, which SetMarkMissionSpec ignores.
  for (size_t i = 0; i < now.size(); ++i)
    if (now[i] && (i >= specCleared_.size() || !specCleared_[i]))
      SetMarkMissionSpec(hub->gameData.currentShotCount - 1);
  // Stored even when nothing new was cleared, so a flag that goes back to false can be noticed
  // again later.
  specCleared_ = std::move(now);
}

// --- ScoreboardShotgun ------------------------------------------------------

void ScoreboardShotgun::onEnable() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  hub->gameData.OnScoreDataChange.add_OnAction(this, &ScoreboardShotgun::UpdateUI);
  listening_ = true;
  UpdateUI();
}

void ScoreboardShotgun::onDisable() {
  if (!listening_) return;
  listening_ = false;
  if (DataClass* hub = DataClass::Instance())
    hub->gameData.OnScoreDataChange.remove_OnAction(this, &ScoreboardShotgun::UpdateUI);
}

void ScoreboardShotgun::UpdateUI() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  const GameData& data = hub->gameData;
  const ScoreboardData* board = data.scoreboardList.empty() ? nullptr : &data.scoreboardList[0];
  for (size_t i = 0; i < scoreMark.size(); ++i) {
    plat::GameObject* mark = scoreMark[i].get();
    if (!mark) continue;
    const auto shot = static_cast<int32_t>(i);
    const bool shown = board && shot < data.currentShotCount;
    mark->setActive(shown);
    if (!shown) continue;
    // A counted shot with no entry in scoreList reads as 0 and is drawn as a miss.
    const float value = shot < static_cast<int32_t>(board->scoreList.size()) ? board->scoreList[i] : 0.f;
    // A value of 2 gives yellow, 1 gives white and 0 gives red.
    if (plat::Graphic* g = mark->getComponent<plat::Graphic>())
      g->color = value > 1 ? boards::kPerfectColour : value > 0 ? boards::kNormalColour : boards::kEliminatedColour;
  }
  if (TqSelect* select = currentShotSelect.get()) select->Select(data.currentShotCount, true);
  if (plat::Text* t = totalScoreText.get()) t->text = totalAgainstTarget(data);
}

// --- final boards -----------------------------------------------------------

void ScoreboardFinalBoard::onEnable() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  hub->gameData.OnScoreDataFinalChange.add_OnAction(this, &ScoreboardFinalBoard::UpdateUI);
  listening_ = true;
  for (size_t p = 0; p < hub->gameData.scoreboardList.size(); ++p) UpdateUI(static_cast<int32_t>(p));
  // Must follow the draw: UpdateUI activates the marks of shots already counted, so hiding them
  // first would leave those visible.
  for (const plat::Ref<plat::GameObject>& m : shotCountObj) show(m, false);
}

void ScoreboardFinalBoard::onDisable() {
  if (!listening_) return;
  listening_ = false;
  if (DataClass* hub = DataClass::Instance())
    hub->gameData.OnScoreDataFinalChange.remove_OnAction(this, &ScoreboardFinalBoard::UpdateUI);
}

void ScoreboardFinalBoard::UpdateUI(int32_t index) {
  DataClass* hub = screens::liveHub();
  // The index comes from the signal; one outside the list is ignored.
  if (!hub || index < 0 || index >= static_cast<int32_t>(hub->gameData.scoreboardList.size())) return;
  const ScoreboardData& board = hub->gameData.scoreboardList[static_cast<size_t>(index)];
  const auto p = static_cast<size_t>(index);
  if (p < scoreText.size())
    if (plat::Text* t = scoreText[p].get()) {
      t->text = shotgun_ ? plat::text::format("{0}", board.GetTotalScore())
                         : plat::text::format("{0:0.0}", board.GetTotalScore());
      // A negative shotCount stands for an eliminated shooter: the total turns red, and the loop
      // below hides all of that shooter's marks.
      t->color = board.shotCount < 0 ? boards::kEliminatedColour : boards::kNormalColour;
    }
  if (p < nameText.size())
    if (plat::Text* t = nameText[p].get()) t->text = board.playerName;
  const auto marks = static_cast<size_t>(shotgun_ ? DataClass::finalShotgunRoundShots : DataClass::finalAirRoundShots);
  for (size_t j = 0; j < marks; ++j) {
    // The marks of all shooters lie in one flat list, a round's worth per shooter. With two marks
    // each, shooter 3 owns entries 6 and 7. The index only grows with j, so the first one past the
    // end stops the loop.
    const size_t mark = marks * p + j;
    if (mark >= shotCountObj.size()) break;
    plat::GameObject* g = shotCountObj[mark].get();
    if (!g) continue;
    const auto shot = static_cast<int32_t>(j);
    g->setActive(shot < board.shotCount);
    plat::Graphic* graphic = g->getComponent<plat::Graphic>();
    if (!graphic) continue;
    // Marks of shots not yet counted are hidden but still coloured; the count test keeps them from
    // turning red.
    if (shotgun_ && shot < board.shotCount && board.GetProperScore(shot) == 0)
      graphic->color = boards::kEliminatedColour;  // a clay missed
    else
      graphic->color = board.IsPerfectShot(shot) ? boards::kPerfectColour : boards::kNormalColour;
  }
}
