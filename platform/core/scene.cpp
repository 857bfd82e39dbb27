/*
 * Scene loads and unloads wait in one queue, and advance carries them out in the order they were
 * asked for. A load passes through loadAsync, then stepLoad, which reads the JSON file, builds the
 * roots and resolves their references, then finish, which activates the scene. A scene being built
 * already sits in scenes_ with loaded_ false, so lookups by name, visits and unloads pass over it.
 * Hooks and callbacks can call back into the manager, so lists are copied or searched again around
 * them.
 */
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
  // A root added twice keeps one entry, in its first place; finish wakes the roots in this order.
  if (std::find(roots_.begin(), roots_.end(), &o) == roots_.end()) roots_.push_back(&o);
}
void Scene::removeRoot(GameObject& o) {
  std::erase(roots_, &o);
}

// What stepLoad keeps between calls, as a load can span many frames. session and built gather
// every root's results for one resolve pass at the end. Until started is set, total is only a
// marker: 0 for a load run in one go, 1 for one spread over frames.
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

// Names are appended as they are checked. With ["boot", 5], "boot" is already in names when
// scenes[1] is refused, so the caller has to clear the list on an error.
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

// A listed name counts even when its file is missing; such a load is accepted and fails later,
// when stepLoad reads the file.
bool SceneManager::hasScene(std::string_view name) const {
  return indexOf(name) >= 0 || std::filesystem::exists(sceneDir_ / (std::string(name) + ".json"));
}

Scene& SceneManager::newScene(const std::string& name, int index) {
  auto s = std::make_unique<Scene>();
  s->name_ = name;
  s->id_ = nextSceneId_++;
  s->buildIndex_ = index;
  // Held by unique_ptr so that a Scene keeps its address when the vector grows: active_,
  // persistent_ and Build::scene point to it.
  scenes_.push_back(std::move(s));
  return *scenes_.back();
}

bool SceneManager::load(int buildIndex, LoadMode mode) {
  if (buildIndex < 0 || buildIndex >= static_cast<int>(buildList_.size())) return false;
  return load(buildList_[static_cast<size_t>(buildIndex)], mode);
}

bool SceneManager::load(std::string_view name, LoadMode mode) {
  LoadOptions options;
  options.mode = mode;
  return load(name, options);
}

bool SceneManager::load(std::string_view name, const LoadOptions& options) {
  return queueLoad(name, options) != nullptr;
}

std::shared_ptr<AsyncLoad> SceneManager::queueLoad(std::string_view name, const LoadOptions& options) {
  auto l = loadAsync(name, options);
  // A plain load completes in one go at the start of the next frame.
  if (l) l->build_->total = 0;
  return l;
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(std::string_view name, LoadMode mode, bool allowActivation) {
  LoadOptions options;
  options.mode = mode;
  options.allowActivation = allowActivation;
  return loadAsync(name, options);
}

std::shared_ptr<AsyncLoad> SceneManager::loadAsync(std::string_view name, const LoadOptions& options) {
  if (!hasScene(name)) return nullptr;
  auto l = std::make_shared<AsyncLoad>();
  l->name_ = std::string(name);
  l->buildIndex_ = indexOf(name);
  l->mode_ = options.mode;
  l->allowActivation_ = options.allowActivation;
  if (options.mode == LoadMode::Additive) {
    l->addedBy_ = options.addedBy;
    l->makeActive_ = options.makeActive;
  }
  l->build_ = std::make_shared<AsyncLoad::Build>();
  l->build_->total = 1;  // marks an asynchronous load; fixed once the file is read
  queue_.push_back(Queued{l, {}, false});
  return l;
}

Result<void> SceneManager::loadImmediately(std::string_view name, LoadMode mode) {
  auto l = loadAsync(name, mode, true);
  if (!l) {
    lastError_ = Error::because("unknown scene '" + std::string(name) + "'");
    return *lastError_;
  }
  // loadAsync has just queued it, and left there it would be stepped again by advance. Running it
  // here also puts it ahead of steps queued earlier.
  std::erase_if(queue_, [&](const Queued& q) { return q.load == l; });
  l->build_->immediate = true;
  while (!l->done_) stepLoad(*l, 1 << 30);
  if (l->error_) return *l->error_;
  return {};
}

bool SceneManager::isLoading() const {
  return std::any_of(queue_.begin(), queue_.end(), [](const Queued& q) { return q.load != nullptr; });
}

// Queued loads count too, so an unload asked for right after a load of the same scene is queued
// behind it and finds the scene when its turn comes.
bool SceneManager::sceneLoadedOrPending(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->loaded_ && s.get() != persistent_ && s->name_ == name) return true;
  return std::any_of(queue_.begin(), queue_.end(),
                     [&](const Queued& q) { return q.load && !q.load->done_ && q.load->name_ == name; });
}

