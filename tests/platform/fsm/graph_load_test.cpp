// Loading graphs: from files, from scene data (by name or inline), their
// references, and the errors of bad graphs.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"
#include "platform/fsm/graph.hpp"
#include "platform/fsm/register_types.hpp"
#include "platform/fsm/state_machine.hpp"
#include "tests/platform/fsm/fsm_probes.hpp"
#include "tests/support/result_assertions.hpp"

namespace fsmtest {
namespace {

using plat::fsm::StateMachine;

TEST_F(FsmTest, BadGraphsAreLoadErrorsNamingGraphStateActionAndField) {
  struct Case {
    const char* graph;
    std::vector<const char*> expected;  // parts of the error
  };
  const Case cases[] = {
      {R"({"states": [{"name": "a", )", {"not valid JSON"}},
      {R"({"states": []})", {"expected \"states\""}},
      {R"({"states": [{"name": "a"}], "stats": 1})", {"key 'stats': unknown key"}},
      {R"({"states": [{"name": "a", "actions": [{"type": "Nope"}]}]})",
       {"state 'a', action 0 'Nope': unknown action type"}},
      {R"({"states": [{"name": "a", "actions": [{"type": "Probe"}, {"type": "Wait", "secs": 1}]}]})",
       {"state 'a', action 1 'Wait', field 'secs': unknown field"}},
      {R"({"states": [{"name": "a", "actions": [{"type": "Wait", "seconds": "long"}]}]})",
       {"state 'a', action 0 'Wait', field 'seconds': expected a number"}},
      {R"({"states": [{"name": "a", "actions": [{"type": "Wait", "seconds": {"var": "delay"}}]}]})",
       {"action 0 'Wait', field 'seconds': no variable 'delay'"}},
      {R"({"variables": {"delay": {"type": "int"}},
           "states": [{"name": "a", "actions": [{"type": "Wait", "seconds": {"var": "delay"}}]}]})",
       {"field 'seconds': variable 'delay' is of type int, expected float"}},
      {R"({"states": [{"name": "a", "actions": [{"type": "SetInt", "variable": "n", "value": 1}]}]})",
       {"action 0 'SetInt', field 'variable': no variable 'n'"}},
      {R"({"states": [{"name": "a", "transitions": {"GO": "zz"}}]})", {"state 'a', event 'GO': no state named 'zz'"}},
      {R"({"globalTransitions": {"GO": "zz"}, "states": [{"name": "a"}]})", {"globalTransitions, event 'GO'"}},
      {R"({"start": "b", "states": [{"name": "a"}]})", {"key 'start': no state named 'b'"}},
      {R"({"states": [{"name": "a"}, {"name": "a"}]})", {"state 'a': a second state of that name"}},
      {R"({"variables": {"v": {"type": "double"}}, "states": [{"name": "a"}]})",
       {"variable 'v': unknown variable type 'double'"}},
      {R"({"variables": {"v": {"type": "int", "value": 1.5}}, "states": [{"name": "a"}]})",
       {"variable 'v', key 'value': expected a whole number"}},
      {R"({"states": [{"name": "a", "actions": [{"type": "Probe", "error": "not ready"}]}]})",
       {"state 'a', action 0 'Probe': not ready"}},
      {R"({"states": [{"name": "a", "actions": [{"type": "SendEvent"}]}]})", {"action 0 'SendEvent': needs an event"}},
      {R"({"states": [{"name": "a", "actions": [{"type": "Probe", "event": "GOO"}], "transitions": {"GO": "a"}}]})",
       {"state 'a', action 0 'Probe': no transition of the graph answers the event 'GOO'"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.graph);
    std::string name = "bad" + std::to_string(n++);
    std::string error = loadError(name, c.graph);
    EXPECT_NE(error.find(name + ".fsm.json"), std::string::npos) << error;
    EXPECT_NE(error.find("graph '" + name + "'"), std::string::npos) << error;
    for (const char* part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
  plat::GameObject& g = engine().createObject("NoFile");
  std::string missing = tenring::testing::messageOf(g.addComponent<StateMachine>()->setGraph("never-written"));
  EXPECT_NE(missing.find("never-written.fsm.json: graph 'never-written': no such file"), std::string::npos) << missing;
}

TEST_F(FsmTest, AnEventIsKnownWhenAnyStateOrAGlobalTransitionAnswersIt) {
  // Answered by a later state, by a global transition, or not sent at all.
  EXPECT_EQ(loadError("known1", R"({"states": [{"name": "a", "actions": [{"type": "Probe", "event": "GO"}]},
      {"name": "b", "transitions": {"GO": "a"}}]})"),
            "");
  EXPECT_EQ(loadError("known2", R"({"globalTransitions": {"RESET": "a"},
      "states": [{"name": "a", "actions": [{"type": "Probe", "event": "RESET"}]}]})"),
            "");
  EXPECT_EQ(loadError("known3", R"({"states": [{"name": "a", "actions": [{"type": "Probe"}]}]})"), "");
}

TEST_F(FsmTest, AMachineWithABadGraphHasNoGraphAndIgnoresEvents) {
  plat::GameObject& g = engine().createObject("Broken");
  auto* m = g.addComponent<StateMachine>();
  writeGraph("broken", R"({"states": [{"name": "a", "actions": [{"type": "Wait", "seconds": "x"}]}]})");
  EXPECT_FALSE(m->setGraph("broken"));
  step();
  m->sendEvent("GO");
  EXPECT_EQ(m->definition(), nullptr);
  EXPECT_EQ(m->activeStateName(), "");
  EXPECT_FALSE(m->setState("a"));
}

