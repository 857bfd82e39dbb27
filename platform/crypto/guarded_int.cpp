#include "platform/crypto/guarded_int.hpp"

#include <atomic>
#include <cassert>
#include <random>

namespace plat {

namespace {

std::uint64_t seedFromDevice() {
  std::random_device device;
  return (static_cast<std::uint64_t>(device()) << 32) ^ device();
}

// SplitMix64 over an atomic counter: cheap, thread-safe, and good enough to
// make keys differ between instances and runs.
std::uint32_t drawKeyBits() {
  static std::atomic<std::uint64_t> state{seedFromDevice()};
  std::uint64_t z = state.fetch_add(0x9E3779B97F4A7C15ull, std::memory_order_relaxed) + 0x9E3779B97F4A7C15ull;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  z ^= z >> 31;
  return static_cast<std::uint32_t>(z >> 32);
}

std::int32_t keyFor(std::int32_t v) {
  for (;;) {
    const auto key = static_cast<std::int32_t>(drawKeyBits());
    if (key != 0 && key != v) return key;
  }
}

std::int32_t wrap(std::uint32_t bits) {
  return static_cast<std::int32_t>(bits);
}
std::uint32_t bits(std::int32_t v) {
  return static_cast<std::uint32_t>(v);
}

}  // namespace

GuardedInt::GuardedInt(std::int32_t v) {
  store(v);
}

void GuardedInt::store(std::int32_t v) {
  key_ = keyFor(v);
  hidden_ = v ^ key_;
}

GuardedInt& GuardedInt::operator=(std::int32_t v) {
  store(v);
  return *this;
}

GuardedInt& GuardedInt::operator+=(std::int32_t rhs) {
  store(wrap(bits(value()) + bits(rhs)));
  return *this;
}

GuardedInt& GuardedInt::operator-=(std::int32_t rhs) {
  store(wrap(bits(value()) - bits(rhs)));
  return *this;
}

GuardedInt& GuardedInt::operator*=(std::int32_t rhs) {
  store(wrap(bits(value()) * bits(rhs)));
  return *this;
}

GuardedInt& GuardedInt::operator/=(std::int32_t rhs) {
  assert(rhs != 0 && "GuardedInt: division by zero");
  const std::int32_t v = value();
  // INT32_MIN / -1 overflows; wrap it like the other operators.
  store(rhs == -1 ? wrap(0u - bits(v)) : v / rhs);
  return *this;
}

GuardedInt& GuardedInt::operator%=(std::int32_t rhs) {
  assert(rhs != 0 && "GuardedInt: remainder by zero");
  const std::int32_t v = value();
  store(rhs == -1 ? 0 : v % rhs);
  return *this;
}

GuardedInt& GuardedInt::operator++() {
  return *this += 1;
}
GuardedInt& GuardedInt::operator--() {
  return *this -= 1;
}

GuardedInt GuardedInt::operator++(int) {
  GuardedInt before = *this;
  *this += 1;
  return before;
}

GuardedInt GuardedInt::operator--(int) {
  GuardedInt before = *this;
  *this -= 1;
  return before;
}

GuardedInt GuardedInt::fromParts(std::int32_t cryptoKey, std::int32_t hiddenValue) {
  GuardedInt g;
  const std::int32_t v = cryptoKey ^ hiddenValue;
  if (cryptoKey == 0 || cryptoKey == v) {
    g.store(v);
  } else {
    g.key_ = cryptoKey;
    g.hidden_ = hiddenValue;
  }
  return g;
}

}  // namespace plat
