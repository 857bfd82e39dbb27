#pragma once
// Calls bound in scene data to operations of components by name, as a
// button's clicks, a slider's changes and a press trigger's events are. In a
// data file:
//   "onClick": [{"target": {"ref": "Root/Panel"}, "method": "ButtonAct_Start"},
//               {"target": "Root/Dlg", "component": "Dialogue", "method": "ButtonActSelect", "arg": 1}]
// "arg" is optional: a whole number (passed as a 32-bit int, or as a float
// when the operation takes a float), a number with a fraction (float), a
// text, true/false, or {"ref": "path"} for an object. Without "arg", an
// event that carries a value (a slider's float) passes it to an operation
// that takes one. "component" picks the registered type to call; without it
// the first component of the target with a fitting operation of that name is
// called. Each binding is checked after the file is built: a target without
// such an operation is a load error naming it.
#include <string>
#include <vector>

#include "platform/core/field_codecs.hpp"
#include "platform/core/value.hpp"

namespace plat {

struct SceneCall {
  Ref<GameObject> target;
  std::string component;
  std::string method;
  Value arg;  // std::monostate: none
};

class SceneCalls {
 public:
  SceneCalls() = default;
  explicit SceneCalls(const TypeInfo* eventType) : eventType_(eventType) {}

  std::vector<SceneCall> calls;

  // The type of the value the owning event passes, or null for none.
  const TypeInfo* eventType() const { return eventType_; }
  // Runs the calls in order. A call whose target is gone, or whose target
  // no longer has a fitting operation, does nothing.
  void invoke(const Value& eventValue = {}) const;
  bool empty() const { return calls.empty(); }

 private:
  const TypeInfo* eventType_ = nullptr;
};

namespace detail {
struct SceneCallTarget {
  Component* component = nullptr;
  const MethodInfo* method = nullptr;
};
// The component of `target` to call and its operation, or why there is none.
Result<SceneCallTarget> findSceneCallTarget(GameObject& target, const SceneCall& call, const TypeInfo* eventType);
}  // namespace detail

template <>
struct FieldCodec<SceneCalls> {
  static bool read(SceneCalls& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};

}  // namespace plat
