#include "platform/fsm/variables.hpp"

#include "platform/core/game_object.hpp"

namespace plat::fsm {

namespace {
constexpr std::string_view kTypeNames[] = {"bool", "int", "float", "string", "object", "record"};

Value zeroOf(VarType type) {
  switch (type) {
    case VarType::Bool: return Value(false);
    case VarType::Int: return Value(int32_t{0});
    case VarType::Float: return Value(0.f);
    case VarType::String: return Value(std::string());
    case VarType::Object: return Value(Ref<GameObject>());
    case VarType::Record: return Value(Record{});
  }
  return {};
}

// An empty record clears a variable of any record type.
bool recordMatches(const std::string& declared, const Record& r) {
  if (declared.empty() || !r.value.has_value()) return true;
  for (const TypeInfo* t = r.type; t; t = t->base)
    if (t->name == declared || t->fullName == declared) return true;
  return false;
}
}  // namespace

std::string_view varTypeName(VarType type) {
  return kTypeNames[static_cast<int>(type)];
}

std::optional<VarType> varTypeFromName(std::string_view name) {
  for (int i = 0; i < 6; ++i)
    if (kTypeNames[i] == name) return static_cast<VarType>(i);
  return std::nullopt;
}

const TypeInfo* varTypeInfo(VarType type) {
  switch (type) {
    case VarType::Bool: return &types::boolType();
    case VarType::Int: return &types::int32Type();
    case VarType::Float: return &types::floatType();
    case VarType::String: return &types::stringType();
    case VarType::Object: return &types::gameObjectType();
    case VarType::Record: return nullptr;
  }
  return nullptr;
}

std::optional<VarType> varTypeOfValue(const Value& v) {
  if (std::holds_alternative<bool>(v)) return VarType::Bool;
  if (std::holds_alternative<int32_t>(v)) return VarType::Int;
  if (std::holds_alternative<float>(v)) return VarType::Float;
  if (std::holds_alternative<std::string>(v)) return VarType::String;
  if (std::holds_alternative<Ref<GameObject>>(v)) return VarType::Object;
  if (std::holds_alternative<Record>(v)) return VarType::Record;
  return std::nullopt;
}

bool Variables::declare(std::string name, VarType type, std::string recordType) {
  if (index_.count(name)) return false;
  index_.emplace(name, vars_.size());
  vars_.push_back(std::make_unique<Var>(Var{std::move(name), type, std::move(recordType), zeroOf(type)}));
  return true;
}

const Variables::Var* Variables::find(std::string_view name) const {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : vars_[it->second].get();
}

Variables::Var* Variables::find(std::string_view name) {
  auto it = index_.find(name);
  return it == index_.end() ? nullptr : vars_[it->second].get();
}

bool Variables::has(std::string_view name, VarType type) const {
  const Var* v = find(name);
  return v && v->type == type;
}

std::optional<VarType> Variables::typeOf(std::string_view name) const {
  const Var* v = find(name);
  if (!v) return std::nullopt;
  return v->type;
}

const std::string& Variables::recordTypeOf(std::string_view name) const {
  static const std::string none;
  const Var* v = find(name);
  return v ? v->recordType : none;
}

std::vector<std::string> Variables::names() const {
  std::vector<std::string> out;
  out.reserve(vars_.size());
  for (auto& v : vars_) out.push_back(v->name);
  return out;
}

GameObject* Variables::getObject(std::string_view name) const {
  const Var* v = find(name);
  if (!v || v->type != VarType::Object) return nullptr;
  return std::get<Ref<GameObject>>(v->value).get();
}

Value Variables::value(std::string_view name) const {
  const Var* v = find(name);
  return v ? v->value : Value();
}

bool Variables::setValue(std::string_view name, const Value& value) {
  Var* v = find(name);
  if (!v || varTypeOfValue(value) != v->type) return false;
  if (v->type == VarType::Record && !recordMatches(v->recordType, std::get<Record>(value))) return false;
  v->value = value;
  return true;
}

Ref<GameObject>* Variables::objectSlot(std::string_view name) {
  Var* v = find(name);
  if (!v || v->type != VarType::Object) return nullptr;
  return &std::get<Ref<GameObject>>(v->value);
}

}  // namespace plat::fsm
