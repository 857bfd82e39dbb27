#pragma once
// The object graph that the NRBF reader produces and the writer consumes:
// Node values (node.hpp), class objects with their shared layouts
// (class_object.hpp) and arrays (array_object.hpp), with the helpers that
// build, search, type-check and compare graphs.
#include "platform/nrbf/array_object.hpp"
#include "platform/nrbf/class_object.hpp"
#include "platform/nrbf/node.hpp"
#include "platform/nrbf/types.hpp"

#include <memory>
#include <string_view>
#include <vector>

namespace plat::nrbf {

// A class object node.
Node makeObject(std::shared_ptr<const ClassLayout> layout, std::vector<Node> values);
// A class object node of a value type (see ClassObject::isValueType).
Node makeValue(std::shared_ptr<const ClassLayout> layout, std::vector<Node> values);
// A single-dimension array of that element type, written with the compact
// record when there is one (primitive, string, object elements) and the
// general record otherwise.
Node makeArray(TypeInfo elementType, std::vector<Node> elements);
// An array written with the general record.
Node makeBinaryArray(BinaryArrayType shape, TypeInfo elementType, std::vector<Node> elements);

// The member's value when `object` is a class object that has it, else nullptr.
const Node* member(const Node& object, std::string_view name);

// Whether `value` may be stored where `type` is declared: a primitive slot
// takes a primitive of exactly its type; a string slot a string or null; an
// array slot null or an array of the matching element type; an object or
// class slot anything.
bool fitsType(const TypeInfo& type, const Node& value);

// Whether two graphs have the same shape: equal primitives (floating point by
// bits), equal strings, class objects of equal layout with equal values,
// arrays of equal record, shape, element type and elements, and the same
// pattern of sharing (an object shared in one graph is shared at the same
// places in the other). Back references count as ordinary edges. Whether an
// object is of a value type is not compared: a value boxed in an Object slot
// reads back as an ordinary object.
bool sameGraph(const Node& a, const Node& b);

}  // namespace plat::nrbf
