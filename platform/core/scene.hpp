#pragma once
// Scenes: named collections of root objects built from data files under
// assets/scenes/, loaded by build number or name, replacing the loaded scenes
// or added to them, at once or over several frames, and unloaded by name.
//
// An added scene may name the scene that asked for it (LoadOptions::addedBy,
// the asker's id()): unloading a scene also unloads every scene it added, and
// theirs in turn. The menu scene adds a match scene, which adds its venue;
// unloading the match takes the venue with it.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/function_ref.hpp"
#include "platform/core/object.hpp"
#include "platform/core/result/result.hpp"

namespace plat {

class GameObject;
class Engine;

enum class LoadMode { Single, Additive };

class Scene {
 public:
  // A serial number, unique for the engine's life (never reused), for
  // naming a scene without holding a pointer that could dangle.
  uint64_t id() const { return id_; }
  // The id of the scene that added this one; 0 for none.
  uint64_t addedBy() const { return addedBy_; }
  const std::string& name() const { return name_; }
  int buildIndex() const { return buildIndex_; }
  bool isLoaded() const { return loaded_; }
  const std::vector<GameObject*>& roots() const { return roots_; }

 private:
  friend class SceneManager;
  friend class GameObject;
  friend class Engine;
  friend class Transform;
  void addRoot(GameObject& o);
  void removeRoot(GameObject& o);
  std::string name_;
  uint64_t id_ = 0;
  uint64_t addedBy_ = 0;
  int buildIndex_ = -1;
  bool loaded_ = false;
  std::vector<GameObject*> roots_;
};

struct LoadOptions {
  LoadMode mode = LoadMode::Single;
  // An additive load: the id of the scene that asked for it (0 for none).
  // When that scene is unloaded, this one goes with it; when it is gone
  // before this load completes, the loaded scene is dropped at once.
  uint64_t addedBy = 0;
  // An additive load: the loaded scene becomes the active scene (before the
  // hooks of its objects run, so that what they make lands in it).
  bool makeActive = false;
  bool allowActivation = true;  // see AsyncLoad
};

// A scene load in progress. Progress runs to 0.9 while the objects are
// built; activation then runs their hooks and completes the load (progress
// 1, done). With activation held back the load waits at 0.9.
class AsyncLoad {
 public:
  float progress() const { return progress_; }
  bool isDone() const { return done_; }
  bool allowActivation() const { return allowActivation_; }
  void setAllowActivation(bool allow) { allowActivation_ = allow; }
  // Set when the scene could not be built; the load is then done, and the
  // error is in the engine's log.
  const std::optional<Error>& error() const { return error_; }
  const std::string& sceneName() const { return name_; }

 private:
  friend class SceneManager;
  std::string name_;
  int buildIndex_ = -1;
  LoadMode mode_ = LoadMode::Single;
  uint64_t addedBy_ = 0;
  bool makeActive_ = false;
  float progress_ = 0;
  bool done_ = false;
  bool allowActivation_ = true;
  std::optional<Error> error_;
  // Build state.
  struct Build;
  std::shared_ptr<Build> build_;
};

class SceneManager {
 public:
  using LoadedCallback = std::function<void(const Scene&, LoadMode)>;
  using UnloadedCallback = std::function<void(const std::string& name)>;
  using FailedCallback = std::function<void(const std::string& name, LoadMode, const Error&)>;

  SceneManager(Engine& engine, std::filesystem::path sceneDir);
  ~SceneManager();

  // The build list, read from scenes.json in the scene folder when the
  // manager is made: index 0 is the boot scene.
  const std::vector<std::string>& buildList() const { return buildList_; }
  // Reads the build list again; the error names the file and the fault. A
  // refused list is empty.
  Result<void> readBuildList();
  // Why the last read of the build list failed; none when it was read. Not
  // logged: the runner reports it when it needs the list.
  const std::optional<Error>& buildListError() const { return buildListError_; }
  bool hasScene(std::string_view name) const;

