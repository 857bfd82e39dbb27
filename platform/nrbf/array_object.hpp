#pragma once
// An array of an object graph.
#include "platform/nrbf/node.hpp"
#include "platform/nrbf/types.hpp"

#include <cstdint>
#include <vector>

namespace plat::nrbf {

// Which record an array is written with.
enum class ArrayRecord : std::uint8_t {
  SinglePrimitive,  // elementType is Primitive; elements are primitives of that type
  SingleString,     // elementType is String; elements are strings or null
  SingleObject,     // elementType is Object; elements are anything
  Binary,           // general record: shape Single or Jagged, any elementType
};

// A rank-1 array: its elements, their declared type and the record it is
// written with.
struct ArrayObject {
  ArrayRecord record = ArrayRecord::SingleObject;
  BinaryArrayType shape = BinaryArrayType::Single;  // Binary only
  TypeInfo elementType = TypeInfo::objectType();
  std::vector<Node> elements;
};

}  // namespace plat::nrbf
