#include "platform/core/value.hpp"

#include "platform/core/game_object.hpp"
#include "platform/core/registry.hpp"

namespace plat {

const MethodInfo* TypeInfo::findMethod(std::string_view method) const {
  for (const TypeInfo* t = this; t; t = t->base)
    for (const MethodInfo& m : t->methods)
      if (m.name == method) return &m;
  return nullptr;
}

bool TypeInfo::isA(const TypeInfo& other) const {
  for (const TypeInfo* t = this; t; t = t->base)
    if (t == &other) return true;
  return false;
}

namespace types {
namespace {
TypeInfo make(std::string name, std::string full, int index) {
  TypeInfo t;
  t.name = std::move(name);
  t.fullName = std::move(full);
  t.valueIndex = index;
  return t;
}
}  // namespace
// The indices follow the order of the alternatives of Value.
const TypeInfo& voidType() {
  static const TypeInfo t = make("Void", "System.Void", -1);
  return t;
}
const TypeInfo& boolType() {
  static const TypeInfo t = make("Boolean", "System.Boolean", 1);
  return t;
}
const TypeInfo& int32Type() {
  static const TypeInfo t = make("Int32", "System.Int32", 2);
  return t;
}
const TypeInfo& int64Type() {
  static const TypeInfo t = make("Int64", "System.Int64", 3);
  return t;
}
const TypeInfo& floatType() {
  static const TypeInfo t = make("Single", "System.Single", 4);
  return t;
}
const TypeInfo& doubleType() {
  static const TypeInfo t = make("Double", "System.Double", 5);
  return t;
}
const TypeInfo& stringType() {
  static const TypeInfo t = make("String", "System.String", 6);
  return t;
}
const TypeInfo& vec2Type() {
  static const TypeInfo t = make("Vector2", "plat.Vector2", 7);
  return t;
}
const TypeInfo& vec3Type() {
  static const TypeInfo t = make("Vector3", "plat.Vector3", 8);
  return t;
}
const TypeInfo& colorType() {
  static const TypeInfo t = make("Color", "plat.Color", 9);
  return t;
}
const TypeInfo& gameObjectType() {
  static const TypeInfo t = make("GameObject", "plat.GameObject", 10);
  return t;
}
const TypeInfo& objectType() {
  static const TypeInfo t = make("Object", "plat.Object", 11);
  return t;
}
}  // namespace types

static_assert(std::variant_size_v<Value> == 13, "keep the type indices in step with Value");

Value ValueTraits<GameObject*>::to(GameObject* v) {
  return Value(Ref<GameObject>(v));
}
GameObject* ValueTraits<GameObject*>::from(const Value& v) {
  return std::get<Ref<GameObject>>(v).get();
}

const TypeInfo* recordTypeFor(std::type_index type) {
  return TypeRegistry::instance().findRecord(type);
}

std::string typeNameOf(const Value& v) {
  switch (v.index()) {
    case 0: return "null";
    case 1: return types::boolType().fullName;
    case 2: return types::int32Type().fullName;
    case 3: return types::int64Type().fullName;
    case 4: return types::floatType().fullName;
    case 5: return types::doubleType().fullName;
    case 6: return types::stringType().fullName;
    case 7: return types::vec2Type().fullName;
    case 8: return types::vec3Type().fullName;
    case 9: return types::colorType().fullName;
    case 10: return types::gameObjectType().fullName;
    case 11: {
      Object* o = std::get<Ref<Object>>(v).get();
      if (auto* c = dynamic_cast<Component*>(o); c && c->typeInfo()) return c->typeInfo()->fullName;
      return types::objectType().fullName;
    }
    case 12: {
      const Record& r = std::get<Record>(v);
      return r.type ? r.type->fullName : "record";
    }
  }
  return "unknown";
}

namespace {
bool fits(const TypeInfo& param, const Value& v) {
  if (param.valueIndex == 11) return v.index() == 11;  // any object reference
  if (param.valueIndex >= 0) return static_cast<int>(v.index()) == param.valueIndex;
  if (v.index() != 12) return false;
  const Record& r = std::get<Record>(v);
  return r.type && r.type->isA(param);
}
}  // namespace

Result<void> checkArguments(const MethodInfo& method, std::span<const Value> args) {
  if (args.size() != method.params.size()) {
    return Error::because("Parameter count does not match method signature: expected " +
                          std::to_string(method.params.size()) + ", got " + std::to_string(args.size()));
  }
  for (size_t i = 0; i < args.size(); ++i) {
    if (!fits(*method.params[i], args[i])) {
      return Error::because("Parameters do not match method signature.\nParameter " + std::to_string(i) + " (" +
                            typeNameOf(args[i]) + ") should be of type: " + method.params[i]->fullName);
    }
  }
  return {};
}

Result<Value> invokeChecked(const MethodInfo& method, Object* self, std::span<const Value> args) {
  if (Result<void> fit = checkArguments(method, args); !fit) return std::move(fit).error();
  if (!method.isStatic && !self) return Error::because("no target object for " + method.name);
  return method.invoke(self, args);
}

}  // namespace plat
