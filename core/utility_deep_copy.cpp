#include <cassert>
#include <limits>
#include <utility>

#include "core/utility.hpp"
#include "platform/nrbf/nrbf.hpp"

namespace TqUtility {

plat::nrbf::Node DeepCopy(const plat::nrbf::Node& original) {
  using plat::nrbf::Node;
  // Null and primitives are plain values already.
  if (original.kind() == Node::Kind::Null || original.kind() == Node::Kind::Primitive) return original;
  // The same copy a save and a load would make, sharing and cycles included.
  const plat::Bytes bytes = plat::nrbf::write(original);
  plat::nrbf::ReadLimits unbounded;
  unbounded.maxInputBytes = std::numeric_limits<std::size_t>::max();
  unbounded.maxDepth = std::numeric_limits<std::size_t>::max();
  unbounded.maxObjects = std::numeric_limits<std::size_t>::max();
  unbounded.maxArrayElements = std::numeric_limits<std::size_t>::max();
  auto copy = plat::nrbf::read(bytes, unbounded);
  assert(copy.ok() && "the reader refused what the writer wrote");
  return std::move(copy).value();
}

}  // namespace TqUtility