TEST_F(FsmTest, ScenesGiveMachinesGraphsByNameOrInlineWithReferences) {
  writeGraph("lamp", R"json({
    "variables": {"lamp": {"type": "object", "value": {"ref": "Room/Lamp"}}},
    "states": [
      {"name": "off", "transitions": {"ON": "on"}},
      {"name": "on", "actions": [{"type": "ActivateObject", "object": {"var": "lamp"}, "resetOnExit": true}],
       "transitions": {"OFF": "off"}}]})json");
  writeAsset("scenes/room.json", R"json({"objects": [
    {"name": "Room", "children": [
      {"name": "Lamp", "active": false},
      {"name": "Switch", "components": [{"type": "StateMachine", "graph": "lamp"}]},
      {"name": "Clock", "components": [{"type": "StateMachine", "graph": {
         "name": "clock",
         "states": [
           {"name": "tick", "actions": [{"type": "ActivateObject", "object": {"ref": "Room/Lamp"}},
                                        {"type": "Wait", "seconds": 1, "event": "T"}],
            "transitions": {"T": "tock"}},
           {"name": "tock"}]}}]}]}]})json");
  ASSERT_OK(engine().scenes().loadImmediately("room"));
  step();
  StateMachine* sw = plat::fsm::findMachine("Switch");
  StateMachine* clock = plat::fsm::findMachine("Clock");
  ASSERT_TRUE(sw && clock);
  plat::GameObject* lamp = sw->variables().getObject("lamp");
  ASSERT_NE(lamp, nullptr);
  EXPECT_EQ(lamp->name(), "Lamp");
  EXPECT_TRUE(lamp->activeSelf());  // the clock's first state switched it on
  EXPECT_EQ(clock->definition()->name, "clock");
  stepSeconds(1.1f);
  EXPECT_EQ(clock->activeStateName(), "tock");

  sw->sendEvent("ON");
  sw->sendEvent("OFF");
  EXPECT_FALSE(lamp->activeSelf());
}

TEST_F(FsmTest, SceneLoadErrorsNameTheSceneObjectAndTheGraphPath) {
  struct Case {
    const char* machine;  // the StateMachine component entry
    std::vector<const char*> expected;
  };
  const Case cases[] = {
      {R"({"type": "StateMachine", "graph": {"states": [{"name": "s", "actions": [{"type": "Wait", "seconds": []}]}]}})",
       {"object 'Holder', component 'StateMachine', field 'graph'",
        "graph 'inline' (inline), state 's', action 0 'Wait', "
        "field 'seconds': expected a number"}},
      {R"({"type": "StateMachine", "graph": "absent"})", {"field 'graph'", "absent.fsm.json", "no such file"}},
      {R"({"type": "StateMachine", "graph": 3})", {"field 'graph': expected a graph name or an inline graph"}},
      {R"({"type": "StateMachine", "graph": {"states": [{"name": "s", "actions": [
          {"type": "ActivateObject", "object": {"ref": "Holder/Nothing"}}]}]}})",
       {"object 'Holder', component 'StateMachine', field 'graph': graph 'inline' (inline), state 's', "
        "action 0 'ActivateObject', field 'object': no object at 'Holder/Nothing'"}},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.machine);
    std::string scene = "broken" + std::to_string(n++);
    writeAsset("scenes/" + scene + ".json",
               std::string(R"({"objects": [{"name": "Holder", "components": [)") + c.machine + "]}]}");
    std::string error = tenring::testing::messageOf(engine().scenes().loadImmediately(scene));
    EXPECT_NE(error.find(scene + ".json"), std::string::npos) << error;
    for (const char* part : c.expected) EXPECT_NE(error.find(part), std::string::npos) << error;
  }
}

TEST_F(FsmTest, CheckGraphValidatesWithoutAnObject) {
  auto good = plat::fsm::parseGraph(nlohmann::json::parse(R"({"states": [{"name": "a",
      "actions": [{"type": "CallMethod", "component": "FsmProbe", "method": "Ping"}]}]})"),
                                    "good", "");
  ASSERT_OK(good);
  EXPECT_OK(plat::fsm::checkGraph(*good));
  auto bad = plat::fsm::parseGraph(nlohmann::json::parse(R"({"states": [{"name": "a",
      "actions": [{"type": "CallMethod", "component": "FsmProbe", "method": "Add"}]}]})"),
                                   "bad", "");
  ASSERT_OK(bad);
  const std::string error = tenring::testing::messageOf(plat::fsm::checkGraph(*bad));
  EXPECT_NE(error.find("graph 'bad' (inline), state 'a', action 0 'CallMethod'"), std::string::npos) << error;
}

// The demo graph shipped in assets/fsm/ runs on the repository's assets.
class DemoGraphTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override {
    EngineFixture::SetUp();
    plat::registerFsmTypes();
  }
};

TEST_F(DemoGraphTest, DemoGraphBlinksTheBeacon) {
  plat::GameObject& beacon = engine().createObject("Beacon");
  plat::GameObject& flow = engine().createObject("DemoFlow");
  auto* m = flow.addComponent<StateMachine>();
  ASSERT_OK(m->setGraph("demo"));
  step();
  EXPECT_EQ(m->activeStateName(), "shown");
  EXPECT_TRUE(beacon.activeSelf());
  const float period = m->variables().get<float>("period").value_or(0);
  ASSERT_GT(period, 0);
  stepSeconds(period + 0.05f);
  EXPECT_EQ(m->activeStateName(), "hidden");
  EXPECT_FALSE(beacon.activeSelf());
  stepSeconds(period);
  EXPECT_TRUE(beacon.activeSelf());
}

}  // namespace
}  // namespace fsmtest
