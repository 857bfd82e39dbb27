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
// array or a string. The layout follows .NET's own writer: the root record
// first, then every other class object and array as a top-level record in the
// order in which it was first referred to, each member or element that holds
// one being a MemberReference; strings are written in place. Object ids start
// at 1 and increase in write order (libraries take ids from the same count).
// The first object of a layout carries its metadata, later ones refer to it
// (ClassWithId).
//
// The graph must be well formed: each value fits the type its member or array
// declares (fitsType), each array's elements fit its record, strings are
// UTF-8, DateTime ticks are within .NET's range, back references are alive.
// A violation is a programming error and aborts with a message.
Bytes write(const Node& root, const WriteOptions& options = {});

}  // namespace plat::nrbf
