#include "platform/core/scene.hpp"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/core/engine.hpp"
#include "platform/core/json_file.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/template.hpp"

namespace plat {

void Scene::addRoot(GameObject& o) {
  if (std::find(roots_.begin(), roots_.end(), &o) == roots_.end()) roots_.push_back(&o);
}
void Scene::removeRoot(GameObject& o) {
  std::erase(roots_, &o);
}

struct AsyncLoad::Build {
  std::shared_ptr<const nlohmann::json> document;
  Scene* scene = nullptr;
  LoadSession session;
  loader::BuiltObjects built;
  size_t next = 0;   // next root description to build
  size_t total = 0;  // root descriptions
  bool started = false;
  bool resolved = false;
  bool immediate = false;  // loadImmediately returns the error instead of logging it
};

namespace {

Result<void> readBuildListFile(const std::filesystem::path& file, std::vector<std::string>& names) {
  auto doc = readJsonFile(file);
  if (!doc) return std::move(doc).error();
  if (!doc->is_object() || !doc->contains("scenes") || !(*doc)["scenes"].is_array())
    return Error::at(file.string(), "expected {\"scenes\": [\"boot\", ...]}");
  const auto& list = (*doc)["scenes"];
  for (size_t i = 0; i < list.size(); ++i) {
    if (!list[i].is_string() || list[i].get_ref<const std::string&>().empty())
      return Error::at(file.string() + ": scenes[" + std::to_string(i) + "]", "expected a scene name");
    names.push_back(list[i].get<std::string>());
  }
  return {};
}

}  // namespace

SceneManager::SceneManager(Engine& engine, std::filesystem::path sceneDir)
    : engine_(engine), sceneDir_(std::move(sceneDir)) {
  persistent_ = &newScene("DontDestroyOnLoad", -1);
  persistent_->loaded_ = true;
  // Until a scene is loaded, new objects go to an empty untitled scene.
  active_ = &newScene("untitled", -1);
  active_->loaded_ = true;
  // A missing or malformed list leaves the list empty; the runner says so.
  (void)readBuildList();
}

SceneManager::~SceneManager() = default;

Result<void> SceneManager::readBuildList() {
  buildList_.clear();
  Result<void> read = readBuildListFile(sceneDir_ / "scenes.json", buildList_);
  if (read) {
    buildListError_.reset();
  } else {
    buildList_.clear();
    buildListError_ = read.error();
  }
  return read;
}

int SceneManager::indexOf(std::string_view name) const {
  for (size_t i = 0; i < buildList_.size(); ++i)
    if (buildList_[i] == name) return static_cast<int>(i);
  return -1;
}

bool SceneManager::hasScene(std::string_view name) const {
  return indexOf(name) >= 0 || std::filesystem::exists(sceneDir_ / (std::string(name) + ".json"));
}

Scene& SceneManager::newScene(const std::string& name, int index) {
  auto s = std::make_unique<Scene>();
  s->name_ = name;
  s->buildIndex_ = index;
  scenes_.push_back(std::move(s));
  return *scenes_.back();
}

bool SceneManager::load(int buildIndex, LoadMode mode) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return false;
  return load(buildList_[static_cast<size_t>(buildIndex)], mode);
}

