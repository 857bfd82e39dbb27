#include "data/tq_file_body_hashtable.hpp"

#include <algorithm>

#include "core/utility.hpp"
#include "data/tq_file_binding.hpp"
#include "platform/nrbf/graph.hpp"

using plat::nrbf::Node;

bool TqHashtable::sameKey(const Node& a, const Node& b) {
  if (a.kind() != b.kind()) return false;
  switch (a.kind()) {
    case Node::Kind::Null: return true;
    case Node::Kind::Primitive:
    case Node::Kind::String: return plat::nrbf::sameGraph(a, b);
    case Node::Kind::Object:
    case Node::Kind::Array: return a.identity() == b.identity();
  }
  return false;
}

const Node* TqHashtable::find(const Node& key) const {
  for (const Entry& e : entries_)
    if (sameKey(e.key, key)) return &e.value;
  return nullptr;
}

void TqHashtable::set(Node key, Node value) {
  if (key.isNull()) return;
  for (Entry& e : entries_) {
    if (sameKey(e.key, key)) {
      e.value = std::move(value);
      return;
    }
  }
  entries_.push_back({std::move(key), std::move(value)});
}

bool TqHashtable::remove(const Node& key) {
  auto it = std::find_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return sameKey(e.key, key); });
  if (it == entries_.end()) return false;
  entries_.erase(it);
  return true;
}

void TqHashtable::appendFrom(const TqHashtable& newer) {
  if (&newer == this) return;
  for (const Entry& e : newer.entries_)
    if (!contains(e.key)) entries_.push_back(e);
}

void TqHashtable::updateFrom(const TqHashtable& newer) {
  if (&newer == this) return;
  appendFrom(newer);
  std::erase_if(entries_, [&](const Entry& e) { return !newer.contains(e.key); });
}

std::shared_ptr<TqHashtable> TqHashtableDictionary::find(std::string_view key) const {
  for (const Entry& e : entries_)
    if (e.first == key) return e.second;
  return nullptr;
}

bool TqHashtableDictionary::contains(std::string_view key) const {
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.first == key; });
}

void TqHashtableDictionary::set(std::string key, std::shared_ptr<TqHashtable> table) {
  for (Entry& e : entries_) {
    if (e.first == key) {
      e.second = std::move(table);
      return;
    }
  }
  entries_.emplace_back(std::move(key), std::move(table));
}

bool TqHashtableDictionary::remove(std::string_view key) {
  return std::erase_if(entries_, [&](const Entry& e) { return e.first == key; }) > 0;
}

void TqHashtableDictionary::appendFrom(const TqHashtableDictionary& newer) {
  if (&newer == this) return;
  for (const Entry& e : newer.entries_) {
    auto old = find(e.first);
    if (!contains(e.first)) {
      entries_.push_back(e);
    } else if (old && e.second) {
      old->appendFrom(*e.second);
    }
  }
}

void TqHashtableDictionary::updateFrom(const TqHashtableDictionary& newer) {
  if (&newer == this) return;
  for (const Entry& e : newer.entries_) {
    auto old = find(e.first);
    if (!contains(e.first)) {
      entries_.push_back(e);
    } else if (old && e.second) {
      old->updateFrom(*e.second);
    }
  }
  std::erase_if(entries_, [&](const Entry& e) { return !newer.contains(e.first); });
}

void TqFileBodyHashtable::versionOverwrite(const TqHashtable& newData) {
  if (!fileBody) fileBody = std::make_shared<TqHashtable>();
  fileBody->clear();
  // The copy goes through the graph, as the runtime's deep copy goes through
  // the serialiser: shared values stay shared within the copy only.
  auto copy = TqFileBinding::HashtableFromGraph(TqUtility::DeepCopy(TqFileBinding::HashtableGraph(newData)));
  if (copy) fileBody = std::move(copy).value();
}

void TqFileBodyHashtable::versionAppend(const TqHashtable& newData) {
  if (!fileBody) fileBody = std::make_shared<TqHashtable>();
  fileBody->appendFrom(newData);
}

void TqFileBodyHashtable::versionUpdate(const TqHashtable& newData) {
  if (!fileBody) fileBody = std::make_shared<TqHashtable>();
  fileBody->updateFrom(newData);
}
