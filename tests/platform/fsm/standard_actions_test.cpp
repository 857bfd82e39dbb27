// The standard actions: waits on both clocks, events to other machines,
// variables and tests, activation, and operations called by name.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/fsm/standard_actions.hpp"
#include "platform/fsm/state_machine.hpp"
#include "tests/platform/fsm/fsm_probes.hpp"
#include "tests/support/result_assertions.hpp"

namespace fsmtest {
namespace {

using plat::fsm::StateMachine;

TEST_F(FsmTest, WaitCountsGameOrRealTimeFromTheEntry) {
  struct Case {
    bool realTime;
    float timeScale;
    float seconds;  // of real time stepped after the entry
    bool done;
  };
  const Case cases[] = {
      {false, 1, 0.9f, false},   {false, 1, 1.1f, true}, {false, 0, 3.0f, false}, {false, 0.5f, 1.5f, false},
      {false, 0.5f, 2.1f, true}, {true, 0, 0.9f, false}, {true, 0, 1.1f, true},   {true, 0.5f, 1.1f, true},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n));
    engine().setTimeScale(c.timeScale);
    std::string graph = std::string(R"json({"states": [
        {"name": "waiting", "actions": [{"type": "Wait", "seconds": 1, "event": "DONE", "realTime": )json") +
                        (c.realTime ? "true" : "false") + R"json(}], "transitions": {"DONE": "done"}},
        {"name": "done"}]})json";
    StateMachine& m = machine("Waiter" + std::to_string(n), "wait" + std::to_string(n), graph);
    ++n;
    stepSeconds(c.seconds);
    EXPECT_EQ(m.activeStateName(), c.done ? "done" : "waiting");
  }
}

TEST_F(FsmTest, BoundFieldsReadTheVariableWhenTheyRun) {
  plat::GameObject& obj = engine().createObject("Bound");
  auto* probe = obj.addComponent<FsmProbe>();
  writeGraph("bound", R"json({
    "variables": {"delay": {"type": "float", "value": 0.25}, "greeting": {"type": "string", "value": "hi"},
                  "copy": {"type": "string"}, "op": {"type": "string", "value": "Ping"}},
    "states": [
      {"name": "idle", "transitions": {"GO": "run"}},
      {"name": "run", "actions": [
         {"type": "SetString", "variable": "copy", "value": {"var": "greeting"}},
         {"type": "CallMethod", "component": "FsmProbe", "method": {"var": "op"}, "arguments": [{"var": "copy"}]},
         {"type": "Wait", "seconds": {"var": "delay"}, "event": "DONE"}],
       "transitions": {"DONE": "idle"}}]})json");
  auto* m = obj.addComponent<StateMachine>();
  ASSERT_OK(m->setGraph("bound"));
  step();

  // The variable's value at the entry counts, not the one at load.
  m->variables().set("delay", 2.f);
  m->variables().set("greeting", "hello");
  m->variables().set("op", "SetLabel");
  m->sendEvent("GO");
  EXPECT_EQ(m->variables().get<std::string>("copy"), "hello");
  EXPECT_EQ(probe->label, "hello");
  EXPECT_EQ(probe->pings, 0);
  stepSeconds(1.f);
  EXPECT_EQ(m->activeStateName(), "run");
  stepSeconds(1.1f);
  EXPECT_EQ(m->activeStateName(), "idle");
}

TEST_F(FsmTest, SendEventAfterADelayReachesANamedMachineUnlessTheStateIsLeft) {
  StateMachine& target = machine("Target", "target", R"json({"states": [
      {"name": "waiting", "transitions": {"HIT": "hit"}}, {"name": "hit"}]})json");
  StateMachine& sender = machine("Sender", "delayed", R"json({"states": [
      {"name": "idle", "transitions": {"ARM": "armed"}},
      {"name": "armed", "actions": [{"type": "SendEvent", "machine": "Target", "event": "HIT", "delay": 0.5}],
       "transitions": {"DISARM": "idle"}}]})json");
  sender.sendEvent("ARM");
  stepSeconds(0.4f);
  EXPECT_EQ(target.activeStateName(), "waiting");
  sender.sendEvent("DISARM");
  stepSeconds(1.f);
  EXPECT_EQ(target.activeStateName(), "waiting");

  sender.sendEvent("ARM");
  stepSeconds(0.6f);
  EXPECT_EQ(target.activeStateName(), "hit");
}

