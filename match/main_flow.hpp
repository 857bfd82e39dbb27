#pragma once
// The main (menu) state machine as the match layer sees it. Its owner, the
// main controller, sits above this layer; it installs its machine here when
// it becomes the live controller and clears it (nullptr) when it goes. The
// slot is per engine and holds a weak reference, so a destroyed machine
// reads as none.
#include <string>

namespace plat::fsm {
class StateMachine;
}

void SetMainStateMachine(plat::fsm::StateMachine* fsm);
// The installed machine, or nullptr.
plat::fsm::StateMachine* GetMainStateMachine();
// The installed machine's active state name; "" when none is installed.
std::string GetMainStateName();
