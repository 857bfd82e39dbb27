#pragma once
// The engine: owns the world (scenes and their objects), the clocks, the
// routine scheduler, input, stored preferences, resources and the services,
// and advances it one frame at a time.
#include <any>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/core/function_ref.hpp"
#include "platform/core/game_object.hpp"
#include "platform/core/input.hpp"
#include "platform/core/log.hpp"
#include "platform/core/routine.hpp"

namespace plat {

namespace storage {
class PreferenceStore;
}
class SceneManager;
class Resources;
class TypeRegistry;

struct EngineOptions {
  std::filesystem::path assetDir;  // the assets/ folder
  // Folders laid out like assets/ that the build generates (synthesised
  // sounds, the shipped default profile); their resources/ sub-folders are
  // searched after assets/resources/.
  std::vector<std::filesystem::path> generatedAssetDirs;
  std::filesystem::path dataDir;    // player data (saves, local services)
  std::filesystem::path configDir;  // stored preferences
  uint64_t seed = 0;                // 0: seeded from the clock
  // A portrait phone's screen, the reference size of every canvas.
  int screenWidth = 768;
  int screenHeight = 1360;
  float dpi = 160;
  float fixedDeltaTime = 0.02f;
  float maximumDeltaTime = 1.f / 3.f;
  // Where the engine's log goes; null writes to standard error.
  std::shared_ptr<LogSink> logSink;
};

// A facility that takes part in the frame (physics, tweens, animators...).
// Each phase is called once a frame in the order the engine documents on step().
class EngineSystem {
 public:
  virtual ~EngineSystem() = default;
  virtual void fixedStep(float /*dt*/) {}
  virtual void update(float /*dt*/) {}      // after the behaviours' updates and routines
  virtual void lateUpdate(float /*dt*/) {}  // after the behaviours' late updates
  virtual void endOfFrame() {}
  // An object is about to be freed: drop any pointer to it.
  virtual void objectDestroyed(GameObject& /*object*/) {}
};

class Engine {
 public:
  explicit Engine(EngineOptions options);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine of this process; asserts that one exists.
  static Engine& current();
  static bool exists();

  // Advances one frame of `realSeconds` of real time. The frame runs:
  // queued main-thread calls, pending scene loads, start of new behaviours,
  // fixed steps (behaviours, then systems) as often as game time allows,
  // start of behaviours made during the fixed steps, updates, routines
  // waiting for the next frame, time or a condition, systems' update, late
  // updates, systems' late update, end-of-frame routines, systems' end of
  // frame, then destruction of what was destroyed this frame and of delayed
  // destroys that are due.
  void step(float realSeconds);
  int frameCount() const { return frame_; }

  // Clocks.
  float time() const { return static_cast<float>(time_); }
  double timeAsDouble() const { return time_; }
  float deltaTime() const { return inFixed_ ? fixedDeltaTime_ : deltaTime_; }
  float unscaledDeltaTime() const { return unscaledDeltaTime_; }
  float smoothDeltaTime() const { return smoothDeltaTime_; }
  float realtimeSinceStartup() const { return static_cast<float>(realTime_); }
  double realtimeAsDouble() const { return realTime_; }
  float timeScale() const { return timeScale_; }
  void setTimeScale(float s) { timeScale_ = s < 0 ? 0 : s; }
  float fixedDeltaTime() const { return fixedDeltaTime_; }
  void setFixedDeltaTime(float s) { fixedDeltaTime_ = s > 0.0001f ? s : 0.0001f; }

  // Objects. A new object goes to the active scene, at the origin, active.
  GameObject& createObject(std::string name, bool rect = false);
  // Destroys at the end of this frame, or after `delay` seconds of game time
  // (a delay never runs out while the time scale is 0). Destroying an object
  // destroys its children and components; destroying a transform is refused.
  void destroy(Object& object, float delay = 0);
  // Keeps a root object (and its children) across scene loads.
  void dontDestroyOnLoad(GameObject& object);

