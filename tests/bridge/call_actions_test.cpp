// The call-by-name actions: resolution of the controllers, one call and its
// result, the timing rules, and the checks made when a graph loads.
#include <gtest/gtest.h>

#include "bridge/fsm_actions.hpp"
#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "shell/main/game_control.hpp"
#include "tests/bridge/bridge_fixture.hpp"

namespace bridge_testing {
namespace {

using bridge::PMDataClassBoolTest;
using bridge::PMDataClassIntTest;
using plat::fsm::StateMachine;

// The same two actions run against two controllers in turn. Each double keeps its own call list,
// so the lists show which controller was reached, and the changed variable shows that arguments
// are read anew at each entry.
TEST_F(BridgeFixture, PlainCallsReachTheLiveControllerAndResolveAgainWhenItIsReplaced) {
  auto* first = make("SubGameControl").addComponent<FakeSubGameControl>();
  StateMachine& m = machine("Sub", R"({"variables": {"anim": {"type": "string", "value": "aim"},
                                                      "fade": {"type": "float", "value": 0.25}},
      "states": [
        {"name": "idle", "transitions": {"GO": "aim"}},
        {"name": "aim", "actions": [
           {"type": "PMSubGameControl", "methodName": "GameStart"},
           {"type": "PMSubGameControl", "methodName": "AnimationChar", "parameters": ["anim", "fade"]}],
         "transitions": {"BACK": "idle"}}]})");
  m.sendEvent("GO");
  // No argument list for the operation without parameters; the other gets
  // the variables' values at the entry.
  EXPECT_EQ(first->calls, (std::vector<std::string>{"GameStart", "AnimationChar(aim,0.250000)"}));

  // The in-game scene is loaded again: a new controller takes the old one's place.
  engine().destroy(first->gameObject());
  // A frame runs between the destruction and the replacement, so the action meets the new
  // controller with the old one gone.
  step();
  auto* second = make("SubGameControl").addComponent<FakeSubGameControl>();
  m.variables().set("anim", std::string("shot"));
  // The calls are made on entering "aim", so the machine has to leave the state before GO can
  // trigger them again.
  m.sendEvent("BACK");
  m.sendEvent("GO");
  EXPECT_EQ(second->calls, (std::vector<std::string>{"GameStart", "AnimationChar(shot,0.250000)"}));
  EXPECT_EQ(action<bridge::PMSubGameControl>(m, "aim").cachedBehaviour.get(), second);
  // The count belongs to the action and runs on across controllers: one call on the first, one on
  // the second.
  EXPECT_EQ(action<bridge::PMSubGameControl>(m, "aim").calls(), 2);
}

TEST_F(BridgeFixture, AMissingControllerOrOperationEndsTheCallQuietlyWithItsReason) {
  // The unknown operation is named through a variable because a literal "Nope" would already be
  // refused when the graph loads. This way the name is checked at the call.
  StateMachine& m = machine("Main", R"({"variables": {"op": {"type": "string", "value": "Nope"}},
      "states": [
        {"name": "idle", "transitions": {"GO": "call"}},
        {"name": "call", "actions": [
           {"type": "PMSubGameControl", "methodName": "GameStart"},
           {"type": "PMSubGameControl", "methodName": {"var": "op"}}]}]})");
  m.sendEvent("GO");
  auto& fixed = action<bridge::PMSubGameControl>(m, "call", 0);
  auto& named = action<bridge::PMSubGameControl>(m, "call", 1);
  // With no controller alive the call ends before it is counted, and the reason stays in
  // errorString for the test to read.
  EXPECT_EQ(fixed.errorString, "Behaviour is invalid!\n");
  EXPECT_EQ(fixed.calls(), 0);

  auto* control = make("SubGameControl").addComponent<FakeSubGameControl>();
  // "call" has no transition out, so the state is set directly; the next GO then enters it a
  // second time.
  m.setState("idle");
  step();
  m.sendEvent("GO");
  // A call that succeeds clears the text left by the failed one.
  EXPECT_EQ(fixed.errorString, "");
  // The second action finds the controller but not the operation, so its reason differs, and its
  // failure leaves the first action's call standing.
  EXPECT_EQ(named.errorString, "Method Name is invalid: Nope\n");
  EXPECT_EQ(control->calls, (std::vector<std::string>{"GameStart"}));
}

// On the game's own main controller: its pause is counted, so the count
// shows when the call came.
TEST_F(BridgeFixture, ExitTimedCallMakesNoCallOnEntryAndOneWhenTheStateIsLeft) {
  StateMachine& m = machine("Main", R"({"states": [
        {"name": "idle", "transitions": {"GO": "busy"}},
        {"name": "busy", "actions": [{"type": "PMGameControl", "methodName": "PauseGame", "actionInStateExit": true}],
         "transitions": {"DONE": "idle"}}]})");
  mainControl(m);
  // The pause count is static and may not be zero here, so the checks compare with the value
  // before the state was entered.
  const int32_t before = GameControl::pauseDepth();
  m.sendEvent("GO");
  // Three frames inside "busy" would show a call made at the entry or on a later frame.
  step(3);
  EXPECT_EQ(GameControl::pauseDepth(), before);
  m.sendEvent("DONE");
  step(3);
  // Three more frames after leaving must add nothing: one exit gives one pause.
  EXPECT_EQ(GameControl::pauseDepth(), before + 1);
  EXPECT_EQ(engine().timeScale(), 0.f);
}

