#include "core/tq_resources.hpp"

#include <algorithm>
#include <map>

#include "platform/render/material.hpp"
#include "platform/render/sprite.hpp"

namespace {

struct Cached {
  std::shared_ptr<plat::Asset> asset;  // null: the load found nothing
};

struct ResourcesState {
  std::map<std::string, Cached, std::less<>> cache;
  std::map<std::string, std::vector<std::string>, std::less<>> tagCache;
};

ResourcesState& state() {
  return plat::Engine::current().local<ResourcesState>();
}

std::string kindName(const plat::Asset& a) {
  if (dynamic_cast<const plat::TemplateAsset*>(&a)) return "template";
  if (dynamic_cast<const plat::Sprite*>(&a)) return "image";
  if (dynamic_cast<const plat::Texture*>(&a)) return "texture";
  if (dynamic_cast<const plat::Material*>(&a)) return "material";
  if (dynamic_cast<const plat::AudioClip*>(&a)) return "sound clip";
  return "resource of another kind";
}

std::string kindName(std::type_index t) {
  if (t == typeid(plat::TemplateAsset)) return "template";
  if (t == typeid(plat::Sprite)) return "image";
  if (t == typeid(plat::Texture)) return "texture";
  if (t == typeid(plat::Material)) return "material";
  if (t == typeid(plat::AudioClip)) return "sound clip";
  return t.name();
}

}  // namespace

template <>
std::shared_ptr<plat::Asset> TqResources::loadKind<plat::Sprite>(std::string_view path) {
  return plat::Sprite::load(path);
}

template <>
std::shared_ptr<plat::Asset> TqResources::loadKind<plat::Material>(std::string_view path) {
  return plat::Material::load(path);
}

std::shared_ptr<plat::Asset> TqResources::load(std::string_view path, std::string_view tag, Loader loader) {
  ResourcesState& s = state();
  auto it = s.cache.find(path);
  if (it == s.cache.end()) {
    it = s.cache.emplace(std::string(path), Cached{loader(path)}).first;
    if (!tag.empty()) {
      auto t = s.tagCache.find(tag);
      if (t == s.tagCache.end()) t = s.tagCache.emplace(std::string(tag), std::vector<std::string>{}).first;
      t->second.emplace_back(path);
    }
  }
  return it->second.asset;
}

std::shared_ptr<plat::Asset> TqResources::loadTemporary(std::string_view path, Loader loader) {
  ResourcesState& s = state();
  if (auto it = s.cache.find(path); it != s.cache.end()) return it->second.asset;
  return loader(path);
}

plat::Error TqResources::mismatch(std::string_view path, const plat::Asset& found, std::type_index wanted) {
  return plat::Error::at("resource '" + std::string(path) + "'",
                         "cached as a " + kindName(found) + ", not loaded as a " + kindName(wanted));
}

void TqResources::Unload(std::string_view path, bool removeInTagSetToo) {
  ResourcesState& s = state();
  if (auto it = s.cache.find(path); it != s.cache.end()) s.cache.erase(it);
  if (!removeInTagSetToo) return;
  for (auto& [tag, paths] : s.tagCache) std::erase(paths, path);
}

void TqResources::UnloadTagSet(std::string_view tag) {
  ResourcesState& s = state();
  auto t = s.tagCache.find(tag);
  if (t == s.tagCache.end()) return;
  for (const std::string& p : t->second)
    if (auto it = s.cache.find(p); it != s.cache.end()) s.cache.erase(it);
  t->second.clear();
}

bool TqResources::IsCached(std::string_view path) {
  ResourcesState& s = state();
  return s.cache.find(path) != s.cache.end();
}

const std::vector<std::string>* TqResources::TagSet(std::string_view tag) {
  ResourcesState& s = state();
  auto t = s.tagCache.find(tag);
  return t == s.tagCache.end() ? nullptr : &t->second;
}
