/*
 * Fills small menu panels from the data hub, or from the settings for the promotional icons, and
 * turns button presses into events for the main state machine. Panels that need the hub return
 * unchanged when it is missing. LicenseUI and CreditUI also listen to the user data's change
 * actions from onEnable to onDisable, while the season summary is redrawn only when it is enabled,
 * localized or refreshed by a caller. Button handlers set up shared state before they send their
 * event.
 */
#include "shell/screens/menu_panels.hpp"

#include <cstdio>

#include "core/game_object_provider.hpp"
#include "core/sprite_provider.hpp"
#include "data/item_static.hpp"
#include "data/season_data.hpp"
#include "data/setting_data.hpp"
#include "data/user_data.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/core/messages.hpp"
#include "platform/core/value.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/render/sprite.hpp"
#include "platform/text/format.hpp"
#include "platform/ui/image.hpp"
#include "platform/ui/text.hpp"
#include "shell/counters/tq_number_counting.hpp"
#include "shell/screens/screen_common.hpp"
#include "shell/screens/season_select_ui.hpp"
#include "shell/widgets/tq_tab.hpp"

namespace {

// The localized key, or nothing for an empty key.
std::string localizedOrEmpty(const std::string& key) {
  return key.empty() ? std::string() : screens::localized(key);
}

// A mode other than shotgun or air pistol gives "AIRGUN".
const char* disciplineEvent(TqGameMode mode) {
  switch (mode) {
    case TqGameMode::ShotGun: return "SHOTGUN";
    case TqGameMode::AirPistol: return "AIRPISTOL";
    default: return "AIRGUN";
  }
}

}  // namespace

// --- SeasonPlayInfoUI -------------------------------------------------------

void SeasonPlayInfoUI::onEnable() {
  Refresh();
}

void SeasonPlayInfoUI::OnLocalize() {
  Refresh();
}

void SeasonPlayInfoUI::Refresh() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  // Beside a season grid the summary is the grid's discipline, so that a
  // screen instanced per discipline sets it in one place.
  if (const SeasonSelectUI* grid = getComponent<SeasonSelectUI>()) gameMode = grid->gameMode;
  // Without a season list these defaults are shown: a total of 0 and season 1.
  double total = 0;
  int32_t lastOpen = 0;
  if (const SeasonList* list = hub->userData->GetSeasonData(gameMode))
    for (size_t i = 0; i < list->size(); ++i)
      if (const SeasonData* season = (*list)[i].get(); season && season->isPlayable) {
        // With seasons 0, 1 and 2 playable and 3 locked, lastOpen ends at 2 and the text shows 3.
        // A locked season in between adds no score but does not stop the scan.
        total += season->GetTotalScore();
        lastOpen = static_cast<int32_t>(i);
      }
  if (plat::Text* t = seasonNumText.get())
    t->text = plat::text::format("{0} {1}", screens::localized("season"), lastOpen + 1);
  if (plat::Text* t = totalScoreText.get()) {
    const std::string prefix = prefixString.empty() ? "" : localizedOrEmpty(prefixString) + " ";
    const std::string postfix = postfixString.empty() ? "" : " " + localizedOrEmpty(postfixString);
    // The score is drawn at 1.2 times the label's font size with the fraction cut off: 24 gives
    // 28.8, so 28.
    const int32_t size = static_cast<int32_t>(static_cast<float>(t->fontSize) * 1.2f);
    t->text = plat::text::format("{0}<size={1}>{2:N0}</size> {3}", prefix, size, total, postfix);
  }
}

// --- GameTypeSelectUI -------------------------------------------------------

void GameTypeSelectUI::onEnable() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  if (TqTab* tab = typeTab.get()) tab->TabSelect(hub->gameData.gameType == GameData::GameType::vsGame ? 1 : 0);
}

void GameTypeSelectUI::ButtonAct_Select() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  GameData& game = hub->gameData;
  // Going to VS clears isVSPlay, the same flag that blocks the way back to single play in the
  // check below.
  if (game.gameType == GameData::GameType::singleGame) {
    game.isVSPlay = false;
    game.gameType = GameData::GameType::vsGame;
    screens::sendMainEvent("VS");
    return;
  }
  if (game.isVSPlay) return;
  game.gameType = GameData::GameType::singleGame;
  screens::sendMainEvent(disciplineEvent(game.selectedGameMode));
  // Saves only if ResotoreBoostCost reports true, so a switch that restored nothing does not write
  // the user data.
  if (hub->ResotoreBoostCost()) hub->SaveUserData();
}

