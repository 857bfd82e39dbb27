#include "data/tq_file_binding.hpp"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "core/utility.hpp"
#include "data/profile_binding_detail.hpp"
#include "data/profile_binding_members.hpp"
#include "platform/nrbf/dotnet.hpp"

using plat::nrbf::ArrayObject;
using plat::nrbf::ClassLayout;
using plat::nrbf::ClassObject;
using plat::nrbf::Node;
using plat::nrbf::PrimitiveType;
using plat::nrbf::TypeInfo;
using ProfileBindingDetail::GraphReader;
using ProfileBindingDetail::MemberSpec;
using ProfileBindingDetail::Slot;
using ProfileMembers::Table;

namespace {

template <class T>
struct Tag {};

constexpr std::string_view kHashtableClass = "System.Collections.Hashtable";
constexpr std::string_view kVersionControlClass = "TqFileVersionControlType";
constexpr float kHashtableLoadFactor = 0.72f;  // what the runtime stores for a default table

struct Layouts {
  TypeInfo hashtable = TypeInfo::systemClass(std::string(kHashtableClass));
  std::shared_ptr<const ClassLayout> hashtableLayout =
      plat::nrbf::makeLayout(std::string(kHashtableClass), {},
                             {{"LoadFactor", TypeInfo::primitiveType(PrimitiveType::Single)},
                              {"Version", TypeInfo::primitiveType(PrimitiveType::Int32)},
                              {"Comparer", TypeInfo::systemClass("System.Collections.IComparer")},
                              {"HashCodeProvider", TypeInfo::systemClass("System.Collections.IHashCodeProvider")},
                              {"HashSize", TypeInfo::primitiveType(PrimitiveType::Int32)},
                              {"Keys", TypeInfo::objectArray()},
                              {"Values", TypeInfo::objectArray()}});
  std::string dictionaryClass =
      plat::nrbf::makeDictionary(TypeInfo::stringType(), hashtable, {}).asObject()->className();
  std::shared_ptr<const ClassLayout> holderLayout = plat::nrbf::makeLayout(
      "TqFileBodyHashtable", std::string(ProfileBinding::kGameLibrary), {{"fileBody", hashtable}});
  std::shared_ptr<const ClassLayout> controlLayout =
      plat::nrbf::enumLayout(std::string(kVersionControlClass), std::string(ProfileBinding::kGameLibrary));
  std::shared_ptr<const ClassLayout> fileLayout = [] {
    std::vector<plat::nrbf::MemberInfo> members;
    ProfileMembers::ForEach<TqFileData>([&](const auto& m) {
      members.push_back({std::string(m.name), typeOf(Tag<typename std::decay_t<decltype(m)>::Type>{})});
    });
    return plat::nrbf::makeLayout(std::string(Table<TqFileData>::kClass), std::string(ProfileBinding::kGameLibrary),
                                  std::move(members));
  }();

