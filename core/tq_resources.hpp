#pragma once
// TqResources: the process-wide cache of built-in resources
// (assets/resources/), by path, with tags that group paths so that a group
// can be dropped together. A path whose load found nothing is cached as
// nothing: it is not tried again until it is unloaded. Unloading drops only
// the cache's reference; the engine frees what nobody holds.
//
// Kinds: plat::TemplateAsset (".prefab.json"), plat::Sprite (".png" or
// ".sprite.json"), plat::Texture (".png"), plat::Material (".mat.json"),
// plat::AudioClip (".wav").
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/result/result.hpp"

namespace plat {
class Sprite;
class Material;
}  // namespace plat

class TqResources {
 public:
  // The cached resource at `path` (nullptr when there is none), loading and
  // caching it first when it is not cached (appending the path to the tag's
  // list when `tag` is not empty). A resource cached as another kind than T
  // is an error naming the path and both kinds.
  template <class T>
  static plat::Result<std::shared_ptr<T>> Load(std::string_view path, std::string_view tag = {}) {
    return checked<T>(path, load(path, tag, &loadKind<T>));
  }
  // The cached resource when there is one, otherwise a fresh load that is
  // not cached (a missing resource is tried again next time). The same kind
  // rule as Load.
  template <class T>
  static plat::Result<std::shared_ptr<T>> LoadTemporary(std::string_view path) {
    return checked<T>(path, loadTemporary(path, &loadKind<T>));
  }
  // Removes the path from the cache; with removeInTagSetToo also every
  // occurrence of it from every tag's list.
  static void Unload(std::string_view path, bool removeInTagSetToo);
  // Removes every path of the tag's list from the cache and empties the
  // list (the tag stays, with no paths).
  static void UnloadTagSet(std::string_view tag);

  // Whether the path is cached (a resource or a cached nothing).
  static bool IsCached(std::string_view path);
  // The tag's paths in load order, or nullptr for a tag never used.
  static const std::vector<std::string>* TagSet(std::string_view tag);

  using Loader = std::shared_ptr<plat::Asset> (*)(std::string_view path);
  // How a kind is read from the built-in resources.
  template <class T>
  static std::shared_ptr<plat::Asset> loadKind(std::string_view path) {
    return plat::Engine::current().resources().load<T>(path);
  }

 private:
  static std::shared_ptr<plat::Asset> load(std::string_view path, std::string_view tag, Loader loader);
  static std::shared_ptr<plat::Asset> loadTemporary(std::string_view path, Loader loader);
  // "resource 'ui/x': cached as a texture, not loaded as a template"
  static plat::Error mismatch(std::string_view path, const plat::Asset& found, std::type_index wanted);

  template <class T>
  static plat::Result<std::shared_ptr<T>> checked(std::string_view path, std::shared_ptr<plat::Asset> found) {
    if (!found) return std::shared_ptr<T>();
    std::shared_ptr<T> typed = std::dynamic_pointer_cast<T>(found);
    if (!typed) return mismatch(path, *found, typeid(T));
    return typed;
  }
};

// Sprites and materials load through their own loaders, which make sure the
// render system's resource kinds are known.
template <>
std::shared_ptr<plat::Asset> TqResources::loadKind<plat::Sprite>(std::string_view path);
template <>
std::shared_ptr<plat::Asset> TqResources::loadKind<plat::Material>(std::string_view path);
