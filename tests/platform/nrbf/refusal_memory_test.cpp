// A refused stream frees everything the reader built for it. The objects a
// stream defines may point at each other in a cycle before the reader has
// turned the closing edge into a back reference; a refusal at that moment
// must not leave the cycle behind.
//
// This program replaces the global allocation functions with counting ones,
// so that a leak shows as allocations still live after the read, with or
// without a sanitizer. It has a program of its own for that reason.
#include "platform/nrbf/reader.hpp"
#include "tests/platform/nrbf/stream_builder.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <functional>
#include <new>
#include <string>

// This file replaces the global allocator: it must manage raw memory.
// NOLINTBEGIN(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
namespace {

std::atomic<long> gLive{0};

void* allocate(std::size_t n) {
  void* p = std::malloc(n ? n : 1);
  if (!p) throw std::bad_alloc();
  gLive.fetch_add(1, std::memory_order_relaxed);
  return p;
}

void release(void* p) noexcept {
  if (!p) return;
  gLive.fetch_sub(1, std::memory_order_relaxed);
  std::free(p);
}

}  // namespace

void* operator new(std::size_t n) {
  return allocate(n);
}
void* operator new[](std::size_t n) {
  return allocate(n);
}
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
  try {
    return allocate(n);
  } catch (...) {
    return nullptr;
  }
}
void operator delete(void* p) noexcept {
  release(p);
}
void operator delete[](void* p) noexcept {
  release(p);
}
void operator delete(void* p, std::size_t) noexcept {
  release(p);
}
void operator delete[](void* p, std::size_t) noexcept {
  release(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
  release(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
  release(p);
}

namespace {

using namespace plat::nrbf;
using nrbf_test::StreamBuilder;
using Rt = RecordType;

// Allocations still live after `read` of `bytes` returned and its result is
// gone; `refused` tells whether the stream was refused.
long leftAfterRead(const plat::Bytes& bytes, const ReadLimits& limits, bool& refused) {
  const long before = gLive.load();
  {
    const auto r = read(bytes, limits);
    refused = !r.ok();
  }
  return gLive.load() - before;
}

// A class record with one Object member, id `id`, class `name`.
StreamBuilder& holder(StreamBuilder& b, std::int32_t id, std::string_view name, std::string_view member) {
  return b.record(Rt::SystemClassWithMembersAndTypes).i32(id).str(name).i32(1).str(member).u8(2);
}

// Root 1 refers to 3; top-level 2 holds 3 in place; 3 refers back to 2. The
// reader walks 1 -> 3 -> 2 and meets 3 again inside 2, which closes the
// cycle; a refusal before that leaves 2 and 3 holding each other.
StreamBuilder cycleThroughAnInnerRecord(bool stringMemberFirst) {
  StreamBuilder b;
  b.header(1);
  holder(b, 1, "R", "m").record(Rt::MemberReference).i32(3);
  if (stringMemberFirst) {
    // 2's first member is a String that refers to the root, a class object:
    // refused when the walk reaches it, before the inner record.
    b.record(Rt::SystemClassWithMembersAndTypes).i32(2).str("T").i32(2).str("s").str("c").u8(1).u8(2);
    b.record(Rt::MemberReference).i32(1);
  } else {
    holder(b, 2, "T", "c");
  }
  holder(b, 3, "C", "t").record(Rt::MemberReference).i32(2);
  return b.end();
}

// Objects 1..n in a ring, each referring to the next and the last to the first.
StreamBuilder ring(int n) {
  StreamBuilder b;
  b.header(1);
  holder(b, 1, "N", "next").record(Rt::MemberReference).i32(2);
  for (int i = 2; i <= n; ++i)
    b.record(Rt::ClassWithId).i32(i).i32(1).record(Rt::MemberReference).i32(i < n ? i + 1 : 1);
  return b.end();
}

struct Case {
  const char* name;
  std::function<StreamBuilder()> make;
  ReadLimits limits;
  bool refused;
};

TEST(NrbfRefusal, FreesEverythingTheStreamBuilt) {
  const Case cases[] = {
      {"cycle, refused by the depth limit on the walk", [] { return cycleThroughAnInnerRecord(false); },
       ReadLimits{.maxDepth = 2}, true},
      {"cycle, refused by a type fault on the walk", [] { return cycleThroughAnInnerRecord(true); }, ReadLimits{},
       true},
      {"ring, refused by the depth limit", [] { return ring(8); }, ReadLimits{.maxDepth = 4}, true},
      {"ring, refused after its last record", [] { return ring(8).u8(0); }, ReadLimits{}, true},
      // The same streams accepted: the graph is freed with its root.
      {"cycle accepted", [] { return cycleThroughAnInnerRecord(false); }, ReadLimits{}, false},
      {"ring accepted", [] { return ring(8); }, ReadLimits{}, false},
  };
  for (const Case& c : cases) {
    const plat::Bytes bytes = c.make().get();
    bool refused = false;
    const long left = leftAfterRead(bytes, c.limits, refused);
    EXPECT_EQ(refused, c.refused) << c.name;
    EXPECT_EQ(left, 0) << c.name << ": allocations left behind";
  }
}

}  // namespace
// NOLINTEND(cppcoreguidelines-no-malloc,cppcoreguidelines-owning-memory)
