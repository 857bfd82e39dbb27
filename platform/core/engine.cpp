/*
 * Runs the frame loop's inside: time, input, behaviour hooks, routines, systems and the
 * destruction of objects, all driven by step(). The engine owns the objects in one array, while
 * scenes list the roots and the per-frame lists point at the behaviours that are on. Hooks may
 * change any of this while it is being walked, so the code walks by index, blanks list entries
 * instead of erasing them, holds Refs that turn null, and leaves requested destruction to the end
 * of the frame. Engines nest: a new one becomes current and gives the place back when destroyed.
 */
#include "platform/core/engine.hpp"

#include <algorithm>
#include <cassert>
#include <chrono>

#include "platform/core/log.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/scene.hpp"
#include "platform/math/random.hpp"
#include "platform/storage/preference_store.hpp"

namespace plat {

namespace {
Engine* gCurrent = nullptr;
constexpr int kUpdate = 0, kLate = 1, kFixed = 2;
constexpr uint8_t kListHook[3] = {kHookUpdate, kHookLateUpdate, kHookFixedUpdate};
// More physics steps than this in one frame are dropped, so a long stall does
// not make the next frames slower still.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

// Becomes the current engine before building its parts and remembers the one it replaced. A seed
// of 0 means a different seed each run, taken from the clock. A problem with loading the
// preferences is logged as a warning and does not stop construction.
Engine::Engine(EngineOptions options)
    : options_(std::move(options)), log_(std::make_unique<Log>(options_.logSink)), previous_(gCurrent) {
  gCurrent = this;
  fixedDeltaTime_ = options_.fixedDeltaTime;
  uint64_t seed = options_.seed;
  if (seed == 0) seed = static_cast<uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
  rnd::seed(seed);
  scenes_ = std::make_unique<SceneManager>(*this, options_.assetDir / "scenes");
  std::vector<std::filesystem::path> extra;
  for (const auto& d : options_.generatedAssetDirs) extra.push_back(d / "resources");
  resources_ = std::make_unique<Resources>(options_.assetDir / "resources", std::move(extra));
  prefs_ = std::make_unique<storage::PreferenceStore>(options_.configDir / "prefs.json");
  if (auto warning = prefs_->load()) log_->warning(warning->message());
}

// Roots are gathered as Refs first, because a destroy hook may destroy another root before its
// turn. The engine stays current until the end so that hooks can still reach it. Restoring
// previous_ is right only when engines are destroyed in the reverse order of their creation.
Engine::~Engine() {
  // Every object goes through its disable and destroy hooks, then the
  // preferences reach the disk.
  std::vector<Ref<GameObject>> all;
  for (auto& o : objects_)
    if (!o->transform().parent()) all.emplace_back(o.get());
  for (auto& r : all)
    if (GameObject* g = r.get()) destroyGameObject(*g);
  routines_.clear();
  (void)prefs_->save();
  scenes_.reset();
  gCurrent = previous_;
}

Engine& Engine::current() {
  assert(gCurrent && "no engine exists");
  return *gCurrent;
}
bool Engine::exists() {
  return gCurrent != nullptr;
}

void Engine::step(float realSeconds) {
  if (realSeconds < 0) realSeconds = 0;
  ++frame_;
  realTime_ += realSeconds;
  // Game time advances by the capped and scaled delta, real time by the full one. After a long
  // stall, waits on real time therefore end earlier than those on game time.
  unscaledDeltaTime_ = std::min(realSeconds, options_.maximumDeltaTime);
  deltaTime_ = unscaledDeltaTime_ * timeScale_;
  time_ += deltaTime_;
  // A running average that moves a fifth of the way each frame: from 0.010 with a new delta of
  // 0.020 it becomes 0.012. The first frame has no history and takes its delta as it is.
  smoothDeltaTime_ = frame_ == 1 ? deltaTime_ : smoothDeltaTime_ * 0.8f + deltaTime_ * 0.2f;

  input_.beginFrame();
  // The calls are swapped out and run without the lock, so a call may itself post; what it posts
  // waits for the next frame.
  std::vector<std::function<void()>> calls;
  {
    std::lock_guard lock(postMutex_);
    calls.swap(posted_);
  }
  for (auto& c : calls) c();

  scenes_->advance();

  // Behaviours start before their first physics step as well as before their
  // first update, so one made before a long frame misses none of its steps.
  auto runStarts = [this] {
    // start() may switch on more behaviours, which join the queue and are started in this same
    // pass. One switched off before its turn is dropped, and queued again when it is next switched
    // on.
    for (size_t i = 0; i < startQueue_.size(); ++i) {
      Behaviour* b = startQueue_[i].get();
      if (!b) continue;
      b->startQueued_ = false;
      if (b->on_ && !b->started_) {
        b->started_ = true;
        b->start();
      }
    }
    startQueue_.clear();
  };
  runStarts();

  int steps = 0;
  // Catches up in whole steps and carries the rest over: with a step of 0.02 and game time at
  // 0.05, steps run for 0.02 and 0.04 and 0.01 remains. The small tolerance keeps rounding from
  // delaying a step that is just due.
  while (fixedTime_ + fixedDeltaTime_ <= time_ + 1e-9) {
    fixedTime_ += fixedDeltaTime_;
    if (++steps > kMaxFixedStepsPerFrame) {
      // Gives up the backlog: if game time is 0.3 ahead at a step of 0.02, eight steps cover 0.16
      // and the other 0.14 is never simulated.
      fixedTime_ = time_;
      break;
    }
    inFixed_ = true;
    runList(kFixed, &Behaviour::fixedUpdate);
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->fixedStep(fixedDeltaTime_);
    inFixed_ = false;
  }

  // Again, for behaviours switched on during the physics steps; runList skips those that have not
  // started.
  runStarts();

  runList(kUpdate, &Behaviour::update);
  runRoutines(detail::WaitKind::None);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->update(deltaTime_);
  runList(kLate, &Behaviour::lateUpdate);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->lateUpdate(deltaTime_);
  runRoutines(detail::WaitKind::EndOfFrame);
  for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->endOfFrame();

  // Runs after all hooks, routines and systems of the frame, so objects that were asked to go stay
  // valid until here.
  processDestroys(false);
  compactLists();
  input_.endFrame();
  // Finished routines leave both the engine's list and their owner's. One that is still running is
  // kept, since its entry is in use.
  std::erase_if(routines_, [](const std::shared_ptr<detail::RoutineEntry>& e) {
    if (!(e->done || e->cancelled) || e->running) return false;
    if (e->owner) std::erase(e->owner->routines_, e);
    return true;
  });
}

// The count is taken up front, so a behaviour switched on during the pass waits for the next one.
// The depth counter holds off compaction meanwhile, which would shift entries under the running
// index; entries blanked on the way are skipped.
void Engine::runList(int list, void (Behaviour::*hook)()) {
  std::vector<Behaviour*>& v = lists_[list];
  const size_t n = v.size();
  ++listDepth_[list];
  // Separate loops keep the common hooks plain virtual calls.
  if (list == kUpdate) {
    for (size_t i = 0; i < n; ++i)
      if (Behaviour* b = v[i]; b && b->started_) b->update();
  } else if (list == kLate) {
    for (size_t i = 0; i < n; ++i)
      if (Behaviour* b = v[i]; b && b->started_) b->lateUpdate();
  } else {
    for (size_t i = 0; i < n; ++i)
      if (Behaviour* b = v[i]; b && b->started_) (b->*hook)();
  }
  --listDepth_[list];
  if (listDirty_[list] && listDepth_[list] == 0) compactLists();
}

// Closes the gaps and keeps the order. Each listSlot_ must follow its entry: [A, null, B] becomes
// [A, B] and B's slot goes from 2 to 1.
void Engine::compactLists() {
  for (int l = 0; l < 3; ++l) {
    if (!listDirty_[l] || listDepth_[l] > 0) continue;
    auto& v = lists_[l];
    size_t w = 0;
    for (size_t r = 0; r < v.size(); ++r) {
      if (!v[r]) continue;
      v[r]->listSlot_[l] = static_cast<int>(w);
      v[w++] = v[r];
    }
    v.resize(w);
    listDirty_[l] = false;
  }
}

// Harmless to repeat: a slot of 0 or more means already listed, and startQueued_ prevents a second
// place in the start queue.
void Engine::behaviourTurnedOn(Behaviour& b) {
  for (int l = 0; l < 3; ++l) {
    if (!(b.hooks_ & kListHook[l]) || b.listSlot_[l] >= 0) continue;
    b.listSlot_[l] = static_cast<int>(lists_[l].size());
    lists_[l].push_back(&b);
  }
  if (!b.started_ && !b.startQueued_) {
    b.startQueued_ = true;
    startQueue_.emplace_back(&b);
  }
}

void Engine::behaviourTurnedOff(Behaviour& b) {
  for (int l = 0; l < 3; ++l) {
    if (b.listSlot_[l] < 0) continue;
    // Blanked, not erased, so the slots of the others and any pass under way stay right.
    lists_[l][static_cast<size_t>(b.listSlot_[l])] = nullptr;
    b.listSlot_[l] = -1;
    listDirty_[l] = true;
  }
  // The lists are compacted after they run, not here: switching off many
  // behaviours at once (a scene unload) stays linear.
}

void Engine::registerRoutine(std::shared_ptr<detail::RoutineEntry> entry) {
  routines_.push_back(std::move(entry));
}

int Engine::routineCount() const {
  int n = 0;
  for (auto& e : routines_) n += !(e->done || e->cancelled);
  return n;
}

// Handles the routines present at the start; ones added during the pass wait for a later pass.
void Engine::runRoutines(detail::WaitKind phase) {
  using detail::WaitKind;
  const size_t n = routines_.size();
  for (size_t i = 0; i < n; ++i) {
    // A copy of the pointer, since resuming may add routines and move the vector's storage.
    std::shared_ptr<detail::RoutineEntry> e = routines_[i];
    if (e->done || e->cancelled || e->running) continue;
    bool ready = false;
    if (phase == WaitKind::EndOfFrame) {
      ready = e->wait == WaitKind::EndOfFrame;
    } else if (e->frameSuspended < frame_) {
      switch (e->wait) {
        case WaitKind::NextFrame: ready = true; break;
        // Game time stands still at a time scale of 0, and so do these waits; real-time waits go
        // on.
        case WaitKind::GameTime: ready = time_ >= e->wakeAt; break;
        case WaitKind::RealTime: ready = realTime_ >= e->wakeAt; break;
        case WaitKind::Until: ready = !e->condition || e->condition(); break;
        default: break;
      }
    }
    if (ready) e->resume();
  }
}

// The engine owns the object and the reference is borrowed. engineSlot_ records its place in
// objects_, so that freeObject finds it without a search.
GameObject& Engine::createObject(std::string name, bool rect) {
  auto owned = std::make_unique<GameObject>(std::move(name), rect);
  GameObject& g = *owned;
  g.engineSlot_ = objects_.size();
  objects_.push_back(std::move(owned));
  g.scene_ = &scenes_->activeScene();
  g.scene_->addRoot(g);
  return g;
}

// Queues the object for processDestroys; -1 marks it as due at once. A delayed request does not
// set destroyRequested_, so the object is still found by searches and can be destroyed sooner by
// another call.
void Engine::destroy(Object& object, float delay) {
  if (dynamic_cast<Transform*>(&object)) return;  // a transform goes only with its object
  if (!object.alive() || object.destroyRequested_) return;
  if (delay > 0) {
    destroys_.push_back({Ref<Object>(&object), time_ + delay});
    return;
  }
  object.destroyRequested_ = true;
  destroys_.push_back({Ref<Object>(&object), -1});
}

// Moves the whole tree, from its root down, even when given a child, because scenes list roots and
// a tree cannot be split between two.
void Engine::dontDestroyOnLoad(GameObject& object) {
  GameObject* root = &object.transform().root()->gameObject();
  if (root->scene_ == &scenes_->persistentScene()) return;
  if (root->scene_) root->scene_->removeRoot(*root);
  std::vector<Transform*> stack{&root->transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    t->gameObject().scene_ = &scenes_->persistentScene();
    t->gameObject().persistent_ = true;
    for (Transform* c : t->children()) stack.push_back(c);
  }
  scenes_->persistentScene().addRoot(*root);
}

// Works in rounds, because hooks may ask for more destruction; due entries leave the queue before
// any hook runs. The limit of 64 rounds stops hooks that keep on creating and destroying from
// hanging the frame; what remains waits for the next call.
void Engine::processDestroys(bool all) {
  for (int guard = 0; guard < 64; ++guard) {
    std::vector<Ref<Object>> due;
    for (auto it = destroys_.begin(); it != destroys_.end();) {
      if (all || it->at < 0 || time_ >= it->at) {
        due.push_back(it->object);
        it = destroys_.erase(it);
      } else {
        ++it;
      }
    }
    if (due.empty()) return;
    for (auto& r : due) {
      Object* o = r.get();
      // Already gone, for example along with its parent earlier in this round.
      if (!o) continue;
      if (auto* g = dynamic_cast<GameObject*>(o)) {
        destroyGameObject(*g);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        destroyComponent(*c);
      }
    }
  }
}

void Engine::destroyNow(GameObject& object) {
  destroyGameObject(object);
}

// Goes through the subtree in phases: flag all, disable all, destroy hooks for all, then detach,
// tell the systems and free. For a parent P with child C the hooks run P.onDisable, C.onDisable,
// P.onDestroy, C.onDestroy, so each can still reach the other object.
void Engine::destroyGameObject(GameObject& root) {
  std::vector<GameObject*> subtree;
  std::vector<Transform*> stack{&root.transform()};
  while (!stack.empty()) {
    Transform* t = stack.back();
    stack.pop_back();
    subtree.push_back(&t->gameObject());
    for (Transform* c : t->children()) stack.push_back(c);
  }
  for (GameObject* g : subtree) g->destroyRequested_ = true;
  for (GameObject* g : subtree) {
    for (auto& c : g->components_) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (!b) continue;
      b->stopAllRoutines();
      if (b->on_) {
        // Cleared before the hook, so that a nested request from inside it does not run onDisable
        // twice.
        b->on_ = false;
        behaviourTurnedOff(*b);
        b->onDisable();
      }
    }
  }
  for (GameObject* g : subtree)
    for (auto& c : g->components_)
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->awoken_) {
        b->awoken_ = false;
        b->onDestroy();
      }
  // Detach the subtree root; the rest goes with it.
  if (Transform* p = root.transform().parent()) {
    std::erase(p->children_, &root.transform());
    root.transform().parent_ = nullptr;
  } else if (root.scene_) {
    root.scene_->removeRoot(root);
  }
  for (GameObject* g : subtree)
    for (size_t i = 0; i < systems_.size(); ++i) systems_[i]->objectDestroyed(*g);
  // Parents come before their children in subtree, so the reverse order frees children first.
  for (auto it = subtree.rbegin(); it != subtree.rend(); ++it) freeObject(**it);
}

