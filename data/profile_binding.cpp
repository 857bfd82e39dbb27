#include "data/profile_binding.hpp"

#include <string>
#include <utility>
#include <vector>

#include "data/profile_binding_detail.hpp"
#include "data/profile_binding_members.hpp"
#include "platform/crypto/utf8.hpp"
#include "platform/nrbf/dotnet.hpp"

using plat::nrbf::ArrayObject;
using plat::nrbf::BinaryType;
using plat::nrbf::ClassLayout;
using plat::nrbf::ClassObject;
using plat::nrbf::Node;
using plat::nrbf::PrimitiveType;
using plat::nrbf::TypeInfo;

namespace ProfileBindingDetail {

namespace {

constexpr std::string_view kListPrefix = "System.Collections.Generic.List`1[[";

bool slotFits(Slot slot, const TypeInfo& type) {
  const auto primitive = [&](PrimitiveType p) {
    return type.binaryType == BinaryType::Primitive && type.primitive == p;
  };
  switch (slot) {
    case Slot::Int32: return primitive(PrimitiveType::Int32);
    case Slot::Double: return primitive(PrimitiveType::Double);
    case Slot::Single: return primitive(PrimitiveType::Single);
    case Slot::Boolean: return primitive(PrimitiveType::Boolean);
    case Slot::DateTime: return primitive(PrimitiveType::DateTime);
    case Slot::String: return type.binaryType == BinaryType::String || type.binaryType == BinaryType::Object;
    case Slot::Record:
      return type.binaryType == BinaryType::Class || type.binaryType == BinaryType::SystemClass ||
             type.binaryType == BinaryType::Object;
  }
  return false;
}

const char* slotName(Slot slot) {
  switch (slot) {
    case Slot::Int32: return "Int32";
    case Slot::Double: return "Double";
    case Slot::Single: return "Single";
    case Slot::Boolean: return "Boolean";
    case Slot::DateTime: return "DateTime";
    case Slot::String: return "String";
    case Slot::Record: return "a class";
  }
  return "?";
}

}  // namespace

bool GraphReader::fail(SaveFileFault fault, const std::string& what) {
  if (failed_) return false;
  failed_ = true;
  std::string where;
  for (const PathPart& p : path_) {
    if (!where.empty() && !p.name.empty()) where += '.';
    where += p.name;
    if (p.index >= 0) where += "[" + std::to_string(p.index) + "]";
  }
  error_ = plat::Error::at(where, what, fault);
  return false;
}

std::string GraphReader::describe(const Node& node) {
  switch (node.kind()) {
    case Node::Kind::Null: return "null";
    case Node::Kind::Primitive: return std::string(plat::nrbf::primitiveName(node.primitiveType()));
    case Node::Kind::String: return "a string";
    case Node::Kind::Object: return node.asObject() ? "a " + node.asObject()->className() : "a lost reference";
    case Node::Kind::Array: return "an array";
  }
  return "?";
}

const ClassObject* GraphReader::object(const Node& node, std::string_view className, SaveFileFault fault) {
  const ClassObject* o = node.asObject();
  if (o && o->className() == className) return o;
  fail(fault, "expected a " + std::string(className) + ", found " + describe(node));
  return nullptr;
}

const std::size_t* GraphReader::members(const ClassObject& o, std::span<const MemberSpec> specs) {
  Resolved& r = resolved_[&o.layout()];
  if (r.specs == specs.data()) return r.positions.data();
  r.specs = nullptr;
  r.positions.clear();
  const ClassLayout& layout = o.layout();
  for (const MemberSpec& spec : specs) {
    const auto at = layout.indexOf(spec.name);
    if (!at) {
      fail(SaveFileFault::Invalid, layout.name + " has no member " + std::string(spec.name));
      return nullptr;
    }
    const TypeInfo& declared = layout.members[*at].type;
    if (!slotFits(spec.slot, declared)) {
      fail(SaveFileFault::Invalid, "member " + std::string(spec.name) + " of " + layout.name + " is declared " +
                                       plat::nrbf::describeType(declared) + ", expected " + slotName(spec.slot));
      return nullptr;
    }
    r.positions.push_back(*at);
  }
  r.specs = specs.data();
  return r.positions.data();
}

bool GraphReader::list(const Node& node, std::size_t maxCount, bool& isNull, std::span<const Node>& items) {
  isNull = node.isNull();
  items = {};
  if (isNull) return true;
  const ClassObject* o = node.asObject();
  if (!o || o->className().compare(0, kListPrefix.size(), kListPrefix) != 0)
    return fail(SaveFileFault::Invalid, "expected a List, found " + describe(node));
  // _items is declared as an array type of its element, so it is looked up
  // by name here rather than through members().
  const auto itemsAt = o->layout().indexOf("_items");
  const auto sizeAt = o->layout().indexOf("_size");
  if (!itemsAt || !sizeAt) return fail(SaveFileFault::Invalid, o->className() + " lacks _items or _size");
  const int32_t* size = o->value(*sizeAt).get<int32_t>();
  if (!size || *size < 0) return fail(SaveFileFault::Invalid, "List _size is not a non-negative Int32");
  const Node& array = o->value(*itemsAt);
  if (array.isNull()) {
    if (*size != 0) return fail(SaveFileFault::Invalid, "List of " + std::to_string(*size) + " items without _items");
    return true;
  }
  const ArrayObject* a = array.asArray();
  if (!a) return fail(SaveFileFault::Invalid, "List _items is " + describe(array) + ", not an array");
  const auto n = static_cast<std::size_t>(*size);
  if (n > a->elements.size())
    return fail(SaveFileFault::Invalid,
                "List _size " + std::to_string(n) + " exceeds its " + std::to_string(a->elements.size()) + " _items");
  if (n > maxCount)
    return fail(SaveFileFault::Invalid,
                "List of " + std::to_string(n) + " items, more than " + std::to_string(maxCount) + " allowed");
  items = std::span<const Node>(a->elements.data(), n);
  return true;
}

bool GraphReader::guardedInt(const Node& node, plat::GuardedInt& out) {
  const ClassObject* o = object(node, ProfileBinding::kGuardedIntClass);
  if (!o) return false;
  static constexpr MemberSpec kSpecs[] = {{"cryptoKey", Slot::Int32}, {"hiddenValue", Slot::Int32}};
  const std::size_t* at = members(*o, kSpecs);
  if (!at) return false;
  out = plat::GuardedInt::fromParts(*o->value(at[0]).get<int32_t>(), *o->value(at[1]).get<int32_t>());
  return true;
}

bool GraphReader::enumeration(const Node& node, std::string_view enumClass, int32_t& out) {
  const ClassObject* o = object(node, enumClass);
  if (!o) return false;
  static constexpr MemberSpec kSpecs[] = {{"value__", Slot::Int32}};
  const std::size_t* at = members(*o, kSpecs);
  if (!at) return false;
  out = *o->value(at[0]).get<int32_t>();
  return true;
}

const std::string& SafeText(const std::string& text, std::string& scratch) {
  const plat::ByteView bytes = plat::crypto::asBytes(text);
  bool ascii = true;
  for (std::uint8_t b : bytes) ascii = ascii && b < 0x80;
  if (ascii || plat::crypto::isValidUtf8(bytes)) return text;
  scratch = plat::crypto::utf8DecodeLossy(bytes);
  return scratch;
}

}  // namespace ProfileBindingDetail

