#include "core/game_object_provider.hpp"

#include <algorithm>

#include "core/prefab_provider.hpp"
#include "core/tq_object.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene.hpp"
#include "platform/fsm/state_machine.hpp"

namespace {

struct ProviderState {
  plat::Ref<GameObjectProvider> instance;
};

ProviderState& state() {
  return plat::Engine::current().local<ProviderState>();
}

bool exempt(const plat::GameObject& obj) {
  return obj.compareTag(kGOPExceptTag);
}

bool contains(const std::vector<std::string>& names, const std::string& name) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

plat::GameObject* instanceResource(std::string_view oType, const plat::Vec3* pos, const plat::Quat* rot,
                                   const plat::Value& arg, plat::GameObject* parent) {
  auto asset = plat::Engine::current().resources().load<plat::TemplateAsset>(oType);
  if (!asset) return nullptr;
  if (pos) return PrefabProvider::InstancePrefab(asset->templ, *pos, *rot, arg, parent);
  return PrefabProvider::InstancePrefab(asset->templ, arg, parent);
}

plat::GameObject* findTagged(std::string_view tag) {
  return plat::Engine::current().findWithTag(tag);
}

}  // namespace

GameObjectProvider* GameObjectProvider::Instance() {
  return state().instance.get();
}

void GameObjectProvider::awake() {
  ProviderState& s = state();
  if (!s.instance) {
    s.instance = this;
    plat::Ref<GameObjectProvider> self(this);
    unloadSubscription_ = plat::Engine::current().scenes().onUnloaded([self](const std::string&) {
      if (GameObjectProvider* p = self.get()) p->PurgeDestroyed();
    });
  } else if (s.instance.get() != this) {
    plat::Engine::current().destroy(*this);
  }
  // Every registration acts on the live provider: a later scene's provider
  // (an added match scene's) hands its objects and machines to the menu's
  // and then goes.
  GameObjectProvider* live = s.instance.get();
  if (!live) return;
  for (auto& o : preparedObjects) live->insert(o.get());
  for (auto& anchor : grabAnchor) {
    plat::GameObject* a = anchor.get();
    if (!a) continue;
    const std::vector<plat::Transform*> children = a->transform().children();
    for (plat::Transform* c : children) live->insert(&c->gameObject());
  }
  for (auto& f : preparedFSM)
    if (plat::fsm::StateMachine* m = f.get()) live->fsmStock[m->gameObject().name()] = m;
}

void GameObjectProvider::onEnable() {
  gameObject().setActive(false);
}

void GameObjectProvider::onDestroy() {
  if (unloadSubscription_) plat::Engine::current().scenes().removeOnUnloaded(unloadSubscription_);
  unloadSubscription_ = 0;
}

void GameObjectProvider::PurgeDestroyed() {
  for (auto it = objectStock.begin(); it != objectStock.end();) {
    ObjectList& list = it->second;
    int32_t& point = objectStockReadPoint[it->first];
    // The read point keeps to the object it would hand out next.
    int32_t before = 0;
    for (size_t i = 0; i < list.size() && static_cast<int32_t>(i) < point; ++i)
      if (!list[i]) ++before;
    std::erase_if(list, [](const plat::Ref<plat::GameObject>& r) { return !r; });
    point -= before;
    if (!list.empty()) {
      ++it;
      continue;
    }
    objectStockReadPoint.erase(it->first);
    std::erase(nameOrder_, it->first);
    it = objectStock.erase(it);
  }
  std::erase_if(fsmStock, [](const auto& entry) { return !entry.second; });
}

void GameObjectProvider::insert(plat::GameObject* obj) {
  if (!obj || obj->name().empty()) return;
  const std::string& name = obj->name();
  auto it = objectStock.find(name);
  if (it == objectStock.end()) {
    it = objectStock.emplace(name, ObjectList{}).first;
    objectStockReadPoint[name] = 0;
    if (std::find(nameOrder_.begin(), nameOrder_.end(), name) == nameOrder_.end()) nameOrder_.push_back(name);
  }
  ObjectList& list = it->second;
  for (auto& r : list)
    if (r.get() == obj) return;
  list.emplace_back(obj);
}