void Engine::freeObject(GameObject& g) {
  // A hook may have switched a behaviour on again; its list entry must go before its memory does.
  for (auto& c : g.components_)
    if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->on_) behaviourTurnedOff(*b);
  size_t slot = g.engineSlot_;
  assert(slot < objects_.size() && objects_[slot].get() == &g);
  std::unique_ptr<GameObject> owned = std::move(objects_[slot]);
  // Fills the gap with the last object instead of shifting: freeing slot 1 of 5 moves the object
  // in slot 4 to slot 1. The order of objects_ therefore means nothing.
  if (slot + 1 != objects_.size()) {
    objects_[slot] = std::move(objects_.back());
    objects_[slot]->engineSlot_ = slot;
  }
  objects_.pop_back();
  owned->transform_->children_.clear();
  owned.reset();
}

// Runs the same hooks as for a whole object, for one component. The erase at the end frees it, so
// `c` must not be used afterwards.
void Engine::destroyComponent(Component& c) {
  GameObject& g = c.gameObject();
  if (auto* b = dynamic_cast<Behaviour*>(&c)) {
    b->stopAllRoutines();
    if (b->on_) {
      b->on_ = false;
      behaviourTurnedOff(*b);
      b->onDisable();
    }
    if (b->awoken_) {
      b->awoken_ = false;
      b->onDestroy();
    }
  }
  c.destroyRequested_ = true;
  // Only this one: other components of the object asked to go this frame are
  // still due for their own hooks.
  std::erase_if(g.components_, [&c](const std::unique_ptr<Component>& p) { return p.get() == &c; });
}