  // Finding. Only active objects of loaded scenes, in load order, then
  // hierarchy order.
  GameObject* findWithTag(std::string_view tag) const;
  std::vector<GameObject*> findAllWithTag(std::string_view tag) const;
  GameObject* find(std::string_view name) const;
  // The object at "Root/Child/..." (a leading '/' is allowed): the first
  // root of a loaded scene with that name that has such a descendant;
  // inactive objects included. nullptr when there is none.
  GameObject* findByPath(std::string_view path) const;
  template <class T>
  T* findFirstOfType(bool includeInactive = false) const {
    T* found = nullptr;
    forEachObject(includeInactive, [&](GameObject& o) {
      if (!found) found = o.getComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  std::vector<T*> findAllOfType(bool includeInactive = false) const {
    std::vector<T*> out;
    forEachObject(includeInactive, [&](GameObject& o) {
      for (T* t : o.getComponents<T>()) out.push_back(t);
      return true;
    });
    return out;
  }
  // Visits objects in load, then hierarchy order until `visit` returns false.
  // Allocates nothing; objects that `visit` creates or moves may or may not
  // be visited.
  void forEachObject(bool includeInactive, FunctionRef<bool(GameObject&)> visit) const;

  // Services.
  SceneManager& scenes() { return *scenes_; }
  Resources& resources() { return *resources_; }
  Input& input() { return input_; }
  storage::PreferenceStore& prefs() { return *prefs_; }
  Log& log() { return *log_; }
  const EngineOptions& options() const { return options_; }
  void addSystem(EngineSystem* system);
  void removeSystem(EngineSystem* system);

  // Queues `fn` to run on the main thread at the start of the next frame.
  // Safe to call from any thread.
  void post(std::function<void()> fn);

  // The application going to or coming back from the background.
  void setApplicationPaused(bool paused);
  // Sends onApplicationQuit to every active behaviour and flushes the
  // preferences. After this, quitRequested() tells the runner to stop.
  void quit();
  void requestQuit() { quitRequested_ = true; }
  bool quitRequested() const { return quitRequested_; }

  // Engine-local state: the one home of every value that the game and the
  // engine layer would otherwise keep process-wide (singletons, catalogues,
  // caches, service slots and hooks). Made on first use, dropped with the
  // engine, so a new engine starts with none of the old one's values. One
  // value per type: give each use a struct of its own.
  template <class T>
  T& local() {
    auto& slot = locals_[std::type_index(typeid(T))];
    if (!slot.has_value()) slot = std::make_shared<T>();
    return *std::any_cast<std::shared_ptr<T>&>(slot);
  }

  // Internal: used by the object model.
  void behaviourTurnedOn(Behaviour& b);
  void behaviourTurnedOff(Behaviour& b);
  void registerRoutine(std::shared_ptr<detail::RoutineEntry> entry);
  void destroyNow(GameObject& object);  // frees the object at once (scene unload)
  int routineCount() const;

 private:
  struct Pending {
    Ref<Object> object;
    double at;  // game time
  };
  void runList(int list, void (Behaviour::*hook)());
  void compactLists();
  void runRoutines(detail::WaitKind phase);
  void processDestroys(bool all);
  void destroyGameObject(GameObject& object);
  void destroyComponent(Component& component);
  void freeObject(GameObject& object);

  EngineOptions options_;
  // First, so that everything made after it may log while it is made and
  // while it is destroyed.
  std::unique_ptr<Log> log_;
  double time_ = 0, realTime_ = 0, fixedTime_ = 0;
  float deltaTime_ = 0, unscaledDeltaTime_ = 0, smoothDeltaTime_ = 0;
  float timeScale_ = 1, fixedDeltaTime_ = 0.02f;
  bool inFixed_ = false;
  int frame_ = 0;
  bool quitRequested_ = false, quitSent_ = false;

  std::vector<std::unique_ptr<GameObject>> objects_;
  std::vector<Behaviour*> lists_[3];  // update, late update, fixed update
  bool listDirty_[3] = {false, false, false};
  int listDepth_[3] = {0, 0, 0};
  std::vector<Ref<Behaviour>> startQueue_;
  std::vector<std::shared_ptr<detail::RoutineEntry>> routines_;
  std::vector<Pending> destroys_;
  std::vector<EngineSystem*> systems_;
  Input input_;
  std::unique_ptr<SceneManager> scenes_;
  std::unique_ptr<Resources> resources_;
  std::unique_ptr<storage::PreferenceStore> prefs_;
  std::unordered_map<std::type_index, std::any> locals_;
  std::mutex postMutex_;
  std::vector<std::function<void()>> posted_;
  Engine* previous_ = nullptr;
};

}  // namespace plat
