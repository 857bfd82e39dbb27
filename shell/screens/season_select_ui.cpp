/*
 * Fills the season grid and carries a tap on a slot either to the main state machine or through a
 * purchase. The grid hands each slot its discipline and number, and the slot looks up its season
 * in the profile's list. The length of that list decides the rest: a number equal to it is the
 * next season to buy, a larger one is out of reach. The unlock dialog only reports an answer; the
 * slot pays, appends the season, refreshes the grids and saves.
 */
#include "shell/screens/season_select_ui.hpp"

#include <utility>

#include "core/prefab_provider.hpp"
#include "core/tq_resource_provider.hpp"
#include "data/app_data.hpp"
#include "data/season_data.hpp"
#include "data/season_static.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "match/match_services.hpp"
#include "online/game_service_manager.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/render/sprite.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/counters/tq_cost_control.hpp"
#include "shell/dialogs/dialog_services.hpp"
#include "shell/dialogs/dialogue.hpp"
#include "shell/screens/screen_common.hpp"
#include "shell/widgets/tq_tab.hpp"

namespace {

std::string scoreLine(double value) {
  return plat::text::format("{0:n0}<color=cyan><size=26> {1}</size></color>", value, screens::localized("pts"));
}

plat::Color seasonColor(TqGameMode mode) {
  AppData* app = AppData::Instance();
  return app ? app->GetSeasonBtnColor(mode) : plat::Color{1, 1, 1, 1};
}

// The picture of a season record, or null.
std::shared_ptr<plat::Sprite> seasonPicture(TqGameMode mode, int32_t num) {
  SeasonStatic* record = SeasonStatic::GetSeasonStatic(mode, num);
  if (!record || record->showcaseSpriteName.empty()) return nullptr;
  auto sprite = TqResourceProvider::Load<plat::Sprite>(record->showcaseSpriteName);
  // Either the load result or the sprite inside it can be missing, and both end in null with one
  // log entry. A record without a picture name returned earlier and logs nothing.
  if (!sprite || !*sprite) {
    plat::currentLog().writeOnce(plat::LogLevel::Warning,
                                 "no season picture named '" + record->showcaseSpriteName + "'");
    return nullptr;
  }
  return *sprite;
}

// Modes other than ShotGun and AirPistol fall to the air rifle board, so a newly added mode would
// open that one until it gets its own case.
const char* totalBoard(TqGameMode mode) {
  switch (mode) {
    case TqGameMode::ShotGun: return MatchServiceIds::leaderboard_clay_shooting_score;
    case TqGameMode::AirPistol: return MatchServiceIds::leaderboard_air_pistol_score;
    default: return MatchServiceIds::leaderboard_air_rifle_score;
  }
}

const char* medalBoard(TqGameMode mode) {
  switch (mode) {
    case TqGameMode::ShotGun: return MatchServiceIds::leaderboard_clay_shooting_medal_score;
    case TqGameMode::AirPistol: return MatchServiceIds::leaderboard_air_pistol_medal_score;
    default: return MatchServiceIds::leaderboard_air_rifle_medal_score;
  }
}

void showBoard(const char* role) {
  if (GameServiceManager* gs = GameServiceManager::Instance())
    gs->ShowLeaderboardUI(GameServiceManager::LeaderboardId(role));
}

}  // namespace

// --- SeasonSelectUI ---------------------------------------------------------

void SeasonSelectUI::onEnable() {
  Refresh();
}

void SeasonSelectUI::OnLocalize() {
  Refresh();
}

void SeasonSelectUI::Refresh() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  const UserData& user = *hub->userData;
  if (plat::Text* t = totalScoreText.get())
    t->text = scoreLine(SeasonData::GetTotalScore(user.GetSeasonData(gameMode)));
  if (plat::Text* t = totalMedalScore.get()) t->text = scoreLine(user.GetMedalScore(gameMode));
  // The place in seasonSlot is the season number, so the order of the vector matters. An empty
  // reference is skipped but still uses up its number.
  for (size_t i = 0; i < seasonSlot.size(); ++i)
    if (SeasonSlotUI* slot = seasonSlot[i].get()) slot->Init(gameMode, static_cast<int32_t>(i));
}