GameObject* Engine::findWithTag(std::string_view tag) const {
  GameObject* found = nullptr;
  forEachObject(false, [&](GameObject& o) {
    if (o.compareTag(tag)) found = &o;
    return found == nullptr;
  });
  return found;
}

std::vector<GameObject*> Engine::findAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  forEachObject(false, [&](GameObject& o) {
    if (o.compareTag(tag)) out.push_back(&o);
    return true;
  });
  return out;
}

GameObject* Engine::find(std::string_view name) const {
  GameObject* found = nullptr;
  forEachObject(false, [&](GameObject& o) {
    if (o.name() == name) found = &o;
    return found == nullptr;
  });
  return found;
}

namespace {

// The object and its descendants, depth first; false when `visit` stopped.
bool visitTree(GameObject& g, bool includeInactive, FunctionRef<bool(GameObject&)> visit) {
  if (g.destroyRequested()) return true;
  // An inactive object hides its whole subtree, but true lets the walk go on with its siblings.
  if (!includeInactive && !g.activeSelf()) return true;
  if (!visit(g)) return false;
  const std::vector<Transform*>& children = g.transform().children();
  for (size_t i = 0; i < children.size(); ++i)
    if (!visitTree(children[i]->gameObject(), includeInactive, visit)) return false;
  return true;
}

}  // namespace

