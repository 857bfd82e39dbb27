#pragma once
// Hash-table bodies of the save-file container: the runtime's untyped hash
// table (System.Collections.Hashtable), a dictionary from text to such
// tables, and TqFileBodyHashtable, a plain holder of one table. The version
// merge (TqFileData::versionControl) folds tables of a newer shipped default
// into a stored file's. No part of the game keeps such a body; they exist for
// files that do.
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/nrbf/node.hpp"

// Keys and values are object-graph values. Two keys are the same key when
// they are equal strings or equal primitives of one type, or the very same
// object or array (the runtime's default equality). Entries keep the order in
// which they were added. A null key is refused (set does nothing), as the
// runtime refuses it.
class TqHashtable {
 public:
  struct Entry {
    plat::nrbf::Node key;
    plat::nrbf::Node value;
  };

  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  bool empty() const { return entries_.empty(); }
  // The value under `key`, or nullptr.
  const plat::nrbf::Node* find(const plat::nrbf::Node& key) const;
  bool contains(const plat::nrbf::Node& key) const { return find(key) != nullptr; }
  // Adds the entry, or replaces the value of an existing key in place.
  void set(plat::nrbf::Node key, plat::nrbf::Node value);
  // Whether the key was there.
  bool remove(const plat::nrbf::Node& key);
  void clear() { entries_.clear(); }

  // Adds every key of `newer` that this table lacks, with newer's value
  // (shared, not copied).
  void appendFrom(const TqHashtable& newer);
  // appendFrom, then removes every key that `newer` lacks.
  void updateFrom(const TqHashtable& newer);

  static bool sameKey(const plat::nrbf::Node& a, const plat::nrbf::Node& b);

 private:
  std::vector<Entry> entries_;
};

// Dictionary<string, Hashtable>: tables by name, in the order added. A
// table may be null, as in the runtime.
class TqHashtableDictionary {
 public:
  using Entry = std::pair<std::string, std::shared_ptr<TqHashtable>>;

  const std::vector<Entry>& entries() const { return entries_; }
  std::size_t size() const { return entries_.size(); }
  std::shared_ptr<TqHashtable> find(std::string_view key) const;
  bool contains(std::string_view key) const;
  void set(std::string key, std::shared_ptr<TqHashtable> table);
  bool remove(std::string_view key);

  // New names are added with newer's table (shared); tables present on both
  // sides are merged with TqHashtable::appendFrom.
  void appendFrom(const TqHashtableDictionary& newer);
  // As appendFrom but merging with TqHashtable::updateFrom, then removes the
  // names that `newer` lacks.
  void updateFrom(const TqHashtableDictionary& newer);

 private:
  std::vector<Entry> entries_;
};

// A plain holder of one hash table.
class TqFileBodyHashtable {
 public:
  std::shared_ptr<TqHashtable> fileBody = std::make_shared<TqHashtable>();

  // Empties the table, then replaces it with a deep copy of `newData`
  // (TqUtility::DeepCopy of its graph), so nothing is shared with it.
  void versionOverwrite(const TqHashtable& newData);
  // Adds every key of `newData` that the table lacks.
  void versionAppend(const TqHashtable& newData);
  // versionAppend, then removes every key that `newData` lacks.
  void versionUpdate(const TqHashtable& newData);
};
