#include "core/pool_utility.hpp"

#include "core/delayed_despawn.hpp"
#include "core/prefab_provider.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/template.hpp"
#include "platform/pool/pools.hpp"

namespace {

plat::Template templateOf(const plat::GameObject* prefab) {
  if (!prefab || !prefab->source()) return {};
  return plat::Template{prefab->name(), prefab->sourceFile(), prefab->source()};
}

plat::Transform* parentOf(plat::GameObject* parent) {
  return parent ? &parent->transform() : nullptr;
}

plat::GameObject* objectOf(plat::Transform* t) {
  return t ? &t->gameObject() : nullptr;
}

}  // namespace

namespace PoolUtility {

bool IsSpawned(std::string_view poolName, const plat::GameObject& obj) {
  plat::SpawnPool* pool = plat::Pools::get(poolName);
  return pool && pool->isSpawned(obj.transform());
}

void Despawn(std::string_view poolName, plat::GameObject* obj, bool dontTriggerNoSpawned) {
  DespawnToParent(poolName, obj, nullptr, dontTriggerNoSpawned);
}

void DespawnToParent(std::string_view poolName, plat::GameObject* obj, plat::GameObject* parent,
                     bool dontTriggerNoSpawned) {
  if (!obj) return;
  plat::SpawnPool* pool = plat::Pools::get(poolName);
  if (pool && pool->isSpawned(obj->transform())) {
    pool->despawn(obj->transform(), parentOf(parent));
    return;
  }
  if (!dontTriggerNoSpawned && obj->activeSelf()) obj->setActive(false);
}

void DelayedDespawn(std::string_view poolName, plat::GameObject* obj, float time) {
  if (!obj) return;
  if (TqDelayedDespawn* d = obj->getComponent<TqDelayedDespawn>()) {
    d->DelayedQuit(std::string(poolName), time);
    return;
  }
  Despawn(poolName, obj);
}

plat::GameObject* Spawn(std::string_view poolName, const plat::Template& prefab, plat::GameObject* parentObj) {
  if (!prefab.valid()) return nullptr;
  return objectOf(plat::Pools::create(poolName).spawn(prefab, parentOf(parentObj)));
}

plat::GameObject* Spawn(std::string_view poolName, plat::GameObject* prefab, plat::GameObject* parentObj) {
  return Spawn(poolName, templateOf(prefab), parentObj);
}

plat::GameObject* Spawn(std::string_view poolName, const plat::Template& prefab, std::string_view parentTag) {
  return Spawn(poolName, prefab, tq_detail::findParentByTag(parentTag));
}

plat::GameObject* Spawn(std::string_view poolName, plat::GameObject* prefab, std::string_view parentTag) {
  return Spawn(poolName, templateOf(prefab), tq_detail::findParentByTag(parentTag));
}

plat::GameObject* Spawn(std::string_view poolName, const plat::Template& prefab, plat::Vec3 pos, plat::Quat rot,
                        plat::GameObject* parentObj) {
  if (!prefab.valid()) return nullptr;
  return objectOf(plat::Pools::create(poolName).spawn(prefab, pos, rot, parentOf(parentObj)));
}

plat::GameObject* Spawn(std::string_view poolName, plat::GameObject* prefab, plat::Vec3 pos, plat::Quat rot,
                        plat::GameObject* parentObj) {
  return Spawn(poolName, templateOf(prefab), pos, rot, parentObj);
}

}  // namespace PoolUtility
