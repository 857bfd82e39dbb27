// Events, transitions, variables and the order in which a machine handles
// what it is sent.
#include <gtest/gtest.h>

#include "platform/core/engine.hpp"
#include "platform/fsm/state_machine.hpp"
#include "tests/platform/fsm/fsm_probes.hpp"
#include "tests/support/result_assertions.hpp"

namespace fsmtest {
namespace {

using plat::fsm::StateMachine;

constexpr std::string_view kDoor = R"json({
  "start": "closed",
  "variables": {"hasKey": {"type": "bool", "value": false}},
  "globalTransitions": {"RESET": "closed"},
  "states": [
    {"name": "closed", "transitions": {"OPEN": "checkKey", "LOCK": "locked"}},
    {"name": "checkKey",
     "actions": [{"type": "BoolTest", "value": {"var": "hasKey"}, "trueEvent": "YES", "falseEvent": "NO"}],
     "transitions": {"YES": "open", "NO": "denied"}},
    {"name": "denied", "transitions": {"OPEN": "checkKey"}},
    {"name": "open", "transitions": {"CLOSE": "closed"}},
    {"name": "locked", "transitions": {"UNLOCK": "closed", "RESET": "jammed"}},
    {"name": "jammed"}
  ]
})json";

TEST_F(FsmTest, EventSequencesWithVariablesReachTheExpectedStates) {
  struct Case {
    bool hasKey;
    std::vector<std::string> events;
    std::string state, previous;
  };
  const Case cases[] = {
      {false, {}, "closed", ""},
      {false, {"OPEN"}, "denied", "checkKey"},
      {true, {"OPEN"}, "open", "checkKey"},
      {true, {"OPEN", "CLOSE"}, "closed", "open"},
      {false, {"OPEN", "OPEN"}, "denied", "checkKey"},
      {false, {"LOCK", "OPEN"}, "locked", "closed"},  // locked ignores OPEN
      {false, {"LOCK", "UNLOCK", "LOCK"}, "locked", "closed"},
      {true, {"OPEN", "NO_SUCH_EVENT"}, "open", "checkKey"},
      {true, {"OPEN", "RESET"}, "closed", "open"},     // global transition
      {false, {"LOCK", "RESET"}, "jammed", "locked"},  // the state's own transition wins
      {false, {"LOCK", "RESET", "RESET"}, "closed", "jammed"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE("case " + std::to_string(n));
    StateMachine& m = machine("Door" + std::to_string(n++), "door", kDoor);
    ASSERT_TRUE(m.variables().set("hasKey", c.hasKey));
    for (auto& e : c.events) m.sendEvent(e);
    EXPECT_EQ(m.activeStateName(), c.state);
    EXPECT_EQ(m.previousStateName(), c.previous);
  }
}

TEST_F(FsmTest, PreviousStateReturnTogglesAndIsIgnoredWithoutHistory) {
  StateMachine& m = machine("Nav", "nav", R"json({"states": [
      {"name": "title", "transitions": {"SHOP": "shop"}},
      {"name": "shop", "transitions": {"VS": "vs"}},
      {"name": "vs"}]})json");
  m.gotoPreviousState();
  EXPECT_EQ(m.activeStateName(), "title");
  m.sendEvent("SHOP");
  m.sendEvent("VS");
  m.gotoPreviousState();
  EXPECT_EQ(m.activeStateName(), "shop");
  EXPECT_EQ(m.previousStateName(), "vs");
  m.gotoPreviousState();
  EXPECT_EQ(m.activeStateName(), "vs");
}

// A "<previous>" target returns to whichever state led in, from a state's
// own transitions and from a global one, and does nothing without history.
TEST_F(FsmTest, PreviousTargetReturnsToTheStateThatLedIn) {
  StateMachine& m = machine("Back", "back", R"json({"globalTransitions": {"SHOP": "shop", "HOME": "<previous>"},
      "states": [
      {"name": "title", "transitions": {"GRID": "grid"}},
      {"name": "grid"},
      {"name": "shop", "transitions": {"BACK": "<previous>"}}]})json");
  m.sendEvent("HOME");
  EXPECT_EQ(m.activeStateName(), "title");
  m.sendEvent("SHOP");
  m.sendEvent("BACK");
  EXPECT_EQ(m.activeStateName(), "title");
  m.sendEvent("GRID");
  m.sendEvent("SHOP");
  m.sendEvent("BACK");
  EXPECT_EQ(m.activeStateName(), "grid");
  m.sendEvent("SHOP");
  m.sendEvent("HOME");
  EXPECT_EQ(m.activeStateName(), "grid");
}

