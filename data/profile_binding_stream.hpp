#pragma once
// The fast path of the save file: the stream of a TqFileData with a profile
// body (or of a profile alone, the cloud form) written and read directly
// from and into the game's objects, without the intermediate object graph.
// A save or a load then costs little beside the cipher.
//
// Write lays the records out as plat::nrbf::write does for the graph of the
// same object (breadth first, ids in write order, metadata once per class),
// with one difference .NET needs: the obscured value of a flag pair, a value
// type inside a value type, is written in place rather than referred to, as
// .NET's own writer does (its reader loses such a value when it is referred
// to). Read through the general reader, the stream gives the same graph as
// the bindings make; tests hold the two paths to that.
//
// Read accepts only streams in that canonical form: the records in the order
// and with the layouts Write produces, each object referred to once, before
// it is defined (the flag values in place or referred to). For any other stream (written by another program, damaged,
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
