/*
 * Shows one page of stages and turns a tap on an open one into the current match selection. The
 * grid combines page and slot position into an absolute stage number; the slot's Init fetches the
 * data for it and calls UpdateUI, which each kind draws in its own way. Season lookups go through
 * the hub's selected season, so that must be set before the grid is enabled. Tapping stores the
 * selection first and then sends the main machine its event.
 */
#include "shell/screens/stage_select_ui.hpp"

#include <algorithm>
#include <string>

#include "core/sprite_provider.hpp"
#include "data/app_data.hpp"
#include "data/season_static.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "platform/core/game_object.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/screens/screen_common.hpp"
#include "shell/screens/season_select_ui.hpp"
#include "shell/widgets/tq_tab.hpp"

namespace {

constexpr plat::Color kBonusColor{1, 0.75f, 0.03f, 1};
constexpr plat::Color kFinalColor{0.25f, 0.32f, 0.7f, 1};

// The selected season of the discipline in the profile, or null.
std::shared_ptr<SeasonData> selectedSeason(DataClass& hub, TqGameMode mode) {
  SeasonList* list = hub.userData->GetSeasonData(mode);
  const int32_t num = hub.gameData.selectedSeason;
  // One selected number serves all disciplines, so it is checked against the list of the
  // discipline asked for. Callers must expect null.
  if (!list || num < 0 || num >= int32_t(list->size())) return nullptr;
  return (*list)[static_cast<size_t>(num)];
}

void paint(plat::Image* image, plat::Color colour) {
  if (image) image->color = colour;
}

void showTab(TqTab* tab, int32_t num) {
  if (tab) tab->TabSelect(num);
}

}  // namespace

// --- StageSelectUI ----------------------------------------------------------

void StageSelectUI::onEnable() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  std::shared_ptr<SeasonData> season = selectedSeason(*hub, gameMode);
  currentStageList = season ? season->stageList : StageList{};
  // A focus stage of 37 gives 37 / 10 = 3, the page shown as number 4. The clamp keeps a result of
  // 100 or more on the last page.
  currentMatchNum =
      std::clamp(hub->userData->GetFocusStage(gameMode, hub->gameData.selectedSeason) / 10, 0, kLastMatch);
  Refresh();
}

void StageSelectUI::OnLocalize() {
  Refresh();
}

void StageSelectUI::Refresh() {
  if (!screens::liveHub()) return;
  if (plat::Button* b = prevButton.get()) b->setInteractable(currentMatchNum > 0);
  if (plat::Button* b = nextButton.get()) b->setInteractable(currentMatchNum < kLastMatch);
  if (plat::Text* t = matchNumText.get())
    t->text = plat::text::format("{0} {1}", screens::localized("stage"), currentMatchNum + 1);
  // On page 3 the slot at index 4 gets stage 3 * 10 + 4 = 34. The order of stageSlot therefore has
  // to match the order of stages in a match, and each kind of slot must sit at its own position.
  for (size_t i = 0; i < stageSlot.size(); ++i)
    if (StageSlotUI* slot = stageSlot[i].get()) slot->Init(gameMode, currentMatchNum * 10 + static_cast<int32_t>(i));
}

void StageSelectUI::ButtonAct_Next() {
  currentMatchNum = std::min(currentMatchNum + 1, kLastMatch);
  Refresh();
}

void StageSelectUI::ButtonAct_Prev() {
  if (currentMatchNum > 0) --currentMatchNum;
  Refresh();
}

// --- StageSlotUI ------------------------------------------------------------

void StageSlotUI::Init(TqGameMode mode, int32_t num) {
  gameMode = mode;
  stageNum = num;
  // Reset first, so a slot reused for another page never shows the previous stage. UpdateUI runs
  // even when nothing is found, and the slot is then drawn as locked.
  stageData = nullptr;
  if (DataClass* hub = screens::liveHub())
    if (std::shared_ptr<SeasonData> season = selectedSeason(*hub, mode);
        season && num >= 0 && num < int32_t(season->stageList.size()))
      stageData = season->stageList[static_cast<size_t>(num)];
  UpdateUI();
}

bool StageSlotUI::IsOpen() const {
  return stageData && stageData->isPlayable;
}

