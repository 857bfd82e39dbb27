/*
 * Passes a button's choice to a handler and then hides or kills the dialog object. Init stores the
 * handler, awake finds the animated close, and ButtonActSelect uses both.
 */
#include "shell/dialogs/dlg_button_ui.hpp"

#include <utility>

#include "core/game_object_provider.hpp"
#include "core/tq_animate_close.hpp"
#include "platform/core/browser.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "shell/audio/sound_pop.hpp"

void DlgButtonUI::awake() {
  animateClose = getComponent<TqAnimateClose>();
}

void DlgButtonUI::Init(SelectHandler handler) {
  selectAction = std::move(handler);
}

void DlgButtonUI::ButtonActSelect(int32_t selectOption) {
  // Without a TqAnimateClose on the object there is no closing state to test, so each press goes
  // through.
  if (const TqAnimateClose* close = animateClose.get(); close && (close->isQuit || close->isKill)) return;
  TqUtility::soundPopAtOrigin(clickSound);
  // A copy is called, so the handler may replace selectAction while it runs.
  if (SelectHandler handler = selectAction) handler(selectOption);
  if (isOverlappdUI)
    GameObjectProvider::QuitObject(&gameObject());
  else
    GameObjectProvider::KillObject(&gameObject());
}

void DlgButtonUI::ButtonAct_OtherGame() {
  if (otherGameURL.empty()) return;
  if (plat::Result<void> opened = plat::browser().open(otherGameURL); !opened)
    plat::currentLog().writeOnce(plat::LogLevel::Warning,
                                 "DlgButtonUI: cannot open the other games page: " + opened.error().message());
}
