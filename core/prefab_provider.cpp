#include "core/prefab_provider.hpp"

#include "core/tq_object.hpp"
#include "core/utility.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/template.hpp"

namespace {

struct PrefabState {
  plat::Ref<PrefabProvider> instance;
};

PrefabState& state() {
  return plat::Engine::current().local<PrefabState>();
}

// Puts the copy under the parent and starts it up: steps 3 and 4 of every
// InstancePrefab form.
plat::GameObject* finish(plat::GameObject* copy, const plat::Vec3* pos, const plat::Quat* rot, const plat::Value& arg,
                         plat::GameObject* parent) {
  if (!copy) return nullptr;
  if (parent) {
    if (pos)
      TqUtility::setToChild(*copy, &parent->transform(), *pos, *rot, plat::Vec3(1.f), true);
    else
      TqUtility::setToChild(*copy, &parent->transform(), true);
  }
  tq_detail::startupCopy(*copy, arg);
  return copy;
}

plat::GameObject* copyObject(plat::GameObject* prefab, const plat::Vec3* pos, const plat::Quat* rot) {
  if (!prefab) return nullptr;
  plat::GameObject* copy = plat::instantiate(*prefab);
  if (copy && pos) {
    copy->transform().setPosition(*pos);
    copy->transform().setRotation(*rot);
  }
  return copy;
}

plat::GameObject* copyTemplate(const plat::Template& prefab, const plat::Vec3* pos, const plat::Quat* rot) {
  if (!prefab.valid()) return nullptr;
  // A template that does not build leaves nothing behind; the caller gets none.
  return (pos ? plat::instantiate(prefab, *pos, *rot) : plat::instantiate(prefab)).valueOr(nullptr);
}

}  // namespace

namespace tq_detail {

plat::GameObject* findParentByTag(std::string_view tag) {
  if (tag.empty()) return nullptr;
  return plat::Engine::current().findWithTag(tag);
}

bool startupCopy(plat::GameObject& copy, const plat::Value& arg) {
  if (std::holds_alternative<std::monostate>(arg)) return true;
  TqObject* t = copy.getComponent<TqObject>();
  if (!t) return false;
  t->Startup(arg);
  return true;
}

}  // namespace tq_detail

PrefabProvider* PrefabProvider::Instance() {
  return state().instance.get();
}

void PrefabProvider::awake() {
  PrefabState& s = state();
  if (!s.instance)
    s.instance = this;
  else if (s.instance.get() != this)
    plat::Engine::current().destroy(gameObject());
}

void PrefabProvider::onEnable() {
  gameObject().setActive(false);
}

plat::GameObject* PrefabProvider::GetPrefabObject(std::string_view oType) {
  PrefabProvider* p = Instance();
  if (!p || oType.empty()) return nullptr;
  for (auto& r : p->prefabObject)
    if (plat::GameObject* g = r.get(); g && g->name() == oType) return g;
  return nullptr;
}

std::vector<plat::GameObject*> PrefabProvider::GetPrefabObjects(std::string_view oType) {
  std::vector<plat::GameObject*> out;
  PrefabProvider* p = Instance();
  if (!p || oType.empty()) return out;
  for (auto& r : p->prefabObject)
    if (plat::GameObject* g = r.get(); g && g->name() == oType) out.push_back(g);
  return out;
}

plat::GameObject* PrefabProvider::InstancePrefab(plat::GameObject* prefab, const plat::Value& arg,
                                                 plat::GameObject* parentObject) {
  return finish(copyObject(prefab, nullptr, nullptr), nullptr, nullptr, arg, parentObject);
}

plat::GameObject* PrefabProvider::InstancePrefab(plat::GameObject* prefab, const plat::Value& arg,
                                                 std::string_view parentTag) {
  return InstancePrefab(prefab, arg, tq_detail::findParentByTag(parentTag));
}

plat::GameObject* PrefabProvider::InstancePrefab(plat::GameObject* prefab, plat::Vec3 pos, plat::Quat rot,
                                                 const plat::Value& arg, plat::GameObject* parentObject) {
  return finish(copyObject(prefab, &pos, &rot), &pos, &rot, arg, parentObject);
}

plat::GameObject* PrefabProvider::InstancePrefab(plat::GameObject* prefab, plat::Vec3 pos, plat::Quat rot,
                                                 const plat::Value& arg, std::string_view parentTag) {
  return InstancePrefab(prefab, pos, rot, arg, tq_detail::findParentByTag(parentTag));
}

plat::GameObject* PrefabProvider::InstancePrefab(std::string_view oType, const plat::Value& arg,
                                                 plat::GameObject* parentObject) {
  return InstancePrefab(GetPrefabObject(oType), arg, parentObject);
}

plat::GameObject* PrefabProvider::InstancePrefab(std::string_view oType, const plat::Value& arg,
                                                 std::string_view parentTag) {
  return InstancePrefab(GetPrefabObject(oType), arg, tq_detail::findParentByTag(parentTag));
}

plat::GameObject* PrefabProvider::InstancePrefab(std::string_view oType, plat::Vec3 pos, plat::Quat rot,
                                                 const plat::Value& arg, plat::GameObject* parentObject) {
  return InstancePrefab(GetPrefabObject(oType), pos, rot, arg, parentObject);
}

plat::GameObject* PrefabProvider::InstancePrefab(std::string_view oType, plat::Vec3 pos, plat::Quat rot,
                                                 const plat::Value& arg, std::string_view parentTag) {
  return InstancePrefab(GetPrefabObject(oType), pos, rot, arg, tq_detail::findParentByTag(parentTag));
}

plat::GameObject* PrefabProvider::InstancePrefab(const plat::Template& prefab, const plat::Value& arg,
                                                 plat::GameObject* parentObject) {
  return finish(copyTemplate(prefab, nullptr, nullptr), nullptr, nullptr, arg, parentObject);
}

plat::GameObject* PrefabProvider::InstancePrefab(const plat::Template& prefab, plat::Vec3 pos, plat::Quat rot,
                                                 const plat::Value& arg, plat::GameObject* parentObject) {
  return finish(copyTemplate(prefab, &pos, &rot), &pos, &rot, arg, parentObject);
}
