#include "platform/core/game_object.hpp"

#include <atomic>
#include <cassert>

#include "platform/core/engine.hpp"
#include "platform/core/messages.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/small_list.hpp"

namespace plat {

namespace {
std::atomic<uint64_t> nextId{1};
}

Object::Object() : life_(std::make_shared<detail::Life>()), id_(nextId++) {
  life_->object = this;
}

Object::~Object() {
  life_->object = nullptr;
}

GameObject::GameObject(std::string name, bool rect) : name_(std::move(name)) {
  std::unique_ptr<Transform> t =
      rect ? std::unique_ptr<Transform>(new RectTransform()) : std::unique_ptr<Transform>(new Transform(false));
  transform_ = t.get();
  t->gameObject_ = this;
  components_.push_back(std::move(t));
}

GameObject::~GameObject() = default;

RectTransform* GameObject::rectTransform() const {
  return transform_->isRect() ? static_cast<RectTransform*>(transform_) : nullptr;
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->transform_->parent_ ? &o->transform_->parent_->gameObject() : nullptr) {
    if (!o->activeSelf_) return false;
    if (!o->transform_->parent_) return o->scene_ && o->scene_->isLoaded();
  }
  return false;
}

void GameObject::setActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  propagateActivation();
}

// Brings one behaviour of this object in line with the current flags: awake
// the first time the object is active, then onEnable or onDisable as its
// state asks. Idempotent, so a hook that changes flags again (re-entrantly)
// only leaves later calls less to do.
void GameObject::syncBehaviour(Behaviour& b) {
  if (b.destroyRequested()) return;
  bool objectActive = activeInHierarchy();
  if (objectActive && !b.awoken_) {
    b.awoken_ = true;
    b.awake();
    objectActive = activeInHierarchy();
  }
  if (!objectActive && !b.routines_.empty()) b.stopAllRoutines();
  bool want = objectActive && b.enabled_ && !b.destroyRequested();
  if (want && !b.on_) {
    b.on_ = true;
    Engine::current().behaviourTurnedOn(b);
    b.onEnable();
  } else if (!want && b.on_) {
    b.on_ = false;
    Engine::current().behaviourTurnedOff(b);
    b.onDisable();
  }
}

// Brings every behaviour of the subtree in line with the current flags.
void GameObject::propagateActivation() {
  if (!Engine::exists()) return;
  for (size_t i = 0; i < components_.size(); ++i)
    if (auto* b = dynamic_cast<Behaviour*>(components_[i].get())) syncBehaviour(*b);
  // A snapshot: the hooks may move or destroy children.
  SmallList<Ref<GameObject>, 8> kids;
  for (Transform* c : transform_->children_) kids.push_back(Ref<GameObject>(&c->gameObject()));
  for (size_t i = 0; i < kids.size(); ++i)
    if (GameObject* g = kids[i].get(); g && g->transform_->parent_ == transform_ && g->activeSelf_)
      g->propagateActivation();
}

// A component added to an active object is brought up alone: the others
// are in line already, or being brought up by a walk that is under way (one
// of whose hooks may be adding this component), which goes on with them.
void GameObject::attach(std::unique_ptr<Component> c, uint8_t hooks, std::type_index type) {
  c->gameObject_ = this;
  if (const ComponentType* t = TypeRegistry::instance().find(type)) c->typeInfo_ = t->info;
  auto* b = dynamic_cast<Behaviour*>(c.get());
  if (b) b->hooks_ = hooks;
  components_.push_back(std::move(c));
  if (b && Engine::exists() && activeInHierarchy()) syncBehaviour(*b);
}

Component* GameObject::addComponent(std::unique_ptr<Component> c, uint8_t hooks) {
  Component* raw = c.get();
  const std::type_info& t = typeid(*raw);
  attach(std::move(c), hooks, t);
  return raw;
}

void GameObject::moveRootToScene(Scene* scene) {
  if (scene_ == scene || transform_->parent_) return;
  if (scene_) scene_->removeRoot(*this);
  transform_->setSceneOfTree(scene);
  if (scene) scene->addRoot(*this);
}

void GameObject::sendMessage(std::string_view method) {
  plat::sendMessage(*this, method);
}

Behaviour::~Behaviour() = default;

void Behaviour::setEnabled(bool on) {
  if (enabled_ == on) return;
  enabled_ = on;
  GameObject& o = gameObject();
  bool want = on && o.activeInHierarchy() && !destroyRequested();
  if (!Engine::exists()) return;
  if (want && !on_) {
    if (!awoken_) {
      awoken_ = true;
      awake();
      if (!enabled_ || !o.activeInHierarchy()) return;
    }
    on_ = true;
    Engine::current().behaviourTurnedOn(*this);
    onEnable();
  } else if (!want && on_) {
    on_ = false;
    Engine::current().behaviourTurnedOff(*this);
    onDisable();
  }
}

}  // namespace plat
