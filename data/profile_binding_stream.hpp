#pragma once
// The fast path of the save file: the stream of a TqFileData with a profile
// body (or of a profile alone, the cloud form) written and read directly
// from and into the game's objects, without the intermediate object graph.
// A save or a load then costs little beside the cipher.
//
// Write lays the records out as plat::nrbf::write does for the graph of the
// same object, which is how .NET's BinaryFormatter writes it: the root with
// id 1, then breadth first, ids in the order of first use, values
// (enumerations, obscured values, flag pairs) in place with ids below zero,
// metadata once per class, one empty array shared by the empty lists of an
// element type. Read through the general reader, the stream gives the same
// graph as the bindings make; tests hold the two paths to that.
//
// Read accepts only streams in that canonical form, or in the form the first
// writer gave them (values referred to and written as records of their own,
// ids in write order): the records in that order and with those layouts,
// each object referred to once before it is defined, but for the shared
// empty arrays. For any other stream (written by another program, damaged,
// hostile) it returns nullopt and the caller reads with the general reader
// and the bindings, which give the error. It never accepts a stream that
// the general path would refuse, and it gives the same objects (the fuzz
// target checks both).
#include <memory>
#include <optional>

#include "data/tq_file_data.hpp"
#include "data/user_data.hpp"
#include "platform/crypto/bytes.hpp"

namespace ProfileStream {

// Nullopt when the body is not a profile (or nothing): those bodies take the
// general path.
std::optional<plat::Bytes> Write(const TqFileData& file);
std::optional<plat::Bytes> Write(const UserData& user);

std::optional<std::shared_ptr<TqFileData>> ReadTqFileData(plat::ByteView stream);
std::optional<std::shared_ptr<UserData>> ReadUserData(plat::ByteView stream);

}  // namespace ProfileStream
