#pragma once
// Timed routines as C++20 coroutines. A function returning Routine may
// co_await the waits below, or another Routine (which then runs to its end
// first). Routines are started through Behaviour::startRoutine and belong to
// that behaviour.
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/block_pool.hpp"

namespace plat {

class Behaviour;
class Routine;

struct WaitSeconds {  // game time: does not advance while the time scale is 0
  float seconds;
};
struct WaitRealSeconds {  // real time since start-up
  float seconds;
};
struct WaitEndOfFrame {};  // after every late update of this frame
struct NextFrame {};       // the next frame's update phase
struct WaitUntil {         // checked once a frame, after the updates
  std::function<bool()> condition;
};

namespace detail {

enum class WaitKind { None, GameTime, RealTime, EndOfFrame, NextFrame, Until };

struct RoutineEntry;

struct RoutinePromise {
  RoutineEntry* entry = nullptr;                 // set when the routine is started
  std::coroutine_handle<RoutinePromise> parent;  // the routine awaiting this one

  // Frames come from the block pool: starting a routine in a steady frame
  // reuses the frame of one that ended.
  static void* operator new(std::size_t size) { return allocateBlock(size); }
  static void operator delete(void* frame, std::size_t size) noexcept { freeBlock(frame, size); }

  struct FinalAwaiter {
    bool await_ready() noexcept { return false; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept;
    void await_resume() noexcept {}
  };

  auto get_return_object();
  std::suspend_always initial_suspend() noexcept { return {}; }
  FinalAwaiter final_suspend() noexcept { return {}; }
  void return_void() {}
  void unhandled_exception() { std::terminate(); }

  struct WaitAwaiter {
    WaitKind kind;
    double value;
    std::function<bool()> condition;
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<RoutinePromise> h);
    void await_resume() const noexcept {}
  };
  WaitAwaiter await_transform(WaitSeconds w) { return {WaitKind::GameTime, w.seconds, {}}; }
  WaitAwaiter await_transform(WaitRealSeconds w) { return {WaitKind::RealTime, w.seconds, {}}; }
  WaitAwaiter await_transform(WaitEndOfFrame) { return {WaitKind::EndOfFrame, 0, {}}; }
  WaitAwaiter await_transform(NextFrame) { return {WaitKind::NextFrame, 0, {}}; }
  WaitAwaiter await_transform(WaitUntil w) { return {WaitKind::Until, 0, std::move(w.condition)}; }
  template <class R>
  requires std::is_same_v<std::remove_cvref_t<R>, plat::Routine>
  auto await_transform(R&& r);
};

// One started routine: the chain of coroutine frames from the outermost to
// the one that is waiting, and what it waits for.
struct RoutineEntry {
  std::coroutine_handle<RoutinePromise> outer;
  std::coroutine_handle<RoutinePromise> current;
  Behaviour* owner = nullptr;
  WaitKind wait = WaitKind::None;
  double wakeAt = 0;
  int frameSuspended = 0;
  std::function<bool()> condition;
  bool done = false;
  bool running = false;
  bool cancelled = false;

  ~RoutineEntry();
  void resume();
  void destroyFrames();
};

}  // namespace detail

class Routine {
 public:
  using promise_type = detail::RoutinePromise;
  Routine() = default;
  explicit Routine(std::coroutine_handle<promise_type> h) : handle_(h) {}
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() {
    if (handle_) handle_.destroy();
  }
  std::coroutine_handle<promise_type> release() { return std::exchange(handle_, {}); }
  bool valid() const { return static_cast<bool>(handle_); }

 private:
  std::coroutine_handle<promise_type> handle_;
};

inline auto detail::RoutinePromise::get_return_object() {
  return Routine(std::coroutine_handle<RoutinePromise>::from_promise(*this));
}

template <class R>
requires std::is_same_v<std::remove_cvref_t<R>, plat::Routine>
auto detail::RoutinePromise::await_transform(R&& r) {
  struct ChildAwaiter {
    std::coroutine_handle<RoutinePromise> child;
    bool await_ready() const noexcept { return !child; }
    std::coroutine_handle<> await_suspend(std::coroutine_handle<RoutinePromise> h) noexcept {
      child.promise().parent = h;
      child.promise().entry = h.promise().entry;
      h.promise().entry->current = child;
      return child;
    }
    void await_resume() const noexcept {}
  };
  return ChildAwaiter{r.release()};
}

// Tells whether a started routine is still running; empty when the start was refused.
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<detail::RoutineEntry> e) : entry_(std::move(e)) {}
  bool running() const {
    auto e = entry_.lock();
    return e && !e->done && !e->cancelled;
  }
  std::shared_ptr<detail::RoutineEntry> lock() const { return entry_.lock(); }

 private:
  std::weak_ptr<detail::RoutineEntry> entry_;
};

// Calls `fn` after `gameSeconds` of game time unless cancelled or the
// behaviour's object is deactivated or destroyed first.
RoutineHandle invokeLater(Behaviour& owner, float gameSeconds, std::function<void()> fn);
// Stops a started routine (or delayed call); nothing for an ended one.
void cancel(RoutineHandle& handle);

}  // namespace plat
