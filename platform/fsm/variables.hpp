#pragma once
// The typed variables of a state machine, by name.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/core/object.hpp"
#include "platform/core/value.hpp"

namespace plat {
class GameObject;
}

namespace plat::fsm {

// Object variables hold a weak handle to a scene object; record variables
// hold a Record (a std::any with its TypeInfo), e.g. a cost record returned
// by a game operation.
enum class VarType { Bool, Int, Float, String, Object, Record };

// "bool", "int", "float", "string", "object", "record": the names graph files use.
std::string_view varTypeName(VarType type);
std::optional<VarType> varTypeFromName(std::string_view name);
// The operation parameter type that a variable of this type fits; nullptr for
// records, whose type is only known from their declaration or value.
const TypeInfo* varTypeInfo(VarType type);
// The variable type a value of `v` is stored in, if any.
std::optional<VarType> varTypeOfValue(const Value& v);

template <class T>
struct VarTypeOf;
template <>
struct VarTypeOf<bool> {
  static constexpr VarType value = VarType::Bool;
};
template <>
struct VarTypeOf<int32_t> {
  static constexpr VarType value = VarType::Int;
};
template <>
struct VarTypeOf<float> {
  static constexpr VarType value = VarType::Float;
};
template <>
struct VarTypeOf<std::string> {
  static constexpr VarType value = VarType::String;
};
template <>
struct VarTypeOf<Ref<GameObject>> {
  static constexpr VarType value = VarType::Object;
};
template <>
struct VarTypeOf<Record> {
  static constexpr VarType value = VarType::Record;
};

class Variables {
 public:
  Variables() = default;
  Variables(const Variables&) = delete;
  Variables& operator=(const Variables&) = delete;

  // Adds a variable holding the zero value of its type ("", null, an empty
  // record). A record variable may name its record type (TypeInfo::name or
  // fullName); it then only takes records of that type. False when the name
  // is taken.
  bool declare(std::string name, VarType type, std::string recordType = {});

  bool has(std::string_view name) const { return find(name) != nullptr; }
  bool has(std::string_view name, VarType type) const;
  std::optional<VarType> typeOf(std::string_view name) const;
  // The declared record type of a record variable, "" for any record.
  const std::string& recordTypeOf(std::string_view name) const;
  std::vector<std::string> names() const;
  size_t size() const { return vars_.size(); }

  // The value, or nullopt when there is no variable of that name and type.
  template <class T>
  std::optional<T> get(std::string_view name) const {
    const Var* v = find(name);
    if (!v || v->type != VarTypeOf<T>::value) return std::nullopt;
    return std::get<T>(v->value);
  }
  // The object an object variable points at; nullptr when it is empty, its
  // object was destroyed, or there is no such variable.
  GameObject* getObject(std::string_view name) const;

  // Sets a variable. False, with nothing changed, when there is no variable
  // of that name and type (text and object arguments are taken as they come:
  // const char*, std::string_view, GameObject*).
  template <class T>
  bool set(std::string_view name, T&& value) {
    using P = std::remove_cvref_t<T>;
    if constexpr (std::is_same_v<P, const char*> || std::is_same_v<P, char*> || std::is_same_v<P, std::string_view> ||
                  std::is_array_v<std::remove_reference_t<T>>) {
      return setValue(name, Value(std::string(value)));
    } else if constexpr (std::is_pointer_v<P>) {
      return setValue(name, Value(Ref<GameObject>(value)));
    } else {
      // Variables hold bool, int32_t, float, std::string, Ref<GameObject> or
      // Record; VarTypeOf has no entry for any other type.
      [[maybe_unused]] constexpr VarType kType = VarTypeOf<P>::value;
      return setValue(name, Value(P(std::forward<T>(value))));
    }
  }

  // Generic access: the value (std::monostate when missing), and a set that
  // needs the exact alternative of the variable's type; a record must be of
  // the declared record type, when one is declared.
  Value value(std::string_view name) const;
  bool setValue(std::string_view name, const Value& v);

  // For the graph loader: the slot of an object variable, so that a
  // reference in a data file can be resolved into it after loading.
  Ref<GameObject>* objectSlot(std::string_view name);

 private:
  struct Var {
    std::string name;
    VarType type;
    std::string recordType;
    Value value;
  };
  const Var* find(std::string_view name) const;
  Var* find(std::string_view name);

  // Each variable lives on its own so that its address survives later
  // declarations (a pending reference points into it).
  std::vector<std::unique_ptr<Var>> vars_;
  std::map<std::string, size_t, std::less<>> index_;
};

}  // namespace plat::fsm
