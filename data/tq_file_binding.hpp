#pragma once
// The save-file container in object-graph form: TqFileData with its header
// members and its body, and the hash-table bodies in the runtime's layouts
// (System.Collections.Hashtable, Dictionary<string, Hashtable>). The profile
// body is bound by profile_binding.hpp. Reading has the same contract as
// there: a graph from a file is checked, and a fault is a returned error.
#include <memory>

#include "data/profile_binding.hpp"
#include "data/save_file_error.hpp"
#include "data/tq_file_body_hashtable.hpp"
#include "data/tq_file_data.hpp"
#include "platform/nrbf/node.hpp"

namespace TqFileBinding {

// A table of more entries is refused as damaged: no file of the game holds
// one, and the merge is quadratic in the entries.
inline constexpr std::size_t kMaxHashtableEntries = 4096;

plat::nrbf::Node TqFileDataGraph(const TqFileData& file);
// Foreign when the root is not a TqFileData; Invalid when a member of it or
// of a body it knows is wrong. A body of a class it does not know is kept as
// its graph.
plat::Result<std::shared_ptr<TqFileData>> TqFileDataFromGraph(const plat::nrbf::Node& root);

plat::nrbf::Node BodyGraph(const TqFileBody& body);
// The body bound to its class when it is one of the known ones.
plat::Result<TqFileBody> BodyFromGraph(const plat::nrbf::Node& node);

plat::nrbf::Node HashtableGraph(const TqHashtable& table);
plat::Result<std::shared_ptr<TqHashtable>> HashtableFromGraph(const plat::nrbf::Node& node);
plat::nrbf::Node HashtableDictionaryGraph(const TqHashtableDictionary& dictionary);
plat::Result<std::shared_ptr<TqHashtableDictionary>> HashtableDictionaryFromGraph(const plat::nrbf::Node& node);
plat::nrbf::Node FileBodyHashtableGraph(const TqFileBodyHashtable& body);
plat::Result<std::shared_ptr<TqFileBodyHashtable>> FileBodyHashtableFromGraph(const plat::nrbf::Node& node);

// The runtime's bucket count of a Hashtable filled by adding `count` keys.
int32_t HashtableSize(std::size_t count);

}  // namespace TqFileBinding

// The classes that can be the root of a stream, for TqFileManager's generic
// operations (ToByteArray<T>, ByteArrayToObject<T>...): Graph gives the
// object's graph, FromGraph reads one back, Foreign when the root is another
// class.
template <class T>
struct TqGraphBinding;

template <>
struct TqGraphBinding<UserData> {
  static plat::nrbf::Node Graph(const UserData& v) { return ProfileBinding::UserDataGraph(v); }
  static plat::Result<std::shared_ptr<UserData>> FromGraph(const plat::nrbf::Node& n) {
    return ProfileBinding::UserDataFromGraph(n);
  }
};
template <>
struct TqGraphBinding<TqFileData> {
  static plat::nrbf::Node Graph(const TqFileData& v) { return TqFileBinding::TqFileDataGraph(v); }
  static plat::Result<std::shared_ptr<TqFileData>> FromGraph(const plat::nrbf::Node& n) {
    return TqFileBinding::TqFileDataFromGraph(n);
  }
};
template <>
struct TqGraphBinding<TqHashtable> {
  static plat::nrbf::Node Graph(const TqHashtable& v) { return TqFileBinding::HashtableGraph(v); }
  static plat::Result<std::shared_ptr<TqHashtable>> FromGraph(const plat::nrbf::Node& n) {
    return TqFileBinding::HashtableFromGraph(n);
  }
};
template <>
struct TqGraphBinding<TqHashtableDictionary> {
  static plat::nrbf::Node Graph(const TqHashtableDictionary& v) { return TqFileBinding::HashtableDictionaryGraph(v); }
  static plat::Result<std::shared_ptr<TqHashtableDictionary>> FromGraph(const plat::nrbf::Node& n) {
    return TqFileBinding::HashtableDictionaryFromGraph(n);
  }
};
template <>
struct TqGraphBinding<TqFileBodyHashtable> {
  static plat::nrbf::Node Graph(const TqFileBodyHashtable& v) { return TqFileBinding::FileBodyHashtableGraph(v); }
  static plat::Result<std::shared_ptr<TqFileBodyHashtable>> FromGraph(const plat::nrbf::Node& n) {
    return TqFileBinding::FileBodyHashtableFromGraph(n);
  }
};