  // Loads at the start of the next frame, as the engine's scene loads do.
  // Returns false (and does nothing) for an unknown scene.
  bool load(int buildIndex, LoadMode mode = LoadMode::Single);
  bool load(std::string_view name, LoadMode mode = LoadMode::Single);
  // Builds over several frames; returns nullptr for an unknown scene.
  std::shared_ptr<AsyncLoad> loadAsync(std::string_view name, LoadMode mode = LoadMode::Single,
                                       bool allowActivation = true);
  // The same with every option; `load` completes in one go, `loadAsync`
  // over several frames.
  bool load(std::string_view name, const LoadOptions& options);
  // As load(name, options), giving the load to watch (nullptr for an
  // unknown scene); it is done once the scene is loaded or refused.
  std::shared_ptr<AsyncLoad> queueLoad(std::string_view name, const LoadOptions& options);
  std::shared_ptr<AsyncLoad> loadAsync(std::string_view name, const LoadOptions& options);
  // Loads and activates right now (used at start-up and by tests). The
  // caller reports an error (it is not logged).
  Result<void> loadImmediately(std::string_view name, LoadMode mode = LoadMode::Single);

  // Unloads the loaded scene of that name (the earliest, should there be
  // two) at the start of the next frame, in order with the loads asked for
  // before and after: its root objects are destroyed (their onDisable and
  // onDestroy run) and the scene removed, then every scene it added, in
  // turn. Objects it loaded that were moved to the persistent scene stay.
  // When the active scene goes, the earliest loaded scene left (or the
  // persistent one) becomes active. False, and nothing queued, when no scene
  // of that name is loaded or being loaded (the persistent scene is never
  // unloaded).
  bool unload(std::string_view name);
  // Queues the unload of every scene the named one added, keeping that one.
  // False as unload() is.
  bool unloadAdded(std::string_view name);
  // Makes the loaded scene of that name the active one (where new objects
  // go); false when none is loaded.
  bool setActiveScene(std::string_view name);

  Scene& activeScene() { return *active_; }
  Scene* sceneByName(std::string_view name);
  // The persistent scene first, then the others in load order.
  std::vector<Scene*> loadedScenes();
  // Visits the loaded scenes in that order until `visit` returns false;
  // unlike loadedScenes() it allocates nothing. Returns false when stopped.
  bool forEachLoaded(FunctionRef<bool(Scene&)> visit);
  // The scene that holds objects kept across loads.
  Scene& persistentScene() { return *persistent_; }
  bool isLoading() const;
  // Raised each time a scene finishes loading, replacing or added.
  int onLoaded(LoadedCallback cb);
  void removeOnLoaded(int id);
  // Raised each time a scene has been unloaded (by unload() or replaced by a
  // single load), after its objects are gone.
  int onUnloaded(UnloadedCallback cb);
  // Raised when a queued load could not build its scene (the error is also
  // logged). The runner stops the game when a replacing load fails: nothing
  // would be left on screen to go on with.
  int onLoadFailed(FailedCallback cb);
  void removeOnLoadFailed(int id);
  void removeOnUnloaded(int id);
  // The last load error, for the runner to print.
  const std::optional<Error>& lastError() const { return lastError_; }

  // Engine: advances pending loads (called once a frame).
  void advance();
  // Builds objects of at most this many per frame for asynchronous loads.
  void setObjectsPerFrame(int n) { objectsPerFrame_ = n > 0 ? n : 1; }

 private:
  friend class Engine;
  // A queued step: a load, or the unload of a scene (or of what it added).
  struct Queued {
    std::shared_ptr<AsyncLoad> load;
    std::string unload;
    bool keepScene = false;  // unload only the scenes it added
  };
  Scene& newScene(const std::string& name, int index);
  void unloadAllButPersistent();
  void runUnload(const Queued& step);
  // Destroys the scene and then every scene it added; raises onUnloaded for each.
  void unloadScene(Scene& scene);
  void unloadAddedBy(uint64_t id);
  void removeScene(Scene& scene);
  bool sceneLoadedOrPending(std::string_view name) const;
  Scene* sceneById(uint64_t id);
  void finish(AsyncLoad& load);
  bool stepLoad(AsyncLoad& load, int budget);
  int indexOf(std::string_view name) const;

  Engine& engine_;
  std::filesystem::path sceneDir_;
  std::vector<std::string> buildList_;
  std::optional<Error> buildListError_;
  std::vector<std::unique_ptr<Scene>> scenes_;  // loaded ones and the persistent one
  Scene* active_ = nullptr;
  Scene* persistent_ = nullptr;
  std::vector<Queued> queue_;
  std::vector<std::pair<int, LoadedCallback>> loadedCallbacks_;
  std::vector<std::pair<int, UnloadedCallback>> unloadedCallbacks_;
  std::vector<std::pair<int, FailedCallback>> failedCallbacks_;
  uint64_t nextSceneId_ = 1;
  int nextCallbackId_ = 1;
  int objectsPerFrame_ = 64;
  std::optional<Error> lastError_;
};

}  // namespace plat
