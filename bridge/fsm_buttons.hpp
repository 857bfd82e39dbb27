#pragma once
// Buttons into the state machines: a press (TqButtonToAction::ButtonAct)
// sends an event, steps the main machine back or sets a machine's string
// variable. A controller that is absent or a machine name nobody registered
// makes the press do nothing.
#include <string>

#include "platform/core/object.hpp"
#include "shell/widgets/tq_button_to_action.hpp"

namespace plat::fsm {
class StateMachine;
}

namespace bridge {

// The in-game machine: the machine the live "SubGameControl" gives by its
// operation "get_fsm" (the object holding it), else the machine on the
// controller's own object; nullptr without the controller.
plat::fsm::StateMachine* InGameStateMachine();

// With a live "GameControl", sends eventName to the main machine.
class ButtonToMainFsm : public TqButtonToAction {
 public:
  std::string eventName;
  void ButtonAct() override;
};

// With a live "SubGameControl", sends eventName to the in-game machine.
class ButtonToSubFsm : public TqButtonToAction {
 public:
  std::string eventName;
  void ButtonAct() override;
};

// Sends the main machine back to its previous state.
class PMButtonToBack : public TqButtonToAction {
 public:
  void ButtonAct() override;
};

// Sets the string variable varName of the machine registered under
// fsmObjName (GameObjectProvider::GetFSM) to varValue.
class PMButtonToStringVar : public TqButtonToAction {
 public:
  std::string fsmObjName;
  std::string varName;
  std::string varValue;
  void ButtonAct() override;
};

// Sends eventName to the machine registered under fsmObjName (when given),
// then to fsmObj (when set).
class TqButtonToEvent : public TqButtonToAction {
 public:
  plat::Ref<plat::fsm::StateMachine> fsmObj;
  std::string fsmObjName;
  std::string eventName;
  void ButtonAct() override;
};

}  // namespace bridge