// --- LicenseUI --------------------------------------------------------------

void LicenseUI::onEnable() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  hub->userData->OnLicenseChange.add_OnAction(this, &LicenseUI::onLicenseChange);
  Refresh();
}

void LicenseUI::onDisable() {
  // Tests the hub and its user data directly, since either may be absent when the panel is hidden.
  // The object and method passed must match the pair added in onEnable.
  if (DataClass* hub = DataClass::Instance(); hub && hub->userData)
    hub->userData->OnLicenseChange.remove_OnAction(this, &LicenseUI::onLicenseChange);
}

void LicenseUI::onLicenseChange(int32_t) {
  Refresh();
}

void LicenseUI::Refresh() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  const int32_t level = hub->userData->License();
  if (plat::Image* image = licenseImage.get()) {
    char name[32];
    // The picture number counts from 0 and the text from 1: level 4 looks for "license-04" and
    // shows 5.
    std::snprintf(name, sizeof name, "license-%02d", level);
    image->sprite = SpriteProvider::GetSprite(name);
    if (image->sprite)
      image->setNativeSize();
    else
      plat::currentLog().writeOnce(plat::LogLevel::Warning, std::string("no licence picture named '") + name + "'");
  }
  if (plat::Text* t = licenseText.get()) t->text = std::to_string(level + 1);
}

void LicenseUI::ButtonAct_GetLicense() {
  plat::GameObject* shop = GameObjectProvider::GetObject(kShopObject);
  if (!shop) return;
  plat::fsm::StateMachine* fsm = GetMainStateMachine();
  if (fsm && fsm->activeStateName() == kShopState) {
    plat::sendMessage(*shop, "TabSelect_License");
    return;
  }
  // The shop may be closed (inactive): its item type is set through the
  // registered property of whichever component has it.
  const plat::Value type(static_cast<int32_t>(TqItemType::License));
  // Done before the SHOP event, so the type is in place when the shop opens. The loop does not
  // stop at the first match: each component with the setter is called, and components without type
  // information are skipped.
  for (auto& c : shop->components())
    if (const plat::TypeInfo* info = c->typeInfo())
      if (const plat::MethodInfo* set = info->findMethod("set_currentItemType"))
        if (auto done = plat::invokeChecked(*set, c.get(), std::span<const plat::Value>(&type, 1)); !done)
          plat::currentLog().writeOnce(plat::LogLevel::Warning, "the shop's item type was not set");
  screens::sendMainEvent("SHOP");
}

// --- CreditUI ---------------------------------------------------------------

void CreditUI::onEnable() {
  DataClass* hub = screens::liveHub();
  if (!hub) return;
  UserData& user = *hub->userData;
  user.OnCoinChange.add_OnAction(this, &CreditUI::onCoinChange);
  user.OnBucksChange.add_OnAction(this, &CreditUI::onBucksChange);
  // Records that the handlers were added, because onEnable can return early without a hub and
  // onDisable must then remove nothing.
  subscribed_ = true;
  // The balance at opening goes through ImmediatlyVal; later changes arrive in the handlers and go
  // through Val.
  if (TqNumberCounting* n = coinNum.get()) n->ImmediatlyVal(user.Coin());
  if (TqNumberCounting* n = bucksNum.get()) n->ImmediatlyVal(user.Bucks());
}

void CreditUI::onDisable() {
  if (!subscribed_) return;
  subscribed_ = false;
  if (DataClass* hub = DataClass::Instance(); hub && hub->userData) {
    hub->userData->OnCoinChange.remove_OnAction(this, &CreditUI::onCoinChange);
    hub->userData->OnBucksChange.remove_OnAction(this, &CreditUI::onBucksChange);
  }
}

void CreditUI::onCoinChange(int32_t value) {
  if (TqNumberCounting* n = coinNum.get()) n->Val(value);
}

void CreditUI::onBucksChange(int32_t value) {
  if (TqNumberCounting* n = bucksNum.get()) n->Val(value);
}

// --- OtherGamesUI -----------------------------------------------------------

void OtherGamesUI::onEnable() {
  SettingData* settings = SettingData::Instance();
  // Without settings this is false and the global icon shows.
  const bool japanese = settings && settings->language == "japanese";
  if (plat::GameObject* g = japanIcon.get()) g->setActive(japanese);
  if (plat::GameObject* g = globalIcon.get()) g->setActive(!japanese);
}
