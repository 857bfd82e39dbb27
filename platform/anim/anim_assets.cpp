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

bool readJson(const std::filesystem::path& file, nlohmann::json& out, std::string& error) {
  std::optional<nlohmann::json> doc = readJsonDocument(file, &error);
  if (!doc) return false;
  out = std::move(*doc);
  return true;
}

std::shared_ptr<AnimationClip> clipFromFile(const fs::path& file, std::string& error) {
  nlohmann::json j;
  if (!readJson(file, j, error)) return nullptr;
  auto clip = parseClip(j, error);
  if (!clip) {
    error = file.string() + ": " + error;
    return nullptr;
  }
  if (clip->name().empty()) clip->setName(file.stem().stem().string());
  return clip;
}

std::shared_ptr<AnimatorController> controllerFromFile(const fs::path& file, std::string& error) {
  nlohmann::json j;
  if (!readJson(file, j, error)) return nullptr;
  ClipResolver clips = [](std::string_view path, std::string& err) {
    auto c = loadClip(path, &err);
    return c;
  };
  auto c = parseController(j, clips, error);
  if (!c) {
    error = file.string() + ": " + error;
    return nullptr;
  }
  c->setName(file.stem().stem().string());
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
std::shared_ptr<T> find(std::map<std::string, std::shared_ptr<T>, std::less<>>& cached, std::string_view path,
                        const char* ext, FromFile fromFile, std::string* error) {
  std::string err;
  auto done = [&](std::shared_ptr<T> a) {
    if (error) *error = err;
    return a;
  };
  if (auto it = cached.find(path); it != cached.end()) return done(it->second);
  if (!safePath(path)) {
    err = "'" + std::string(path) + "' is not a path inside the assets";
    return done(nullptr);
  }
  Engine& engine = Engine::current();
  const fs::path assets = engine.options().assetDir;
  fs::path file = endsWith(path, ".json") ? assets / std::string(path) : assets / "clips" / (std::string(path) + ext);
  std::error_code ec;
  std::shared_ptr<T> a;
  if (fs::is_regular_file(file, ec)) {
    a = fromFile(file, err);
  } else {
    fs::path res = engine.resources().directory() / (std::string(path) + ext);
    if (!endsWith(path, ".json") && fs::is_regular_file(res, ec)) {
      a = engine.resources().load<T>(path);
      if (!a) err = engine.resources().lastError();
    } else {
      err = file.string() + ": not found";
    }
  }
  if (a) cached.emplace(std::string(path), a);
  return done(a);
}

}  // namespace

std::shared_ptr<AnimationClip> loadClip(std::string_view path, std::string* error) {
  return find<AnimationClip>(cache().clips, path, ".clip.json", clipFromFile, error);
}

std::shared_ptr<AnimatorController> loadController(std::string_view path, std::string* error) {
  return find<AnimatorController>(cache().controllers, path, ".controller.json", controllerFromFile, error);
}

void registerAnimResourceKinds(Resources& resources) {
  if (Engine::exists() && &Engine::current().resources() == &resources) {
    AssetCache& c = Engine::current().local<AssetCache>();
    if (c.kindsRegistered) return;
    c.kindsRegistered = true;
  }
  resources.registerKind<AnimationClip>(
      ".clip.json", [](const fs::path& f, std::string& e) -> std::shared_ptr<Asset> { return clipFromFile(f, e); });
  resources.registerKind<AnimatorController>(
      ".controller.json",
      [](const fs::path& f, std::string& e) -> std::shared_ptr<Asset> { return controllerFromFile(f, e); });
}

}  // namespace plat
