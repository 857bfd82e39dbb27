// The spawning actions, the buttons into the machines and the runtime
// actions over the registry and the scene loader.
#include <gtest/gtest.h>

#include "bridge/fsm_buttons.hpp"
#include "core/game_object_provider.hpp"
#include "core/prefab_provider.hpp"
#include "match/main_flow.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/template.hpp"
#include "platform/core/transform.hpp"
#include "platform/pool/pools.hpp"
#include "tests/bridge/bridge_fixture.hpp"
#include "tests/support/result_assertions.hpp"

namespace bridge_testing {
namespace {

using plat::GameObject;
using plat::fsm::StateMachine;

GameObject& templateObject(const std::string& name) {
  auto doc = std::make_shared<const nlohmann::json>(nlohmann::json{{"name", name}, {"active", false}});
  plat::Result<GameObject*> g = plat::instantiate(plat::Template{name, "test template", doc});
  EXPECT_OK(g);
  (*g)->setName(name);
  return **g;
}

TEST_F(BridgeFixture, PMInstanceMakesEachTemplateUnderItsTaggedParentAndStoresTheFirst) {
  GameObject& a = templateObject("A");
  GameObject& b = templateObject("B");
  GameObject& providerObject = make("Prefabs", false);
  auto* provider = providerObject.addComponent<PrefabProvider>();
  provider->prefabObject = {plat::Ref<GameObject>(&a), plat::Ref<GameObject>(&b)};
  providerObject.setActive(true);
  GameObject& anchor = make("Anchor");
  anchor.setTag("UIAnchor");

  StateMachine& m = machine("Main", R"({"variables": {"made": {"type": "object"}},
      "states": [{"name": "idle", "transitions": {"GO": "make"}},
                 {"name": "make", "actions": [{"type": "PMInstance", "objs": ["A", "B"], "parents": ["", "UIAnchor"],
                                               "variable": ["made"]}]}]})");
  EXPECT_EQ(m.variables().getObject("made"), nullptr);
  m.sendEvent("GO");
  GameObject* madeA = m.variables().getObject("made");
  ASSERT_NE(madeA, nullptr);
  EXPECT_NE(madeA, &a);
  EXPECT_EQ(madeA->transform().parent(), nullptr);
  ASSERT_EQ(anchor.transform().children().size(), 1u);
  GameObject& madeB = anchor.transform().children()[0]->gameObject();
  EXPECT_NE(madeB.name().find("B"), std::string::npos) << madeB.name();
  EXPECT_NE(madeA->name().find("A"), std::string::npos) << madeA->name();

  EXPECT_NE(loadError("instance-short", R"({"states": [{"name": "a", "actions": [
      {"type": "PMInstance", "objs": ["A", "B"], "parents": [""]}]}]})")
                .find("action 0 'PMInstance': field 'parents'"),
            std::string::npos);
}

TEST_F(BridgeFixture, PLInstanceSpawnsFromPoolsAndPlacesCopiesUnderTheirParentOnEntry) {
  writeAsset("templates/dot.json", R"({"object": {"name": "dot", "position": [5, 6, 7], "scale": [2, 2, 2]}})");
  GameObject& anchor = make("Anchor");
  anchor.setTag("UIAnchor");
  StateMachine& m = machine("Main", R"({"variables": {"free": {"type": "object"}, "held": {"type": "object"}},
      "states": [{"name": "idle", "transitions": {"GO": "spawn", "EXIT": "leaving"}},
                 {"name": "spawn", "actions": [{"type": "PLInstance", "poolName": ["dots", "dots", "dots"],
                   "objs": ["dot", "dot", "dot"], "parent": ["", "UIAnchor"], "variable": ["free", "held"]}],
                  "transitions": {"BACK": "idle"}},
                 {"name": "leaving", "actions": [{"type": "PLInstance", "actionInStateExit": true,
                   "poolName": ["dots"], "objs": ["dot"], "parent": ["UIAnchor"], "variable": ["held"]}],
                  "transitions": {"BACK": "idle"}}]})");
  m.sendEvent("GO");
  GameObject* freeCopy = m.variables().getObject("free");
  GameObject* held = m.variables().getObject("held");
  ASSERT_NE(freeCopy, nullptr);
  ASSERT_NE(held, nullptr);
  EXPECT_EQ(freeCopy->transform().parent(), nullptr);
  EXPECT_EQ(held->transform().parent(), &anchor.transform());
  EXPECT_EQ(held->transform().localPosition(), plat::Vec3(0));
  EXPECT_EQ(held->transform().localScale(), plat::Vec3(1));
  // The third copy has no parent entry: made, stored nowhere.
  EXPECT_EQ(plat::Pools::get("dots")->spawnedCount(), 3);

  // On exit the copy keeps the pool's placement.
  m.sendEvent("BACK");
  m.sendEvent("EXIT");
  EXPECT_EQ(plat::Pools::get("dots")->spawnedCount(), 3);
  m.sendEvent("BACK");
  GameObject* late = m.variables().getObject("held");
  ASSERT_NE(late, nullptr);
  EXPECT_NE(late, held);
  EXPECT_EQ(late->transform().parent(), &anchor.transform());
  EXPECT_EQ(late->transform().localPosition(), plat::Vec3(5, 6, 7));
}

