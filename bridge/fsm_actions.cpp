/*
 * Calls controller methods by name through the type registry, with state-machine variables as
 * arguments. When a graph loads, errorCheck runs check() against the registered type, which needs
 * no live controller. At run time the entry, update or exit hook calls freshCall, which leads to
 * DoMethodCall; that resolves the target with DoCache if the cached one is no longer live, makes
 * the call and gives the result to the subclass's handleResult. Subclasses differ in what they do
 * with the result and in the matching checkResult and checkEvents.
 */
#include "bridge/fsm_actions.hpp"

#include "match/data_class.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/registry.hpp"
#include "platform/fsm/variables.hpp"

namespace bridge {

using plat::Value;
using plat::fsm::Variables;
using plat::fsm::VarType;

namespace {
constexpr std::string_view kDataClass = "DataClass";

// The type name a variable shows in validation texts.
std::string variableTypeName(const Variables& vars, const std::string& name) {
  auto t = vars.typeOf(name);
  if (!t) return "none";
  if (*t == VarType::Record) {
    const std::string& declared = vars.recordTypeOf(name);
    return declared.empty() ? "record" : declared;
  }
  return plat::fsm::varTypeInfo(*t)->fullName;
}

// Whether the variable's type is exactly `type`.
bool variableIs(const Variables& vars, const std::string& name, const plat::TypeInfo& type) {
  auto t = vars.typeOf(name);
  if (!t) return false;
  if (*t != VarType::Record) return plat::fsm::varTypeInfo(*t) == &type;
  // A record variable never fits void or a type with a value index. One without a declared type
  // fits any other type here, so a mismatch can only show when the call is made.
  if (type.valueIndex >= 0 || &type == &plat::types::voidType()) return false;
  const std::string& declared = vars.recordTypeOf(name);
  return declared.empty() || declared == type.name || declared == type.fullName;
}

// Some validation texts end in a newline because they are built up in errorString; the load error
// is reported without it.
std::string withoutFinalNewline(std::string s) {
  while (!s.empty() && s.back() == '\n') s.pop_back();
  return s;
}
}  // namespace

plat::Component* FindController(std::string_view typeName) {
  // If there is no Instance, the search goes on to the general scan below instead of giving up.
  if (typeName == kDataClass)
    if (DataClass* hub = DataClass::Instance()) return hub;
  const plat::ComponentType* type = plat::TypeRegistry::instance().find(typeName);
  if (!type || !plat::Engine::exists()) return nullptr;
  plat::Component* found = nullptr;
  plat::Engine::current().forEachObject(false, [&](plat::GameObject& g) {
    for (auto& c : g.components()) {
      // isA also accepts a component of a derived type. Components already marked for destruction
      // are skipped, so a controller being replaced is not picked up again.
      if (!c->destroyRequested() && c->typeInfo() && c->typeInfo()->isA(*type->info)) {
        found = c.get();
        break;
      }
    }
    // True asks for the next object; the search ends at the first match.
    return found == nullptr;
  });
  return found;
}

// Decides whether DoMethodCall may reuse its caches. For DataClass the cached component must be
// the current Instance, so one found by the scan while Instance is null is resolved again on each
// call.
bool PMCallAction::live() const {
  plat::Component* c = cachedBehaviour.get();
  if (!c || c->destroyRequested() || !cachedMethodInfo) return false;
  // The hub says which one is live; the other controllers keep a single
  // live copy, so the cached one is it while it lasts.
  if (target_ == kDataClass) return c == DataClass::Instance();
  return true;
}

// Fills the caches only after both the controller and the method are found, so a failure leaves
// them as they were. Reasons are appended to errorString, which the caller clears first.
bool PMCallAction::DoCache() {
  plat::Component* target = FindController(target_);
  if (!target || !target->typeInfo()) {
    errorString += "Behaviour is invalid!\n";
    finish();
    return false;
  }
  const std::string name = value(methodName);
  // The lookup uses the instance's own type, which may derive from the registered type that
  // check() looked at. A name held in a variable is read here, at resolution, not on every call.
  const plat::MethodInfo* m = target->typeInfo()->findMethod(name);
  if (!m) {
    errorString += "Method Name is invalid: " + name + "\n";
    finish();
    return false;
  }
  cachedBehaviour = target;
  cachedType = target->typeInfo();
  cachedMethodInfo = m;
  cachedParameterInfo = m->params;
  return true;
}

void PMCallAction::DoMethodCall() {
  if (!live()) {
    errorString.clear();
    cachedBehaviour.reset();
    cachedType = nullptr;
    cachedMethodInfo = nullptr;
    cachedParameterInfo.clear();
    // DoCache has already finished the action and left the reason in errorString.
    if (!DoCache()) return;
  }
  std::span<const Value> args;
  if (!cachedParameterInfo.empty()) {
    // The buffer only grows here, so the span is cut to parameters.size(): with 3 slots and 2
    // parameters the method gets 2 arguments. The values are read from the variables anew for each
    // call. The span points into the buffer, which must not be resized before the call returns.
    if (parametersArray.size() < parameters.size()) parametersArray.resize(parameters.size());
    for (size_t i = 0; i < parameters.size(); ++i) parametersArray[i] = variables().value(parameters[i].name);
    args = std::span<const Value>(parametersArray.data(), parameters.size());
  }
  // The graph was checked when it loaded; a call that still does not fit
  // the instance is not made.
  plat::Result<Value> result = plat::invokeChecked(*cachedMethodInfo, cachedBehaviour.get(), args);
  // A refused call replaces the error text, finishes the action and is not counted in calls_.
  if (!result) {
    errorString = result.error().message() + "\n";
    finish();
    return;
  }
  // Counted before the result is handled, since handling it may send an event to the machine.
  ++calls_;
  handleResult(*result);
}

// Resets every argument slot to an empty value before the call fills them, so nothing is carried
// over from an earlier call. PMEveryFrame uses this for its per-frame calls too.
void PMCallAction::freshCall() {
  parametersArray.assign(parameters.size(), Value{});
  DoMethodCall();
}

// Reports only the first problem, in the order target, method name, argument count, argument
// types, result. An empty text means valid, whatever the field name says.
std::pair<std::string, std::string> PMCallAction::check() {
  errorString.clear();
  const plat::ComponentType* type = plat::TypeRegistry::instance().find(target_);
  if (!type) {
    errorString += "Behaviour is invalid!\n";
    // The first part is the name of the setting as graph data spells it; errorCheck puts it into
    // the load error.
    return {"behaviour", errorString};
  }
  // An operation named by a variable is only known when it runs.
  if (methodName.bound()) return {};
  const std::string& name = methodName.literal();
  const plat::MethodInfo* m = type->info->findMethod(name);
  if (!m) {
    errorString += "Method Name is invalid: " + name + "\n";
    return {"methodName", errorString};
  }
  // The counts must agree before the loop below, which indexes the method's parameters by the
  // action's.
  if (parameters.size() != m->params.size())
    return {"parameters", "Parameter count does not match method.\nMethod has " + std::to_string(m->params.size()) +
                              " parameters.\nYou specified " + std::to_string(parameters.size()) + " paramaters."};
  for (size_t i = 0; i < parameters.size(); ++i) {
    if (!variableIs(variables(), parameters[i].name, *m->params[i]))
      return {"parameters", "Parameters do not match method signature.\nParameter " + std::to_string(i + 1) + " (" +
                                variableTypeName(variables(), parameters[i].name) +
                                ") should be of type: " + m->params[i]->fullName};
  }
  std::string result = checkResult(*m);
  if (!result.empty()) return {resultField(), result};
  return {};
}

std::string PMCallAction::validate() {
  return check().second;
}

// The event fields are checked only once the call itself is valid.
plat::Result<void> PMCallAction::errorCheck() {
  auto [field, text] = check();
  if (!text.empty()) return plat::Error::at("field '" + field + "'", withoutFinalNewline(text));
  return checkEvents();
}

void PMStoreCall::handleResult(const Value& result) {
  // A method named by a variable skipped the load check, so a void method can still arrive here
  // with a store variable set; the variable then keeps its value.
  if (storeResult.none() || cachedMethodInfo->result == &plat::types::voidType()) return;
  variables().setValue(storeResult.name, result);
}

// A method that returns something needs a store variable that fits its type, and a void method
// needs none. Either mismatch refuses the graph at load.
std::string PMStoreCall::checkResult(const plat::MethodInfo& m) {
  if (m.result != &plat::types::voidType()) {
    if (!variableIs(variables(), storeResult.name, *m.result))
      return "Store Result is of the wrong type.\nIt should be of type: " + m.result->fullName;
  } else if (!storeResult.none()) {
    return "Method does not have return.\nSpecify 'none' in Store Result.";
  }
  return {};
}

// Finishes on entry even when the call is put off until exit, so the action never holds the state
// open.
void PMExitTimedCall::onEnter() {
  if (!actionInStateExit) freshCall();
  finish();
}

void PMExitTimedCall::onExit() {
  if (actionInStateExit) freshCall();
}

void PMBoolTestCall::handleResult(const Value& result) {
  // Only a method name held in a variable can bring another result type this far, as checkResult
  // refuses it otherwise. No event is sent then.
  if (!std::holds_alternative<bool>(result)) return;
  const std::string& event = std::get<bool>(result) ? trueEvent : falseEvent;
  if (!event.empty()) Action::sendEvent(event);
}

std::string PMBoolTestCall::checkResult(const plat::MethodInfo& m) {
  if (m.result != &plat::types::boolType())
    return "Store Result is of the wrong type.\nIt should be of type: " + m.result->fullName;
  return {};
}

plat::Result<void> PMBoolTestCall::checkEvents() {
  if (auto known = checkEventKnown(trueEvent); !known) return std::move(known).error().in("field 'trueEvent'");
  if (auto known = checkEventKnown(falseEvent); !known) return std::move(known).error().in("field 'falseEvent'");
  return {};
}

void PMIntTestCall::handleResult(const Value& result) {
  if (!std::holds_alternative<int32_t>(result)) return;
  const int32_t got = std::get<int32_t>(result);
  // Does not stop at the first match: with compareTo {1, 2, 1} and sendEvent {A, B, C}, a result
  // of 1 sends A and then C. An empty event name is passed over.
  for (size_t i = 0; i < compareTo.size() && i < sendEvent.size(); ++i)
    if (compareTo[i] == got && !sendEvent[i].empty()) Action::sendEvent(sendEvent[i]);
}

std::string PMIntTestCall::checkResult(const plat::MethodInfo& m) {
  if (m.result != &plat::types::int32Type())
    return "Store Result is of the wrong type.\nIt should be of type: " + m.result->fullName;
  return {};
}

plat::Result<void> PMIntTestCall::checkEvents() {
  // The lists pair up by index, so their lengths are compared before any single event is looked
  // at.
  if (compareTo.size() != sendEvent.size())
    return plat::Error::at("field 'sendEvent'", "needs one event for each entry of compareTo (" +
                                                    std::to_string(compareTo.size()) + "), has " +
                                                    std::to_string(sendEvent.size()));
  for (size_t i = 0; i < sendEvent.size(); ++i)
    if (auto known = checkEventKnown(sendEvent[i]); !known)
      return std::move(known).error().in("field 'sendEvent[" + std::to_string(i) + "]'");
  return {};
}

}  // namespace bridge
