#include "match/main_flow.hpp"

#include "platform/core/engine.hpp"
#include "platform/fsm/state_machine.hpp"

namespace {
struct MainFlowSlot {
  plat::Ref<plat::fsm::StateMachine> fsm;
};
MainFlowSlot& slot() {
  return plat::Engine::current().local<MainFlowSlot>();
}
}  // namespace

void SetMainStateMachine(plat::fsm::StateMachine* fsm) {
  slot().fsm = fsm;
}

plat::fsm::StateMachine* GetMainStateMachine() {
  return slot().fsm.get();
}

std::string GetMainStateName() {
  plat::fsm::StateMachine* fsm = GetMainStateMachine();
  return fsm ? fsm->activeStateName() : std::string();
}