// The transitions are global, so an event is answered in whichever state the machine has reached.
// That lets a second event from the same action take effect after the first has already left
// "test".
TEST_F(BridgeFixture, IntTestSendsTheEventOfEveryEqualEntryInListOrder) {
  DataClass& data = hub();
  // Each event leads to the state of its name, so the state reached and the
  // one before it show which events came and in which order.
  struct Case {
    int32_t mode;
    const char* active;
    const char* previous;
  };
  // Mode 1 equals the second and third entries: B leads to "b", then C to "c", so "c" is active
  // with "b" before it. Mode 0 equals the first entry and goes from "test" to "a". Mode 2 equals
  // none, so "test" stays active and no state came before it.
  const Case cases[] = {{1, "c", "b"}, {0, "a", "test"}, {2, "test", ""}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    data.SelectGameMode(c.mode);
    StateMachine& m = machine("Int" + std::to_string(c.mode), R"({"globalTransitions": {"A": "a", "B": "b", "C": "c"},
        "states": [
          {"name": "test", "actions": [{"type": "PMDataClassIntTest", "methodName": "GetGameModeNum",
                                        "compareTo": [0, 1, 1], "sendEvent": ["A", "B", "C"]}]},
          {"name": "a"}, {"name": "b"}, {"name": "c"}]})");
    EXPECT_EQ(m.activeStateName(), c.active);
    EXPECT_EQ(m.previousStateName(), c.previous);
  }
}

TEST_F(BridgeFixture, BoolTestWithEveryFrameCallsAndSendsEachFrameUntilTheStateChanges) {
  DataClass& data = hub();
  data.gameData.isRandomBattleMode = true;
  // An event that no transition of the graph answers is refused at loading. "done" answers YES to
  // satisfy that check, while "test" itself has no transition for it and so stays active.
  StateMachine& m = machine("Main", R"({"variables": {"yes": {"type": "int"}},
      "states": [
        {"name": "test", "actions": [{"type": "PMDataClassBoolTest", "methodName": "IsRandomBattle",
                                      "trueEvent": "YES", "falseEvent": "NO", "everyFrame": true}],
         "transitions": {"NO": "done"}},
        {"name": "done", "transitions": {"YES": "test"}}]})");
  auto& test = action<PMDataClassBoolTest>(m, "test");
  // A call at the entry, then one each frame, each sending "YES" (which the
  // state ignores).
  const int atEntry = test.calls();
  // The helper has already stepped a frame, so the exact count at this point is left open and the
  // later checks are relative to it.
  EXPECT_GE(atEntry, 1);
  step(4);
  EXPECT_EQ(test.calls(), atEntry + 4);
  EXPECT_EQ(m.activeStateName(), "test");
  data.gameData.isRandomBattleMode = false;
  // The fifth frame still makes its call, gets false and sends NO, which leaves the state.
  step();
  EXPECT_EQ(test.calls(), atEntry + 5);
  EXPECT_EQ(m.activeStateName(), "done");
  step(3);
  // Outside its state the action makes no more calls, though frames go on.
  EXPECT_EQ(test.calls(), atEntry + 5);
}

TEST_F(BridgeFixture, PlainDataCallStoresTheResult) {
  hub().SelectGameMode(2);
  // The variables start at -1 and true, values the calls do not return here, so 2 and false can
  // come from the stored results alone.
  StateMachine& m = machine("Main", R"({"variables": {"mode": {"type": "int", "value": -1},
                                                       "random": {"type": "bool", "value": true}},
      "states": [{"name": "a", "actions": [
        {"type": "PMDataClass", "methodName": "GetGameModeNum", "storeResult": "mode"},
        {"type": "PMDataClass", "methodName": "IsRandomBattle", "storeResult": "random"}]}]})");
  EXPECT_EQ(m.variables().get<int32_t>("mode"), 2);
  EXPECT_EQ(m.variables().get<bool>("random"), false);
}

