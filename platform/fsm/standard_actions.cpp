#include "platform/fsm/standard_actions.hpp"

#include <cmath>

#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/fsm/state_machine.hpp"

namespace plat::fsm {

namespace {
// Time stamps are doubles; the small slack keeps a wait of 1 s at 60 frames a
// second from needing a 61st frame through rounding.
constexpr double kSlack = 1e-6;

double now(bool realTime) {
  Engine& e = Engine::current();
  return realTime ? e.realtimeAsDouble() : e.timeAsDouble();
}

}  // namespace

void Wait::onEnter() {
  startedAt_ = now(realTime);
  duration_ = value(seconds);
  if (duration_ <= 0) done();
}

void Wait::onUpdate() {
  if (now(realTime) - startedAt_ + kSlack >= duration_) done();
}

void Wait::done() {
  finish();
  if (!event.empty()) sendEvent(event);
}

void SendEvent::onEnter() {
  startedAt_ = now(realTime);
  delay_ = value(delay);
  if (delay_ <= 0) {
    finish();
    fire();
  }
}

void SendEvent::onUpdate() {
  if (now(realTime) - startedAt_ + kSlack >= delay_) {
    finish();
    fire();
  }
}

void SendEvent::fire() {
  std::string name = value(machine);
  StateMachine* target = name.empty() ? &Action::machine() : findMachine(name);
  if (target) target->sendEvent(event);
}

Result<void> SendEvent::errorCheck() {
  if (event.empty()) return Error::because("needs an event");
  return {};
}

void TestAction::onEnter() {
  if (!everyFrame) finish();
  if (const std::string& e = pick(); !e.empty()) sendEvent(e);
}

void TestAction::onUpdate() {
  if (const std::string& e = pick(); !e.empty()) sendEvent(e);
}

const std::string& BoolTest::pick() {
  return Action::value(value) ? trueEvent : falseEvent;
}

const std::string& IntCompare::pick() {
  int32_t x = Action::value(a), y = Action::value(b);
  return x == y ? equal : (x < y ? less : greater);
}

const std::string& FloatCompare::pick() {
  float x = Action::value(a), y = Action::value(b);
  if (std::fabs(x - y) <= Action::value(tolerance)) return equal;
  return x < y ? less : greater;
}

const std::string& StringCompare::pick() {
  return Action::value(a) == Action::value(b) ? equal : notEqual;
}

GameObject* ActivateObject::target() const {
  if (object.given()) return value(object).get();
  if (!path.empty()) return Engine::current().findByPath(path);
  return owner();
}

void ActivateObject::onEnter() {
  finish();
  GameObject* t = target();
  touched_ = t;
  if (!t) return;
  setTo_ = value(activate);
  t->setActive(setTo_);
}

void ActivateObject::onExit() {
  if (!resetOnExit) return;
  if (GameObject* t = touched_.get()) t->setActive(!setTo_);
  touched_.reset();
}

Result<void> ActivateObject::errorCheck() {
  if (object.given() && !path.empty()) return Error::because("give an object or a path, not both");
  return {};
}

void DestroyObject::onEnter() {
  finish();
  GameObject* t = object.given() ? value(object).get() : Engine::current().findByPath(path);
  if (t) Engine::current().destroy(*t);
}

Result<void> DestroyObject::errorCheck() {
  if (object.given() == !path.empty()) return Error::because("give an object or a path");
  return {};
}

void CallMethod::onEnter() {
  if (!everyFrame) finish();
  call();
}

void CallMethod::onUpdate() {
  call();
}

void CallMethod::call() {
  GameObject* g = object.given() ? value(object).get() : owner();
  if (!g) {
    lastError_ = "no object to call on";
    return;
  }
  const ComponentType* type = TypeRegistry::instance().find(component);
  Component* target = nullptr;
  for (auto& c : g->components()) {
    if (type && !c->destroyRequested() && c->typeInfo() && c->typeInfo()->isA(*type->info)) {
      target = c.get();
      break;
    }
  }
  if (!target) {
    lastError_ = "'" + g->name() + "' has no component '" + component + "'";
    return;
  }
  std::string name = value(method);
  const MethodInfo* m = target->typeInfo()->findMethod(name);
  if (!m) {
    lastError_ = "'" + component + "' has no operation '" + name + "'";
    return;
  }
  std::vector<Value> args;
  args.reserve(arguments.size());
  for (const FsmArg& a : arguments) args.push_back(a.get(variables()));
  Result<Value> result = invokeChecked(*m, target, args);
  if (!result) {
    lastError_ = result.error().message();
    return;
  }
  lastError_.clear();
  ++calls_;
  if (!storeResult.none() && m->result != &types::voidType()) variables().setValue(storeResult.name, *result);
}

Value CallMethod::sampleArgument(size_t i, const MethodInfo& m) {
  const FsmArg& a = arguments[i];
  if (a.var.empty()) return a.literal;
  if (variables().typeOf(a.var) != VarType::Record) return variables().value(a.var);
  // A record variable has no value yet; it fits a record parameter of its
  // declared type (or any, when it declares none).
  const std::string& declared = variables().recordTypeOf(a.var);
  const TypeInfo* param = i < m.params.size() ? m.params[i] : nullptr;
  if (param && param->valueIndex < 0 && param != &types::voidType() &&
      (declared.empty() || declared == param->name || declared == param->fullName))
    return Record{{}, param};
  recordPlaceholder_.name = recordPlaceholder_.fullName = declared.empty() ? "record" : declared;
  return Record{{}, &recordPlaceholder_};
}

Result<void> CallMethod::errorCheck() {
  if (component.empty()) return Error::because("needs a component type");
  const ComponentType* type = TypeRegistry::instance().find(component);
  if (!type) return Error::because("unknown component type '" + component + "'");
  // An operation named by a variable is only known at run time.
  if (method.bound()) return {};
  const std::string& name = method.literal();
  if (name.empty()) return Error::because("needs a method");
  const MethodInfo* m = type->info->findMethod(name);
  if (!m) return Error::because("component '" + component + "' has no operation '" + name + "'");
  std::vector<Value> sample;
  for (size_t i = 0; i < arguments.size(); ++i) sample.push_back(sampleArgument(i, *m));
  if (Result<void> fit = checkArguments(*m, sample); !fit) return fit;
  if (storeResult.none()) return {};
  if (m->result == &types::voidType())
    return Error::because("operation '" + name + "' returns nothing: leave storeResult empty");
  VarType vt = *variables().typeOf(storeResult.name);
  bool fits;
  if (vt == VarType::Record) {
    const std::string& declared = variables().recordTypeOf(storeResult.name);
    fits = m->result->valueIndex < 0;
    if (fits && !declared.empty()) {
      fits = false;
      for (const TypeInfo* t = m->result; t; t = t->base) fits = fits || t->name == declared || t->fullName == declared;
    }
  } else {
    fits = varTypeInfo(vt) == m->result;
  }
  if (!fits)
    return Error::at("storeResult", "variable '" + storeResult.name + "' (" + std::string(varTypeName(vt)) +
                                        ") cannot hold the result of '" + name + "' (" + m->result->fullName + ")");
  return {};
}

}  // namespace plat::fsm
