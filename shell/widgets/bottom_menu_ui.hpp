#pragma once
// BottomMenuUI: the bottom menu bar of the main scene. Its buttons drive the
// main state machine (match/main_flow.hpp) and open panels by registry name.
// Every button is ignored while a versus match is in play
// (IsVersusMatchInPlay); without a main state machine the back button and
// ButtonAct_SendEvent do nothing.
#include <string>

#include "core/tq_object.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
}

class BottomMenuUI : public TqObject {
 public:
  plat::Ref<plat::GameObject> backBtnObj;

  // Hides the back button when `arg` is the text "title" (the home state)
  // and shows it otherwise; then starts up as every TqObject does.
  using TqObject::Startup;
  void Startup() override;
  void Startup(const plat::Value& arg) override;

  // In the state "shop" the machine goes back to its previous state; in
  // "title" nothing is sent (the exit dialogue is not opened from here
  // yet); in "vs", unless a versus match is in
  // play, bought boosts are refunded (DataClass::ResotoreBoostCost, the
  // profile saved when anything was refunded) and "BACK_AIRGUN",
  // "BACK_SHOTGUN" or "BACK_AIRPISTOL" is sent by the selected discipline;
  // in any other state "BACK" is sent.
  void ButtonAct_Back();
  // Sends eventName to the main state machine.
  void ButtonAct_SendEvent(const std::string& eventName);
  // Quits the next registry object of that name when it is active, else
  // starts it up.
  void ButtonAct_ToggleObject(const std::string& toggleObjectName);

 private:
  void ShowBackButton(bool show);
};
