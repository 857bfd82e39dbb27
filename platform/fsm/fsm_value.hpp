#pragma once
// Action fields that may be bound to a state variable, and references to
// variables, with their readers for graph files.
//
// In a graph file a bindable field is either a literal of its type or
// {"var": "name"}; a variable reference is "name" or {"var": "name"} (null or
// "" for none).
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/registry.hpp"
#include "platform/fsm/variables.hpp"

namespace plat::fsm {

// A literal, or the current value of a state variable of type T (bool,
// int32_t, float, std::string or Ref<GameObject>).
template <class T>
class FsmValue {
 public:
  FsmValue() = default;
  FsmValue(T literal) : literal_(std::move(literal)) {}

  // The bound variable's current value, or the literal. The load checks that
  // a bound variable exists with type T; should it be missing all the same,
  // the literal is used.
  T get(const Variables& vars) const {
    if (var_.empty()) return literal_;
    if (auto v = vars.template get<T>(var_)) return *v;
    return literal_;
  }
  bool bound() const { return !var_.empty(); }
  const std::string& variable() const { return var_; }
  const T& literal() const { return literal_; }
  // True when the data file gave this field (as a literal or a variable).
  bool given() const { return given_; }

  void setLiteral(T v) {
    literal_ = std::move(v);
    var_.clear();
    given_ = true;
  }
  void bind(std::string variable) {
    var_ = std::move(variable);
    given_ = true;
  }
  // For the reader: the literal is read in place (a reference to an object
  // is filled in after the whole file is loaded).
  T& literalSlot() { return literal_; }
  void markGiven() { given_ = true; }

 private:
  T literal_{};
  std::string var_;
  bool given_ = false;
};

// A reference to a variable of type T; empty for none.
template <class T>
struct FsmVar {
  std::string name;
  bool none() const { return name.empty(); }
  std::optional<T> get(const Variables& vars) const { return vars.template get<T>(name); }
  bool set(Variables& vars, T value) const { return !none() && vars.set(name, std::move(value)); }
};

// A reference to a variable of any type; empty for none.
struct VarRef {
  std::string name;
  bool none() const { return name.empty(); }
};

// One argument of an operation call: a typed literal or a variable. Literals
// in data: true/false (bool), whole numbers (int), other numbers (float),
// texts (string), {"ref": "path"} (object); {"int": 1}, {"float": 1},
// {"bool": true}, {"string": "x"} say the type outright.
struct FsmArg {
  Value literal;
  std::string var;
  Value get(const Variables& vars) const { return var.empty() ? literal : vars.value(var); }
};

namespace detail {
bool readVarName(const nlohmann::json& j, std::string& out, bool allowNone, LoadSession& s, const LoadContext& w);
// Whether the variable fits; else why, e.g. "no variable 'x'".
Result<void> checkVar(const Variables& vars, const std::string& name, std::optional<VarType> type);

// Checks, after loading, that the variables a field names exist with the
// right type. Fields of other types name no variable.
template <class F>
struct VarCheck {
  static Result<void> check(const F&, const Variables&) { return {}; }
};
template <class T>
struct VarCheck<FsmValue<T>> {
  static Result<void> check(const FsmValue<T>& f, const Variables& vars) {
    return f.bound() ? checkVar(vars, f.variable(), VarTypeOf<T>::value) : Result<void>();
  }
};
template <class T>
struct VarCheck<FsmVar<T>> {
  static Result<void> check(const FsmVar<T>& f, const Variables& vars) {
    return f.none() ? Result<void>() : checkVar(vars, f.name, VarTypeOf<T>::value);
  }
};
template <>
struct VarCheck<VarRef> {
  static Result<void> check(const VarRef& f, const Variables& vars) {
    return f.none() ? Result<void>() : checkVar(vars, f.name, std::nullopt);
  }
};
template <>
struct VarCheck<FsmArg> {
  static Result<void> check(const FsmArg& f, const Variables& vars) {
    return f.var.empty() ? Result<void>() : checkVar(vars, f.var, std::nullopt);
  }
};
template <class U>
struct VarCheck<std::vector<U>> {
  static Result<void> check(const std::vector<U>& list, const Variables& vars) {
    for (size_t i = 0; i < list.size(); ++i)
      if (Result<void> fit = VarCheck<U>::check(list[i], vars); !fit)
        return std::move(fit).error().in("[" + std::to_string(i) + "]");
    return {};
  }
};
}  // namespace detail

}  // namespace plat::fsm

namespace plat {

template <class T>
struct FieldCodec<fsm::FsmValue<T>> {
  static bool read(fsm::FsmValue<T>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    if (j.is_object() && j.contains("var")) {
      std::string name;
      if (!fsm::detail::readVarName(j, name, false, s, w)) return false;
      out.bind(std::move(name));
      return true;
    }
    if (!FieldCodec<T>::read(out.literalSlot(), j, s, w)) return false;
    out.markGiven();
    return true;
  }
};

template <class T>
struct FieldCodec<fsm::FsmVar<T>> {
  static bool read(fsm::FsmVar<T>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    return fsm::detail::readVarName(j, out.name, true, s, w);
  }
};

template <>
struct FieldCodec<fsm::VarRef> {
  static bool read(fsm::VarRef& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    return fsm::detail::readVarName(j, out.name, true, s, w);
  }
};

template <>
struct FieldCodec<fsm::FsmArg> {
  static bool read(fsm::FsmArg& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};

}  // namespace plat
