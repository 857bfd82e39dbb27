#include "platform/ui/scene_calls.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/registry.hpp"

namespace plat {

namespace {

// A whole number written for an operation that takes a float.
Value coerced(const MethodInfo& m, const Value& arg) {
  if (m.params.size() == 1 && m.params[0] == &types::floatType() && std::holds_alternative<int32_t>(arg))
    return Value(static_cast<float>(std::get<int32_t>(arg)));
  return arg;
}

bool fits(const MethodInfo& m, const SceneCall& call, const TypeInfo* eventType) {
  if (!std::holds_alternative<std::monostate>(call.arg)) {
    Value a = coerced(m, call.arg);
    return checkArguments(m, std::span<const Value>(&a, 1)).ok();
  }
  return m.params.empty() || (eventType && m.params.size() == 1 && m.params[0] == eventType);
}

std::string describeCall(const SceneCall& call, const TypeInfo* eventType) {
  std::string s = "an operation '" + call.method + "'";
  if (!std::holds_alternative<std::monostate>(call.arg))
    s += " taking " + typeNameOf(call.arg);
  else if (eventType)
    s += " taking nothing or " + eventType->fullName;
  else
    s += " taking nothing";
  return s;
}

}  // namespace

namespace detail {

Result<SceneCallTarget> findSceneCallTarget(GameObject& target, const SceneCall& call, const TypeInfo* eventType) {
  const TypeInfo* wanted = nullptr;
  if (!call.component.empty()) {
    const ComponentType* t = TypeRegistry::instance().find(call.component);
    if (!t) return Error::because("unknown component type '" + call.component + "'");
    wanted = t->info;
  }
  for (auto& c : target.components()) {
    if (c->destroyRequested() || !c->typeInfo()) continue;
    if (wanted && !c->typeInfo()->isA(*wanted)) continue;
    const MethodInfo* m = c->typeInfo()->findMethod(call.method);
    if (!m || m->isStatic || !fits(*m, call, eventType)) continue;
    return SceneCallTarget{c.get(), m};
  }
  return Error::because("the object '" + target.name() + "' has no " +
                        (call.component.empty() ? std::string("component") : "'" + call.component + "'") + " with " +
                        describeCall(call, eventType));
}

}  // namespace detail

void SceneCalls::invoke(const Value& eventValue) const {
  for (const SceneCall& call : calls) {
    GameObject* g = call.target.get();
    if (!g) continue;
    Result<detail::SceneCallTarget> found = detail::findSceneCallTarget(*g, call, eventType_);
    if (!found) continue;
    Component* c = found->component;
    const MethodInfo* m = found->method;
    Value arg;
    if (!std::holds_alternative<std::monostate>(call.arg))
      arg = coerced(*m, call.arg);
    else if (m->params.size() == 1)
      arg = eventValue;
    std::span<const Value> args = m->params.empty() ? std::span<const Value>() : std::span<const Value>(&arg, 1);
    (void)invokeChecked(*m, c, args);
  }
}

bool FieldCodec<SceneCalls>::read(SceneCalls& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  if (!j.is_array()) return s.fail(w, "expected a list of calls [{\"target\": ..., \"method\": ...}]");
  out.calls.clear();
  // Sized once: the second pass writes into the elements by address.
  out.calls.resize(j.size());
  const TypeInfo* eventType = out.eventType();
  for (size_t i = 0; i < j.size(); ++i) {
    const auto& e = j[i];
    LoadContext at = w;
    at.field += "[" + std::to_string(i) + "]";
    if (!e.is_object()) return s.fail(at, "expected {\"target\": ..., \"method\": ...}");
    SceneCall* call = &out.calls[i];
    for (auto& [k, v] : e.items()) {
      LoadContext kw = at;
      kw.field += "." + k;
      if (k == "method") {
        if (!v.is_string() || v.get<std::string>().empty()) return s.fail(kw, "expected an operation name");
        call->method = v.get<std::string>();
      } else if (k == "component") {
        if (!v.is_string() || !TypeRegistry::instance().find(v.get<std::string>()))
          return s.fail(kw, "expected the name of a registered component type");
        call->component = v.get<std::string>();
      } else if (k == "arg") {
        if (v.is_boolean())
          call->arg = v.get<bool>();
        else if (v.is_number_integer()) {
          auto n = v.get<int64_t>();
          if (n < INT32_MIN || n > INT32_MAX) return s.fail(kw, "number out of range");
          call->arg = static_cast<int32_t>(n);
        } else if (v.is_number())
          call->arg = v.get<float>();
        else if (v.is_string())
          call->arg = v.get<std::string>();
        else if (v.is_object()) {
          // Queued before the target, so the target's check sees the argument's type.
          call->arg = Ref<GameObject>();
          if (!detail::queueRef(v, s, kw, "", [call](GameObject* g) -> Result<void> {
                call->arg = Ref<GameObject>(g);
                return {};
              }))
            return false;
        } else {
          return s.fail(kw, "expected a number, a text, true/false or {\"ref\": path}");
        }
      } else if (k != "target") {
        return s.fail(kw, "unknown key");
      }
    }
    if (call->method.empty()) return s.fail(at, "a call needs a \"method\"");
    if (!e.contains("target") || e["target"].is_null()) return s.fail(at, "a call needs a \"target\"");
    LoadContext tw = at;
    tw.field += ".target";
    if (!detail::queueRef(e["target"], s, tw, "", [call, eventType](GameObject* g) -> Result<void> {
          call->target = g;
          if (!g) return Error::because("a call needs a target");
          Result<detail::SceneCallTarget> found = detail::findSceneCallTarget(*g, *call, eventType);
          if (!found) return std::move(found).error();
          call->arg = coerced(*found->method, call->arg);
          return {};
        }))
      return false;
  }
  return true;
}

}  // namespace plat