void StageSlotUI::ButtonAct_Select() {
  if (!IsOpen()) return;
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  const int32_t season = hub->gameData.selectedSeason;
  UserData& user = *hub->userData;
  user.recentGameMode = gameMode;
  user.SetRecentSeasonNum(gameMode, season);
  user.SetRecentStageNum(gameMode, stageNum);
  // Season record, season data and stage data are set together and before the event, so the state
  // it leads to sees one matching selection.
  hub->gameData.currentSeasonStatic = SeasonStatic::GetSeasonStatic(gameMode, season);
  hub->gameData.currentSeasonData = selectedSeason(*hub, gameMode);
  hub->gameData.currentStageData = stageData;
  screens::sendMainEvent("SELECT_STAGE");
}

// --- the kinds --------------------------------------------------------------

void StageQualifySlotUI::UpdateUI() {
  // The early return leaves number and stars as they were and keeps the null stageData from being
  // read below.
  if (!IsOpen()) {
    paint(buttonImage.get(), kLockedGrey);
    showTab(infoTab.get(), 0);
    return;
  }
  showTab(infoTab.get(), 1);
  AppData* app = AppData::Instance();
  paint(buttonImage.get(), app ? app->GetStageBtnColor(gameMode) : plat::Color{1, 1, 1, 1});
  // Position 3 is a bonus slot and takes no number, so the count closes the gap: stage 32 has
  // position 2 and shows 3, stage 34 has position 4 and shows 4.
  const int32_t position = stageNum % 10;
  if (plat::Text* t = stageNumText.get()) t->text = std::to_string(position < 3 ? position + 1 : position);
  for (size_t i = 0; i < missionStarObj.size(); ++i) {
    plat::GameObject* star = missionStarObj[i].get();
    if (!star) continue;
    const auto& flags = stageData->missionClearFlag;
    // The flags may be fewer than the star objects; stars without a flag are switched off.
    star->setActive(i < flags.size() && flags[i]);
  }
}

void StageBonusSlotUI::UpdateUI() {
  const bool open = IsOpen();
  paint(buttonImage.get(), open ? kBonusColor : kLockedGrey);
  showTab(infoTab.get(), open ? 1 : 0);
}

void StageFinalSlotUI::UpdateUI() {
  // Both stay 0 when their source is missing. Without a season record the limit is 0, so the stars
  // never hold the stage back and IsOpen alone decides.
  int32_t limit = 0, stars = 0;
  if (DataClass* hub = screens::liveHub()) {
    // Stage 39 belongs to match 3, which picks both the star limit and the stages whose stars are
    // counted.
    const int32_t match = stageNum / 10;
    if (SeasonStatic* record = SeasonStatic::GetSeasonStatic(gameMode, hub->gameData.selectedSeason);
        record && match >= 0 && match < int32_t(record->finalStarLimit.size()))
      limit = record->finalStarLimit[static_cast<size_t>(match)];
    if (std::shared_ptr<SeasonData> season = selectedSeason(*hub, gameMode))
      stars = StageData::GetTotalStarInMatch(&season->stageList, match);
  }
  // Reaching the limit exactly is enough: 15 stars of 15 pass, while 14 leave the slot grey with
  // "14/15" as its text.
  if (stageData && stars >= limit && IsOpen()) {
    paint(buttonImage.get(), kFinalColor);
    showTab(medalTab.get(), stageData->finalRank);
    showTab(infoTab.get(), 1);
    return;
  }
  paint(buttonImage.get(), kLockedGrey);
  showTab(infoTab.get(), 0);
  if (plat::Text* t = starGatherText.get()) t->text = plat::text::format("{0}<size=36>/{1}</size>", stars, limit);
}

void StageFinalSlotUI::ButtonAct_Select() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  std::shared_ptr<SeasonData> season = selectedSeason(*hub, gameMode);
  // The stage before tells why this one is closed. For final stage 39 that is 38: if 38 is
  // playable and 39 is not, the stars are what is lacking and the dialog says so. If 38 is closed
  // too, the base method runs and ignores the tap.
  const int32_t before = stageNum - 1;
  const bool beforeOpen = season && before >= 0 && before < int32_t(season->stageList.size()) &&
                          season->stageList[static_cast<size_t>(before)] &&
                          season->stageList[static_cast<size_t>(before)]->isPlayable;
  if (beforeOpen && !IsOpen()) {
    screens::openPlainDialog(SpriteProvider::GetSprite("star-big"), screens::localized("notEnoughStar"));
    return;
  }
  StageSlotUI::ButtonAct_Select();
}
