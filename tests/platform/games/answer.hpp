#pragma once
// Catches the answers of an asynchronous operation and the frame each came in.
#include <functional>
#include <optional>
#include <tuple>
#include <vector>

#include "platform/core/engine.hpp"

namespace tenring::testing {

template <class... A>
class Answer {
 public:
  std::function<void(A...)> callback() {
    return [this](A... a) {
      ++count_;
      frame_ = plat::Engine::current().frameCount();
      value_.emplace(std::move(a)...);
    };
  }
  int count() const { return count_; }
  int frame() const { return frame_; }
  bool has() const { return value_.has_value(); }
  const std::tuple<A...>& value() const { return *value_; }
  template <size_t I>
  const auto& get() const {
    return std::get<I>(*value_);
  }

 private:
  int count_ = 0;
  int frame_ = -1;
  std::optional<std::tuple<A...>> value_;
};

}  // namespace tenring::testing
