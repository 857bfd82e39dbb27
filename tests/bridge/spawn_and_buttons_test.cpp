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

// The main machine's path into a match and out of it: the menu's venue
// goes, the match scene is added and made active, finishing the state once
// it has loaded; on the way out the match goes with the venue it added.
TEST_F(BridgeFixture, SceneActionsLoadAMatchAndUnloadItWithItsVenue) {
  writeSceneList({"title", "menuVenue", "game", "gameVenue"});
  writeAsset("scenes/title.json", R"({"objects": [{"name": "TitleRoot"}]})");
  for (const char* name : {"menuVenue", "game", "gameVenue"})
    writeAsset(std::string("scenes/") + name + ".json",
               std::string(R"({"objects": [{"name": ")") + name + R"(Root"}]})");
  ASSERT_OK(engine().scenes().loadImmediately("title"));
  plat::SceneManager& scenes = engine().scenes();
  auto addTo = [&](const char* name, const char* by) {
    plat::LoadOptions o;
    o.mode = plat::LoadMode::Additive;
    o.addedBy = scenes.sceneByName(by)->id();
    ASSERT_TRUE(scenes.load(name, o));
  };
  addTo("menuVenue", "title");
  StateMachine& m = machine("Flow", R"({"states": [
      {"name": "menu", "transitions": {"PLAY": "load"}},
      {"name": "load", "actions": [
         {"type": "UnloadAddedScenes", "sceneName": "title"},
         {"type": "LoadSceneByName", "sceneName": "game", "makeActive": true}],
       "transitions": {"FINISHED": "play"}},
      {"name": "play", "transitions": {"EXIT_GAME": "exit"}},
      {"name": "exit", "actions": [
         {"type": "UnloadScene", "sceneName": "game"},
         {"type": "SetActiveScene", "sceneName": "title"}],
       "transitions": {"FINISHED": "menu"}}]})");
  ASSERT_NE(scenes.sceneByName("menuVenue"), nullptr);
  m.sendEvent("PLAY");
  EXPECT_EQ(m.activeStateName(), "load") << "the load has not run yet";
  step();
  EXPECT_EQ(scenes.sceneByName("menuVenue"), nullptr);
  ASSERT_NE(scenes.sceneByName("game"), nullptr);
  EXPECT_EQ(&scenes.activeScene(), scenes.sceneByName("game"));
  EXPECT_EQ(m.activeStateName(), "play") << "FINISHED once the scene has loaded";
  addTo("gameVenue", "game");
  step();
  ASSERT_NE(scenes.sceneByName("gameVenue"), nullptr);

  m.sendEvent("EXIT_GAME");
  EXPECT_EQ(m.activeStateName(), "menu");
  step();
  EXPECT_EQ(scenes.sceneByName("game"), nullptr);
  EXPECT_EQ(scenes.sceneByName("gameVenue"), nullptr) << "the match's venue goes with it";
  EXPECT_EQ(scenes.activeScene().name(), "title");
  EXPECT_NE(engine().find("Flow"), nullptr);

  // At run time a scene that is not loaded is logged once and the action ends.
  StateMachine& lone = machine("Lone", R"({"states": [
      {"name": "idle", "transitions": {"GO": "go"}},
      {"name": "go", "actions": [
         {"type": "UnloadScene", "sceneName": "game"},
         {"type": "UnloadAddedScenes", "sceneName": "gameVenue"},
         {"type": "SetActiveScene", "sceneName": "game"}],
       "transitions": {"FINISHED": "idle"}}]})");
  for (int i = 0; i < 2; ++i) {
    lone.sendEvent("GO");
    EXPECT_EQ(lone.activeStateName(), "idle");
  }
  for (const char* text : {"state 'go': no scene 'game' loaded to unload",
                           "state 'go': no scene 'gameVenue' loaded whose added scenes to unload",
                           "state 'go': no scene 'game' loaded to make active"})
    EXPECT_EQ(countLogged(plat::LogLevel::Warning, text), 1) << text << "\n" << loggedText();
  EXPECT_EQ(scenes.activeScene().name(), "title");
}

