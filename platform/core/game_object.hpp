#pragma once
// Scene objects: a name, a tag, a layer, an active flag, a transform and the
// components it owns.
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {

class Scene;
class Transform;
class RectTransform;

class GameObject final : public Object {
 public:
  ~GameObject() override;

  const std::string& name() const { return name_; }
  void setName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void setTag(std::string tag) { tag_ = std::move(tag); }
  bool compareTag(std::string_view tag) const { return tag_ == tag; }
  int layer() const { return layer_; }
  void setLayer(int layer) { layer_ = layer; }

  // Own flag.
  bool activeSelf() const { return activeSelf_; }
  // Own flag and every ancestor's, in a loaded scene.
  bool activeInHierarchy() const;
  // Runs awake/onEnable or onDisable down the tree as the effective flag changes.
  void setActive(bool active);

  Transform& transform() const { return *transform_; }
  // Null unless the object was made with a rect transform.
  RectTransform* rectTransform() const;
  Scene* scene() const { return scene_; }

  template <class T>
  T* getComponent() const {
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> getComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested()) out.push_back(t);
    return out;
  }
  // Depth first, this object first; inactive objects only when asked.
  template <class T>
  T* getComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> getComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* getComponentInParent() const;

  // Adds a component; on an active object its awake and onEnable run at once.
  template <class T, class... Args>
  T* addComponent(Args&&... args) {
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    attach(std::move(owned), detail::hookMask<T>(), typeid(T));
    return raw;
  }
  // Adds an already built component (used by the data loader).
  Component* addComponent(std::unique_ptr<Component> c, uint8_t hooks);

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  // Sends `method` to every component that has it (see messages.hpp).
  void sendMessage(std::string_view method);

  // The description this object was built from, when it came from a data file.
  const std::shared_ptr<const nlohmann::json>& source() const { return source_; }
  const std::string& sourceFile() const { return sourceFile_; }

  // Objects are made by the engine (Engine::createObject or instantiate).
  GameObject(std::string name, bool rect);

  // For builders: sets the own flag without running hooks, moves a root to
  // another scene, records the description.
  void setActiveFlagSilently(bool active) { activeSelf_ = active; }
  void moveRootToScene(Scene* scene);
  void setSource(std::shared_ptr<const nlohmann::json> source, std::string file) {
    source_ = std::move(source);
    sourceFile_ = std::move(file);
  }

 private:
  friend class Engine;
  friend class Transform;
  friend class Scene;
  friend class SceneManager;
  void attach(std::unique_ptr<Component> c, uint8_t hooks, std::type_index type);
  void propagateActivation();
  void syncBehaviour(Behaviour& b);

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool persistent_ = false;
  Scene* scene_ = nullptr;
  Transform* transform_ = nullptr;
  std::vector<std::unique_ptr<Component>> components_;
  size_t engineSlot_ = 0;
  std::shared_ptr<const nlohmann::json> source_;
  std::string sourceFile_;
};

}  // namespace plat

#include "platform/core/transform.hpp"

namespace plat {

inline Transform& Component::transform() const {
  return gameObject_->transform();
}
inline const std::string& Component::name() const {
  return gameObject_->name();
}
template <class T>
T* Component::getComponent() const {
  return gameObject_->getComponent<T>();
}

template <class T>
T* GameObject::getComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = getComponent<T>()) return t;
  for (Transform* c : transform_->children())
    if (T* t = c->gameObject().getComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> GameObject::getComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (!includeInactive && !activeInHierarchy()) return out;
  for (T* t : getComponents<T>()) out.push_back(t);
  for (Transform* c : transform_->children()) {
    auto sub = c->gameObject().getComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), sub.begin(), sub.end());
  }
  return out;
}

template <class T>
T* GameObject::getComponentInParent() const {
  for (const Transform* t = transform_; t; t = t->parent())
    if (T* c = t->gameObject().getComponent<T>()) return c;
  return nullptr;
}

}  // namespace plat
