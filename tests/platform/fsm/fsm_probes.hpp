#pragma once
// Test helpers for the state-machine runtime: an action that logs its hooks
// and sends events on cue, a component with operations to call by name, and
// a fixture that makes machines from graph text.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "platform/fsm/action.hpp"
#include "platform/fsm/state_machine.hpp"
#include "tests/support/engine_fixture.hpp"

namespace fsmtest {

// Every hook of every Probe action, as "enter:tag", "update:tag", "exit:tag".
std::vector<std::string>& probeLog();
int countLog(std::string_view entry);

class Probe : public plat::fsm::Action {
 public:
  std::string tag;
  std::vector<std::string> sendOnEnter;
  std::vector<std::string> sendOnExit;
  bool finishOnEnter = false;
  std::string error;  // what errorCheck reports; "" for nothing
  std::string event;  // errorCheck wants a transition of the graph to answer it

  void onEnter() override;
  void onUpdate() override;
  void onExit() override;
  plat::Result<void> errorCheck() override {
    if (!error.empty()) return plat::Error::because(error);
    return checkEventKnown(event);
  }
};

struct TestCost {
  int coins = 0;
  std::string kind;
};

// Operations for CallMethod. Kick sends "GO" to the machine named
// kickTarget and records that machine's state right after the send.
class FsmProbe : public plat::Behaviour {
 public:
  int pings = 0;
  bool ready = false;
  std::string label;
  std::string kickTarget;
  std::string seenAfterKick;

  void Ping() { ++pings; }
  int32_t Add(int32_t a, int32_t b) { return a + b; }
  void SetLabel(std::string text) { label = std::move(text); }
  float Half(float x) { return x / 2; }
  bool IsReady() { return ready; }
  TestCost GetCost() { return TestCost{25, "coin"}; }
  void Kick();
};

void registerProbeTypes();

class FsmTest : public tenring::testing::EngineFixture {
 protected:
  void SetUp() override;

  void writeGraph(const std::string& name, std::string_view json);
  // Writes the graph, puts a machine with it on a new object named `object`
  // and, when `startNow`, steps one frame so that it enters its start state.
  plat::fsm::StateMachine& machine(const std::string& object, const std::string& graph, std::string_view json,
                                   bool startNow = true);
  // The load error of a graph file, "" when it loads.
  std::string loadError(const std::string& graph, std::string_view json);
};

}  // namespace fsmtest
