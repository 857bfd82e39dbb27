#include "platform/fsm/register_types.hpp"

#include "platform/core/registry.hpp"
#include "platform/fsm/action_registry.hpp"
#include "platform/fsm/standard_actions.hpp"
#include "platform/fsm/state_machine.hpp"

namespace plat {

namespace {
template <class T>
void registerSet(const char* name) {
  fsm::registerAction<T>(name)
      .field("variable", &T::variable)
      .field("value", &T::value)
      .field("everyFrame", &T::everyFrame);
}
}  // namespace

void registerFsmTypes() {
  static const int key = 0;
  auto& reg = TypeRegistry::instance();
  if (!reg.once(&key)) return;
  using namespace fsm;

  reg.component<StateMachine>("StateMachine")
      .field("graph", &StateMachine::graph)
      .field("resetOnDisable", &StateMachine::resetOnDisable)
      .method("sendEvent", &StateMachine::sendEventNamed)
      .method("gotoPreviousState", &StateMachine::gotoPreviousState);

  registerAction<Wait>("Wait")
      .field("seconds", &Wait::seconds)
      .field("realTime", &Wait::realTime)
      .field("event", &Wait::event);
  registerAction<SendEvent>("SendEvent")
      .field("event", &SendEvent::event)
      .field("machine", &SendEvent::machine)
      .field("delay", &SendEvent::delay)
      .field("realTime", &SendEvent::realTime);
  registerSet<SetBool>("SetBool");
  registerSet<SetInt>("SetInt");
  registerSet<SetFloat>("SetFloat");
  registerSet<SetString>("SetString");
  registerSet<SetObject>("SetObject");
  registerAction<BoolTest>("BoolTest")
      .field("value", &BoolTest::value)
      .field("trueEvent", &BoolTest::trueEvent)
      .field("falseEvent", &BoolTest::falseEvent)
      .field("everyFrame", &BoolTest::everyFrame);
  registerAction<IntCompare>("IntCompare")
      .field("a", &IntCompare::a)
      .field("b", &IntCompare::b)
      .field("equal", &IntCompare::equal)
      .field("less", &IntCompare::less)
      .field("greater", &IntCompare::greater)
      .field("everyFrame", &IntCompare::everyFrame);
  registerAction<FloatCompare>("FloatCompare")
      .field("a", &FloatCompare::a)
      .field("b", &FloatCompare::b)
      .field("tolerance", &FloatCompare::tolerance)
      .field("equal", &FloatCompare::equal)
      .field("less", &FloatCompare::less)
      .field("greater", &FloatCompare::greater)
      .field("everyFrame", &FloatCompare::everyFrame);
  registerAction<StringCompare>("StringCompare")
      .field("a", &StringCompare::a)
      .field("b", &StringCompare::b)
      .field("equal", &StringCompare::equal)
      .field("notEqual", &StringCompare::notEqual)
      .field("everyFrame", &StringCompare::everyFrame);
  registerAction<ActivateObject>("ActivateObject")
      .field("object", &ActivateObject::object)
      .field("path", &ActivateObject::path)
      .field("activate", &ActivateObject::activate)
      .field("resetOnExit", &ActivateObject::resetOnExit);
  registerAction<DestroyObject>("DestroyObject")
      .field("object", &DestroyObject::object)
      .field("path", &DestroyObject::path);
  registerAction<CallMethod>("CallMethod")
      .field("component", &CallMethod::component)
      .field("object", &CallMethod::object)
      .field("method", &CallMethod::method)
      .field("arguments", &CallMethod::arguments)
      .field("storeResult", &CallMethod::storeResult)
      .field("everyFrame", &CallMethod::everyFrame);
}

}  // namespace plat