bool SceneManager::load(std::string_view name, LoadMode mode) {
  auto l = loadAsync(name, mode, true);
  if (!l) return false;
  // A plain load completes in one go at the start of the next frame.
  l->build_->total = 0;
  return true;
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(std::string_view name, LoadMode mode, bool allowActivation) {
  if (!hasScene(name)) return nullptr;
  auto l = std::make_shared<AsyncLoad>();
  l->name_ = std::string(name);
  l->buildIndex_ = indexOf(name);
  l->mode_ = mode;
  l->allowActivation_ = allowActivation;
  l->build_ = std::make_shared<AsyncLoad::Build>();
  l->build_->total = 1;  // marks an asynchronous load; fixed once the file is read
  loads_.push_back(l);
  return l;
}

Result<void> SceneManager::loadImmediately(std::string_view name, LoadMode mode) {
  auto l = loadAsync(name, mode, true);
  if (!l) {
    lastError_ = Error::because("unknown scene '" + std::string(name) + "'");
    return *lastError_;
  }
  std::erase(loads_, l);
  l->build_->immediate = true;
  while (!l->done_) stepLoad(*l, 1 << 30);
  if (l->error_) return *l->error_;
  return {};
}

bool SceneManager::isLoading() const {
  return !loads_.empty();
}

void SceneManager::advance() {
  if (loads_.empty()) return;
  // Loads run one after another, in the order they were asked for.
  auto l = loads_.front();
  bool plain = l->build_->total == 0 && !l->build_->started;
  int budget = plain ? (1 << 30) : objectsPerFrame_;
  if (plain) {
    while (!l->done_) stepLoad(*l, budget);
  } else {
    stepLoad(*l, budget);
  }
  if (l->done_) std::erase(loads_, l);
}

// One frame of work on a load. Returns true when it finished.
bool SceneManager::stepLoad(AsyncLoad& l, int budget) {
  AsyncLoad::Build& b = *l.build_;
  auto failLoad = [&](Error error) {
    if (b.scene) {
      for (GameObject* r : std::vector<GameObject*>(b.scene->roots_)) engine_.destroyNow(*r);
      std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == b.scene; });
      b.scene = nullptr;
    }
    l.error_ = std::move(error);
    lastError_ = l.error_;
    // A queued load has no caller waiting for its error text.
    if (!b.immediate) engine_.log().error("scene '" + l.name_ + "' not loaded: " + l.error_->message());
    l.done_ = true;
    l.progress_ = 1;
    return true;
  };
  if (!b.started) {
    b.started = true;
    auto file = sceneDir_ / (l.name_ + ".json");
    auto doc = readJsonFile(file);
    if (!doc) return failLoad(doc.error());
    if (!doc->is_object() || !doc->contains("objects") || !(*doc)["objects"].is_array())
      return failLoad(Error::at(file.string(), "expected {\"objects\": [...]}"));
    b.document = std::make_shared<const nlohmann::json>(std::move(*doc));
    b.total = (*b.document)["objects"].size();
    // The new scene is not loaded until activation, so nothing in it runs.
    b.scene = &newScene(l.name_, l.buildIndex_);
    l.progress_ = 0.05f;
    if (budget < (1 << 30)) return false;
  }
  const auto& objects = (*b.document)["objects"];
  const std::string file = (sceneDir_ / (l.name_ + ".json")).string();
  int made = 0;
  while (b.next < b.total && made < budget) {
    const auto& d = objects[b.next];
    GameObject* g = loader::build(d, nullptr, b.scene, b.session, file, "", b.built, b.document);
    if (!g) return failLoad(*b.session.error);
    g->setActiveFlagSilently(g->source()->value("active", true));  // a template's flag unless the entry sets one
    ++b.next;
    // A root's whole subtree counts as one step.
    ++made;
  }
  l.progress_ = b.total ? 0.05f + 0.85f * static_cast<float>(b.next) / static_cast<float>(b.total) : 0.9f;
  if (b.next < b.total) return false;
  if (!b.resolved) {
    if (!loader::resolve(b.session, b.built)) return failLoad(*b.session.error);
    b.resolved = true;
  }
  l.progress_ = 0.9f;
  if (!l.allowActivation_) return false;
  finish(l);
  return true;
}

void SceneManager::finish(AsyncLoad& l) {
  AsyncLoad::Build& b = *l.build_;
  Scene* scene = b.scene;
  if (l.mode_ == LoadMode::Single) {
    unloadAllButPersistent();
    active_ = scene;
  }
  scene->loaded_ = true;
  for (GameObject* r : std::vector<GameObject*>(scene->roots_)) {
    Ref<GameObject> ref(r);
    if (ref && r->activeSelf()) r->propagateActivation();
  }
  l.progress_ = 1;
  l.done_ = true;
  auto callbacks = loadedCallbacks_;
  for (auto& [id, cb] : callbacks) cb(*scene, l.mode_);
}

void SceneManager::unloadAllButPersistent() {
  std::vector<Scene*> gone;
  for (auto& s : scenes_)
    if (s.get() != persistent_ && s->loaded_) gone.push_back(s.get());
  for (Scene* s : gone) {
    for (GameObject* r : std::vector<GameObject*>(s->roots_)) engine_.destroyNow(*r);
    std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& p) { return p.get() == s; });
  }
}

Scene* SceneManager::sceneByName(std::string_view name) {
  for (auto& s : scenes_)
    if (s->loaded_ && s->name_ == name && s.get() != persistent_) return s.get();
  return nullptr;
}

std::vector<Scene*> SceneManager::loadedScenes() {
  std::vector<Scene*> out;
  forEachLoaded([&](Scene& s) {
    out.push_back(&s);
    return true;
  });
  return out;
}

bool SceneManager::forEachLoaded(FunctionRef<bool(Scene&)> visit) {
  if (!visit(*persistent_)) return false;
  // By index: a visit may load a scene.
  for (size_t i = 0; i < scenes_.size(); ++i) {
    Scene* s = scenes_[i].get();
    if (s->loaded_ && s != persistent_ && !visit(*s)) return false;
  }
  return true;
}

int SceneManager::onLoaded(LoadedCallback cb) {
  int id = nextCallbackId_++;
  loadedCallbacks_.emplace_back(id, std::move(cb));
  return id;
}

void SceneManager::removeOnLoaded(int id) {
  std::erase_if(loadedCallbacks_, [id](auto& p) { return p.first == id; });
}

}  // namespace plat
