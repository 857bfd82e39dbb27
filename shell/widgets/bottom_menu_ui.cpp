/*
 * Turns presses on the bottom bar into state machine events and panel toggles. Startup settles
 * whether the back button shows. The back press picks its action from the active state's name,
 * while the other two handlers act on a name passed in and give up first if a versus match is in
 * play.
 */
#include "shell/widgets/bottom_menu_ui.hpp"

#include "core/game_object_provider.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"
#include "platform/fsm/state_machine.hpp"
#include "shell/main/game_control.hpp"
#include "shell/widgets/versus_play.hpp"

void BottomMenuUI::Startup() {
  ShowBackButton(true);
  TqObject::Startup();
}

void BottomMenuUI::Startup(const plat::Value& arg) {
  // get_if gives null when the argument is not text, so a missing or numeric argument shows the
  // button, as "shop" would.
  const std::string* text = std::get_if<std::string>(&arg);
  ShowBackButton(!(text && *text == "title"));
  // The base form, not this class's: Startup() would show the button again.
  TqObject::Startup();
}

void BottomMenuUI::ShowBackButton(bool show) {
  if (plat::GameObject* b = backBtnObj.get()) b->setActive(show);
}

void BottomMenuUI::ButtonAct_Back() {
  plat::fsm::StateMachine* fsm = GetMainStateMachine();
  if (!fsm) return;
  const std::string state = fsm->activeStateName();
  if (state == "shop") {
    fsm->gotoPreviousState();
    return;
  }
  if (state == "title") {
    if (GameControl* control = GameControl::Instance()) control->PopAppExitDialogue();
    return;
  }
  if (state != "vs") {
    fsm->sendEvent("BACK");
    return;
  }
  if (IsVersusMatchInPlay()) return;
  DataClass* hub = DataClass::Instance();
  if (!hub) return;
  // The refund and its save come before the event, so they are done before the machine is told to
  // leave "vs".
  if (hub->ResotoreBoostCost()) hub->SaveUserData();
  switch (hub->gameData.selectedGameMode) {
    case TqGameMode::AirGun: fsm->sendEvent("BACK_AIRGUN"); break;
    case TqGameMode::ShotGun: fsm->sendEvent("BACK_SHOTGUN"); break;
    default: fsm->sendEvent("BACK_AIRPISTOL"); break;
  }
}

void BottomMenuUI::ButtonAct_SendEvent(const std::string& eventName) {
  if (IsVersusMatchInPlay()) return;
  if (plat::fsm::StateMachine* fsm = GetMainStateMachine()) fsm->sendEvent(eventName);
}

void BottomMenuUI::ButtonAct_ToggleObject(const std::string& toggleObjectName) {
  if (IsVersusMatchInPlay()) return;
  plat::GameObject* g = GameObjectProvider::GetObject(toggleObjectName);
  if (!g) {
    plat::currentLog().writeOnce(plat::LogLevel::Warning, "\"" + gameObject().name() + "\": there is no screen \"" +
                                                              toggleObjectName + "\" to open");
    return;
  }
  // activeSelf is the object's own switch: a panel switched on under an inactive parent still
  // counts as open and is quit.
  if (g->activeSelf())
    GameObjectProvider::QuitObject(g);
  else
    GameObjectProvider::StartupObject(g);
}
