#pragma once
// The shared behaviour of the authored catalogue records (items, option
// pictures, seasons, boosts, venues): inert scene objects that register
// themselves in an engine-wide dictionary when created and then switch
// their object off.
//
// Registration happens in awake, the first time the record's object is
// active, and only once the boot scene has run (StartFlagState::isStart()):
// a record made before that stays out of the dictionary. A key that is
// already present keeps its first record; the later one is never listed.
// A registered record that is destroyed removes itself from its dictionary
// and from every list, so the dictionaries never hold a dead record.
#include <algorithm>
#include <map>
#include <vector>

#include "data/start_flag_state.hpp"

namespace catalogue_detail {

// Adds `record` under `key` unless the key is taken. True when it was added.
template <class Key, class T, class Cmp>
bool Register(std::map<Key, T*, Cmp>& dict, const Key& key, T* record) {
  if (!StartFlagState::isStart()) return false;
  return dict.emplace(key, record).second;
}

// Removes `record` from `dict` (only where it is the registered one) and
// from each list.
template <class Key, class T, class Cmp, class... Lists>
void Unregister(std::map<Key, T*, Cmp>& dict, T* record, Lists&... lists) {
  for (auto it = dict.begin(); it != dict.end();) {
    if (it->second == record)
      it = dict.erase(it);
    else
      ++it;
  }
  (std::erase(lists, record), ...);
}

// The records of `dict` in ascending key order, optionally filtered.
template <class Key, class T, class Cmp, class Pred>
std::vector<T*> SortedRecords(const std::map<Key, T*, Cmp>& dict, Pred keep) {
  std::vector<T*> out;
  for (const auto& [key, record] : dict)
    if (keep(*record)) out.push_back(record);
  return out;
}

}  // namespace catalogue_detail
