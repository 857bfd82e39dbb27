#pragma once
// The bridge's tests: the shell's engine with the bridge registered, the
// data hub, the game's own main controller, and a stand-in in-game
// controller registered under the name "SubGameControl" that records the
// operations called (the in-game controller is built later).
#include <string>
#include <string_view>
#include <vector>

#include "core/tq_object.hpp"
#include "platform/core/component.hpp"
#include "platform/fsm/state_machine.hpp"
#include "tests/shell/shell_fixture.hpp"

class DataClass;
class GameObjectProvider;

class GameControl;

namespace bridge_testing {

// The test double of the in-game controller; get_fsm gives the object of
// its machine (`fsm`).
class FakeSubGameControl : public plat::Behaviour {
 public:
  std::vector<std::string> calls;
  plat::Ref<plat::GameObject> fsm;
  void GameStart() { calls.push_back("GameStart"); }
  void AnimationChar(std::string animName, float crossfade) {
    calls.push_back("AnimationChar(" + animName + "," + std::to_string(crossfade) + ")");
  }
  plat::GameObject* get_fsm() { return fsm.get(); }
};

// A screen that records how it was started: "()" or its text argument.
class StartProbe : public TqObject {
 public:
  std::vector<std::string> starts;
  void Startup() override {
    starts.push_back("()");
    TqObject::Startup();
  }
  void Startup(const plat::Value& arg) override {
    starts.push_back(std::holds_alternative<std::string>(arg) ? std::get<std::string>(arg) : "?");
    TqObject::Startup(arg);
  }
};

class BridgeFixture : public tenring::testing::ShellFixture {
 protected:
  void SetUp() override;
  void TearDown() override;

  plat::GameObject& make(const std::string& name, bool active = true, plat::GameObject* parent = nullptr);
  // The game's main controller over `machine`, as the main scene has it.
  GameControl& mainControl(plat::fsm::StateMachine& machine);
  DataClass& hub();
  GameObjectProvider& registry(const std::vector<plat::fsm::StateMachine*>& machines,
                               const std::vector<plat::GameObject*>& objects = {});
  // A machine on a new object, given the inline graph; it enters its start
  // state in the next frame (stepped here).
  plat::fsm::StateMachine& machine(const std::string& object, std::string_view graph);
  // The load error of a graph file written with that text; "" when it loads.
  std::string loadError(const std::string& name, std::string_view graph);
  template <class T>
  T& action(plat::fsm::StateMachine& m, const std::string& state, int index = 0) {
    auto* a = dynamic_cast<T*>(m.actionsOf(state).at(static_cast<size_t>(index)));
    EXPECT_NE(a, nullptr);
    return *a;
  }
};

}  // namespace bridge_testing
