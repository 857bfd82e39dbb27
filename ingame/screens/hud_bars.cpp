/*
 * Redraws the bars of the shooting HUD from the live match data. The mission list and the shot
 * number subscribe to hub events while enabled, whereas the hit marks and the bottom bar are
 * redrawn on enabling or when UpdateUI is called. Without a live hub the bars keep what they last
 * showed. The hit marks also depend on order: start() has to measure the drawing before a hit can
 * be scaled onto it.
 */
#include "ingame/screens/hud_bars.hpp"

#include <cmath>

#include "core/game_object_provider.hpp"
#include "data/season_data.hpp"
#include "data/user_data.hpp"
#include "ingame/controller/sub_game_control.hpp"
#include "ingame/screens/screen_data.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/template.hpp"
#include "platform/core/transform.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/screens/screen_common.hpp"

using namespace ingame_screens;

namespace {

// Reads the anchored position for UI objects and the local position for others, the same two cases
// UpdateUI uses when it places a mark.
plat::Vec2 placeIn(const plat::Transform& t) {
  if (const plat::RectTransform* r = t.gameObject().rectTransform()) return r->anchoredPosition();
  const plat::Vec3 p = t.localPosition();
  return {p.x, p.y};
}

void paint(plat::GameObject* g, plat::Color colour) {
  if (!g) return;
  if (plat::Graphic* graphic = g->getComponent<plat::Graphic>()) graphic->color = colour;
}

}  // namespace

// --- AirgunTopStateUI -------------------------------------------------------

void AirgunTopStateUI::start() {
  clearArea();
  if (plat::Transform* point = lineOf8Point.get()) {
    const plat::Vec2 p = placeIn(*point);
    // The distance from the area's origin to the point is the drawn radius of the 8 ring: a point
    // at (30, 40) gives 50.
    lengthOf8 = std::sqrt(p.x * p.x + p.y * p.y);
  }
  measured_ = true;
  UpdateUI();
}

void AirgunTopStateUI::onEnable() {
  // Enabling can come before start(), when lengthOf8 is not measured yet; start() then does the
  // first draw itself.
  if (measured_) UpdateUI();
}

void AirgunTopStateUI::clearArea() {
  markers_.clear();
  plat::Transform* area = areaAnchor.get();
  if (!area) return;
  for (plat::Transform* child : area->children()) {
    plat::GameObject& g = child->gameObject();
    // The template and the ring point may be children of the area. Destroying them would leave
    // nothing to copy marks from or to measure by.
    if (&g == markerObj.get() || (lineOf8Point.get() && &g == &lineOf8Point->gameObject())) continue;
    plat::Engine::current().destroy(g);
  }
}

void AirgunTopStateUI::UpdateUI() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  const GameData& data = hub->gameData;
  SetText(scoreText, plat::text::format("{0:0.0}", data.lastPlayerScore));
  if (!data.airGunTargetPosition || data.airGunTargetPosition->empty()) return;
  // Drops references to marks destroyed elsewhere, so the recolouring and the limit below deal
  // with existing marks.
  std::erase_if(markers_, [](const plat::Ref<plat::GameObject>& m) { return !m.get(); });
  if (!markers_.empty()) paint(markers_.back().get(), markerPrevColor);
  // Makes room before adding: with three marks the oldest goes, leaving two for the new one to
  // join. This runs ahead of the ring test, so a hit outside the ring also greys the previous mark
  // and can retire the oldest.
  if (markers_.size() > kMaxMarkers - 1) {
    if (plat::GameObject* oldest = markers_.front().get()) plat::Engine::current().destroy(*oldest);
    markers_.erase(markers_.begin());
  }
  const plat::Vec2 hit = data.airGunTargetPosition->back();
  if (std::sqrt(hit.x * hit.x + hit.y * hit.y) > kRingOf8) return;
  plat::GameObject* templ = markerObj.get();
  plat::Transform* area = areaAnchor.get();
  if (!templ || !area) return;
  plat::GameObject* mark = plat::instantiate(*templ, area);
  if (!mark) return;
  mark->setActive(true);
  // Scales scoring units to the drawing. With lengthOf8 at 50, a hit at x = 0.1 lands at 0.1 * 50
  // / 0.2 = 25, halfway to the ring.
  const plat::Vec2 at{hit.x * lengthOf8 / kRingOf8, hit.y * lengthOf8 / kRingOf8};
  if (plat::RectTransform* r = mark->rectTransform())
    r->setAnchoredPosition(at);
  else
    mark->transform().setLocalPosition({at.x, at.y, 0});
  mark->transform().setLocalScale({1, 1, 1});
  paint(mark, markerCurrentColor);
  markers_.emplace_back(mark);
}

void AirgunTopStateUI::QuitMarker() {
  GameObjectProvider::QuitObject(&gameObject());
}

// --- BottomInGameUI ---------------------------------------------------------

void BottomInGameUI::onEnable() {
  UpdateUI();
}