  // How a member of each type of the file's record is declared.
  static TypeInfo typeOf(Tag<TqFileVersion>) { return TypeInfo::systemClass("System.Version"); }
  static TypeInfo typeOf(Tag<std::string>) { return TypeInfo::stringType(); }
  static TypeInfo typeOf(Tag<TqFileVersionControlType>) {
    return TypeInfo::userClass(std::string(kVersionControlClass), std::string(ProfileBinding::kGameLibrary));
  }
  static TypeInfo typeOf(Tag<plat::DateTime>) { return TypeInfo::primitiveType(PrimitiveType::DateTime); }
  static TypeInfo typeOf(Tag<TqFileBody>) { return TypeInfo::objectType(); }
};

const Layouts& layouts() {
  static const Layouts l;
  return l;
}

plat::nrbf::DateTime toGraphTime(const plat::DateTime& t) {
  return {std::clamp<int64_t>(t.ticks, 0, plat::nrbf::DateTime::kMaxTicks),
          static_cast<plat::nrbf::DateTimeKind>(t.kind)};
}

plat::DateTime fromGraphTime(const plat::nrbf::DateTime& t) {
  // LocalAmbiguous (a local time in the hour that repeats) is still local.
  const auto kind = t.kind == plat::nrbf::DateTimeKind::Unspecified ? plat::DateTime::Kind::Unspecified
                    : t.kind == plat::nrbf::DateTimeKind::Utc       ? plat::DateTime::Kind::Utc
                                                                    : plat::DateTime::Kind::Local;
  return {t.ticks, kind};
}

// The runtime's HashHelpers primes up to what kMaxHashtableEntries needs.
int32_t nextPrime(int64_t min) {
  static constexpr int32_t kPrimes[] = {3,    7,    11,   17,   23,   29,    37,    47,    59,    71,
                                        89,   107,  131,  163,  197,  239,   293,   353,   431,   521,
                                        631,  761,  919,  1103, 1327, 1597,  1931,  2333,  2801,  3371,
                                        4049, 4861, 5839, 7013, 8419, 10103, 12143, 14591, 17519, 21023};
  for (int32_t p : kPrimes)
    if (p >= min) return p;
  return static_cast<int32_t>(min | 1);
}

// A part of the graph that is kept after the rest is dropped. A value read
// from a file may close a cycle through an object outside it (the file's
// root, the table holding it) with a reference that does not own its target;
// a copy of its own keeps such objects alive, so the value can still be saved.
Node detached(const Node& node) {
  if (node.kind() != Node::Kind::Object && node.kind() != Node::Kind::Array) return node;
  return TqUtility::DeepCopy(node);
}

bool readHashtable(GraphReader& r, const Node& node, TqHashtable& out) {
  const ClassObject* o = r.object(node, kHashtableClass);
  if (!o) return false;
  const auto keysAt = o->layout().indexOf("Keys");
  const auto valuesAt = o->layout().indexOf("Values");
  if (!keysAt || !valuesAt) return r.fail(SaveFileFault::Invalid, "Hashtable lacks Keys or Values");
  const ArrayObject* keys = o->value(*keysAt).asArray();
  const ArrayObject* values = o->value(*valuesAt).asArray();
  if (!keys || !values) return r.fail(SaveFileFault::Invalid, "Hashtable Keys or Values is not an array");
  if (keys->elements.size() != values->elements.size())
    return r.fail(SaveFileFault::Invalid, "Hashtable has " + std::to_string(keys->elements.size()) + " keys and " +
                                              std::to_string(values->elements.size()) + " values");
  if (keys->elements.size() > TqFileBinding::kMaxHashtableEntries)
    return r.fail(SaveFileFault::Invalid,
                  "Hashtable of " + std::to_string(keys->elements.size()) + " entries, more than allowed");
  for (std::size_t i = 0; i < keys->elements.size(); ++i) {
    const Node& key = keys->elements[i];
    GraphReader::Scope s(r, "Keys", static_cast<std::ptrdiff_t>(i));
    if (key.isNull()) return r.fail(SaveFileFault::Invalid, "null key");
    if (out.contains(key)) return r.fail(SaveFileFault::Invalid, "key appears twice");
    out.set(detached(key), detached(values->elements[i]));
  }
  return true;
}

bool readDictionary(GraphReader& r, const Node& node, TqHashtableDictionary& out) {
  const auto pairs = plat::nrbf::dictionaryPairs(node);
  if (!pairs) return r.fail(SaveFileFault::Invalid, "expected a Dictionary, found " + GraphReader::describe(node));
  if (pairs->size() > TqFileBinding::kMaxHashtableEntries)
    return r.fail(SaveFileFault::Invalid,
                  "Dictionary of " + std::to_string(pairs->size()) + " entries, more than allowed");
  for (std::size_t i = 0; i < pairs->size(); ++i) {
    GraphReader::Scope s(r, "", static_cast<std::ptrdiff_t>(i));
    const auto& [key, value] = (*pairs)[i];
    const std::string* name = key.asString();
    if (!name) return r.fail(SaveFileFault::Invalid, "key is " + GraphReader::describe(key) + ", not a string");
    if (out.contains(*name)) return r.fail(SaveFileFault::Invalid, "key appears twice");
    std::shared_ptr<TqHashtable> table;
    if (!value.isNull()) {
      table = std::make_shared<TqHashtable>();
      if (!readHashtable(r, value, *table)) return false;
    }
    out.set(*name, std::move(table));
  }
  return true;
}

bool readHolder(GraphReader& r, const Node& node, TqFileBodyHashtable& out) {
  const ClassObject* o = r.object(node, "TqFileBodyHashtable");
  if (!o) return false;
  static constexpr MemberSpec kSpecs[] = {{"fileBody", Slot::Record}};
  const std::size_t* at = r.members(*o, kSpecs);
  if (!at) return false;
  GraphReader::Scope s(r, "fileBody");
  const Node& table = o->value(at[0]);
  if (table.isNull()) {
    out.fileBody = nullptr;
    return true;
  }
  out.fileBody = std::make_shared<TqHashtable>();
  return readHashtable(r, table, *out.fileBody);
}

bool readBody(GraphReader& r, const Node& node, TqFileBody& out) {
  if (node.isNull()) {
    out = std::monostate{};
    return true;
  }
  const ClassObject* o = node.asObject();
  const std::string* name = o ? &o->className() : nullptr;
  if (name && *name == "UserData") {
    auto user = std::make_shared<UserData>();
    if (!ProfileBindingDetail::ReadUserData(r, node, *user)) return false;
    out = std::move(user);
  } else if (name && *name == kHashtableClass) {
    auto table = std::make_shared<TqHashtable>();
    if (!readHashtable(r, node, *table)) return false;
    out = std::move(table);
  } else if (name && *name == layouts().dictionaryClass) {
    auto dictionary = std::make_shared<TqHashtableDictionary>();
    if (!readDictionary(r, node, *dictionary)) return false;
    out = std::move(dictionary);
  } else if (name && *name == "TqFileBodyHashtable") {
    auto holder = std::make_shared<TqFileBodyHashtable>();
    if (!readHolder(r, node, *holder)) return false;
    out = std::move(holder);
  } else {
    out = detached(node);
  }
  return true;
}

// The members of the file's record, by their type.
bool readValue(GraphReader& r, const Node& v, TqFileVersion& out) {
  const auto parts = plat::nrbf::versionParts(v);
  if (!parts) return r.fail(SaveFileFault::Invalid, "expected a System.Version, found " + GraphReader::describe(v));
  out = {(*parts)[0], (*parts)[1], (*parts)[2], (*parts)[3]};
  return true;
}
bool readValue(GraphReader&, const Node& v, std::string& out) {
  out = v.asString() ? *v.asString() : std::string();
  return true;
}
bool readValue(GraphReader& r, const Node& v, TqFileVersionControlType& out) {
  int32_t type = 0;
  if (!r.enumeration(v, kVersionControlClass, type)) return false;
  out = static_cast<TqFileVersionControlType>(type);
  return true;
}
bool readValue(GraphReader&, const Node& v, plat::DateTime& out) {
  out = fromGraphTime(*v.get<plat::nrbf::DateTime>());
  return true;
}
bool readValue(GraphReader& r, const Node& v, TqFileBody& out) {
  return readBody(r, v, out);
}

Slot slotOf(Tag<std::string>) {
  return Slot::String;
}
Slot slotOf(Tag<plat::DateTime>) {
  return Slot::DateTime;
}
template <class T>
Slot slotOf(Tag<T>) {
  return Slot::Record;
}

bool readFile(GraphReader& r, const Node& node, TqFileData& out) {
  const ClassObject* o = r.object(node, Table<TqFileData>::kClass, SaveFileFault::Foreign);
  if (!o) return false;
  GraphReader::Scope root(r, Table<TqFileData>::kClass);
  static const std::vector<MemberSpec> kSpecs = [] {
    std::vector<MemberSpec> specs;
    ProfileMembers::ForEach<TqFileData>([&](const auto& m) {
      specs.push_back({m.name, slotOf(Tag<typename std::decay_t<decltype(m)>::Type>{})});
    });
    return specs;
  }();
  const std::size_t* at = r.members(*o, kSpecs);
  if (!at) return false;
  std::size_t i = 0;
  return ProfileMembers::All<TqFileData>([&](const auto& m) {
    GraphReader::Scope s(r, m.name);
    return readValue(r, o->value(at[i++]), out.*m.field);
  });
}

template <class T, class Read>
plat::Result<std::shared_ptr<T>> readRoot(const Node& node, Read read) {
  GraphReader r;
  auto out = std::make_shared<T>();
  if (!read(r, node, *out)) {
    return r.error();
  }
  return out;
}

}  // namespace