GameObjectProvider::ObjectList GameObjectProvider::snapshot(std::string_view oType) const {
  auto it = objectStock.find(oType);
  return it == objectStock.end() ? ObjectList{} : it->second;
}

void GameObjectProvider::InsertObject(plat::GameObject* dcobj) {
  if (GameObjectProvider* p = Instance()) p->insert(dcobj);
}

void GameObjectProvider::InsertObjectList(const ObjectList* objs) {
  GameObjectProvider* p = Instance();
  if (!p || !objs) return;
  const ObjectList copy = *objs;
  for (auto& o : copy) p->insert(o.get());
}

void GameObjectProvider::RemoveObject(plat::GameObject* dcobj) {
  GameObjectProvider* p = Instance();
  if (!p || !dcobj) return;
  auto it = p->objectStock.find(dcobj->name());
  if (it == p->objectStock.end()) return;
  ObjectList& list = it->second;
  auto at =
      std::find_if(list.begin(), list.end(), [&](const plat::Ref<plat::GameObject>& r) { return r.get() == dcobj; });
  if (at != list.end()) list.erase(at);
}

plat::GameObject* GameObjectProvider::GetObject(std::string_view oType) {
  GameObjectProvider* p = Instance();
  if (!p) return nullptr;
  auto it = p->objectStock.find(oType);
  if (it == p->objectStock.end() || it->second.empty()) return nullptr;
  int32_t& point = p->objectStockReadPoint[it->first];
  if (point < 0 || point >= static_cast<int32_t>(it->second.size())) point = 0;
  plat::GameObject* obj = it->second[static_cast<size_t>(point)].get();
  ++point;
  return obj;
}

plat::GameObject* GameObjectProvider::GetObjectNotActive(std::string_view oType) {
  GameObjectProvider* p = Instance();
  if (!p) return nullptr;
  auto it = p->objectStock.find(oType);
  if (it == p->objectStock.end()) return nullptr;
  for (auto& r : it->second)
    if (plat::GameObject* g = r.get(); g && !g->activeSelf()) return g;
  return nullptr;
}

const GameObjectProvider::ObjectList* GameObjectProvider::GetObjectList(std::string_view oType) {
  GameObjectProvider* p = Instance();
  if (!p) return nullptr;
  auto it = p->objectStock.find(oType);
  return it == p->objectStock.end() ? nullptr : &it->second;
}

void GameObjectProvider::InsertFSM(plat::fsm::StateMachine* fsm) {
  GameObjectProvider* p = Instance();
  if (!p || !fsm) return;
  p->fsmStock[fsm->gameObject().name()] = fsm;
}

plat::fsm::StateMachine* GameObjectProvider::GetFSM(std::string_view fsmName) {
  GameObjectProvider* p = Instance();
  if (!p) return nullptr;
  auto it = p->fsmStock.find(fsmName);
  return it == p->fsmStock.end() ? nullptr : it->second.get();
}

void GameObjectProvider::StartupObject(plat::GameObject* obj, const plat::Value& arg) {
  if (!obj || exempt(*obj)) return;
  if (TqObject* t = obj->getComponent<TqObject>()) {
    if (std::holds_alternative<std::monostate>(arg))
      t->Startup();
    else
      t->Startup(arg);
    return;
  }
  obj->setActive(true);
}

void GameObjectProvider::StartupObject(std::string_view oType, const plat::Value& arg) {
  GameObjectProvider* p = Instance();
  if (!p) return;
  for (auto& r : p->snapshot(oType)) StartupObject(r.get(), arg);
}

void GameObjectProvider::StartupChildObject(std::string_view oType, const plat::Value& /*arg*/) {
  GameObjectProvider* p = Instance();
  if (!p) return;
  for (auto& r : p->snapshot(oType)) {
    plat::GameObject* g = r.get();
    if (!g) continue;
    StartupObject(g);
    std::vector<plat::Ref<plat::GameObject>> children;
    for (plat::Transform* c : g->transform().children()) children.emplace_back(&c->gameObject());
    for (auto& c : children) StartupObject(c.get());
  }
}

