/*
 * Builds the world in which the bridge tests run: a started shell with the bridge's types and two
 * test doubles registered, plus helpers that put controllers, the data hub and state machines into
 * it as game objects. Registration comes before the shell starts, and a test calls the helpers
 * after that. Controllers and machines reach the code under test through shared instances, so the
 * helpers check that the new object became the live one.
 */
#include "tests/bridge/bridge_fixture.hpp"

#include "bridge/register_types.hpp"
#include "core/game_object_provider.hpp"
#include "match/data_class.hpp"
#include "match/main_flow.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/registry.hpp"
#include "platform/fsm/graph.hpp"
#include "shell/main/game_control.hpp"
#include "tests/support/result_assertions.hpp"

namespace bridge_testing {

namespace {
void registerFakes() {
  registerBridgeTypes();
  static const int key = 0;
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  // The address of the local static serves as the key, so the doubles are registered once although
  // each test's set-up comes through here.
  if (!reg.once(&key)) return;
  reg.component<FakeSubGameControl>("SubGameControl")
      .field("fsm", &FakeSubGameControl::fsm)
      .method("GameStart", &FakeSubGameControl::GameStart)
      .method("AnimationChar", &FakeSubGameControl::AnimationChar)
      .method("get_fsm", &FakeSubGameControl::get_fsm);
  reg.component<StartProbe, TqObject>("BridgeStartProbe");
}
}  // namespace

void BridgeFixture::SetUp() {
  registerFakes();
  ShellFixture::SetUp();
  ASSERT_NO_FATAL_FAILURE(startShell({"click"}));
}

void BridgeFixture::TearDown() {
  // The main machine is held outside the fixture; clearing it first keeps a pointer to this test's
  // machine from reaching the next test.
  SetMainStateMachine(nullptr);
  ShellFixture::TearDown();
}

plat::GameObject& BridgeFixture::make(const std::string& name, bool active, plat::GameObject* parent) {
  plat::GameObject& g = engine().createObject(name);
  if (parent) g.transform().setParent(&parent->transform(), false);
  g.setActive(active);
  return g;
}

GameControl& BridgeFixture::mainControl(plat::fsm::StateMachine& machine) {
  // Made inactive so that the machine is already in place when activation starts the controller.
  plat::GameObject& g = make("GameControl", false);
  auto* control = g.addComponent<GameControl>();
  control->fsm = &machine;
  g.setActive(true);
  EXPECT_EQ(GameControl::Instance(), control);
  return *control;
}

DataClass& BridgeFixture::hub() {
  // A hub that is already live is returned with its state kept; DataInit runs just for a newly
  // made one.
  if (DataClass* live = DataClass::Instance()) return *live;
  auto* hub = make("DataClass").addComponent<DataClass>();
  EXPECT_EQ(DataClass::Instance(), hub);
  hub->DataInit();
  return *hub;
}

GameObjectProvider& BridgeFixture::registry(const std::vector<plat::fsm::StateMachine*>& machines,
                                            const std::vector<plat::GameObject*>& objects) {
  // Both lists are filled while the object is inactive, so they are complete when the provider
  // wakes.
  plat::GameObject& g = make("GameObjectProvider", false);
  auto* p = g.addComponent<GameObjectProvider>();
  for (plat::fsm::StateMachine* m : machines) p->preparedFSM.emplace_back(m);
  for (plat::GameObject* o : objects) p->preparedObjects.emplace_back(o);
  g.setActive(true);
  EXPECT_EQ(GameObjectProvider::Instance(), p);
  return *p;
}

plat::fsm::StateMachine& BridgeFixture::machine(const std::string& object, std::string_view graph) {
  auto parsed = plat::fsm::parseGraph(nlohmann::json::parse(graph), object, "");
  EXPECT_OK(parsed);
  auto* m = make(object).addComponent<plat::fsm::StateMachine>();
  // A graph that fails to parse is reported by the check above, and the caller still gets a
  // machine, but one without a graph.
  if (parsed) {
    EXPECT_OK(m->setGraph(*parsed));
  }
  step();
  return *m;
}

std::string BridgeFixture::loadError(const std::string& name, std::string_view graph) {
  writeAsset("fsm/" + name + ".fsm.json", graph);
  auto* m = make("loader-" + name).addComponent<plat::fsm::StateMachine>();
  // Loading by name reads the file just written, so the message carries the file and graph name
  // that a direct setGraph of a parsed graph would lack.
  return tenring::testing::messageOf(m->setGraph(name));
}

}  // namespace bridge_testing