TEST_F(FsmTest, ComparisonsBranchOnVariables) {
  StateMachine& m = machine("Cmp", "compare", R"json({
    "variables": {"i": {"type": "int"}, "f": {"type": "float"}, "s": {"type": "string"}},
    "states": [
      {"name": "idle"},
      {"name": "int", "actions": [{"type": "IntCompare", "a": {"var": "i"}, "b": 5,
                                   "equal": "EQ", "less": "LT", "greater": "GT"}]},
      {"name": "float", "actions": [{"type": "FloatCompare", "a": {"var": "f"}, "b": 1.0, "tolerance": 0.1,
                                     "equal": "EQ", "less": "LT", "greater": "GT"}]},
      {"name": "string", "actions": [{"type": "StringCompare", "a": {"var": "s"}, "b": "vs",
                                      "equal": "EQ", "notEqual": "NE"}]},
      {"name": "eq"}, {"name": "lt"}, {"name": "gt"}, {"name": "ne"}],
    "globalTransitions": {"INT": "int", "FLOAT": "float", "STRING": "string",
                          "EQ": "eq", "LT": "lt", "GT": "gt", "NE": "ne"}})json");
  struct Case {
    const char* event;
    int32_t i;
    float f;
    const char* s;
    const char* state;
  };
  const Case cases[] = {
      {"INT", 5, 0, "", "eq"},       {"INT", 4, 0, "", "lt"},       {"INT", 6, 0, "", "gt"},
      {"FLOAT", 0, 1.05f, "", "eq"}, {"FLOAT", 0, 0.85f, "", "lt"}, {"FLOAT", 0, 1.2f, "", "gt"},
      {"STRING", 0, 0, "vs", "eq"},  {"STRING", 0, 0, "VS", "ne"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.event) + " -> " + c.state);
    m.variables().set("i", c.i);
    m.variables().set("f", c.f);
    m.variables().set("s", c.s);
    m.sendEvent(c.event);
    EXPECT_EQ(m.activeStateName(), c.state);
  }
}

TEST_F(FsmTest, AnEveryFrameTestKeepsWatching) {
  StateMachine& m = machine("Watch", "watch", R"json({
    "variables": {"flag": {"type": "bool"}},
    "states": [
      {"name": "watching", "actions": [{"type": "BoolTest", "value": {"var": "flag"}, "trueEvent": "FLAG",
                                        "everyFrame": true}],
       "transitions": {"FLAG": "flagged"}},
      {"name": "flagged"}]})json");
  step(5);
  EXPECT_EQ(m.activeStateName(), "watching");
  m.variables().set("flag", true);
  step();
  EXPECT_EQ(m.activeStateName(), "flagged");
}

TEST_F(FsmTest, ActivateObjectByPathOrVariableAndResetOnExit) {
  plat::GameObject& lamp = engine().createObject("Lamp");
  plat::GameObject& bulb = engine().createObject("Bulb");
  bulb.transform().setParent(&lamp.transform());
  bulb.setActive(false);
  plat::GameObject& fan = engine().createObject("Fan");
  StateMachine& m = machine("Switch", "switch", R"json({
    "variables": {"device": {"type": "object"}},
    "states": [
      {"name": "idle", "transitions": {"ON": "lit", "FAN_OFF": "quiet"}},
      {"name": "lit", "actions": [{"type": "ActivateObject", "path": "Lamp/Bulb", "resetOnExit": true}],
       "transitions": {"OFF": "idle"}},
      {"name": "quiet", "actions": [{"type": "ActivateObject", "object": {"var": "device"}, "activate": false}],
       "transitions": {"OFF": "idle"}}]})json");
  m.sendEvent("ON");
  EXPECT_TRUE(bulb.activeSelf());
  m.sendEvent("OFF");
  EXPECT_FALSE(bulb.activeSelf());

  m.variables().set("device", &fan);
  m.sendEvent("FAN_OFF");
  EXPECT_FALSE(fan.activeSelf());
  m.sendEvent("OFF");
  EXPECT_FALSE(fan.activeSelf());  // no reset asked for
}

