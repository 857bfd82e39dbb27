#pragma once
// Serialises an object graph to the .NET Remoting Binary Format.
#include "platform/nrbf/graph.hpp"
#include "platform/nrbf/types.hpp"

namespace plat::nrbf {

struct WriteOptions {
  // Also write an equal string once and refer to it afterwards, not only a
  // string node that is shared. Smaller output; .NET itself shares by
  // identity only.
  bool shareEqualStrings = false;
};

// The stream for the graph under `root`, which must be a class object, an
// array or a string, laid out as .NET's BinaryFormatter lays out the same
// graph: the root first with id 1, then every other class object and array
// as a record of its own at the top level, in the order in which it was first
// referred to, each member or element that holds one being a
// MemberReference. Strings are written in place where they are first met.
// A value of a value type (ClassObject::isValueType) is written in place in a
// slot that declares its type, with an id below zero. Ids are handed out as
// objects are first referred to, from one count shared with the libraries
// and the values in place; an object referred to again takes a number that
// is then left unused, as in .NET. A library's record comes before the
// first record that needs it. The first object of a layout carries its
// metadata, later ones refer to it (ClassWithId); runs of nulls in a single
// array are folded into the null-multiple records.
//
// The graph must be well formed: each value fits the type its member or array
// declares (fitsType), each array's elements fit its record, strings are
// UTF-8, DateTime ticks are within .NET's range, back references are alive,
// no value holds itself. A violation is a programming error and aborts with a
// message.
Bytes write(const Node& root, const WriteOptions& options = {});

}  // namespace plat::nrbf