namespace {

using ProfileBindingDetail::GraphReader;
using ProfileBindingDetail::MemberSpec;
using ProfileBindingDetail::Slot;
using ProfileMembers::Table;

template <class T>
struct Tag {};

Node textNode(const std::string& text) {
  std::string scratch;
  return Node(ProfileBindingDetail::SafeText(text, scratch));
}

constexpr std::string_view kGameModeClass = "TqGameMode";
constexpr std::string_view kMissionTypeClass = "MissionData+MissionType";

// The layouts of every record the profile writes, made once: the writer then
// finds each layout's metadata by address, and the records of one class
// share one metadata record in the stream. The records' own layouts come
// from their member tables.
struct Layouts {
  TypeInfo i32 = TypeInfo::primitiveType(PrimitiveType::Int32);
  TypeInfo f64 = TypeInfo::primitiveType(PrimitiveType::Double);
  TypeInfo f32 = TypeInfo::primitiveType(PrimitiveType::Single);
  TypeInfo boolean = TypeInfo::primitiveType(PrimitiveType::Boolean);
  TypeInfo text = TypeInfo::stringType();
  TypeInfo guarded =
      TypeInfo::userClass(std::string(ProfileBinding::kGuardedIntClass), std::string(ProfileBinding::kPlatformLibrary));
  TypeInfo gameMode = game(kGameModeClass);
  TypeInfo missionType = game(kMissionTypeClass);
  TypeInfo mission = game(Table<MissionData>::kClass);
  TypeInfo stage = game(Table<StageData>::kClass);
  TypeInfo season = game(Table<SeasonData>::kClass);