TEST_F(FsmTest, DestroyObjectByPathOrVariable) {
  plat::GameObject& lamp = engine().createObject("Lamp");
  plat::Ref<plat::GameObject> bulb(&engine().createObject("Bulb"));
  bulb->transform().setParent(&lamp.transform());
  plat::Ref<plat::GameObject> fan(&engine().createObject("Fan"));
  StateMachine& m = machine("Wrecker", "wrecker", R"json({
    "variables": {"device": {"type": "object"}},
    "states": [
      {"name": "idle", "transitions": {"BULB": "bulb", "DEVICE": "device"}},
      {"name": "bulb", "actions": [{"type": "DestroyObject", "path": "Lamp/Bulb"}], "transitions": {"BACK": "idle"}},
      {"name": "device", "actions": [{"type": "DestroyObject", "object": {"var": "device"}}],
       "transitions": {"BACK": "idle"}}]})json");
  m.sendEvent("DEVICE");  // an empty variable destroys nothing
  m.sendEvent("BACK");
  m.sendEvent("BULB");
  engine().step(1.f / 60);
  EXPECT_FALSE(bulb.get());
  EXPECT_TRUE(fan.get());
  m.sendEvent("BACK");
  m.variables().set("device", fan.get());
  m.sendEvent("DEVICE");
  engine().step(1.f / 60);
  EXPECT_FALSE(fan.get());
  EXPECT_NE(loadError("wreckNothing", R"json({"states": [{"name": "a", "actions": [{"type": "DestroyObject"}]}]})json")
                .find("give an object or a path"),
            std::string::npos);
}