void SeasonSelectUI::ButtonAct_TotalScore() {
  showBoard(totalBoard(gameMode));
}

void SeasonSelectUI::ButtonAct_TotalMedal() {
  showBoard(medalBoard(gameMode));
}

// --- SeasonSlotUI -----------------------------------------------------------

void SeasonSlotUI::Init(TqGameMode mode, int32_t num) {
  gameMode = mode;
  seasonNum = num;
  // Cleared before the lookup, so a slot moved to a number beyond the list does not keep the
  // season it showed before. Refresh comes last because it reads all three fields.
  seasonData = nullptr;
  if (DataClass* hub = screens::liveHub())
    if (SeasonList* list = hub->userData->GetSeasonData(mode); list && num >= 0 && num < int32_t(list->size()))
      seasonData = (*list)[static_cast<size_t>(num)];
  Refresh();
}

bool SeasonSlotUI::IsOpen() const {
  return seasonData && seasonData->isPlayable;
}

void SeasonSlotUI::Refresh() {
  if (plat::Image* picture = seasonImage.get()) picture->sprite = seasonPicture(gameMode, seasonNum);
  plat::Text* number = seasonNumText.get();
  // Seasons count from 0 inside and from 1 on screen: season 0 reads "1".
  if (number) number->text = std::to_string(seasonNum + 1);

  const bool open = IsOpen();
  const plat::Color colour = open ? seasonColor(gameMode) : kLockedGrey;
  if (number) number->color = colour;
  if (plat::Image* button = btnImage.get()) button->color = colour;
  if (plat::GameObject* display = seasonNumDisplayObj.get()) display->setActive(!open);

  int32_t tab = 1;
  if (!open) {
    DataClass* hub = screens::liveHub();
    SeasonList* list = hub ? hub->userData->GetSeasonData(gameMode) : nullptr;
    // With two seasons in the list, slot 2 gets tab 0 and slot 3 gets -1. A season that is in the
    // list but not playable also gets -1, since its number is below the length.
    tab = list && seasonNum == int32_t(list->size()) ? 0 : -1;
  }
  if (TqTab* t = infoTab.get()) t->TabSelect(tab);
  // The padlock tab carries the season's price.
  if (tab == 0)
    if (SeasonStatic* record = SeasonStatic::GetSeasonStatic(gameMode, seasonNum))
      for (TqCostControl* cost : gameObject().getComponentsInChildren<TqCostControl>(true))
        cost->Cost(record->unlockCost);
}

// Both play buttons come through here and differ only in the game type and the event. A season
// that is not open turns the tap into an unlock attempt.
void SeasonSlotUI::select(bool vs) {
  if (!IsOpen()) {
    UnlockThisSeason();
    return;
  }
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  // Game type and season are stored before the event goes out, so whatever state it leads to
  // already finds the choice in the hub.
  hub->gameData.gameType = vs ? GameData::GameType::vsGame : GameData::GameType::singleGame;
  hub->gameData.selectedSeason = seasonNum;
  screens::sendMainEvent(vs ? "SELECT_SEASON_VS" : "SELECT_SEASON_SINGLE");
}

void SeasonSlotUI::ButtonAct_SelectSingle() {
  select(false);
}

void SeasonSlotUI::ButtonAct_SelectVS() {
  select(true);
}

// No test for an open season is needed here, as the unlock step does nothing for a number inside
// the list.
void SeasonSlotUI::ButtonAct_Select() {
  UnlockThisSeason();
}