  std::shared_ptr<const ClassLayout> guardedLayout =
      plat::nrbf::makeLayout(std::string(ProfileBinding::kGuardedIntClass),
                             std::string(ProfileBinding::kPlatformLibrary), {{"cryptoKey", i32}, {"hiddenValue", i32}});
  std::shared_ptr<const ClassLayout> gameModeLayout =
      plat::nrbf::enumLayout(std::string(kGameModeClass), std::string(ProfileBinding::kGameLibrary));
  std::shared_ptr<const ClassLayout> missionTypeLayout =
      plat::nrbf::enumLayout(std::string(kMissionTypeClass), std::string(ProfileBinding::kGameLibrary));

  std::shared_ptr<const ClassLayout> stringList = listLayout(text);
  std::shared_ptr<const ClassLayout> boolList = listLayout(boolean);
  std::shared_ptr<const ClassLayout> missionList = listLayout(mission);
  std::shared_ptr<const ClassLayout> stageList = listLayout(stage);
  std::shared_ptr<const ClassLayout> seasonList = listLayout(season);
  // .NET's List<T> starts with one empty array that every empty list of that
  // T holds, so the stream has one record for all of them.
  Node noStrings = plat::nrbf::makeTypedArray(text, {});
  Node noBooleans = plat::nrbf::makeTypedArray(boolean, {});
  Node noMissions = plat::nrbf::makeTypedArray(mission, {});
  Node noStages = plat::nrbf::makeTypedArray(stage, {});
  Node noSeasons = plat::nrbf::makeTypedArray(season, {});
  TypeInfo flagType = TypeInfo::systemClass(plat::nrbf::makeDictionary(text, guarded, {}).asObject()->className());

  std::shared_ptr<const ClassLayout> missionLayout = recordLayout<MissionData>();
  std::shared_ptr<const ClassLayout> stageLayout = recordLayout<StageData>();
  std::shared_ptr<const ClassLayout> seasonLayout = recordLayout<SeasonData>();
  std::shared_ptr<const ClassLayout> userLayout = recordLayout<UserData>();

  // How a member of each type is declared.
  const TypeInfo& typeOf(Tag<int32_t>) const { return i32; }
  const TypeInfo& typeOf(Tag<double>) const { return f64; }
  const TypeInfo& typeOf(Tag<float>) const { return f32; }
  const TypeInfo& typeOf(Tag<bool>) const { return boolean; }
  const TypeInfo& typeOf(Tag<std::string>) const { return text; }
  const TypeInfo& typeOf(Tag<plat::GuardedInt>) const { return guarded; }
  const TypeInfo& typeOf(Tag<TqGameMode>) const { return gameMode; }
  const TypeInfo& typeOf(Tag<MissionData::MissionType>) const { return missionType; }
  TypeInfo typeOf(Tag<std::shared_ptr<UserData::ItemIdList>>) const { return listType(stringList); }
  TypeInfo typeOf(Tag<std::shared_ptr<SeasonList>>) const { return listType(seasonList); }
  TypeInfo typeOf(Tag<StageList>) const { return listType(stageList); }
  TypeInfo typeOf(Tag<std::vector<MissionData>>) const { return listType(missionList); }
  TypeInfo typeOf(Tag<std::vector<bool>>) const { return listType(boolList); }
  const TypeInfo& typeOf(Tag<std::shared_ptr<UserData::FlagDict>>) const { return flagType; }