void GameObjectProvider::QuitObject(plat::GameObject* obj) {
  if (!obj || exempt(*obj)) return;
  if (TqObject* t = obj->getComponent<TqObject>()) {
    t->Quit();
    return;
  }
  obj->setActive(false);
}

void GameObjectProvider::QuitObject(std::string_view oType) {
  GameObjectProvider* p = Instance();
  if (!p) return;
  for (auto& r : p->snapshot(oType)) QuitObject(r.get());
}

void GameObjectProvider::QuitChildObject(std::string_view oType) {
  GameObjectProvider* p = Instance();
  if (!p) return;
  for (auto& r : p->snapshot(oType)) {
    plat::GameObject* g = r.get();
    if (!g) continue;
    QuitObject(g);
    std::vector<plat::Ref<plat::GameObject>> children;
    for (plat::Transform* c : g->transform().children()) children.emplace_back(&c->gameObject());
    for (auto& c : children) QuitObject(c.get());
  }
}

void GameObjectProvider::DisableObject(std::string_view oType) {
  GameObjectProvider* p = Instance();
  if (!p) return;
  for (auto& r : p->snapshot(oType))
    if (plat::GameObject* g = r.get(); g && !exempt(*g)) g->setActive(false);
}

void GameObjectProvider::disableAll(const std::vector<std::string>* except) {
  const std::vector<std::string> names = nameOrder_;
  for (const std::string& name : names) {
    if (except && contains(*except, name)) continue;
    for (auto& r : snapshot(name))
      if (plat::GameObject* g = r.get(); g && g->activeSelf() && !exempt(*g)) g->setActive(false);
  }
}

void GameObjectProvider::quitAll(const std::vector<std::string>* except) {
  const std::vector<std::string> names = nameOrder_;
  for (const std::string& name : names) {
    if (except && contains(*except, name)) continue;
    for (auto& r : snapshot(name))
      if (plat::GameObject* g = r.get(); g && g->activeSelf()) QuitObject(g);
  }
}

void GameObjectProvider::DisableAllActivedObject() {
  if (GameObjectProvider* p = Instance()) p->disableAll(nullptr);
}

void GameObjectProvider::DisableAllActivedObject(const std::vector<std::string>& exceptObjct) {
  if (GameObjectProvider* p = Instance()) p->disableAll(&exceptObjct);
}

void GameObjectProvider::QuitAllActivedObject() {
  if (GameObjectProvider* p = Instance()) p->quitAll(nullptr);
}

void GameObjectProvider::QuitAllActivedObject(const std::vector<std::string>& exceptObjct) {
  if (GameObjectProvider* p = Instance()) p->quitAll(&exceptObjct);
}

void GameObjectProvider::KillObject(plat::GameObject* obj) {
  if (!obj || exempt(*obj)) return;
  if (TqObject* t = obj->getComponent<TqObject>()) {
    t->Kill();
    return;
  }
  TqKillGameObject(*obj);
}

void GameObjectProvider::KillObject(std::string_view oType) {
  GameObjectProvider* p = Instance();
  if (!p) return;
  for (auto& r : p->snapshot(oType)) KillObject(r.get());
}

plat::GameObject* GameObjectProvider::InstanceResource(std::string_view oType, const plat::Value& arg,
                                                       plat::GameObject* parentObj) {
  return instanceResource(oType, nullptr, nullptr, arg, parentObj);
}

plat::GameObject* GameObjectProvider::InstanceResource(std::string_view oType, plat::Vec3 pos, plat::Quat rot,
                                                       const plat::Value& arg, plat::GameObject* parentObj) {
  return instanceResource(oType, &pos, &rot, arg, parentObj);
}

plat::GameObject* GameObjectProvider::InstanceResource(std::string_view oType, const plat::Value& arg,
                                                       std::string_view parentObject) {
  return instanceResource(oType, nullptr, nullptr, arg, findTagged(parentObject));
}

plat::GameObject* GameObjectProvider::InstanceResource(std::string_view oType, plat::Vec3 pos, plat::Quat rot,
                                                       const plat::Value& arg, std::string_view parentObject) {
  return instanceResource(oType, &pos, &rot, arg, findTagged(parentObject));
}