void SeasonSlotUI::UnlockThisSeason() {
  DataClass* hub = screens::liveHub();
  SeasonList* list = hub ? hub->userData->GetSeasonData(gameMode) : nullptr;
  if (!list) return;
  const int32_t length = static_cast<int32_t>(list->size());
  // The list grows by one at its end, so only the season at index length can be bought. With two
  // seasons present, number 2 opens the purchase, 3 opens the message about the earlier season,
  // and 0 or 1 does nothing.
  if (seasonNum == length) {
    plat::GameObject* copy = PrefabProvider::InstancePrefab(kUnlockDialog, plat::Value{}, kScreenLayerTag);
    DlgUnlockSeason* dlg = copy ? copy->getComponent<DlgUnlockSeason>() : nullptr;
    if (!dlg) {
      plat::currentLog().writeOnce(plat::LogLevel::Warning,
                                   std::string("no unlock dialog template named '") + kUnlockDialog + "'");
      return;
    }
    // The handler keeps a Ref and tests it when the answer arrives, because the slot may be gone
    // by then.
    plat::Ref<SeasonSlotUI> self(this);
    dlg->Init(
        gameMode, seasonNum,
        [self](int32_t option) {
          if (SeasonSlotUI* slot = self.get()) slot->ActionUnlockSeason(option);
        },
        "", "");
  } else if (seasonNum > length) {
    screens::openPlainDialog(nullptr, screens::localized("unlockSeason2"));
  }
}

void SeasonSlotUI::ActionUnlockSeason(int32_t selectNum) {
  // Option 0 is yes; other answers leave the profile as it is.
  if (selectNum != 0) return;
  DataClass* hub = screens::liveHub();
  SeasonStatic* record = SeasonStatic::GetSeasonStatic(gameMode, seasonNum);
  if (!hub || !record) return;
  SeasonList* list = hub->userData->GetSeasonData(gameMode);
  // Checked again because the list may have grown while the dialog was open. If season 2 was added
  // meanwhile, the length is 3 and a second yes stops here before it pays.
  if (!list || seasonNum != int32_t(list->size())) return;
  // Payment is the last step that can refuse. Hub, record and list are checked before it, so no
  // price is taken for a season that cannot then be added.
  if (!hub->userData->ConsumeCost(record->unlockCost)) {
    // The not-enough dialog belongs to the shop screens, which this build
    // does not have yet; the failed payment changes nothing.
    plat::currentLog().writeOnce(plat::LogLevel::Info, "season unlock: not enough currency");
    return;
  }
  // The check above guarantees that the new entry lands at index seasonNum, which keeps list
  // position and season number the same.
  list->push_back(std::make_shared<SeasonData>(gameMode, seasonNum, true));
  // Slots hold their own season pointer, so the grids must run Init on them again: this slot turns
  // open and the one after it becomes the next to buy.
  for (SeasonSelectUI* grid : plat::Engine::current().findAllOfType<SeasonSelectUI>()) grid->Refresh();
  hub->SaveUserData();
}

void SeasonSlotUI::onDisable() {
  // The slot lets go of its picture while disabled. The grid's Refresh, which runs when the grid
  // is enabled, sets it again.
  if (plat::Image* picture = seasonImage.get()) picture->sprite = nullptr;
}

// --- DlgUnlockSeason --------------------------------------------------------

void DlgUnlockSeason::Init(TqGameMode mode, int32_t num, SelectHandler handler, const std::string& yesSoundName,
                           const std::string& noSoundName) {
  gameMode = mode;
  seasonNum = num;
  selectAction = std::move(handler);
  if (plat::Image* icon = iconImage.get()) {
    icon->sprite = seasonPicture(mode, num);
    // An image that does not preserve the aspect is resized to its picture, which would otherwise
    // be stretched to the old rectangle.
    if (icon->sprite && !icon->preserveAspect) icon->setNativeSize();
  }
  if (TqCostControl* c = costControl.get())
    if (SeasonStatic* record = SeasonStatic::GetSeasonStatic(mode, num)) c->Cost(record->unlockCost);
  if (!yesSoundName.empty()) yesSound = yesSoundName;
  if (!noSoundName.empty()) noSound = noSoundName;
}

void DlgUnlockSeason::ButtonActSelect(int32_t selectOption) {
  dialog_choice::ChooseAndClose(*this, selectOption, yesSound, noSound, selectAction);
}

void DlgUnlockSeason::onEnable() {
  dialog_choice::OpenWithPop(yesSound, noSound);
}

void DlgUnlockSeason::onDisable() {
  if (plat::Image* icon = iconImage.get()) icon->sprite = nullptr;
}