namespace TqFileBinding {
Node BodyGraph(const TqFileBody& body);
}

namespace {

// The members of the file's record as graphs, by their type.
Node graphOf(const TqFileVersion& v) {
  return plat::nrbf::makeVersion(v.Major, v.Minor, v.Build, v.Revision);
}
Node graphOf(const std::string& text) {
  std::string scratch;
  return Node(ProfileBindingDetail::SafeText(text, scratch));
}
Node graphOf(TqFileVersionControlType type) {
  return plat::nrbf::makeEnum(layouts().controlLayout, static_cast<int32_t>(type));
}
Node graphOf(const plat::DateTime& t) {
  return Node(toGraphTime(t));
}
Node graphOf(const TqFileBody& body) {
  return TqFileBinding::BodyGraph(body);
}

}  // namespace

namespace ProfileBindingDetail {

void AddFileLayouts(StreamLayouts& out) {
  out.file = layouts().fileLayout;
  out.version = graphOf(TqFileVersion{}).asObject()->sharedLayout();
  out.control = layouts().controlLayout;
}

}  // namespace ProfileBindingDetail

namespace TqFileBinding {

int32_t HashtableSize(std::size_t count) {
  int32_t size = 3;
  auto loadSize = static_cast<int32_t>(kHashtableLoadFactor * static_cast<float>(size));
  for (std::size_t added = 0; added < count; ++added) {
    if (static_cast<int64_t>(added) >= loadSize) {
      size = nextPrime(2 * static_cast<int64_t>(size));
      loadSize = static_cast<int32_t>(kHashtableLoadFactor * static_cast<float>(size));
    }
  }
  return size;
}

Node HashtableGraph(const TqHashtable& table) {
  std::vector<Node> keys, values;
  keys.reserve(table.size());
  values.reserve(table.size());
  for (const auto& e : table.entries()) {
    keys.push_back(e.key);
    values.push_back(e.value);
  }
  const auto count = static_cast<int32_t>(table.size());
  return plat::nrbf::makeObject(
      layouts().hashtableLayout,
      {Node(kHashtableLoadFactor), Node(count), Node(), Node(), Node(HashtableSize(table.size())),
       plat::nrbf::makeArray(TypeInfo::objectType(), std::move(keys)),
       plat::nrbf::makeArray(TypeInfo::objectType(), std::move(values))});
}

Node HashtableDictionaryGraph(const TqHashtableDictionary& dictionary) {
  std::vector<std::pair<Node, Node>> pairs;
  std::string scratch;
  pairs.reserve(dictionary.size());
  for (const auto& [name, table] : dictionary.entries())
    pairs.emplace_back(Node(ProfileBindingDetail::SafeText(name, scratch)), table ? HashtableGraph(*table) : Node());
  return plat::nrbf::makeDictionary(TypeInfo::stringType(), layouts().hashtable, std::move(pairs));
}

Node FileBodyHashtableGraph(const TqFileBodyHashtable& body) {
  return plat::nrbf::makeObject(layouts().holderLayout, {body.fileBody ? HashtableGraph(*body.fileBody) : Node()});
}

Node BodyGraph(const TqFileBody& body) {
  return std::visit(
      [](const auto& v) -> Node {
        using V = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<V, std::monostate>) {
          return Node();
        } else if constexpr (std::is_same_v<V, Node>) {
          return v;
        } else {
          if (!v) return Node();
          return TqGraphBinding<typename V::element_type>::Graph(*v);
        }
      },
      body);
}

