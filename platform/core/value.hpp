#pragma once
// Dynamically typed values and the type descriptions through which scene data,
// state machines and messages reach components by name.
#include <any>
#include <cassert>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <variant>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/result/result.hpp"
#include "platform/math/math.hpp"

namespace plat {

class GameObject;
class Component;

// A record value (for example a cost record returned by a game operation)
// travels as std::any; its TypeInfo is carried beside it.
struct Record {
  std::any value;
  const struct TypeInfo* type = nullptr;
};

using Value = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string, Vec2, Vec3, Color,
                           Ref<GameObject>, Ref<Object>, Record>;

struct TypeInfo;

struct MethodInfo {
  std::string name;
  std::vector<const TypeInfo*> params;
  const TypeInfo* result = nullptr;  // the void type for none
  bool isStatic = false;
  // `self` is ignored by static operations. Arguments must already match
  // `params` (see checkArguments); the result is empty for void.
  std::function<Value(Object* self, std::span<const Value> args)> invoke;
};

// Description of one type: primitive, record or component.
struct TypeInfo {
  std::string name;      // short name, as written in data files ("GameControl", "Int32")
  std::string fullName;  // printable full name ("System.Int32", "GameControl")
  const TypeInfo* base = nullptr;
  // Which alternative of Value carries this type; -1 for void.
  int valueIndex = -1;
  std::vector<MethodInfo> methods;

  // The first public operation of that exact name, searching the bases too.
  const MethodInfo* findMethod(std::string_view method) const;
  bool isA(const TypeInfo& other) const;
};

namespace types {
const TypeInfo& voidType();
const TypeInfo& boolType();
const TypeInfo& int32Type();
const TypeInfo& int64Type();
const TypeInfo& floatType();
const TypeInfo& doubleType();
const TypeInfo& stringType();
const TypeInfo& vec2Type();
const TypeInfo& vec3Type();
const TypeInfo& colorType();
const TypeInfo& gameObjectType();
const TypeInfo& objectType();
}  // namespace types

// The printable type name of a value ("System.Int32", "System.String", ...),
// or of a record's own type.
std::string typeNameOf(const Value&);
// Checks that `args` fit `method` exactly; the error's cause is the
// runtime's own text, e.g. "Parameters do not match method
// signature.\nParameter 0 (System.Single) should be of type: System.Int32".
Result<void> checkArguments(const MethodInfo& method, std::span<const Value> args);
// Calls `method` after checking its arguments and its target; the call's
// result (empty for void), or why it was not made.
Result<Value> invokeChecked(const MethodInfo& method, Object* self, std::span<const Value> args);

// Conversions between C++ values and Value, used by the binding templates.
template <class T>
struct ValueTraits;

#define PLAT_VALUE_TRAIT(T, getType)                           \
  template <>                                                  \
  struct ValueTraits<T> {                                      \
    static const TypeInfo& type() { return types::getType(); } \
    static Value to(const T& v) { return Value(v); }           \
    static T from(const Value& v) { return std::get<T>(v); }   \
  };
PLAT_VALUE_TRAIT(bool, boolType)
PLAT_VALUE_TRAIT(int32_t, int32Type)
PLAT_VALUE_TRAIT(int64_t, int64Type)
PLAT_VALUE_TRAIT(float, floatType)
PLAT_VALUE_TRAIT(double, doubleType)
PLAT_VALUE_TRAIT(std::string, stringType)
PLAT_VALUE_TRAIT(Vec2, vec2Type)
PLAT_VALUE_TRAIT(Vec3, vec3Type)
PLAT_VALUE_TRAIT(Color, colorType)
#undef PLAT_VALUE_TRAIT

template <>
struct ValueTraits<GameObject*> {
  static const TypeInfo& type() { return types::gameObjectType(); }
  static Value to(GameObject* v);
  static GameObject* from(const Value& v);
};

// Record types register their TypeInfo with recordType<T>(); see registry.hpp.
const TypeInfo* recordTypeFor(std::type_index);

template <class T>
struct ValueTraits {
  static const TypeInfo& type() {
    const TypeInfo* t = recordTypeFor(typeid(T));
    return t ? *t : types::objectType();
  }
  static Value to(const T& v) { return Value(Record{std::any(v), recordTypeFor(typeid(T))}); }
  static T from(const Value& v) { return std::any_cast<T>(std::get<Record>(v).value); }
};

namespace detail {
template <class T>
using Plain = std::remove_cvref_t<T>;

template <class R, class... A, std::size_t... I>
Value callWith(const std::function<R(A...)>& f, std::span<const Value> args, std::index_sequence<I...>) {
  if constexpr (std::is_void_v<R>) {
    f(ValueTraits<Plain<A>>::from(args[I])...);
    return {};
  } else {
    return ValueTraits<Plain<R>>::to(f(ValueTraits<Plain<A>>::from(args[I])...));
  }
}

template <class R, class... A>
struct MethodSignature {};

// `body` is called as body(self, args...); the signature is given apart so
// that an empty parameter list needs no deduction.
template <class R, class... A, class F>
MethodInfo makeMethodInfo(std::string name, bool isStatic, MethodSignature<R, A...>, F body) {
  MethodInfo m;
  m.name = std::move(name);
  m.isStatic = isStatic;
  (m.params.push_back(&ValueTraits<Plain<A>>::type()), ...);
  if constexpr (std::is_void_v<R>) {
    m.result = &types::voidType();
  } else {
    m.result = &ValueTraits<Plain<R>>::type();
  }
  m.invoke = [body](Object* self, std::span<const Value> args) -> Value {
    std::function<R(A...)> bound = [&](A... a) -> R { return body(self, std::forward<A>(a)...); };
    return callWith(bound, args, std::index_sequence_for<A...>{});
  };
  return m;
}
}  // namespace detail

// A member operation of C, callable by name.
template <class C, class R, class... A>
MethodInfo bindMethod(std::string name, R (C::*fn)(A...)) {
  return detail::makeMethodInfo(std::move(name), false, detail::MethodSignature<R, A...>{},
                                [fn](Object* self, A... a) -> R {
                                  C* target = dynamic_cast<C*>(self);
                                  assert(target && "operation called on an object of another type");
                                  return (target->*fn)(std::forward<A>(a)...);
                                });
}
template <class C, class R, class... A>
MethodInfo bindMethod(std::string name, R (C::*fn)(A...) const) {
  return detail::makeMethodInfo(std::move(name), false, detail::MethodSignature<R, A...>{},
                                [fn](Object* self, A... a) -> R {
                                  C* target = dynamic_cast<C*>(self);
                                  assert(target && "operation called on an object of another type");
                                  return (target->*fn)(std::forward<A>(a)...);
                                });
}
// A static operation: the target is ignored.
template <class R, class... A>
MethodInfo bindStatic(std::string name, R (*fn)(A...)) {
  return detail::makeMethodInfo(std::move(name), true, detail::MethodSignature<R, A...>{},
                                [fn](Object*, A... a) -> R { return fn(std::forward<A>(a)...); });
}

}  // namespace plat
