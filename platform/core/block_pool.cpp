#include "platform/core/block_pool.hpp"

#include <array>
#include <mutex>
#include <new>

namespace plat::detail {

namespace {

// Size classes of 32 bytes: what malloc would round to anyway, and enough
// for the few frame sizes a game's routines have.
constexpr std::size_t kGrain = 32;
constexpr std::size_t kClasses = kMaxPooledBlock / kGrain;

struct FreeBlock {
  FreeBlock* next;
};

struct Pools {
  std::mutex mutex;
  std::array<FreeBlock*, kClasses> free{};
};

Pools& pools() {
  // Never destroyed: frames may be freed by static destructors at exit.
  static Pools* p = new Pools;  // NOLINT(cppcoreguidelines-owning-memory): owned by the process, on purpose
  return *p;
}

std::size_t classOf(std::size_t size) {
  return (size + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* allocateBlock(std::size_t size) {
  if (size == 0) size = 1;
  if (!kBlockPooling || size > kMaxPooledBlock) return ::operator new(size);
  const std::size_t c = classOf(size);
  {
    Pools& p = pools();
    std::lock_guard lock(p.mutex);
    if (FreeBlock* b = p.free[c]) {
      p.free[c] = b->next;
      return b;
    }
  }
  return ::operator new((c + 1) * kGrain);
}

void freeBlock(void* block, std::size_t size) noexcept {
  if (!block) return;
  if (size == 0) size = 1;
  if (!kBlockPooling || size > kMaxPooledBlock) {
    ::operator delete(block);
    return;
  }
  const std::size_t c = classOf(size);
  Pools& p = pools();
  std::lock_guard lock(p.mutex);
  auto* b = static_cast<FreeBlock*>(block);
  b->next = p.free[c];
  p.free[c] = b;
}

}  // namespace plat::detail