Node TqFileDataGraph(const TqFileData& file) {
  std::vector<Node> values;
  ProfileMembers::ForEach<TqFileData>([&](const auto& m) { values.push_back(graphOf(file.*m.field)); });
  return plat::nrbf::makeObject(layouts().fileLayout, std::move(values));
}

plat::Result<std::shared_ptr<TqFileData>> TqFileDataFromGraph(const Node& root) {
  return readRoot<TqFileData>(root, readFile);
}

plat::Result<TqFileBody> BodyFromGraph(const Node& node) {
  GraphReader r;
  TqFileBody body;
  if (!readBody(r, node, body)) {
    return r.error();
  }
  return body;
}

plat::Result<std::shared_ptr<TqHashtable>> HashtableFromGraph(const Node& node) {
  if (!node.asObject() || node.asObject()->className() != kHashtableClass)
    return plat::Error::because("expected a Hashtable, found " + GraphReader::describe(node), SaveFileFault::Foreign);
  return readRoot<TqHashtable>(node, readHashtable);
}

plat::Result<std::shared_ptr<TqHashtableDictionary>> HashtableDictionaryFromGraph(const Node& node) {
  if (!node.asObject() || node.asObject()->className() != layouts().dictionaryClass)
    return plat::Error::because("expected a Dictionary of Hashtables, found " + GraphReader::describe(node),
                                SaveFileFault::Foreign);
  return readRoot<TqHashtableDictionary>(node, readDictionary);
}

plat::Result<std::shared_ptr<TqFileBodyHashtable>> FileBodyHashtableFromGraph(const Node& node) {
  if (!node.asObject() || node.asObject()->className() != "TqFileBodyHashtable")
    return plat::Error::because("expected a TqFileBodyHashtable, found " + GraphReader::describe(node),
                                SaveFileFault::Foreign);
  return readRoot<TqFileBodyHashtable>(node, readHolder);
}

}  // namespace TqFileBinding
