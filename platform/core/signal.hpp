#pragma once
// A list of listeners called together: connect returns an id for
// disconnect; emit calls every listener connected when it starts, in the
// order they were connected, on a copy of the list, so a listener may
// connect, disconnect or destroy the signal's owner while it runs.
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace plat {

template <class... Args>
class Signal {
 public:
  using Listener = std::function<void(Args...)>;
  using Id = uint64_t;

  // Ids are never 0 and never reused by one signal.
  Id connect(Listener fn) {
    const Id id = next_++;
    listeners_.emplace_back(id, std::move(fn));
    return id;
  }
  // False when no listener has that id.
  bool disconnect(Id id) {
    for (auto it = listeners_.begin(); it != listeners_.end(); ++it) {
      if (it->first == id) {
        listeners_.erase(it);
        return true;
      }
    }
    return false;
  }
  void disconnectAll() { listeners_.clear(); }
  size_t listenerCount() const { return listeners_.size(); }

  void emit(Args... args) const {
    if (listeners_.empty()) return;
    auto copy = listeners_;
    for (auto& entry : copy) entry.second(args...);
  }

 private:
  std::vector<std::pair<Id, Listener>> listeners_;
  Id next_ = 1;
};

}  // namespace plat