// Each action entry is placed in a small graph and loaded from a file. The checks cover the
// method's name, its parameters' number and types, its return type and the events sent.
TEST_F(BridgeFixture, ValidationTextsOfTheRegisteredTypes) {
  struct Case {
    const char* action;  // the action entry
    const char* field;   // the field named, "" when valid
    const char* text;
  };
  // For a wrong return type, the type named in the text is the one the method returns: a bool test
  // on GetGameModeNum reports System.Int32. Parameters are counted from 1, so passing "s" and "i"
  // to AnimationChar, which takes a text and a float, faults parameter 2. List entries such as
  // sendEvent[1] are counted from 0.
  const Case cases[] = {
      {R"({"type": "PMDataClassBoolTest", "methodName": "IsRandomBattle"})", "", ""},
      {R"({"type": "PMDataClassBoolTest", "methodName": "GetGameModeNum"})", "methodName",
       "Store Result is of the wrong type.\nIt should be of type: System.Int32"},
      {R"({"type": "PMDataClassIntTest", "methodName": "IsRandomBattle"})", "methodName",
       "Store Result is of the wrong type.\nIt should be of type: System.Boolean"},
      {R"({"type": "PMGameControlBoolTest", "methodName": "PauseGame"})", "methodName",
       "Store Result is of the wrong type.\nIt should be of type: System.Void"},
      {R"({"type": "PMDataClass", "methodName": "Nope"})", "methodName", "Method Name is invalid: Nope"},
      {R"({"type": "PMDataClass", "methodName": "SelectGameMode"})", "parameters",
       "Parameter count does not match method.\nMethod has 1 parameters.\nYou specified 0 paramaters."},
      {R"({"type": "PMDataClass", "methodName": "SelectGameMode", "parameters": ["f"]})", "parameters",
       "Parameters do not match method signature.\nParameter 1 (System.Single) should be of type: System.Int32"},
      {R"({"type": "PMSubGameControl", "methodName": "AnimationChar", "parameters": ["s", "i"]})", "parameters",
       "Parameters do not match method signature.\nParameter 2 (System.Int32) should be of type: System.Single"},
      {R"({"type": "PMSubGameControl", "methodName": "AnimationChar", "parameters": ["s", "f"]})", "", ""},
      {R"({"type": "PMDataClass", "methodName": "GetGameModeNum", "storeResult": "s"})", "storeResult",
       "Store Result is of the wrong type.\nIt should be of type: System.Int32"},
      {R"({"type": "PMDataClass", "methodName": "GetGameModeNum", "storeResult": "i"})", "", ""},
      {R"({"type": "PMDataClass", "methodName": "SaveUserData", "storeResult": "i"})", "storeResult",
       "Method does not have return.\nSpecify 'none' in Store Result."},
      {R"({"type": "PMDataClass", "methodName": "GetCurrentMatchReward", "storeResult": "cost"})", "", ""},
      {R"({"type": "PMDataClassBoolTest", "methodName": "IsRandomBattle", "trueEvent": "GO", "falseEvent": "GOO"})",
       "falseEvent", "no transition of the graph answers the event 'GOO'"},
      {R"({"type": "PMDataClassIntTest", "methodName": "GetStageType", "compareTo": [0, 1], "sendEvent": ["GO", "X"]})",
       "sendEvent[1]", "no transition of the graph answers the event 'X'"},
      {R"({"type": "PMDataClassIntTest", "methodName": "GetStageType", "compareTo": [0, 1], "sendEvent": ["GO"]})",
       "sendEvent", "needs one event for each entry of compareTo (2), has 1"},
  };
  int n = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.action);
    // A name of its own gives each case a separate graph file, check0 for the first, and lets the
    // error's place be matched exactly.
    const std::string name = "check" + std::to_string(n++);
    // The variables offer one of each type the cases pass or store into. The state's transition on
    // GO makes that event an answered one, while GOO and X have no transition.
    const std::string graph = std::string(R"({"variables": {"f": {"type": "float"}, "i": {"type": "int"},
        "s": {"type": "string"}, "cost": {"type": "record", "recordType": "TqCost"}},
        "states": [{"name": "st", "actions": [)") +
                              c.action + R"(], "transitions": {"GO": "st"}}]})";
    const std::string error = loadError(name, graph);
    // An empty field marks a valid entry, which must load without any error text.
    if (*c.field == 0) {
      EXPECT_EQ(error, "");
      continue;
    }
    const std::string place = name + ".fsm.json: graph '" + name + "', state 'st', action 0 '";
    EXPECT_NE(error.find(place), std::string::npos) << error;
    // Place and field are looked for separately because the action's type name stands between them
    // in the message.
    EXPECT_NE(error.find(std::string("field '") + c.field + "': " + c.text), std::string::npos) << error;
  }
}

// Here the method name is changed after the graph has loaded, so validate() is shown to judge the
// action's present values and not the result of loading.
TEST_F(BridgeFixture, ValidateGivesTheTextForTheAuthoringTools) {
  StateMachine& m = machine("Main", R"({"states": [{"name": "a", "actions": [
      {"type": "PMDataClassBoolTest", "methodName": "IsRandomBattle"}]}]})");
  auto& test = action<PMDataClassBoolTest>(m, "a");
  EXPECT_EQ(test.validate(), "");
  test.methodName.setLiteral("GetGameModeNum");
  EXPECT_EQ(test.validate(), "Store Result is of the wrong type.\nIt should be of type: System.Int32");
  test.methodName.setLiteral("Nope");
  // An unknown name gives the same text as a failed call does, with its closing line break, and is
  // left in errorString as well.
  EXPECT_EQ(test.validate(), "Method Name is invalid: Nope\n");
  EXPECT_EQ(test.errorString, "Method Name is invalid: Nope\n");
}

}  // namespace
}  // namespace bridge_testing
