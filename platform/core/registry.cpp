#include "platform/core/registry.hpp"

#include <cassert>
#include <cstdlib>

#include "platform/core/game_object.hpp"
#include "platform/core/log.hpp"

namespace plat {

std::string LoadContext::place() const {
  std::string s = file.empty() ? std::string("data") : file;
  if (!objectPath.empty()) s += ": object '" + objectPath + "'";
  if (!component.empty()) s += ", component '" + component + "'";
  if (!field.empty()) s += ", field '" + field + "'";
  return s;
}

const FieldInfo* ComponentType::findField(std::string_view n) const {
  for (const ComponentType* t = this; t; t = t->baseType)
    for (const FieldInfo& f : t->fields)
      if (f.name == n) return &f;
  return nullptr;
}

TypeRegistry& TypeRegistry::instance() {
  static TypeRegistry r;
  return r;
}

ComponentType& TypeRegistry::add(std::string name, std::type_index type,
                                 std::function<std::unique_ptr<Component>()> make, uint8_t hooks,
                                 const ComponentType* base) {
  if (byName_.count(name) || byType_.count(type)) {
    logFatal("component type '" + name + "' is registered twice");
  }
  auto t = std::make_unique<ComponentType>();
  auto info = std::make_unique<TypeInfo>();
  info->name = name;
  info->fullName = name;
  info->valueIndex = 11;
  info->base = base ? base->info : nullptr;
  t->info = info.get();
  t->ownedInfo = std::move(info);
  t->cppType = type;
  t->make = std::move(make);
  t->hooks = hooks;
  t->baseType = base;
  ComponentType& ref = *t;
  byType_[type] = t.get();
  byName_[std::move(name)] = std::move(t);
  return ref;
}

void TypeRegistry::missingBase(const std::string& name) {
  std::fprintf(stderr, "component type '%s' is registered before its base type\n", name.c_str());
  std::abort();
}

TypeInfo& TypeRegistry::addRecord(std::string name, std::string fullName, std::type_index type) {
  auto& slot = records_[type];
  assert(!slot && "record type registered twice");
  slot = std::make_unique<TypeInfo>();
  slot->name = std::move(name);
  slot->fullName = std::move(fullName);
  slot->valueIndex = -1;
  return *slot;
}

const ComponentType* TypeRegistry::find(std::string_view name) const {
  auto it = byName_.find(name);
  return it == byName_.end() ? nullptr : it->second.get();
}

const ComponentType* TypeRegistry::find(std::type_index type) const {
  auto it = byType_.find(type);
  return it == byType_.end() ? nullptr : it->second;
}

const TypeInfo* TypeRegistry::findRecord(std::type_index type) const {
  auto it = records_.find(type);
  return it == records_.end() ? nullptr : it->second.get();
}

bool TypeRegistry::once(const void* key) {
  for (const void* k : ran_)
    if (k == key) return false;
  ran_.push_back(key);
  return true;
}

const TypeInfo* typeInfoOf(const Component& c) {
  return c.typeInfo();
}

namespace detail {

namespace {
std::unordered_map<std::type_index, std::map<std::string, int, std::less<>>>& enumTables() {
  static std::unordered_map<std::type_index, std::map<std::string, int, std::less<>>> t;
  return t;
}
}  // namespace

const std::map<std::string, int, std::less<>>* enumNames(std::type_index type) {
  auto it = enumTables().find(type);
  return it == enumTables().end() ? nullptr : &it->second;
}

void setEnumNames(std::type_index type, std::map<std::string, int, std::less<>> names) {
  enumTables()[type] = std::move(names);
}

bool readFloats(const nlohmann::json& j, float* out, int n) {
  if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
  for (int i = 0; i < n; ++i) {
    if (!j[static_cast<size_t>(i)].is_number()) return false;
    out[i] = j[static_cast<size_t>(i)].get<float>();
  }
  return true;
}

bool queueRef(const nlohmann::json& j, LoadSession& s, const LoadContext& w, std::string component,
              std::function<Result<void>(GameObject*)> assign) {
  if (j.is_null()) return true;
  std::string path;
  if (j.is_string()) {
    path = j.get<std::string>();
  } else if (j.is_object() && j.size() == 1 && j.contains("ref") && j["ref"].is_string()) {
    path = j["ref"].get<std::string>();
  } else {
    return s.fail(w, "expected a reference {\"ref\": \"path/to/object\"} or null");
  }
  s.refs.push_back(PendingRef{std::move(path), std::move(component), std::move(assign), w});
  return true;
}

std::string registeredNameOf(std::type_index type) {
  const ComponentType* t = TypeRegistry::instance().find(type);
  return t ? t->info->name : std::string();
}

}  // namespace detail

bool FieldCodec<Color>::read(Color& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  if (j.is_array() && (j.size() == 3 || j.size() == 4)) {
    float v[4] = {0, 0, 0, 1};
    for (size_t i = 0; i < j.size(); ++i) {
      if (!j[i].is_number()) return s.fail(w, "expected colour components as numbers");
      v[i] = j[i].get<float>();
    }
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
  if (j.is_string()) {
    const std::string t = j.get<std::string>();
    if ((t.size() == 7 || t.size() == 9) && t[0] == '#') {
      unsigned parts[4] = {0, 0, 0, 255};
      bool ok = true;
      for (size_t i = 0; i * 2 + 1 < t.size(); ++i) {
        char* end = nullptr;
        std::string byte = t.substr(1 + i * 2, 2);
        parts[i] = static_cast<unsigned>(std::strtoul(byte.c_str(), &end, 16));
        ok = ok && end && *end == '\0';
      }
      if (ok) {
        out = {parts[0] / 255.f, parts[1] / 255.f, parts[2] / 255.f, parts[3] / 255.f};
        return true;
      }
    }
  }
  return s.fail(w, "expected a colour [r, g, b, a] or \"#RRGGBB\"");
}

bool FieldCodec<ease::Ease>::read(ease::Ease& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  if (j.is_string()) {
    const std::string name = j.get<std::string>();
    if (std::optional<ease::Ease> e = ease::easeFromName(name)) {
      out = *e;
      return true;
    }
    return s.fail(w, "unknown ease \"" + name + "\"");
  }
  if (j.is_number_integer()) {
    const int64_t i = j.get<int64_t>();
    if (i >= 0 && i <= static_cast<int64_t>(ease::Ease::InOutBounce)) {
      out = static_cast<ease::Ease>(i);
      return true;
    }
    return s.fail(w, "ease number out of range");
  }
  return s.fail(w, "expected an ease name such as \"InOutSine\"");
}

}  // namespace plat