  template <class R>
  std::shared_ptr<const ClassLayout> recordLayout() const {
    std::vector<plat::nrbf::MemberInfo> members;
    ProfileMembers::ForEach<R>([&](const auto& m) {
      members.push_back({std::string(m.name), typeOf(Tag<typename std::decay_t<decltype(m)>::Type>{})});
    });
    return plat::nrbf::makeLayout(std::string(Table<R>::kClass), std::string(ProfileBinding::kGameLibrary),
                                  std::move(members));
  }
  static TypeInfo game(std::string_view name) {
    return TypeInfo::userClass(std::string(name), std::string(ProfileBinding::kGameLibrary));
  }
  static std::shared_ptr<const ClassLayout> listLayout(const TypeInfo& element) {
    return plat::nrbf::makeList(element, {}).asObject()->sharedLayout();
  }
  static TypeInfo listType(const std::shared_ptr<const ClassLayout>& layout) {
    return TypeInfo::systemClass(layout->name);
  }
};

const Layouts& layouts() {
  static const Layouts l;
  return l;
}

// --- writing

// A List`1 as .NET leaves it after adding the items one by one to a new
// list; `empty` is the array of every empty list of that element type.
Node makeList(const std::shared_ptr<const ClassLayout>& layout, const TypeInfo& element, const Node& empty,
              std::vector<Node> items, Node padding = Node()) {
  if (items.empty()) return plat::nrbf::makeObject(layout, {empty, Node(0), Node(0)});
  const auto size = static_cast<int32_t>(items.size());
  items.resize(static_cast<std::size_t>(plat::nrbf::listCapacity(items.size())), padding);
  return plat::nrbf::makeObject(layout,
                                {plat::nrbf::makeTypedArray(element, std::move(items)), Node(size), Node(size)});
}

template <class R>
Node recordGraph(const R& record);

// The graph of one member value, by its type.
Node graphOf(int32_t v) {
  return Node(v);
}
Node graphOf(double v) {
  return Node(v);
}
Node graphOf(float v) {
  return Node(v);
}
Node graphOf(bool v) {
  return Node(v);
}
Node graphOf(const std::string& v) {
  return textNode(v);
}
Node graphOf(const plat::GuardedInt& v) {
  return plat::nrbf::makeValue(layouts().guardedLayout, {Node(v.cryptoKey()), Node(v.hiddenValue())});
}
Node graphOf(TqGameMode v) {
  return plat::nrbf::makeEnum(layouts().gameModeLayout, static_cast<int32_t>(v));
}
Node graphOf(MissionData::MissionType v) {
  return plat::nrbf::makeEnum(layouts().missionTypeLayout, static_cast<int32_t>(v));
}
Node graphOf(const std::shared_ptr<UserData::ItemIdList>& list) {
  if (!list) return Node();
  std::vector<Node> items;
  items.reserve(list->size());
  for (const std::string& id : *list) items.push_back(textNode(id));
  return makeList(layouts().stringList, layouts().text, layouts().noStrings, std::move(items));
}
Node graphOf(const std::shared_ptr<SeasonList>& list) {
  if (!list) return Node();
  std::vector<Node> seasons;
  seasons.reserve(list->size());
  for (const auto& season : *list) seasons.push_back(season ? recordGraph(*season) : Node());
  return makeList(layouts().seasonList, layouts().season, layouts().noSeasons, std::move(seasons));
}
Node graphOf(const StageList& list) {
  std::vector<Node> stages;
  stages.reserve(list.size());
  for (const auto& stage : list) stages.push_back(stage ? recordGraph(*stage) : Node());
  return makeList(layouts().stageList, layouts().stage, layouts().noStages, std::move(stages));
}
Node graphOf(const std::vector<MissionData>& list) {
  std::vector<Node> missions;
  missions.reserve(list.size());
  for (const MissionData& m : list) missions.push_back(recordGraph(m));
  return makeList(layouts().missionList, layouts().mission, layouts().noMissions, std::move(missions));
}
Node graphOf(const std::vector<bool>& list) {
  std::vector<Node> flags;
  flags.reserve(list.size());
  for (bool f : list) flags.emplace_back(f);
  return makeList(layouts().boolList, layouts().boolean, layouts().noBooleans, std::move(flags), Node(false));
}
Node graphOf(const std::shared_ptr<UserData::FlagDict>& flags) {
  if (!flags) return Node();
  std::vector<std::pair<Node, Node>> pairs;
  pairs.reserve(flags->size());
  for (const auto& [key, value] : *flags) pairs.emplace_back(textNode(key), graphOf(value));
  return plat::nrbf::makeDictionary(layouts().text, layouts().guarded, std::move(pairs));
}

const std::shared_ptr<const ClassLayout>& layoutOf(Tag<MissionData>) {
  return layouts().missionLayout;
}
const std::shared_ptr<const ClassLayout>& layoutOf(Tag<StageData>) {
  return layouts().stageLayout;
}
const std::shared_ptr<const ClassLayout>& layoutOf(Tag<SeasonData>) {
  return layouts().seasonLayout;
}
const std::shared_ptr<const ClassLayout>& layoutOf(Tag<UserData>) {
  return layouts().userLayout;
}

template <class R>
Node recordGraph(const R& record) {
  std::vector<Node> values;
  values.reserve(ProfileMembers::kCount<R>);
  ProfileMembers::ForEach<R>([&](const auto& m) { values.push_back(graphOf(record.*m.field)); });
  return plat::nrbf::makeObject(layoutOf(Tag<R>{}), std::move(values));
}

// --- reading

Slot slotOf(Tag<int32_t>) {
  return Slot::Int32;
}
Slot slotOf(Tag<double>) {
  return Slot::Double;
}
Slot slotOf(Tag<float>) {
  return Slot::Single;
}
Slot slotOf(Tag<bool>) {
  return Slot::Boolean;
}
Slot slotOf(Tag<std::string>) {
  return Slot::String;
}
template <class T>
Slot slotOf(Tag<T>) {
  return Slot::Record;
}

// What each member of `R` must be declared as, in table order; made once, so
// that the reader's check of a layout is done once per layout.
template <class R>
std::span<const MemberSpec> specsOf() {
  static const std::vector<MemberSpec> specs = [] {
    std::vector<MemberSpec> out;
    ProfileMembers::ForEach<R>([&](const auto& m) {
      out.push_back({m.name, slotOf(Tag<typename std::decay_t<decltype(m)>::Type>{})});
    });
    return out;
  }();
  return specs;
}

template <class R>
bool readRecord(GraphReader& r, const Node& node, R& out);

// One member value, by its type. The reader has checked that a primitive
// member is declared with the primitive type asked for.
bool readValue(GraphReader&, const Node& v, int32_t& out) {
  out = *v.get<int32_t>();
  return true;
}
bool readValue(GraphReader&, const Node& v, double& out) {
  out = *v.get<double>();
  return true;
}
bool readValue(GraphReader&, const Node& v, float& out) {
  out = *v.get<float>();
  return true;
}
bool readValue(GraphReader&, const Node& v, bool& out) {
  out = *v.get<bool>();
  return true;
}
bool readValue(GraphReader&, const Node& v, std::string& out) {
  out = v.asString() ? *v.asString() : std::string();
  return true;
}
bool readValue(GraphReader& r, const Node& v, plat::GuardedInt& out) {
  return r.guardedInt(v, out);
}
bool readValue(GraphReader& r, const Node& v, TqGameMode& out) {
  int32_t n = 0;
  if (!r.enumeration(v, kGameModeClass, n)) return false;
  out = static_cast<TqGameMode>(n);
  return true;
}
bool readValue(GraphReader& r, const Node& v, MissionData::MissionType& out) {
  int32_t n = 0;
  if (!r.enumeration(v, kMissionTypeClass, n)) return false;
  out = static_cast<MissionData::MissionType>(n);
  return true;
}
bool readValue(GraphReader& r, const Node& v, std::shared_ptr<UserData::ItemIdList>& out) {
  bool isNull = false;
  std::span<const Node> items;
  if (!r.list(v, ProfileBinding::kMaxItemIds, isNull, items)) return false;
  if (isNull) {
    out = nullptr;
    return true;
  }
  out = std::make_shared<UserData::ItemIdList>();
  out->reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const std::string* id = items[i].asString();
    if (!id) {
      GraphReader::Scope e(r, "", static_cast<std::ptrdiff_t>(i));
      return r.fail(SaveFileFault::Invalid, "expected a string, found " + GraphReader::describe(items[i]));
    }
    out->push_back(*id);
  }
  return true;
}
// The entries of a list of records; a null entry stays null (a damaged
// season or stage counts as one not playable).
template <class R>
bool readRecords(GraphReader& r, std::span<const Node> items, std::vector<std::shared_ptr<R>>& out) {
  out.assign(items.size(), nullptr);
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].isNull()) continue;
    GraphReader::Scope e(r, "", static_cast<std::ptrdiff_t>(i));
    auto record = std::make_shared<R>();
    if (!readRecord(r, items[i], *record)) return false;
    out[i] = std::move(record);
  }
  return true;
}
bool readValue(GraphReader& r, const Node& v, std::shared_ptr<SeasonList>& out) {
  bool isNull = false;
  std::span<const Node> items;
  if (!r.list(v, ProfileBinding::kMaxSeasons, isNull, items)) return false;
  if (isNull) {
    out = nullptr;
    return true;
  }
  out = std::make_shared<SeasonList>();
  return readRecords(r, items, *out);
}
bool readValue(GraphReader& r, const Node& v, StageList& out) {
  bool isNull = false;
  std::span<const Node> items;
  return r.list(v, ProfileBinding::kMaxStages, isNull, items) && readRecords(r, items, out);
}
bool readValue(GraphReader& r, const Node& v, std::vector<MissionData>& out) {
  bool isNull = false;
  std::span<const Node> items;
  if (!r.list(v, ProfileBinding::kMaxMissions, isNull, items)) return false;
  out.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    GraphReader::Scope e(r, "", static_cast<std::ptrdiff_t>(i));
    if (!readRecord(r, items[i], out[i])) return false;
  }
  return true;
}
bool readValue(GraphReader& r, const Node& v, std::vector<bool>& out) {
  bool isNull = false;
  std::span<const Node> items;
  if (!r.list(v, ProfileBinding::kMaxMissions, isNull, items)) return false;
  out.resize(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    const bool* flag = items[i].get<bool>();
    if (!flag) {
      GraphReader::Scope e(r, "", static_cast<std::ptrdiff_t>(i));
      return r.fail(SaveFileFault::Invalid, "expected a Boolean, found " + GraphReader::describe(items[i]));
    }
    out[i] = *flag;
  }
  return true;
}
bool readValue(GraphReader& r, const Node& v, std::shared_ptr<UserData::FlagDict>& out) {
  if (v.isNull()) {
    out = nullptr;
    return true;
  }
  const auto pairs = plat::nrbf::dictionaryPairs(v);
  if (!pairs) return r.fail(SaveFileFault::Invalid, "expected a Dictionary, found " + GraphReader::describe(v));
  if (pairs->size() > ProfileBinding::kMaxFlags)
    return r.fail(SaveFileFault::Invalid, std::to_string(pairs->size()) + " flags, more than allowed");
  out = std::make_shared<UserData::FlagDict>();
  for (std::size_t i = 0; i < pairs->size(); ++i) {
    GraphReader::Scope e(r, "", static_cast<std::ptrdiff_t>(i));
    const auto& [key, value] = (*pairs)[i];
    const std::string* text = key.asString();
    if (!text) return r.fail(SaveFileFault::Invalid, "flag key is " + GraphReader::describe(key) + ", not a string");
    plat::GuardedInt g;
    if (!r.guardedInt(value, g)) return false;
    if (!out->emplace(*text, g).second) return r.fail(SaveFileFault::Invalid, "flag key appears twice");
  }
  return true;
}

