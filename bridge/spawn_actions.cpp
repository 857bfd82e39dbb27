#include "bridge/spawn_actions.hpp"

#include "core/prefab_provider.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/transform.hpp"
#include "platform/pool/pools.hpp"

namespace bridge {

void PMInstance::reset() {
  parents = {""};
  objs = {""};
}

void PMInstance::onEnter() {
  finish();
  if (!actionInStateExit) make();
}

void PMInstance::onExit() {
  if (actionInStateExit) make();
}

void PMInstance::make() {
  for (size_t i = 0; i < objs.size(); ++i) {
    const std::string& tag = i < parents.size() ? parents[i] : std::string();
    plat::GameObject* made = tag.empty()
                                 ? PrefabProvider::InstancePrefab(objs[i], plat::Value{}, nullptr)
                                 : PrefabProvider::InstancePrefab(objs[i], plat::Value{}, std::string_view(tag));
    if (i < variable.size()) variable[i].set(variables(), plat::Ref<plat::GameObject>(made));
  }
}

plat::Result<void> PMInstance::errorCheck() {
  if (parents.size() < objs.size())
    return plat::Error::at("field 'parents'", "needs an entry (a tag, or \"\" for none) for each of the " +
                                                  std::to_string(objs.size()) + " templates of objs");
  return {};
}

void PLInstance::reset() {
  poolName = {""};
  objs = {""};
}

void PLInstance::onEnter() {
  finish();
  if (!actionInStateExit) spawn(true);
}

void PLInstance::onExit() {
  if (actionInStateExit) spawn(false);
}

void PLInstance::spawn(bool onEntry) {
  for (size_t i = 0; i < objs.size() && i < poolName.size(); ++i) {
    plat::SpawnPool& pool = plat::Pools::create(poolName[i]);
    if (i >= parent.size()) {
      pool.spawn(objs[i]);
      continue;
    }
    plat::Transform* spawned = nullptr;
    if (parent[i].empty()) {
      spawned = pool.spawn(objs[i]);
    } else {
      plat::GameObject* p = tq_detail::findParentByTag(parent[i]);
      spawned = pool.spawn(objs[i], p ? &p->transform() : nullptr);
      if (spawned && onEntry) {
        spawned->setLocalScale(plat::Vec3(1));
        spawned->setLocalRotation(plat::Quat(1, 0, 0, 0));
        spawned->setLocalPosition(plat::Vec3(0));
      }
    }
    if (i < variable.size())
      variable[i].set(variables(), plat::Ref<plat::GameObject>(spawned ? &spawned->gameObject() : nullptr));
  }
}

plat::Result<void> PLInstance::errorCheck() {
  if (poolName.size() < objs.size())
    return plat::Error::at("field 'poolName'",
                           "needs a pool for each of the " + std::to_string(objs.size()) + " templates of objs");
  for (size_t i = 0; i < objs.size(); ++i)
    if (poolName[i].empty()) return plat::Error::at("field 'poolName[" + std::to_string(i) + "]'", "needs a pool name");
  return {};
}

}  // namespace bridge
