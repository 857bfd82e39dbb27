#include "tests/platform/fsm/fsm_probes.hpp"

#include <algorithm>

#include "platform/core/registry.hpp"
#include "platform/fsm/action_registry.hpp"
#include "platform/fsm/register_types.hpp"
#include "tests/support/result_assertions.hpp"

namespace fsmtest {

std::vector<std::string>& probeLog() {
  static std::vector<std::string> log;
  return log;
}

int countLog(std::string_view entry) {
  return static_cast<int>(std::count(probeLog().begin(), probeLog().end(), entry));
}

void Probe::onEnter() {
  probeLog().push_back("enter:" + tag);
  if (finishOnEnter) finish();
  for (auto& e : sendOnEnter) sendEvent(e);
}

void Probe::onUpdate() {
  probeLog().push_back("update:" + tag);
}

void Probe::onExit() {
  probeLog().push_back("exit:" + tag);
  for (auto& e : sendOnExit) sendEvent(e);
}

void FsmProbe::Kick() {
  plat::fsm::StateMachine* m = plat::fsm::findMachine(kickTarget);
  ASSERT_NE(m, nullptr);
  m->sendEvent("GO");
  seenAfterKick = m->activeStateName();
}

void registerProbeTypes() {
  static const int key = 0;
  auto& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;
  reg.record<TestCost>("TestCost");
  reg.component<FsmProbe>("FsmProbe")
      .field("kickTarget", &FsmProbe::kickTarget)
      .method("Ping", &FsmProbe::Ping)
      .method("Add", &FsmProbe::Add)
      .method("SetLabel", &FsmProbe::SetLabel)
      .method("Half", &FsmProbe::Half)
      .method("IsReady", &FsmProbe::IsReady)
      .method("GetCost", &FsmProbe::GetCost)
      .method("Kick", &FsmProbe::Kick);
  plat::fsm::registerAction<Probe>("Probe")
      .field("tag", &Probe::tag)
      .field("sendOnEnter", &Probe::sendOnEnter)
      .field("sendOnExit", &Probe::sendOnExit)
      .field("finishOnEnter", &Probe::finishOnEnter)
      .field("error", &Probe::error)
      .field("event", &Probe::event);
}

void FsmTest::SetUp() {
  EngineFixture::SetUp();
  plat::registerFsmTypes();
  registerProbeTypes();
  useScratchAssets();
  probeLog().clear();
}

void FsmTest::writeGraph(const std::string& name, std::string_view json) {
  writeAsset("fsm/" + name + ".fsm.json", json);
}

plat::fsm::StateMachine& FsmTest::machine(const std::string& object, const std::string& graph, std::string_view json,
                                          bool startNow) {
  writeGraph(graph, json);
  plat::GameObject& g = engine().createObject(object);
  auto* m = g.addComponent<plat::fsm::StateMachine>();
  EXPECT_OK(m->setGraph(graph));
  if (startNow) step();
  return *m;
}

std::string FsmTest::loadError(const std::string& graph, std::string_view json) {
  writeGraph(graph, json);
  plat::GameObject& g = engine().createObject("loader-" + graph);
  return tenring::testing::messageOf(g.addComponent<plat::fsm::StateMachine>()->setGraph(graph));
}

}  // namespace fsmtest
