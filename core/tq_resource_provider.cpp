#include "core/tq_resource_provider.hpp"

#include "core/prefab_provider.hpp"
#include "core/value_codecs.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/material.hpp"
#include "platform/render/sprite.hpp"

namespace {

struct CatalogueState {
  plat::Ref<TqResourceProvider> instance;
  std::vector<ResourceEntity> preparedList;
  std::map<std::string, ResourceEntity, std::less<>> preparedDict;
};

CatalogueState& state() {
  return plat::Engine::current().local<CatalogueState>();
}

std::shared_ptr<plat::TemplateAsset> templateNamed(std::string_view oType) {
  // A resource of another kind is no template: nothing is made.
  return TqResourceProvider::Load<plat::TemplateAsset>(oType).valueOr(nullptr);
}

}  // namespace

TqResourceProvider* TqResourceProvider::Instance() {
  return state().instance.get();
}

const std::vector<ResourceEntity>& TqResourceProvider::preparedList() {
  return state().preparedList;
}

const std::map<std::string, ResourceEntity, std::less<>>& TqResourceProvider::preparedDict() {
  return state().preparedDict;
}

const ResourceEntity* TqResourceProvider::find(std::string_view name) {
  const auto& d = state().preparedDict;
  auto it = d.find(name);
  return it == d.end() ? nullptr : &it->second;
}

void TqResourceProvider::PrepareData() {
  CatalogueState& s = state();
  for (const ResourceEntity& e : resourcesList) {
    if (s.preparedDict.find(e.name) != s.preparedDict.end()) continue;
    s.preparedList.push_back(e);
    s.preparedDict.emplace(e.name, e);
  }
}

void TqResourceProvider::awake() {
  PrepareData();
  CatalogueState& s = state();
  if (!s.instance && isPrimary)
    s.instance = this;
  else if (s.instance.get() != this)
    plat::Engine::current().destroy(gameObject());
}

std::shared_ptr<plat::Asset> TqResourceProvider::Load(std::string_view name) {
  const ResourceEntity* e = find(name);
  if (!e) return nullptr;
  switch (e->type) {
    case ResourceType::prefab: return Load<plat::TemplateAsset>(name).valueOr(nullptr);
    case ResourceType::sprite: return Load<plat::Sprite>(name).valueOr(nullptr);
    case ResourceType::texture: return Load<plat::Texture>(name).valueOr(nullptr);
    case ResourceType::material: return Load<plat::Material>(name).valueOr(nullptr);
    case ResourceType::audioClip: break;
  }
  return nullptr;
}

void TqResourceProvider::PreloadResources(std::string_view tag) {
  if (tag.empty()) return;
  // Loading runs no game code, but a copy keeps the walk independent of
  // the catalogue all the same.
  const std::vector<ResourceEntity> entries = state().preparedList;
  for (const ResourceEntity& e : entries)
    if (e.tag == tag) Load(e.name);
}

void TqResourceProvider::Unload(std::string_view name) {
  const ResourceEntity* e = find(name);
  if (!e) return;
  TqResources::Unload(e->path, !e->tag.empty());
}

void TqResourceProvider::UnloadTagSet(std::string_view tag) {
  TqResources::UnloadTagSet(tag);
}

plat::GameObject* TqResourceProvider::InstancePrefab(std::string_view oType, const plat::Value& arg,
                                                     plat::GameObject* parentObject) {
  auto t = templateNamed(oType);
  return t ? InstancePrefab(t->templ, arg, parentObject) : nullptr;
}

plat::GameObject* TqResourceProvider::InstancePrefab(std::string_view oType, const plat::Value& arg,
                                                     std::string_view parentTag) {
  auto t = templateNamed(oType);
  return t ? InstancePrefab(t->templ, arg, parentTag) : nullptr;
}

plat::GameObject* TqResourceProvider::InstancePrefab(std::string_view oType, plat::Vec3 pos, plat::Quat rot,
                                                     const plat::Value& arg, plat::GameObject* parentObject) {
  auto t = templateNamed(oType);
  return t ? InstancePrefab(t->templ, pos, rot, arg, parentObject) : nullptr;
}

plat::GameObject* TqResourceProvider::InstancePrefab(std::string_view oType, plat::Vec3 pos, plat::Quat rot,
                                                     const plat::Value& arg, std::string_view parentTag) {
  auto t = templateNamed(oType);
  return t ? InstancePrefab(t->templ, pos, rot, arg, parentTag) : nullptr;
}

plat::GameObject* TqResourceProvider::InstancePrefab(const plat::Template& prefab, const plat::Value& arg,
                                                     plat::GameObject* parentObject) {
  return PrefabProvider::InstancePrefab(prefab, arg, parentObject);
}

plat::GameObject* TqResourceProvider::InstancePrefab(const plat::Template& prefab, const plat::Value& arg,
                                                     std::string_view parentTag) {
  return PrefabProvider::InstancePrefab(prefab, arg, tq_detail::findParentByTag(parentTag));
}

plat::GameObject* TqResourceProvider::InstancePrefab(const plat::Template& prefab, plat::Vec3 pos, plat::Quat rot,
                                                     const plat::Value& arg, plat::GameObject* parentObject) {
  return PrefabProvider::InstancePrefab(prefab, pos, rot, arg, parentObject);
}

plat::GameObject* TqResourceProvider::InstancePrefab(const plat::Template& prefab, plat::Vec3 pos, plat::Quat rot,
                                                     const plat::Value& arg, std::string_view parentTag) {
  return PrefabProvider::InstancePrefab(prefab, pos, rot, arg, tq_detail::findParentByTag(parentTag));
}

namespace plat {

bool FieldCodec<ResourceEntity>::read(ResourceEntity& out, const nlohmann::json& j, LoadSession& s,
                                      const LoadContext& w) {
  using tq_detail::member;
  return tq_detail::readMembers(
      j, s, w,
      {member("name", out.name, s), member("assetPath", out.assetPath, s), member("path", out.path, s),
       member("type", out.type, s), member("tag", out.tag, s), member("isTemporary", out.isTemporary, s)});
}

}  // namespace plat
