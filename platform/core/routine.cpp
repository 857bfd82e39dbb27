/*
 * Runs started routines as chains of coroutine frames, tracked by an entry that knows the
 * innermost one. Resuming the entry runs that frame until it waits, which records the wake
 * condition in the entry, or ends, which passes control to its parent. Stopping marks the entry
 * cancelled and frees the chain, at once or after the running step.
 */
#include "platform/core/routine.hpp"

#include "platform/core/engine.hpp"

namespace plat {

namespace detail {

std::coroutine_handle<> RoutinePromise::FinalAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept {
  RoutinePromise& p = h.promise();
  if (p.parent) {
    // A nested routine ended: its frame goes, the one that awaited it goes on.
    std::coroutine_handle<RoutinePromise> parent = p.parent;
    // `p` lives in the frame destroyed next, so the entry is updated first and `parent` is a local
    // copy.
    if (p.entry) p.entry->current = parent;
    h.destroy();
    return parent;
  }
  // The outermost frame stays suspended here; resume() sees `done` once control returns to it and
  // frees the frame.
  if (p.entry) p.entry->done = true;
  return std::noop_coroutine();
}

void RoutinePromise::WaitAwaiter::await_suspend(std::coroutine_handle<RoutinePromise> h) {
  RoutineEntry* e = h.promise().entry;
  Engine& engine = Engine::current();
  e->wait = kind;
  e->frameSuspended = engine.frameCount();
  e->condition = std::move(condition);
  // Stored as an absolute time: waiting 2 seconds at 12.5 gives 14.5.
  if (kind == WaitKind::GameTime) e->wakeAt = engine.timeAsDouble() + value;
  if (kind == WaitKind::RealTime) e->wakeAt = engine.realtimeAsDouble() + value;
}

RoutineEntry::~RoutineEntry() {
  destroyFrames();
}

void RoutineEntry::resume() {
  if (done || cancelled || !current) return;
  // A routine may cancel itself while it runs; this flag makes destroyFrames() leave its frame
  // alone until the check below.
  running = true;
  wait = WaitKind::None;
  current.resume();
  running = false;
  if (cancelled || done) destroyFrames();
}

void RoutineEntry::destroyFrames() {
  if (running) return;  // the frame that runs now is freed when it suspends
  // Free from the innermost frame outwards; finished nested frames already went.
  std::coroutine_handle<RoutinePromise> h = current;
  while (h) {
    // Read before destroy(), which frees the promise holding it.
    std::coroutine_handle<RoutinePromise> parent = h.promise().parent;
    h.destroy();
    h = parent;
  }
  current = {};
  outer = {};
}

}  // namespace detail

RoutineHandle Behaviour::startRoutine(Routine routine) {
  // On refusal the parameter still owns the frame and frees it.
  if (!routine.valid() || !gameObject().activeInHierarchy() || destroyRequested()) return {};
  auto entry = std::allocate_shared<detail::RoutineEntry>(detail::BlockAllocator<detail::RoutineEntry>{});
  entry->outer = entry->current = routine.release();
  // Must precede the first resume, because waits reach the entry through the promise.
  entry->outer.promise().entry = entry.get();
  entry->owner = this;
  routines_.push_back(entry);
  Engine::current().registerRoutine(entry);
  RoutineHandle handle{entry};
  // Runs up to the first wait before returning, so the handle may already report an ended routine.
  entry->resume();
  return handle;
}

void Behaviour::stopRoutine(RoutineHandle& handle) {
  cancel(handle);
}

void Behaviour::stopAllRoutines() {
  // Taken out first, so destructors run by freeing frames cannot disturb the loop.
  auto list = std::move(routines_);
  routines_.clear();
  for (auto& e : list) {
    e->cancelled = true;
    // The engine sweeps the entry later, perhaps after this behaviour is freed.
    e->owner = nullptr;
    e->destroyFrames();
  }
}

void cancel(RoutineHandle& handle) {
  if (auto e = handle.lock()) {
    e->cancelled = true;
    e->destroyFrames();
    // The locked `e` keeps the entry alive through this erase.
    if (Behaviour* owner = e->owner) std::erase(owner->routines_, e);
    e->owner = nullptr;
  }
}

namespace {
// Taken by value, so both parameters live in the coroutine frame during the wait.
Routine delayed(float seconds, std::function<void()> fn) {
  co_await WaitSeconds{seconds};
  fn();
}
}  // namespace

RoutineHandle invokeLater(Behaviour& owner, float gameSeconds, std::function<void()> fn) {
  return owner.startRoutine(delayed(gameSeconds, std::move(fn)));
}

}  // namespace plat