TEST_F(FsmTest, CallMethodValidatesAgainstTheRegisteredOperations) {
  struct Case {
    const char* action;  // the CallMethod entry
    const char* error;   // part of the load error; "" when valid
  };
  const Case cases[] = {
      {R"({"component": "FsmProbe", "method": "Add", "arguments": [{"var": "i"}, 2], "storeResult": "sum"})", ""},
      {R"({"component": "FsmProbe", "method": "Add", "arguments": [{"var": "f"}, 2], "storeResult": "sum"})",
       "Parameters do not match method signature.\nParameter 0 (System.Single) should be of type: System.Int32"},
      {R"({"component": "FsmProbe", "method": "Add", "arguments": [1, 2.5]})",
       "Parameter 1 (System.Single) should be of type: System.Int32"},
      {R"({"component": "FsmProbe", "method": "Add", "arguments": [1]})", "Parameter count does not match"},
      {R"({"component": "FsmProbe", "method": "Half", "arguments": [{"float": 3}], "storeResult": "half"})", ""},
      {R"({"component": "FsmProbe", "method": "Half", "arguments": [3], "storeResult": "half"})",
       "Parameter 0 (System.Int32) should be of type: System.Single"},
      {R"({"component": "FsmProbe", "method": "Add", "arguments": [1, 2], "storeResult": "text"})",
       "variable 'text' (string) cannot hold the result of 'Add' (System.Int32)"},
      {R"({"component": "FsmProbe", "method": "Ping", "storeResult": "sum"})", "'Ping' returns nothing"},
      {R"({"component": "FsmProbe", "method": "Nope"})", "component 'FsmProbe' has no operation 'Nope'"},
      {R"({"component": "Missing", "method": "Ping"})", "unknown component type 'Missing'"},
      {R"({"component": "FsmProbe", "method": "GetCost", "storeResult": "cost"})", ""},
      {R"({"component": "FsmProbe", "method": "GetCost", "storeResult": "otherRecord"})",
       "variable 'otherRecord' (record) cannot hold the result of 'GetCost' (TestCost)"},
      {R"({"component": "FsmProbe", "method": "SetLabel", "arguments": [{"var": "cost"}]})",
       "Parameter 0 (TestCost) should be of type: System.String"},
      {R"({"component": "FsmProbe", "method": "Add", "arguments": [{"var": "nothing"}, 1]})",
       "field 'arguments': [0]: no variable 'nothing'"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    std::string name = "call" + std::to_string(n++);
    std::string action = c.action;
    action.insert(1, R"("type": "CallMethod", )");
    std::string error = loadError(name, R"json({
      "variables": {"i": {"type": "int", "value": 40}, "f": {"type": "float"}, "sum": {"type": "int"},
                    "half": {"type": "float"}, "text": {"type": "string"},
                    "cost": {"type": "record", "recordType": "TestCost"},
                    "otherRecord": {"type": "record", "recordType": "OtherRecord"}},
      "states": [{"name": "call", "actions": [)json" +
                                            action + "]}]}");
    if (*c.error == '\0') {
      EXPECT_EQ(error, "");
    } else {
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
      EXPECT_NE(error.find("graph '" + name + "', state 'call', action 0 'CallMethod'"), std::string::npos) << error;
    }
  }
}

TEST_F(FsmTest, CallMethodCallsStoresResultsAndRepeatsEveryFrame) {
  plat::GameObject& obj = engine().createObject("Caller");
  auto* probe = obj.addComponent<FsmProbe>();
  plat::GameObject& other = engine().createObject("Other");
  auto* otherProbe = other.addComponent<FsmProbe>();
  writeGraph("calls", R"json({
    "variables": {"i": {"type": "int", "value": 40}, "sum": {"type": "int"}, "half": {"type": "float"},
                  "cost": {"type": "record", "recordType": "TestCost"}, "other": {"type": "object"}},
    "states": [
      {"name": "once", "actions": [
         {"type": "CallMethod", "component": "FsmProbe", "method": "Add", "arguments": [{"var": "i"}, 2],
          "storeResult": "sum"},
         {"type": "CallMethod", "component": "FsmProbe", "method": "Half", "arguments": [5.0], "storeResult": "half"},
         {"type": "CallMethod", "component": "FsmProbe", "method": "GetCost", "storeResult": "cost"},
         {"type": "CallMethod", "component": "FsmProbe", "method": "Ping", "object": {"var": "other"}}],
       "transitions": {"REPEAT": "repeat"}},
      {"name": "repeat", "actions": [
         {"type": "CallMethod", "component": "FsmProbe", "method": "Ping", "everyFrame": true}]}]})json");
  auto* m = obj.addComponent<StateMachine>();
  ASSERT_OK(m->setGraph("calls"));
  ASSERT_TRUE(m->variables().set("other", &other));
  step();
  EXPECT_EQ(m->variables().get<int32_t>("sum"), 42);
  EXPECT_EQ(m->variables().get<float>("half"), 2.5f);
  auto cost = m->variables().get<plat::Record>("cost");
  ASSERT_TRUE(cost && cost->value.has_value());
  EXPECT_EQ(std::any_cast<TestCost>(cost->value).coins, 25);
  EXPECT_EQ(otherProbe->pings, 1);
  EXPECT_EQ(probe->pings, 0);

  m->sendEvent("REPEAT");  // one call on entry, then one a frame
  step(3);
  EXPECT_EQ(probe->pings, 4);
}

TEST_F(FsmTest, CallMethodDoesNothingWithoutItsComponentAtRunTime) {
  StateMachine& m = machine("Lonely", "lonely", R"json({
    "variables": {"op": {"type": "string", "value": "Ping"}},
    "states": [{"name": "call", "actions": [{"type": "CallMethod", "component": "FsmProbe",
                                             "method": {"var": "op"}}],
                "transitions": {"FINISHED": "after"}},
               {"name": "after"}]})json");
  EXPECT_EQ(m.activeStateName(), "after");
  auto* call = dynamic_cast<plat::fsm::CallMethod*>(m.actionsOf("call").at(0));
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->calls(), 0);
  EXPECT_NE(call->lastError().find("no component 'FsmProbe'"), std::string::npos) << call->lastError();
}

}  // namespace
}  // namespace fsmtest