TEST_F(FsmTest, EventsSentWhileEnteringAreHandledAfterTheEntryInOrder) {
  StateMachine& m = machine("Seq", "seq", R"json({"states": [
      {"name": "idle", "transitions": {"GO": "a"}},
      {"name": "a", "actions": [{"type": "Probe", "tag": "a0", "sendOnEnter": ["X", "Y"]},
                                {"type": "Probe", "tag": "a1"}],
       "transitions": {"X": "b", "Y": "wrong"}},
      {"name": "b", "actions": [{"type": "Probe", "tag": "b0", "sendOnExit": ["Z"]}],
       "transitions": {"Y": "c"}},
      {"name": "c", "actions": [{"type": "Probe", "tag": "c0"}], "transitions": {"Z": "d"}},
      {"name": "d"},
      {"name": "wrong"}]})json");
  m.sendEvent("GO");
  // The whole chain ran inside sendEvent: an outside event is handled at once.
  EXPECT_EQ(m.activeStateName(), "d");
  const std::vector<std::string> expected = {"enter:a0", "enter:a1", "exit:a0",  "exit:a1",
                                             "enter:b0", "exit:b0",  "enter:c0", "exit:c0"};
  EXPECT_EQ(probeLog(), expected);
}

TEST_F(FsmTest, AnOperationCalledDuringEntrySeesItsEventQueuedButFromOutsideHandledAtOnce) {
  plat::GameObject& obj = engine().createObject("Kicker");
  auto* probe = obj.addComponent<FsmProbe>();
  probe->kickTarget = "Kicker";
  writeGraph("kick", R"json({"states": [
      {"name": "idle", "transitions": {"KICK_ME": "kicking"}},
      {"name": "kicking", "actions": [{"type": "CallMethod", "component": "FsmProbe", "method": "Kick"}],
       "transitions": {"GO": "gone"}},
      {"name": "gone", "transitions": {"GO": "back"}},
      {"name": "back"}]})json");
  auto* m = obj.addComponent<StateMachine>();
  ASSERT_OK(m->setGraph("kick"));
  step();
  m->sendEvent("KICK_ME");
  EXPECT_EQ(probe->seenAfterKick, "kicking");
  EXPECT_EQ(m->activeStateName(), "gone");
  probe->Kick();
  EXPECT_EQ(probe->seenAfterKick, "back");
}

TEST_F(FsmTest, AnotherMachineIsReachedAtOnceFromAnEntry) {
  StateMachine& b = machine("B", "listener", R"json({"states": [
      {"name": "waiting", "transitions": {"PING": "pinged"}},
      {"name": "pinged", "actions": [{"type": "Probe", "tag": "pinged"}]}]})json");
  StateMachine& a = machine("A", "sender", R"json({"states": [
      {"name": "idle", "transitions": {"GO": "send"}},
      {"name": "send", "actions": [{"type": "SendEvent", "machine": "B", "event": "PING"},
                                   {"type": "Probe", "tag": "after-send"}]}]})json");
  a.sendEvent("GO");
  const std::vector<std::string> expected = {"enter:pinged", "enter:after-send"};
  EXPECT_EQ(probeLog(), expected);
  EXPECT_EQ(b.activeStateName(), "pinged");
}

TEST_F(FsmTest, EventsBeforeTheFirstEntryWaitForItAndInactiveMachinesIgnoreEvents) {
  constexpr std::string_view graph = R"json({"states": [
      {"name": "start", "actions": [{"type": "Probe", "tag": "start"}], "transitions": {"GO": "next"}},
      {"name": "next"}]})json";
  StateMachine& early = machine("Early", "early", graph, false);
  early.sendEvent("GO");
  EXPECT_EQ(early.activeStateName(), "");
  step();
  EXPECT_EQ(early.activeStateName(), "next");
  EXPECT_EQ(countLog("enter:start"), 1);

  StateMachine& asleep = machine("Asleep", "early", graph);
  asleep.gameObject().setActive(false);
  asleep.sendEvent("GO");
  asleep.gameObject().setActive(true);
  step();
  EXPECT_EQ(asleep.activeStateName(), "start");
}