TEST_F(BridgeFixture, SceneActionsFinishAfterAFailedLoadAndCheckNamesWhenTheGraphLoads) {
  writeSceneList({"boot", "broken"});
  writeAsset("scenes/boot.json", R"({"objects": []})");
  writeAsset("scenes/broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  StateMachine& m = machine("Flow", R"({"variables": {"target": {"type": "string", "value": "gone"}},
    "states": [
      {"name": "idle", "transitions": {"BROKEN": "broken", "GONE": "gone"}},
      {"name": "broken", "actions": [{"type": "LoadSceneByName", "sceneName": "broken"}],
       "transitions": {"FINISHED": "idle"}},
      {"name": "gone", "actions": [{"type": "LoadSceneByName", "sceneName": {"var": "target"}}],
       "transitions": {"FINISHED": "idle"}}]})");
  m.sendEvent("BROKEN");
  step();
  EXPECT_EQ(m.activeStateName(), "idle") << "a refused load finishes the action too";
  EXPECT_EQ(countLogged(plat::LogLevel::Error, "scene 'broken' not loaded"), 1) << loggedText();
  m.sendEvent("GONE");
  EXPECT_EQ(m.activeStateName(), "idle");
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "no scene named 'gone' to load"), 1) << loggedText();

  for (const char* type : {"LoadSceneByName", "UnloadScene", "UnloadAddedScenes", "SetActiveScene"}) {
    const std::string error =
        loadError(std::string("bad-") + type, std::string(R"({"states": [{"name": "a", "actions": [
        {"type": ")") + type + R"(", "sceneName": "nowhere"}]}]})");
    EXPECT_NE(error.find(std::string("bad-") + type + ".fsm.json"), std::string::npos) << error;
    EXPECT_NE(error.find(std::string("state 'a', action 0 '") + type +
                         "': field 'sceneName': no scene 'nowhere' in the build list"),
              std::string::npos)
        << error;
  }
  EXPECT_NE(loadError("bad-active", R"({"states": [{"name": "a", "actions": [
      {"type": "LoadSceneByName", "sceneName": "boot", "additive": false, "makeActive": true}]}]})")
                .find("field 'makeActive'"),
            std::string::npos);
}

// A build without the shop screen or a match scene: the graph names them
// anyway, and the player is led back with the missing piece named once.
TEST_F(BridgeFixture, MissingScreensAndMatchScenesSendTheirEventAndAreNamedOnce) {
  writeSceneList({"title", "broken"});
  writeAsset("scenes/title.json", R"({"objects": []})");
  writeAsset("scenes/broken.json", R"({"objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
  GameObject& panel = make("Panel", false);
  registry({}, {&panel});
  StateMachine& m = machine("Flow", R"({"states": [
      {"name": "menu", "transitions": {"SHOP": "shop", "PANEL": "panel", "PLAY": "play", "BROKEN": "broken"}},
      {"name": "shop", "actions": [{"type": "StartupRegistryObject", "objectName": "shop", "missingEvent": "NONE"}],
       "transitions": {"NONE": "<previous>"}},
      {"name": "panel", "actions": [{"type": "StartupRegistryObject", "objectName": "Panel", "missingEvent": "NONE"}],
       "transitions": {"NONE": "menu", "BACK": "menu"}},
      {"name": "play", "actions": [{"type": "LoadSceneByName", "sceneName": "game-later", "failEvent": "NONE"}],
       "transitions": {"NONE": "menu", "FINISHED": "playing"}},
      {"name": "broken", "actions": [{"type": "LoadSceneByName", "sceneName": "broken", "failEvent": "NONE"}],
       "transitions": {"NONE": "menu", "FINISHED": "playing"}},
      {"name": "playing"}]})");
  for (int i = 0; i < 2; ++i) {
    m.sendEvent("SHOP");
    EXPECT_EQ(m.activeStateName(), "menu");
    m.sendEvent("PLAY");
    EXPECT_EQ(m.activeStateName(), "menu");
  }
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "state 'shop': there is no screen 'shop' in this build yet"), 1)
      << loggedText();
  EXPECT_EQ(countLogged(plat::LogLevel::Warning, "state 'play': there is no scene 'game-later' in this build yet"), 1)
      << loggedText();
  m.sendEvent("BROKEN");
  step();
  EXPECT_EQ(m.activeStateName(), "menu") << "a scene that fails to build leads back too";
  m.sendEvent("PANEL");
  EXPECT_EQ(m.activeStateName(), "panel");
  EXPECT_TRUE(panel.activeSelf());
  // Without failEvent the literal name must still be in the build list.
  EXPECT_NE(loadError("no-fallback", R"({"states": [{"name": "a", "actions": [
      {"type": "LoadSceneByName", "sceneName": "game-later"}]}]})")
                .find("no scene 'game-later' in the build list"),
            std::string::npos);
}

}  // namespace
}  // namespace bridge_testing
