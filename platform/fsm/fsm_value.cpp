#include "platform/fsm/fsm_value.hpp"

#include <limits>

#include "platform/core/field_codecs.hpp"

namespace plat::fsm::detail {

bool readVarName(const nlohmann::json& j, std::string& out, bool allowNone, LoadSession& s, const LoadContext& w) {
  if (allowNone && j.is_null()) {
    out.clear();
    return true;
  }
  if (j.is_string() && allowNone) {
    out = j.get<std::string>();
    return true;
  }
  if (j.is_object() && j.size() == 1 && j.contains("var") && j["var"].is_string() &&
      !j["var"].get<std::string>().empty()) {
    out = j["var"].get<std::string>();
    return true;
  }
  return s.fail(w, allowNone ? "expected a variable name or {\"var\": \"name\"}" : "expected {\"var\": \"name\"}");
}

Result<void> checkVar(const Variables& vars, const std::string& name, std::optional<VarType> type) {
  auto actual = vars.typeOf(name);
  if (!actual) return Error::because("no variable '" + name + "'");
  if (type && *actual != *type)
    return Error::because("variable '" + name + "' is of type " + std::string(varTypeName(*actual)) + ", expected " +
                          std::string(varTypeName(*type)));
  return {};
}

}  // namespace plat::fsm::detail

namespace plat {

bool FieldCodec<fsm::FsmArg>::read(fsm::FsmArg& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  out.var.clear();
  if (j.is_object() && j.contains("var")) return fsm::detail::readVarName(j, out.var, false, s, w);
  if (j.is_object() && j.contains("ref")) {
    out.literal = Ref<GameObject>();
    return FieldCodec<Ref<GameObject>>::read(std::get<Ref<GameObject>>(out.literal), j, s, w);
  }
  const nlohmann::json* v = &j;
  std::string kind;
  if (j.is_object() && j.size() == 1) {
    kind = j.begin().key();
    v = &j.begin().value();
  } else if (j.is_boolean()) {
    kind = "bool";
  } else if (j.is_number_integer()) {
    kind = "int";
  } else if (j.is_number()) {
    kind = "float";
  } else if (j.is_string()) {
    kind = "string";
  }
  if (kind == "bool" && v->is_boolean()) {
    out.literal = v->get<bool>();
  } else if (kind == "int" && v->is_number_integer() && v->get<int64_t>() >= std::numeric_limits<int32_t>::min() &&
             v->get<int64_t>() <= std::numeric_limits<int32_t>::max()) {
    out.literal = static_cast<int32_t>(v->get<int64_t>());
  } else if (kind == "float" && v->is_number()) {
    out.literal = v->get<float>();
  } else if (kind == "string" && v->is_string()) {
    out.literal = v->get<std::string>();
  } else {
    return s.fail(w,
                  "expected an argument: true/false, a number, a text, {\"var\": \"name\"}, {\"ref\": \"path\"} "
                  "or {\"int\"|\"float\"|\"bool\"|\"string\": value}");
  }
  return true;
}

}  // namespace plat