TEST_F(BridgeFixture, ButtonsReachTheMainInGameAndRegisteredMachines) {
  const char* graph = R"({"variables": {"pick": {"type": "string"}}, "states": [
      {"name": "title", "transitions": {"AIRGUN": "airgun", "START": "started"}},
      {"name": "airgun", "transitions": {"BACK": "title"}}, {"name": "started"}]})";
  StateMachine& main = machine("MainFsm", graph);
  StateMachine& sub = machine("SubFsm", graph);
  StateMachine& other = machine("Other", graph);
  registry({&other});

  auto& toMain = *make("ToMain").addComponent<bridge::ButtonToMainFsm>();
  toMain.eventName = "AIRGUN";
  auto& toSub = *make("ToSub").addComponent<bridge::ButtonToSubFsm>();
  toSub.eventName = "START";
  auto& back = *make("Back").addComponent<bridge::PMButtonToBack>();
  auto& setVar = *make("SetVar").addComponent<bridge::PMButtonToStringVar>();
  setVar.fsmObjName = "Other";
  setVar.varName = "pick";
  setVar.varValue = "shotgun";
  auto& toEvent = *make("ToEvent").addComponent<bridge::TqButtonToEvent>();
  toEvent.fsmObjName = "Other";
  toEvent.fsmObj = &main;
  toEvent.eventName = "START";

  // Without the controllers the controller buttons do nothing.
  SetMainStateMachine(&main);
  toMain.ButtonAct();
  toSub.ButtonAct();
  EXPECT_EQ(main.activeStateName(), "title");
  EXPECT_EQ(sub.activeStateName(), "title");

  mainControl(main);
  auto* control = make("SubGameControl").addComponent<FakeSubGameControl>();
  control->fsm = &sub.gameObject();
  toMain.ButtonAct();
  toSub.ButtonAct();
  EXPECT_EQ(main.activeStateName(), "airgun");
  EXPECT_EQ(sub.activeStateName(), "started");
  back.ButtonAct();
  EXPECT_EQ(main.activeStateName(), "title");

  setVar.ButtonAct();
  EXPECT_EQ(other.variables().get<std::string>("pick"), "shotgun");
  toEvent.ButtonAct();
  EXPECT_EQ(other.activeStateName(), "started");
  EXPECT_EQ(main.activeStateName(), "started");

  // Names nobody registered do nothing.
  setVar.fsmObjName = toEvent.fsmObjName = "Nobody";
  toEvent.fsmObj.reset();
  setVar.ButtonAct();
  toEvent.ButtonAct();
}

TEST_F(BridgeFixture, RuntimeActionsStartAndQuitRegistryObjectsAndSendToOtherMachines) {
  GameObject& panel = make("Panel", false);
  GameObject& screen = make("Screen", false);
  auto* probe = screen.addComponent<StartProbe>();
  StateMachine& main = machine("MainFsm", R"({"states": [{"name": "title", "transitions": {"SHOP": "shop"}},
                                                         {"name": "shop"}]})");
  StateMachine& other = machine("Other", R"({"states": [{"name": "a", "transitions": {"HIT": "hit"}},
                                                        {"name": "hit"}]})");
  registry({&other}, {&panel, &screen});
  SetMainStateMachine(&main);
  StateMachine& m = machine("Flow", R"({"states": [
      {"name": "idle", "transitions": {"OPEN": "open", "CLOSE": "close"}},
      {"name": "open", "actions": [
         {"type": "StartupRegistryObject", "objectName": "Panel"},
         {"type": "StartupRegistryObject", "objectName": "Screen", "arg": "title"},
         {"type": "SendEventToFsm", "fsmName": "Other", "event": "HIT"},
         {"type": "SendEventToFsm", "toMainFsm": true, "event": "SHOP"}],
       "transitions": {"BACK": "idle"}},
      {"name": "close", "actions": [{"type": "QuitRegistryObject", "objectName": "Panel"}]}]})");
  m.sendEvent("OPEN");
  EXPECT_TRUE(panel.activeSelf());
  // Startup with the argument (which then runs the plain Startup).
  EXPECT_EQ(probe->starts, (std::vector<std::string>{"title", "()"}));
  EXPECT_EQ(other.activeStateName(), "hit");
  EXPECT_EQ(main.activeStateName(), "shop");
  m.sendEvent("BACK");
  m.sendEvent("CLOSE");
  EXPECT_FALSE(panel.activeSelf());

  EXPECT_NE(loadError("no-target", R"({"states": [{"name": "a", "actions": [
      {"type": "SendEventToFsm", "event": "HIT"}]}]})")
                .find("action 0 'SendEventToFsm': field 'fsmName'"),
            std::string::npos);
}

TEST_F(BridgeFixture, LoadSceneByNameAddsTheSceneOrLogsAnUnknownName) {
  writeAsset("scenes/venue.json", R"({"objects": [{"name": "VenueRoot"}]})");
  writeSceneList({"boot", "venue"});
  writeAsset("scenes/boot.json", R"({"objects": []})");
  StateMachine& m = machine("Flow", R"({"states": [
      {"name": "idle", "transitions": {"LOAD": "load", "BAD": "bad"}},
      {"name": "load", "actions": [{"type": "LoadSceneByName", "sceneName": "venue"}], "transitions": {"BACK": "idle"}},
      {"name": "bad", "actions": [{"type": "LoadSceneByName", "sceneName": "nowhere"}]}]})");
  m.sendEvent("LOAD");
  step(2);
  EXPECT_NE(engine().scenes().sceneByName("venue"), nullptr);
  EXPECT_NE(engine().find("Flow"), nullptr);  // added, not replacing
  m.sendEvent("BACK");
  m.sendEvent("BAD");
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "no scene named 'nowhere'"), 1) << loggedText();
}

}  // namespace
}  // namespace bridge_testing
