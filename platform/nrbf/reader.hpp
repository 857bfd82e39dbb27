#pragma once
// Parses a .NET Remoting Binary Format stream into an object graph.
#include "platform/core/result/result.hpp"
#include "platform/nrbf/graph.hpp"
#include "platform/nrbf/types.hpp"

#include <cstddef>

namespace plat::nrbf {

// Bounds on what one stream may make the reader build. Exceeding one is an
// error, like any other fault of the stream.
struct ReadLimits {
  std::size_t maxInputBytes = std::size_t{64} << 20;
  // Levels of records nested inside one another, and levels of class objects
  // and arrays on any path of the resolved graph (the root is level 1).
  std::size_t maxDepth = 64;
  // Records that define an object: class objects, arrays and strings.
  std::size_t maxObjects = 1'000'000;
  // Array elements, summed over all arrays.
  std::size_t maxArrayElements = 1'000'000;
};

// The graph under the stream's root (a class object, an array or a string).
// `bytes` is untrusted: every length and count is checked against the input
// that is left before anything is allocated for it. The stream must start with
// the header (version 1.0), end with MessageEnd and nothing after it, use only
// known record, binary and primitive types, define every object it refers to
// and every library and metadata record before use, and stay within `limits`.
// Class records without member types (ClassWithMembers, SystemClassWithMembers),
// arrays of other shapes than rank-1 Single or Jagged, and method-call records
// are refused. Strings must be UTF-8.
//
// References are resolved after the whole stream is read, so they may point
// forwards. Records not reachable from the root are checked and dropped. An
// edge that closes a cycle becomes a back reference (see node.hpp). A class
// record with an id below zero gives an object of a value type
// (ClassObject::isValueType).
//
// A fault is returned as an Error whose place is the byte offset at which it
// was found ("byte 24") and whose cause says what was wrong; nothing is
// thrown.
Result<Node> read(ByteView bytes, const ReadLimits& limits = {});

}  // namespace plat::nrbf
