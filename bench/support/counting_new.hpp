#pragma once
// Counts the program's heap allocations. Linking counting_new.cpp into a
// program replaces the global operator new and delete with ones that count
// every allocation (on any thread) and then use malloc and free; nothing
// else changes. Only a benchmark or test program that measures allocations
// links it.
#include <cstdint>

namespace tenring::alloc {

// Allocations through any form of operator new since the program started.
std::uint64_t count();

// The allocations made while `fn` runs (on every thread, so work that other
// threads do meanwhile counts too).
template <class Fn>
std::uint64_t countDuring(Fn&& fn) {
  const std::uint64_t before = count();
  fn();
  return count() - before;
}

}  // namespace tenring::alloc