TEST_F(FsmTest, FinishedIsSentWhenEveryActionFinishedAndOnlyToThatEntry) {
  StateMachine& m = machine("Fin", "fin", R"json({"states": [
      {"name": "idle", "transitions": {"GO": "wait", "JUMP": "jump"}},
      {"name": "wait", "actions": [{"type": "Wait", "seconds": 0.5}], "transitions": {"FINISHED": "done"}},
      {"name": "jump", "actions": [{"type": "Probe", "tag": "j", "finishOnEnter": true, "sendOnEnter": ["X"]}],
       "transitions": {"X": "landed", "FINISHED": "wrong"}},
      {"name": "landed", "actions": [{"type": "Probe", "tag": "l"}], "transitions": {"FINISHED": "wrong"}},
      {"name": "done"},
      {"name": "wrong"}]})json");
  m.sendEvent("GO");
  stepSeconds(0.4f);
  EXPECT_EQ(m.activeStateName(), "wait");
  stepSeconds(0.2f);
  EXPECT_EQ(m.activeStateName(), "done");

  m.setState("idle");
  m.sendEvent("JUMP");
  step(3);
  EXPECT_EQ(m.activeStateName(), "landed");
}

TEST_F(FsmTest, LoopGuardStopsARunAfterAHundredTransitionsAndDropsTheQueue) {
  StateMachine& m = machine("Loop", "loop", R"json({
    "globalTransitions": {"STOP": "idle"},
    "states": [
      {"name": "idle", "transitions": {"PING": "a"}},
      {"name": "a", "actions": [{"type": "Probe", "tag": "a", "sendOnEnter": ["PING", "EXTRA"]}],
       "transitions": {"PING": "b"}},
      {"name": "b", "actions": [{"type": "Probe", "tag": "b", "sendOnEnter": ["PING", "PING"]}],
       "transitions": {"PING": "a"}}]})json");
  // b sends two PINGs for the one that brought it there, so PINGs pile up
  // in the queue: anything left of it would keep the loop going later.
  clearLog();
  m.sendEvent("PING");
  EXPECT_EQ(countLog("enter:a") + countLog("enter:b"), StateMachine::kMaxTransitionsPerRun);
  EXPECT_NE(m.lastError().find("more than 100 transitions"), std::string::npos) << m.lastError();
  EXPECT_NE(m.lastError().find("'Loop'"), std::string::npos);
  ASSERT_EQ(logged().size(), 1u) << loggedText();
  EXPECT_EQ(logged()[0].level, plat::LogLevel::Error);
  EXPECT_EQ(logged()[0].text, m.lastError());

  // Nothing of the dropped queue is left to run: STOP lands in idle and stays.
  probeLog().clear();
  m.sendEvent("STOP");
  step();
  EXPECT_EQ(m.activeStateName(), "idle");
  EXPECT_TRUE(probeLog() == std::vector<std::string>{"exit:" + std::string(m.previousStateName())});
}

TEST_F(FsmTest, LoopGuardAllowsExactlyTheLimit) {
  for (int length : {StateMachine::kMaxTransitionsPerRun, StateMachine::kMaxTransitionsPerRun + 1}) {
    SCOPED_TRACE("chain of " + std::to_string(length));
    // s0 -> s1 -> ... each entry sends NEXT; the outside NEXT makes the first transition.
    std::string json = R"json({"states": [)json";
    for (int i = 0; i <= length; ++i) {
      json += i ? "," : "";
      json += R"json({"name": "s)json" + std::to_string(i) + "\"";
      if (i > 0 && i < length) json += R"json(, "actions": [{"type": "Probe", "sendOnEnter": ["NEXT"]}])json";
      if (i < length) json += R"json(, "transitions": {"NEXT": "s)json" + std::to_string(i + 1) + "\"}";
      json += "}";
    }
    json += "]}";
    StateMachine& m = machine("Chain" + std::to_string(length), "chain" + std::to_string(length), json);
    m.sendEvent("NEXT");
    const bool withinLimit = length <= StateMachine::kMaxTransitionsPerRun;
    EXPECT_EQ(m.activeStateName(), "s" + std::to_string(withinLimit ? length : StateMachine::kMaxTransitionsPerRun));
    EXPECT_EQ(m.lastError().empty(), withinLimit);
  }
}

