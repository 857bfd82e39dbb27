/*
 * Turns button presses into calls on state machines. Machines reached by name or through a
 * controller are looked up at each press and not kept, so a press acts on whatever is registered
 * or live at that moment.
 */
#include "bridge/fsm_buttons.hpp"

#include "bridge/fsm_actions.hpp"
#include "core/game_object_provider.hpp"
#include "match/main_flow.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/registry.hpp"
#include "platform/fsm/state_machine.hpp"

namespace bridge {

plat::fsm::StateMachine* InGameStateMachine() {
  plat::Component* control = FindController("SubGameControl");
  if (!control || !control->typeInfo()) return nullptr;
  plat::GameObject* holder = &control->gameObject();
  // Once the controller has "get_fsm", its answer is final: a failed call or a result that is not
  // an object gives nullptr, with no return to the controller's own object.
  if (const plat::MethodInfo* m = control->typeInfo()->findMethod("get_fsm")) {
    plat::Result<plat::Value> got = plat::invokeChecked(*m, control, {});
    holder = got && std::holds_alternative<plat::Ref<plat::GameObject>>(*got)
                 ? std::get<plat::Ref<plat::GameObject>>(*got).get()
                 : nullptr;
  }
  return holder ? holder->getComponent<plat::fsm::StateMachine>() : nullptr;
}

void ButtonToMainFsm::ButtonAct() {
  // The controller is only a condition for sending; the event goes to the machine
  // GetMainStateMachine returns.
  if (!FindController("GameControl")) return;
  if (plat::fsm::StateMachine* main = GetMainStateMachine()) main->sendEvent(eventName);
}

void ButtonToSubFsm::ButtonAct() {
  if (plat::fsm::StateMachine* sub = InGameStateMachine()) sub->sendEvent(eventName);
}

void PMButtonToBack::ButtonAct() {
  if (plat::fsm::StateMachine* main = GetMainStateMachine()) main->gotoPreviousState();
}

void PMButtonToStringVar::ButtonAct() {
  if (plat::fsm::StateMachine* m = GameObjectProvider::GetFSM(fsmObjName)) m->variables().set(varName, varValue);
}

void TqButtonToEvent::ButtonAct() {
  if (!fsmObjName.empty())
    if (plat::fsm::StateMachine* m = GameObjectProvider::GetFSM(fsmObjName)) m->sendEvent(eventName);
  // The two targets are independent, so a machine given both by name and by reference receives the
  // event twice.
  if (plat::fsm::StateMachine* direct = fsmObj.get()) direct->sendEvent(eventName);
}

}  // namespace bridge
