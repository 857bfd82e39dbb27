#include "platform/anim/animated_property.hpp"

#include <cassert>
#include <map>
#include <memory>
#include <utility>

#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"

namespace plat {

namespace {

using Key = std::pair<std::string, std::string>;

struct KeyLess {
  using is_transparent = void;
  template <class A, class B>
  bool operator()(const A& a, const B& b) const {
    return std::pair<std::string_view, std::string_view>(a.first, a.second) <
           std::pair<std::string_view, std::string_view>(b.first, b.second);
  }
};

// Setters live behind unique_ptr so that the addresses handed out stay valid
// as more are registered.
std::map<Key, std::unique_ptr<AnimatedSetter>, KeyLess>& setters() {
  static std::map<Key, std::unique_ptr<AnimatedSetter>, KeyLess> m;
  return m;
}

}  // namespace

void registerAnimatedProperty(std::string componentType, std::string property, AnimatedSetter setter) {
  assert(setter && "an animated property needs a setter");
  auto& m = setters();
  Key key(std::move(componentType), std::move(property));
  if (m.count(key)) {
    logError("animated property '" + key.first + "." + key.second + "' is registered twice");
    assert(false && "animated property registered twice");
    return;
  }
  m.emplace(std::move(key), std::make_unique<AnimatedSetter>(std::move(setter)));
}

const AnimatedSetter* findAnimatedProperty(std::string_view componentType, std::string_view property) {
  auto& m = setters();
  auto it = m.find(std::pair<std::string_view, std::string_view>(componentType, property));
  return it == m.end() ? nullptr : it->second.get();
}

const AnimatedSetter* findAnimatedProperty(const TypeInfo& type, std::string_view property) {
  for (const TypeInfo* t = &type; t; t = t->base)
    if (const AnimatedSetter* s = findAnimatedProperty(t->name, property)) return s;
  return nullptr;
}

BuiltinProperty builtinProperty(std::string_view name) {
  static const std::pair<std::string_view, BuiltinProperty> kNames[] = {
      {"localPosition.x", BuiltinProperty::PositionX},
      {"localPosition.y", BuiltinProperty::PositionY},
      {"localPosition.z", BuiltinProperty::PositionZ},
      {"localEulerAngles.x", BuiltinProperty::EulerX},
      {"localEulerAngles.y", BuiltinProperty::EulerY},
      {"localEulerAngles.z", BuiltinProperty::EulerZ},
      {"localScale.x", BuiltinProperty::ScaleX},
      {"localScale.y", BuiltinProperty::ScaleY},
      {"localScale.z", BuiltinProperty::ScaleZ},
      {"active", BuiltinProperty::Active},
      {"anchoredPosition.x", BuiltinProperty::AnchoredX},
      {"anchoredPosition.y", BuiltinProperty::AnchoredY},
      {"sizeDelta.x", BuiltinProperty::SizeX},
      {"sizeDelta.y", BuiltinProperty::SizeY},
  };
  for (auto& [n, p] : kNames)
    if (n == name) return p;
  return BuiltinProperty::None;
}

bool isBuiltinComponent(std::string_view c) {
  return c.empty() || c == "GameObject" || c == "Transform" || c == "RectTransform";
}

}  // namespace plat