bool SceneManager::unload(std::string_view name) {
  if (!sceneLoadedOrPending(name)) return false;
  queue_.push_back(Queued{nullptr, std::string(name), false});
  return true;
}

bool SceneManager::unloadAdded(std::string_view name) {
  if (!sceneLoadedOrPending(name)) return false;
  queue_.push_back(Queued{nullptr, std::string(name), true});
  return true;
}

bool SceneManager::setActiveScene(std::string_view name) {
  Scene* s = sceneByName(name);
  if (!s) return false;
  active_ = s;
  return true;
}

Scene* SceneManager::sceneById(uint64_t id) {
  for (auto& s : scenes_)
    if (s->id_ == id) return s.get();
  return nullptr;
}

void SceneManager::advance() {
  // Unloads take no time: those at the head of the queue run, then one
  // frame of the next load. Steps run in the order they were asked for.
  while (!queue_.empty() && !queue_.front().load) {
    // Taken out of the queue before it runs, because hooks and callbacks may queue further steps
    // and move the vector's storage.
    Queued step = std::move(queue_.front());
    queue_.erase(queue_.begin());
    runUnload(step);
  }
  if (queue_.empty()) return;
  auto l = queue_.front().load;
  // The started test is for a scene with no objects: its total becomes 0 once the file is read,
  // yet it must go on as a load over frames.
  bool plain = l->build_->total == 0 && !l->build_->started;
  int budget = plain ? (1 << 30) : objectsPerFrame_;
  if (plain) {
    while (!l->done_) stepLoad(*l, budget);
  } else {
    stepLoad(*l, budget);
  }
  // A load that waits for activation stays at the head and holds back every step behind it.
  if (l->done_) std::erase_if(queue_, [&](const Queued& q) { return q.load == l; });
}

void SceneManager::runUnload(const Queued& step) {
  // The earliest loaded scene of the name.
  Scene* target = sceneByName(step.unload);
  if (!target) return;  // gone meanwhile (a single load or an earlier unload)
  if (step.keepScene)
    unloadAddedBy(target->id_);
  else
    unloadScene(*target);
}

void SceneManager::unloadScene(Scene& scene) {
  // Read first, because removeScene frees the scene.
  const uint64_t id = scene.id_;
  removeScene(scene);
  unloadAddedBy(id);
}

// If scene 3 added 4 and 4 added 5, unloading 3 removes 4, and the nested unloadScene removes 5
// before the search for 3 starts again. Each pass removes a scene, so the loop ends.
void SceneManager::unloadAddedBy(uint64_t id) {
  // By search each time: an unload may change the list.
  for (;;) {
    Scene* added = nullptr;
    for (auto& s : scenes_)
      if (s->loaded_ && s.get() != persistent_ && s->addedBy_ == id) {
        added = s.get();
        break;
      }
    if (!added) return;
    unloadScene(*added);
  }
}

void SceneManager::removeScene(Scene& scene) {
  // Copied because the scene is freed before the callbacks get its name.
  const std::string name = scene.name_;
  // Chosen first, so that objects made by the hooks below go there.
  if (active_ == &scene) {
    active_ = persistent_;
    for (auto& s : scenes_)
      if (s->loaded_ && s.get() != persistent_ && s.get() != &scene) {
        active_ = s.get();
        break;
      }
  }
  // Cleared before the roots are destroyed, so that hooks no longer find the scene by name or
  // through forEachLoaded.
  scene.loaded_ = false;
  for (GameObject* r : std::vector<GameObject*>(scene.roots_)) {
    Ref<GameObject> ref(r);
    if (ref) engine_.destroyNow(*r);
  }
  // Objects a hook made in the scene while it went are dropped too.
  while (!scene.roots_.empty()) engine_.destroyNow(*scene.roots_.back());
  std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& p) { return p.get() == &scene; });
  // The copy lets a callback add or remove callbacks during the loop; the change counts from the
  // next unload.
  auto callbacks = unloadedCallbacks_;
  for (auto& [cbId, cb] : callbacks) cb(name);
}