void BottomInGameUI::UpdateUI() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  // A VS match has no place in the ten-stage cycle, so it is handled first and returns before any
  // stage number is worked out.
  if (hub->gameData.gameType == GameData::GameType::vsGame) {
    Show(boostAnchor, true);
    Show(rewardCostAnchor, true);
    if (TqCostControl* c = rewardCost.get()) c->Cost(hub->GetCurrentMatchReward());
    Show(missionSlotAnchor, false);
    SetText(stageNumText, screens::localized(hub->gameData.isRandomBattleMode ? "randomBattle" : "vsPlay"));
    return;
  }
  Show(rewardCostAnchor, false);
  const int32_t stage = StageNum(*hub);
  // Stages repeat in tens: positions 3 and 8 are bonus games, 9 is the final and the rest are
  // qualification. Stage 13 is therefore a bonus game and stage 27 a qualifying one.
  const int32_t position = stage % 10;
  Show(boostAnchor, position != 3 && position != 8);
  if (position == 9) {
    Show(missionSlotAnchor, false);
    SetText(stageNumText, plat::text::format("{0} {1}", screens::localized("finalRound"), PhaseNumber(stage)));
  } else if (position == 3 || position == 8) {
    Show(missionSlotAnchor, false);
    SetText(stageNumText, screens::localized("bonusGame"));
  } else {
    Show(missionSlotAnchor, true);
    SetText(stageNumText,
            plat::text::format("{0} {1}-{2}", screens::localized("qualify"), PhaseNumber(stage), QualifyNumber(stage)));
  }
}

void BottomInGameUI::ButtonAct_Pause() {
  if (SubGameControl* control = SubGameControl::Instance()) control->PopInGamePause(true);
}

void BottomInGameUI::BackEvent() {
  ButtonAct_Pause();
}

// --- MissionInfoUI ----------------------------------------------------------

void MissionInfoUI::onEnable() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  hub->OnMissionDataChange.add_OnAction(this, &MissionInfoUI::OnMissionDataChange);
  listening_ = true;
  // Draws once by hand, since changes made before the subscription were not heard.
  OnMissionDataChange();
}

void MissionInfoUI::onDisable() {
  if (!listening_) return;
  listening_ = false;
  if (DataClass* hub = DataClass::Instance())
    hub->OnMissionDataChange.remove_OnAction(this, &MissionInfoUI::OnMissionDataChange);
}

void MissionInfoUI::OnMissionDataChange() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  stageData = hub->gameData.currentStageData;
  // With no stage in the match data, the missions come from the player's most recent season and
  // stage. Both numbers are range-checked because they index lists directly, and a season entry
  // may be null.
  if (!stageData) {
    const UserData& user = *hub->userData;
    const SeasonList* seasons = user.GetSeasonData();
    const int32_t s = user.GetRecentSeasonNum(), n = user.GetRecentStageNum();
    if (seasons && s >= 0 && s < static_cast<int32_t>(seasons->size()) && (*seasons)[static_cast<size_t>(s)]) {
      const StageList& stages = (*seasons)[static_cast<size_t>(s)]->stageList;
      if (n >= 0 && n < static_cast<int32_t>(stages.size())) stageData = stages[static_cast<size_t>(n)];
    }
  }
  if (!stageData) return;
  for (size_t i = 0; i < stageData->missionList.size(); ++i) {
    if (i < missionText.size()) SetText(missionText[i], stageData->missionList[i].GetMissionString());
    // Texts and stars are separate lists that may differ in length, so a missing star skips just
    // the star.
    if (i >= missionStarMark.size()) continue;
    if (plat::Image* star = missionStarMark[i].get()) {
      // A flag list shorter than the mission list counts as not cleared, which dims the star to
      // 0.2 alpha.
      const bool cleared = i < stageData->missionClearFlag.size() && stageData->missionClearFlag[i];
      star->color.a = cleared ? 1.f : 0.2f;
    }
  }
}

// --- QualifyStepUI, FinalStepUI ---------------------------------------------

void QualifyStepUI::onEnable() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  hub->gameData.OnScoreDataChange.add_OnAction(this, &QualifyStepUI::UpdateUI);
  // This event passes an index, so it needs its own handler, which drops the index and redraws.
  // Both subscriptions must be undone in onDisable.
  hub->gameData.OnScoreDataFinalChange.add_OnAction(this, &QualifyStepUI::OnFinalChange);
  listening_ = true;
  UpdateUI();
}

void QualifyStepUI::onDisable() {
  if (!listening_) return;
  listening_ = false;
  if (DataClass* hub = DataClass::Instance()) {
    hub->gameData.OnScoreDataChange.remove_OnAction(this, &QualifyStepUI::UpdateUI);
    hub->gameData.OnScoreDataFinalChange.remove_OnAction(this, &QualifyStepUI::OnFinalChange);
  }
}

int32_t QualifyStepUI::ComingShot() const {
  const DataClass* hub = screens::liveHub();
  if (!hub) return 1;
  const int32_t count = hub->gameData.currentShotCount;
  // In the shotgun discipline two counted shots make one step: counts 0 and 1 give 1, counts 2 and
  // 3 give 2. Elsewhere the number is simply the count plus one.
  return Discipline(*hub) == TqGameMode::ShotGun ? count / 2 + 1 : count + 1;
}

// The final advances by one for each counted shot, whatever the discipline, so the shotgun halving
// is overridden.
int32_t FinalStepUI::ComingShot() const {
  const DataClass* hub = screens::liveHub();
  return hub ? hub->gameData.currentShotCount + 1 : 1;
}

void QualifyStepUI::UpdateUI() {
  if (!screens::liveHub()) return;
  // ComingShot is virtual, so FinalStepUI shares this drawing and the subscriptions with its own
  // numbering.
  SetText(shotCountText, plat::text::format("SHOT<size=80><color=#FF4638> {0}</color></size>", ComingShot()));
}

void QualifyStepUI::OnFinalChange(int32_t /*index*/) {
  UpdateUI();
}