// Splits at the first slash: "/A/B/C" looks for a root "A" and asks its transform for "B/C".
// Inactive roots count too. When a root has the name but not the rest of the path, the search goes
// on to the next root of that name.
GameObject* Engine::findByPath(std::string_view path) const {
  if (!path.empty() && path.front() == '/') path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  GameObject* found = nullptr;
  forEachObject(true, [&](GameObject& g) {
    if (!g.transform().parent() && g.name() == rootName) {
      if (slash == std::string_view::npos) {
        found = &g;
      } else if (Transform* t = g.transform().find(path.substr(slash + 1))) {
        found = &t->gameObject();
      }
    }
    return found == nullptr;
  });
  return found;
}

void Engine::forEachObject(bool includeInactive, FunctionRef<bool(GameObject&)> visit) const {
  scenes_->forEachLoaded([&](Scene& s) {
    const std::vector<GameObject*>& roots = s.roots();
    for (size_t i = 0; i < roots.size(); ++i)
      if (!visitTree(*roots[i], includeInactive, visit)) return false;
    return true;
  });
}

// Systems are not owned and are called in the order they were added; adding one twice has no
// effect. A system must be removed before it is destroyed.
void Engine::addSystem(EngineSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Engine::removeSystem(EngineSystem* system) {
  std::erase(systems_, system);
}

// May be called from any thread; the function runs on the thread that calls step(), early in the
// next frame and in posting order.
void Engine::post(std::function<void()> fn) {
  std::lock_guard lock(postMutex_);
  posted_.push_back(std::move(fn));
}

namespace {
template <class F>
void forEachActiveBehaviour(Engine& e, F f) {
  // Collected first and called afterwards, so hooks may change the scene freely. One destroyed
  // meanwhile is skipped, but one merely disabled meanwhile is still called.
  std::vector<Ref<Behaviour>> list;
  e.forEachObject(false, [&](GameObject& g) {
    for (auto& c : g.components())
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b && b->isActiveAndEnabled()) list.emplace_back(b);
    return true;
  });
  for (auto& r : list)
    if (Behaviour* b = r.get()) f(*b);
}
}  // namespace

void Engine::setApplicationPaused(bool paused) {
  forEachActiveBehaviour(*this, [paused](Behaviour& b) { b.onApplicationPause(paused); });
}

void Engine::quit() {
  if (!quitSent_) {
    // Set before the hooks, so a hook that calls quit() does not start them again. Later calls
    // just repeat the request, and a failed save is logged without keeping the game from quitting.
    quitSent_ = true;
    forEachActiveBehaviour(*this, [](Behaviour& b) { b.onApplicationQuit(); });
    if (Result<void> saved = prefs_->save(); !saved) log_->error(saved.error().message());
  }
  quitRequested_ = true;
}

}  // namespace plat
