#pragma once
// Built-in resources: data files under assets/resources/ found by path
// (without extension) and kind, loaded once and cached.
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/core/result/result.hpp"
#include "platform/core/template.hpp"

namespace plat {

class Asset {
 public:
  virtual ~Asset() = default;
  const std::string& name() const { return name_; }
  const std::string& path() const { return path_; }
  void setName(std::string n) { name_ = std::move(n); }

 private:
  friend class Resources;
  std::string name_;  // last path segment
  std::string path_;  // resource path, or file path for files loaded directly
};

// Raw bytes (".bytes" files).
class BinaryAsset : public Asset {
 public:
  std::vector<uint8_t> bytes;
};

// A JSON document (".json" files that are not templates).
class JsonAsset : public Asset {
 public:
  nlohmann::json json;
};

// An object hierarchy (".prefab.json" files).
class TemplateAsset : public Asset {
 public:
  Template templ;
};

// A picture: the engine knows its size; the backend decodes its pixels.
class Texture : public Asset {
 public:
  std::filesystem::path file;
  int width = 0, height = 0;
};

// A sound: the backend decodes it; the length is read from its header.
class AudioClip : public Asset {
 public:
  std::filesystem::path file;
  float length = 0;  // seconds
  int frequency = 0;
  int channels = 0;
};

class Resources {
 public:
  // A loader makes an asset of one kind from a file with one of its extensions.
  using Loader = std::function<Result<std::shared_ptr<Asset>>(const std::filesystem::path& file)>;

  // Resources are looked up in `resourceDir`, then in each of `extraDirs`
  // (folders the build generates, such as synthesised sounds).
  explicit Resources(std::filesystem::path resourceDir, std::vector<std::filesystem::path> extraDirs = {});

  // Registers the loader of asset type T for files ending in `extension`
  // (".png"). Later registrations of the same extension take precedence.
  template <class T>
  void registerKind(std::string extension, Loader loader) {
    kinds_.push_back({std::move(extension), typeid(T), std::move(loader)});
  }

  // The asset at `path` (relative, no extension) of kind T, or nullptr when
  // there is none. Loaded once; later calls return the cached one.
  template <class T>
  std::shared_ptr<T> load(std::string_view path) {
    return std::dynamic_pointer_cast<T>(loadKind(path, typeid(T)));
  }
  std::shared_ptr<Asset> loadKind(std::string_view path, std::type_index kind);
  // Every asset of kind T directly inside `folder`, by file name order.
  template <class T>
  std::vector<std::shared_ptr<T>> loadAll(std::string_view folder) {
    std::vector<std::shared_ptr<T>> out;
    for (auto& a : loadAllKind(folder, typeid(T)))
      if (auto t = std::dynamic_pointer_cast<T>(a)) out.push_back(t);
    return out;
  }
  std::vector<std::shared_ptr<Asset>> loadAllKind(std::string_view folder, std::type_index kind);
  // Drops the cache entry (the asset lives on while someone holds it).
  void release(const std::shared_ptr<Asset>& asset);
  // Drops every cached asset that nobody else holds.
  void unloadUnused();
  size_t cachedCount() const { return cache_.size(); }
  // Why the last asset that was found could not be loaded.
  const std::optional<Error>& lastError() const { return lastError_; }
  const std::filesystem::path& directory() const { return dirs_.front(); }
  const std::vector<std::filesystem::path>& directories() const { return dirs_; }

 private:
  struct Kind {
    std::string extension;
    std::type_index type;
    Loader loader;
  };
  std::vector<std::filesystem::path> dirs_;
  std::vector<Kind> kinds_;
  std::map<std::pair<std::string, std::type_index>, std::shared_ptr<Asset>> cache_;
  std::optional<Error> lastError_;
};

}  // namespace plat
