#pragma once
// A list that keeps its first N elements inside itself and only the rest on
// the heap: for the short snapshots that the frame loop takes (the receivers
// of a message, the children of an object being switched on), which would
// otherwise allocate every time.
#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace plat {

template <class T, std::size_t N>
class SmallList {
 public:
  void push_back(T value) {
    if (size_ < N)
      kept_[size_] = std::move(value);
    else
      more_.push_back(std::move(value));
    ++size_;
  }
  std::size_t size() const { return size_; }
  bool empty() const { return size_ == 0; }
  T& operator[](std::size_t i) { return i < N ? kept_[i] : more_[i - N]; }
  const T& operator[](std::size_t i) const { return i < N ? kept_[i] : more_[i - N]; }

 private:
  std::array<T, N> kept_{};
  std::vector<T> more_;
  std::size_t size_ = 0;
};

}  // namespace plat
