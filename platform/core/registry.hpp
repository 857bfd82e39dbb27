#pragma once
// The registry of component and record types: how each is made, which fields
// its data files may set, and which operations can be called on it by name.
// Each folder of the game registers its types in one registration file; a name
// registered twice is an error.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/component.hpp"
#include "platform/core/result/result.hpp"
#include "platform/core/value.hpp"

namespace plat {

class GameObject;
class Transform;

// Where a value in a data file came from, for error messages.
struct LoadContext {
  std::string file;
  std::string objectPath;
  std::string component;
  std::string field;
  // "file: object 'a/b', component 'C', field 'f'"
  std::string place() const;
  // The fault `why` at this place.
  Error error(std::string why) const { return Error::at(place(), std::move(why)); }
};

// A reference written in a data file, resolved after the whole file is built.
struct PendingRef {
  std::string path;       // object path from the file's roots ("Root/Child")
  std::string component;  // type name, or empty for the object itself
  std::function<Result<void>(GameObject* target)> assign;
  LoadContext where;
};

class LoadSession {
 public:
  std::vector<PendingRef> refs;
  std::optional<Error> error;  // the first error; loading stops there
  // Set while a template is checked on its own: references that reach
  // outside the file ("/Root/Child") are left for the copies to resolve.
  bool localReferencesOnly = false;
  bool failed() const { return error.has_value(); }
  // Keeps the first error; always false, for `return s.fail(...)`.
  bool fail(const LoadContext& where, std::string_view why) { return fail(where.error(std::string(why))); }
  bool fail(Error e) {
    if (!error) error = std::move(e);
    return false;
  }
};

// How a field of type T is read from JSON. Specialise for new field types.
template <class T>
struct FieldCodec;

struct FieldInfo {
  std::string name;
  // Reads the JSON value into the component; false with session.error set.
  std::function<bool(Component&, const nlohmann::json&, LoadSession&, const LoadContext&)> read;
};

struct ComponentType {
  TypeInfo* info = nullptr;  // owned below; the registry lives as long as the process
  std::unique_ptr<TypeInfo> ownedInfo;
  std::type_index cppType = typeid(void);
  std::function<std::unique_ptr<Component>()> make;
  uint8_t hooks = 0;
  std::vector<FieldInfo> fields;
  const ComponentType* baseType = nullptr;
  const FieldInfo* findField(std::string_view name) const;
};

template <class T>
class ComponentBuilder;
template <class T>
class RecordBuilder;

class TypeRegistry {
 public:
  static TypeRegistry& instance();

  // Registers component type T under `name`, deriving from the registered
  // type of `Base` (operations and fields are inherited). Stops the program
  // when the name or the C++ type is registered already, or `Base` is not.
  template <class T, class Base = void>
  ComponentBuilder<T> component(std::string name);
  // A record type (a plain value returned by operations).
  template <class T>
  RecordBuilder<T> record(std::string name, std::string fullName = {});

  const ComponentType* find(std::string_view name) const;
  const ComponentType* find(std::type_index type) const;
  const TypeInfo* findRecord(std::type_index type) const;
  // Runs each registration function once per process, however often asked.
  bool once(const void* key);

  ComponentType& add(std::string name, std::type_index type, std::function<std::unique_ptr<Component>()> make,
                     uint8_t hooks, const ComponentType* base);
  TypeInfo& addRecord(std::string name, std::string fullName, std::type_index type);
  // Reports a type registered before its base type and aborts.
  [[noreturn]] static void missingBase(const std::string& name);

 private:
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName_;
  std::unordered_map<std::type_index, ComponentType*> byType_;
  std::unordered_map<std::type_index, std::unique_ptr<TypeInfo>> records_;
  std::vector<const void*> ran_;
};

// The registered type of a live component (nullptr for an unregistered type).
const TypeInfo* typeInfoOf(const Component& c);

template <class T>
class ComponentBuilder {
 public:
  explicit ComponentBuilder(ComponentType& t) : type_(t) {}
  template <class F>
  ComponentBuilder& field(std::string name, F T::*member) {
    type_.fields.push_back(
        FieldInfo{name, [member](Component& c, const nlohmann::json& j, LoadSession& s, const LoadContext& where) {
                    return FieldCodec<F>::read(static_cast<T&>(c).*member, j, s, where);
                  }});
    return *this;
  }
  template <class M>
  ComponentBuilder& method(std::string name, M fn) {
    type_.info->methods.push_back(bindMethod(std::move(name), fn));
    return *this;
  }
  template <class R, class... A>
  ComponentBuilder& staticMethod(std::string name, R (*fn)(A...)) {
    type_.info->methods.push_back(bindStatic(std::move(name), fn));
    return *this;
  }
  ComponentType& type() { return type_; }

 private:
  ComponentType& type_;
};

template <class T>
class RecordBuilder {
 public:
  explicit RecordBuilder(TypeInfo& t) : info_(t) {}
  TypeInfo& info() { return info_; }

 private:
  TypeInfo& info_;
};

template <class T, class Base>
ComponentBuilder<T> TypeRegistry::component(std::string name) {
  const ComponentType* base = nullptr;
  if constexpr (!std::is_void_v<Base>) {
    base = find(std::type_index(typeid(Base)));
    // Without its base the type would silently lose the base's fields and
    // operations, so this stops every build, not only the debug one.
    if (!base) missingBase(name);
  }
  std::function<std::unique_ptr<Component>()> make;
  if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>) {
    make = [] { return std::make_unique<T>(); };
  }
  return ComponentBuilder<T>(add(std::move(name), typeid(T), std::move(make), detail::hookMask<T>(), base));
}

template <class T>
RecordBuilder<T> TypeRegistry::record(std::string name, std::string fullName) {
  if (fullName.empty()) fullName = name;
  return RecordBuilder<T>(addRecord(std::move(name), std::move(fullName), typeid(T)));
}

}  // namespace plat

#include "platform/core/field_codecs.hpp"