// One frame of work on a load. Returns true when it finished.
bool SceneManager::stepLoad(AsyncLoad& l, int budget) {
  AsyncLoad::Build& b = *l.build_;
  // Undoes the half-built scene and ends the load. b.scene is still null when the file itself was
  // refused. done_ is set before the callbacks, so they see a finished load, and the true returned
  // is stepLoad's own result.
  auto failLoad = [&](Error error) {
    if (b.scene) {
      for (GameObject* r : std::vector<GameObject*>(b.scene->roots_)) engine_.destroyNow(*r);
      std::erase_if(scenes_, [&](const std::unique_ptr<Scene>& s) { return s.get() == b.scene; });
      b.scene = nullptr;
    }
    l.error_ = std::move(error);
    lastError_ = l.error_;
    // A queued load has no caller waiting for its error text.
    l.done_ = true;
    l.progress_ = 1;
    if (!b.immediate) {
      engine_.log().error("scene '" + l.name_ + "' not loaded: " + l.error_->message());
      auto callbacks = failedCallbacks_;
      for (auto& [id, cb] : callbacks) cb(l.name_, l.mode_, *l.error_);
    }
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
  // With 128 entries and a budget of 64, the first call only reads the file, the second builds
  // roots 0 to 63, and the third builds the rest and goes straight on to resolving and, if
  // allowed, activation.
  while (b.next < b.total && made < budget) {
    const auto& d = objects[b.next];
    GameObject* g = loader::build(d, nullptr, b.scene, b.session, file, "", b.built, b.document);
    if (!g) return failLoad(*b.session.error);
    g->setActiveFlagSilently(g->source()->value("active", true));  // a template's flag unless the entry sets one
    ++b.next;
    // A root's whole subtree counts as one step.
    ++made;
  }
  // Building covers 0.05 to 0.9: 64 of 128 roots give 0.05 + 0.85 * 0.5 = 0.475. A scene without
  // objects goes to 0.9 at once, which avoids dividing by zero.
  l.progress_ = b.total ? 0.05f + 0.85f * static_cast<float>(b.next) / static_cast<float>(b.total) : 0.9f;
  if (b.next < b.total) return false;
  // A load held back from activation comes through here every frame; the flag keeps its references
  // from being resolved again.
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
  // The old scenes go only once the new one is fully built, so a failed load leaves them in place.
  // The new scene survives the sweep because its loaded_ is still false. active_ is set
  // afterwards, since removeScene picks another scene whenever the active one goes.
  if (l.mode_ == LoadMode::Single) {
    unloadAllButPersistent();
    active_ = scene;
  }
  scene->addedBy_ = l.addedBy_;
  scene->loaded_ = true;
  // The asker can be unloaded while this load is being built or held back. The drop raises the
  // unloaded callbacks but not the loaded ones, and leaves error_ empty.
  if (l.addedBy_ && !sceneById(l.addedBy_)) {
    // The scene that asked for it is gone: nothing would ever unload it.
    engine_.log().warning("scene '" + l.name_ + "' dropped: the scene that added it is unloaded");
    removeScene(*scene);
    l.progress_ = 1;
    l.done_ = true;
    return;
  }
  if (l.makeActive_) active_ = scene;
  // Roots that hooks add during this pass are not in the copy, and roots whose own flag is off
  // stay asleep.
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
  // Ids rather than pointers: hooks run by one removal may remove another scene of the list, and
  // sceneById then finds nothing.
  std::vector<uint64_t> gone;
  for (auto& s : scenes_)
    if (s.get() != persistent_ && s->loaded_) gone.push_back(s->id_);
  for (uint64_t id : gone)
    if (Scene* s = sceneById(id); s && s->loaded_) removeScene(*s);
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
    // The size is read again each round, so a scene that a visit loads is appended and visited
    // too.
    Scene* s = scenes_[i].get();
    if (s->loaded_ && s != persistent_ && !visit(*s)) return false;
  }
  return true;
}

int SceneManager::onLoaded(LoadedCallback cb) {
  // One counter serves all three callback lists, so an id passed to the remove method of another
  // list matches nothing there.
  int id = nextCallbackId_++;
  loadedCallbacks_.emplace_back(id, std::move(cb));
  return id;
}

int SceneManager::onLoadFailed(FailedCallback cb) {
  int id = nextCallbackId_++;
  failedCallbacks_.emplace_back(id, std::move(cb));
  return id;
}

void SceneManager::removeOnLoadFailed(int id) {
  std::erase_if(failedCallbacks_, [id](auto& p) { return p.first == id; });
}

void SceneManager::removeOnLoaded(int id) {
  std::erase_if(loadedCallbacks_, [id](auto& p) { return p.first == id; });
}

int SceneManager::onUnloaded(UnloadedCallback cb) {
  int id = nextCallbackId_++;
  unloadedCallbacks_.emplace_back(id, std::move(cb));
  return id;
}

void SceneManager::removeOnUnloaded(int id) {
  std::erase_if(unloadedCallbacks_, [id](auto& p) { return p.first == id; });
}

}  // namespace plat