// A record of class Table<R>::kClass with every member of its table.
template <class R>
bool readRecord(GraphReader& r, const Node& node, R& out) {
  const ClassObject* o = r.object(node, Table<R>::kClass);
  if (!o) return false;
  const std::size_t* at = r.members(*o, specsOf<R>());
  if (!at) return false;
  std::size_t i = 0;
  return ProfileMembers::All<R>([&](const auto& m) {
    GraphReader::Scope s(r, m.name);
    return readValue(r, o->value(at[i++]), out.*m.field);
  });
}

}  // namespace

namespace ProfileBindingDetail {

bool ReadUserData(GraphReader& r, const Node& node, UserData& u) {
  if (!r.object(node, Table<UserData>::kClass, SaveFileFault::Foreign)) return false;
  GraphReader::Scope root(r, Table<UserData>::kClass);
  return readRecord(r, node, u);
}

}  // namespace ProfileBindingDetail

namespace ProfileBindingDetail {

void AddProfileLayouts(StreamLayouts& out) {
  const auto& l = layouts();
  out.user = l.userLayout;
  out.season = l.seasonLayout;
  out.stage = l.stageLayout;
  out.mission = l.missionLayout;
  out.guarded = l.guardedLayout;
  out.gameMode = l.gameModeLayout;
  out.missionType = l.missionTypeLayout;
  out.stringList = l.stringList;
  out.seasonList = l.seasonList;
  out.stageList = l.stageList;
  out.missionList = l.missionList;
  out.boolList = l.boolList;
  out.seasonElement = l.season;
  out.stageElement = l.stage;
  out.missionElement = l.mission;
  // The dictionary's layouts are the runtime's: taken from one with a flag
  // and one without.
  const auto flags = std::make_shared<UserData::FlagDict>();
  const Node none = graphOf(flags);
  flags->emplace("k", plat::GuardedInt());
  const Node some = graphOf(flags);
  out.flagsEmpty = none.asObject()->sharedLayout();
  out.flagsFull = some.asObject()->sharedLayout();
  out.comparer = plat::nrbf::member(some, "Comparer")->asObject()->sharedLayout();
  const ArrayObject& pairs = *plat::nrbf::member(some, "KeyValuePairs")->asArray();
  out.pairElement = pairs.elementType;
  out.pair = pairs.elements[0].asObject()->sharedLayout();
}

const StreamLayouts& Layouts() {
  static const StreamLayouts layouts = [] {
    StreamLayouts l;
    AddProfileLayouts(l);
    AddFileLayouts(l);
    return l;
  }();
  return layouts;
}

}  // namespace ProfileBindingDetail

namespace ProfileBinding {

Node GuardedIntGraph(const plat::GuardedInt& value) {
  return graphOf(value);
}

Node UserDataGraph(const UserData& u) {
  return recordGraph(u);
}

plat::Result<std::shared_ptr<UserData>> UserDataFromGraph(const Node& root) {
  GraphReader reader;
  auto user = std::make_shared<UserData>();
  if (!ProfileBindingDetail::ReadUserData(reader, root, *user)) return reader.error();
  return user;
}

}  // namespace ProfileBinding
