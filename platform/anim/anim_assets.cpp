#include "platform/anim/anim_assets.hpp"

#include <map>

#include <nlohmann/json.hpp>

#include "platform/anim/animation_clip.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/json_file.hpp"
#include "platform/core/resources.hpp"

namespace plat {

namespace fs = std::filesystem;

namespace {

struct AssetCache {
  std::map<std::string, std::shared_ptr<AnimationClip>, std::less<>> clips;
  std::map<std::string, std::shared_ptr<AnimatorController>, std::less<>> controllers;
  bool kindsRegistered = false;
};

Result<std::shared_ptr<AnimationClip>> clipFromFile(const fs::path& file) {
  Result<nlohmann::json> j = readJsonFile(file);
  if (!j) return std::move(j).error();
  auto clip = parseClip(*j);
  if (!clip) return std::move(clip).error().in(file.string());
  if ((*clip)->name().empty()) (*clip)->setName(file.stem().stem().string());
  return clip;
}

Result<std::shared_ptr<AnimatorController>> controllerFromFile(const fs::path& file) {
  Result<nlohmann::json> j = readJsonFile(file);
  if (!j) return std::move(j).error();
  auto c = parseController(*j, [](std::string_view path) { return loadClip(path); });
  if (!c) return std::move(c).error().in(file.string());
  (*c)->setName(file.stem().stem().string());
  return c;
}

bool safePath(std::string_view p) {
  return !p.empty() && p[0] != '/' && p.find("..") == std::string_view::npos;
}

bool endsWith(std::string_view s, std::string_view tail) {
  return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

AssetCache& cache() {
  Engine& e = Engine::current();
  AssetCache& c = e.local<AssetCache>();
  if (!c.kindsRegistered) registerAnimResourceKinds(e.resources());
  return c;
}

// The shared lookup of both kinds: the cache, then the file under assets/
// (clips/<path><ext>, or <path> itself), then the resource.
template <class T, class FromFile>
Result<std::shared_ptr<T>> find(std::map<std::string, std::shared_ptr<T>, std::less<>>& cached, std::string_view path,
                                const char* ext, FromFile fromFile) {
  if (auto it = cached.find(path); it != cached.end()) return it->second;
  if (!safePath(path)) return Error::at("'" + std::string(path) + "'", "not a path inside the assets");
  Engine& engine = Engine::current();
  const fs::path assets = engine.options().assetDir;
  fs::path file = endsWith(path, ".json") ? assets / std::string(path) : assets / "clips" / (std::string(path) + ext);
  std::error_code ec;
  Result<std::shared_ptr<T>> a = Error::at(file.string(), "not found");
  if (fs::is_regular_file(file, ec)) {
    a = fromFile(file);
  } else {
    fs::path res = engine.resources().directory() / (std::string(path) + ext);
    if (!endsWith(path, ".json") && fs::is_regular_file(res, ec)) {
      if (auto loaded = engine.resources().load<T>(path))
        a = std::move(loaded);
      else
        a = engine.resources().lastError().value_or(Error::at(res.string(), "cannot be loaded"));
    }
  }
  if (a) cached.emplace(std::string(path), *a);
  return a;
}

}  // namespace

Result<std::shared_ptr<AnimationClip>> loadClip(std::string_view path) {
  return find<AnimationClip>(cache().clips, path, ".clip.json", clipFromFile);
}

Result<std::shared_ptr<AnimatorController>> loadController(std::string_view path) {
  return find<AnimatorController>(cache().controllers, path, ".controller.json", controllerFromFile);
}

void registerAnimResourceKinds(Resources& resources) {
  if (Engine::exists() && &Engine::current().resources() == &resources) {
    AssetCache& c = Engine::current().local<AssetCache>();
    if (c.kindsRegistered) return;
    c.kindsRegistered = true;
  }
  resources.registerKind<AnimationClip>(".clip.json", [](const fs::path& f) -> Result<std::shared_ptr<Asset>> {
    auto clip = clipFromFile(f);
    if (!clip) return std::move(clip).error();
    return std::shared_ptr<Asset>(std::move(clip).value());
  });
  resources.registerKind<AnimatorController>(".controller.json",
                                             [](const fs::path& f) -> Result<std::shared_ptr<Asset>> {
                                               auto controller = controllerFromFile(f);
                                               if (!controller) return std::move(controller).error();
                                               return std::shared_ptr<Asset>(std::move(controller).value());
                                             });
}

}  // namespace plat