TEST_F(FsmTest, DisablingResetsToTheStartStateUnlessToldNotTo) {
  constexpr std::string_view graph = R"json({
    "variables": {"n": {"type": "int", "value": 1}},
    "states": [
      {"name": "start", "transitions": {"GO": "away"}},
      {"name": "away", "actions": [{"type": "Probe", "tag": "away"}]}]})json";
  for (bool reset : {true, false}) {
    SCOPED_TRACE(reset ? "resetOnDisable" : "keep state");
    probeLog().clear();
    StateMachine& m = machine(reset ? "Reset" : "Keep", "lifecycle", graph);
    m.resetOnDisable = reset;
    m.sendEvent("GO");
    m.variables().set("n", 7);
    m.gameObject().setActive(false);
    EXPECT_EQ(countLog("exit:away"), reset ? 1 : 0);
    m.sendEvent("GO");  // ignored while inactive
    m.gameObject().setActive(true);
    step();
    EXPECT_EQ(m.activeStateName(), reset ? "start" : "away");
    EXPECT_EQ(m.variables().get<int32_t>("n"), 7);
  }
}

TEST_F(FsmTest, VariablesAreTypeChecked) {
  StateMachine& m = machine("Vars", "vars", R"json({
    "variables": {"b": {"type": "bool", "value": true}, "i": {"type": "int", "value": -3},
                  "f": {"type": "float", "value": 0.5}, "s": {"type": "string", "value": "x"},
                  "o": {"type": "object"}, "r": {"type": "record", "recordType": "TestCost"}},
    "states": [{"name": "only"}]})json");
  plat::fsm::Variables& v = m.variables();
  EXPECT_EQ(v.get<bool>("b"), true);
  EXPECT_EQ(v.get<int32_t>("i"), -3);
  EXPECT_EQ(v.get<float>("f"), 0.5f);
  EXPECT_EQ(v.get<std::string>("s"), "x");
  EXPECT_EQ(v.getObject("o"), nullptr);

  EXPECT_FALSE(v.set("i", 1.5f));
  EXPECT_FALSE(v.set("missing", 1));
  EXPECT_FALSE(v.get<float>("i").has_value());
  EXPECT_EQ(v.get<int32_t>("i"), -3);
  EXPECT_TRUE(v.set("s", "text"));
  EXPECT_EQ(v.get<std::string>("s"), "text");
  EXPECT_TRUE(v.set("o", &m.gameObject()));
  EXPECT_EQ(v.getObject("o"), &m.gameObject());

  const plat::TypeInfo* costType = plat::recordTypeFor(typeid(TestCost));
  ASSERT_NE(costType, nullptr);
  EXPECT_TRUE(v.set("r", plat::Record{TestCost{3, "bucks"}, costType}));
  EXPECT_EQ(std::any_cast<TestCost>(v.get<plat::Record>("r")->value).coins, 3);
  EXPECT_FALSE(v.set("r", plat::Record{std::string("not a cost"), &plat::types::stringType()}));
}

TEST_F(FsmTest, FindMachinePrefersALiveOneByObjectName) {
  StateMachine& asleep = machine("Twin", "twin", R"json({"states": [{"name": "a"}]})json");
  asleep.gameObject().setActive(false);
  EXPECT_EQ(plat::fsm::findMachine("Twin"), &asleep);
  StateMachine& awake = machine("Twin", "twin", R"json({"states": [{"name": "a"}]})json");
  EXPECT_EQ(plat::fsm::findMachine("Twin"), &awake);
  EXPECT_EQ(plat::fsm::findMachine("Nobody"), nullptr);
}

}  // namespace
}  // namespace fsmtest
