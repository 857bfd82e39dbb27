/*
 * Ties the paused game and the exit-menu flag to the time the pause screen is enabled, and selects
 * the panel to show.
 */
#include "ingame/screens/pause.hpp"

#include "match/data_class.hpp"
#include "shell/main/game_control.hpp"
#include "shell/screens/screen_common.hpp"
#include "shell/widgets/tq_tab.hpp"

namespace {
void setExitFlag(bool on) {
  if (GameControl* control = GameControl::Instance()) control->exitMenuIsPop = on;
}
}  // namespace

void PauseUI::onEnable() {
  setExitFlag(true);
  GameControl::PauseGame();
}

void PauseUI::update() {
  // Writes the flag again on each update, so a clear from elsewhere does not last.
  if (setExitFlagEveryUpdate) setExitFlag(true);
}

void PauseUI::onDisable() {
  setExitFlag(false);
  GameControl::ResumeGame();
}

void GamePauseUI::onEnable() {
  DataClass* hub = screens::liveHub();
  TqTab* tab = pauseInfoTab.get();
  if (!hub || !tab) return;
  tab->TabSelect(hub->gameData.gameType == GameData::GameType::vsGame ? 3 : hub->GetStageType());
}
