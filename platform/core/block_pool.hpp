#pragma once
// Memory for what routines are made of (coroutine frames and the entries
// that track them). A freed block is kept for the next request of its size
// class instead of going back to the heap, so a frame that starts and ends
// routines allocates nothing once as many of that size have been alive at
// once before. Blocks larger than kMaxPooledBlock come from the heap.
//
// The kept blocks are a cache of the process, not engine state: they are
// never handed back, and nothing about them is visible to game code. Any
// thread may allocate and free.
#include <cstddef>

namespace plat::detail {

constexpr std::size_t kMaxPooledBlock = 2048;

// Under the address sanitizer every block comes from the heap and goes back
// to it, so that a frame used after it was freed is still caught.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool kBlockPooling = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
inline constexpr bool kBlockPooling = false;
#else
inline constexpr bool kBlockPooling = true;
#endif
#else
inline constexpr bool kBlockPooling = true;
#endif

void* allocateBlock(std::size_t size);
// `size` is the size the block was allocated with.
void freeBlock(void* block, std::size_t size) noexcept;

// For std::allocate_shared.
template <class T>
struct BlockAllocator {
  using value_type = T;
  BlockAllocator() = default;
  template <class U>
  BlockAllocator(const BlockAllocator<U>&) noexcept {}  // NOLINT(google-explicit-constructor)
  T* allocate(std::size_t n) { return static_cast<T*>(allocateBlock(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { freeBlock(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const BlockAllocator<U>&) const noexcept {
    return true;
  }
};

}  // namespace plat::detail
