#include "data/profile_binding.hpp"

#include <string>
#include <utility>
#include <vector>

#include "data/profile_binding_detail.hpp"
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
  error_.fault = fault;
  error_.message = where.empty() ? what : where + ": " + what;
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

Node textNode(const std::string& text) {
  std::string scratch;
  return Node(ProfileBindingDetail::SafeText(text, scratch));
}
using ProfileBindingDetail::MemberSpec;
using ProfileBindingDetail::Slot;

constexpr std::string_view kGameModeClass = "TqGameMode";
constexpr std::string_view kMissionTypeClass = "MissionData+MissionType";

// The layouts of every record the profile writes, made once: the writer then
// finds each layout's metadata by address, and the records of one class
// share one metadata record in the stream.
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
  TypeInfo mission = game("MissionData");
  TypeInfo stage = game("StageData");
  TypeInfo season = game("SeasonData");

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

  std::shared_ptr<const ClassLayout> missionLayout =
      classLayout("MissionData", {{"missionType", missionType}, {"missionValue", i32}, {"missionValue2", i32}});
  std::shared_ptr<const ClassLayout> stageLayout = classLayout("StageData", {{"gameMode", gameMode},
                                                                             {"stageNum", i32},
                                                                             {"maxScore", f32},
                                                                             {"missionList", listType(missionList)},
                                                                             {"missionClearFlag", listType(boolList)},
                                                                             {"tryNum", i32},
                                                                             {"finalRank", i32},
                                                                             {"isPlayable", boolean}});
  std::shared_ptr<const ClassLayout> seasonLayout = classLayout(
      "SeasonData",
      {{"gameMode", gameMode}, {"seasonNum", i32}, {"stageList", listType(stageList)}, {"isPlayable", boolean}});
  TypeInfo flagType = TypeInfo::systemClass(plat::nrbf::makeDictionary(text, guarded, {}).asObject()->className());
  std::shared_ptr<const ClassLayout> userLayout = classLayout("UserData", {{"version", i32},
                                                                           {"totalPlayTime", f64},
                                                                           {"roomName", text},
                                                                           {"randomBattle", guarded},
                                                                           {"adCount", guarded},
                                                                           {"bucks", guarded},
                                                                           {"coin", guarded},
                                                                           {"license", guarded},
                                                                           {"maxVsReward", guarded},
                                                                           {"medalScoreAirGun", guarded},
                                                                           {"medalScoreShotgun", guarded},
                                                                           {"medalScoreAirPistol", guarded},
                                                                           {"equippedItemList", listType(stringList)},
                                                                           {"purchasedItemList", listType(stringList)},
                                                                           {"recentGameMode", gameMode},
                                                                           {"lastRandomBattleTime", f64},
                                                                           {"lastFreeBucksTime", f64},
                                                                           {"recentAirgunSeasonNum", i32},
                                                                           {"recentShotgungunSeasonNum", i32},
                                                                           {"recentAirpistolSeasonNum", i32},
                                                                           {"recentAirgunStageNum", i32},
                                                                           {"recentShotgunStageNum", i32},
                                                                           {"recentAirpistolStageNum", i32},
                                                                           {"airgunSeason", listType(seasonList)},
                                                                           {"shotgunSeason", listType(seasonList)},
                                                                           {"airpistolSeason", listType(seasonList)},
                                                                           {"airgunVSTotalReward", guarded},
                                                                           {"shotgunVSTotalReward", guarded},
                                                                           {"airpistolVSTotalReward", guarded},
                                                                           {"firstPlayTime", f64},
                                                                           {"lastAttendanceDate", f64},
                                                                           {"lastAttendanceDatePDT", f64},
                                                                           {"flag", flagType}});

  static TypeInfo game(std::string_view name) {
    return TypeInfo::userClass(std::string(name), std::string(ProfileBinding::kGameLibrary));
  }
  static std::shared_ptr<const ClassLayout> listLayout(const TypeInfo& element) {
    return plat::nrbf::makeList(element, {}).asObject()->sharedLayout();
  }
  static TypeInfo listType(const std::shared_ptr<const ClassLayout>& layout) {
    return TypeInfo::systemClass(layout->name);
  }
  static std::shared_ptr<const ClassLayout> classLayout(std::string name, std::vector<plat::nrbf::MemberInfo> members) {
    return plat::nrbf::makeLayout(std::move(name), std::string(ProfileBinding::kGameLibrary), std::move(members));
  }
};

const Layouts& layouts() {
  static const Layouts l;
  return l;
}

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

Node guardedGraph(const plat::GuardedInt& v) {
  return plat::nrbf::makeValue(layouts().guardedLayout, {Node(v.cryptoKey()), Node(v.hiddenValue())});
}

Node gameModeGraph(TqGameMode mode) {
  return plat::nrbf::makeEnum(layouts().gameModeLayout, static_cast<int32_t>(mode));
}

Node stringListGraph(const std::shared_ptr<UserData::ItemIdList>& list) {
  if (!list) return Node();
  std::vector<Node> items;
  items.reserve(list->size());
  for (const std::string& id : *list) items.push_back(textNode(id));
  return makeList(layouts().stringList, layouts().text, layouts().noStrings, std::move(items));
}

Node missionGraph(const MissionData& m) {
  const Layouts& l = layouts();
  return plat::nrbf::makeObject(l.missionLayout,
                                {plat::nrbf::makeEnum(l.missionTypeLayout, static_cast<int32_t>(m.missionType)),
                                 Node(m.missionValue), Node(m.missionValue2)});
}

Node stageGraph(const StageData& s) {
  const Layouts& l = layouts();
  std::vector<Node> missions;
  missions.reserve(s.missionList.size());
  for (const MissionData& m : s.missionList) missions.push_back(missionGraph(m));
  std::vector<Node> flags;
  flags.reserve(s.missionClearFlag.size());
  for (bool f : s.missionClearFlag) flags.emplace_back(f);
  return plat::nrbf::makeObject(
      l.stageLayout, {gameModeGraph(s.gameMode), Node(s.stageNum), Node(s.maxScore),
                      makeList(l.missionList, l.mission, l.noMissions, std::move(missions)),
                      makeList(l.boolList, l.boolean, l.noBooleans, std::move(flags), Node(false)), Node(s.tryNum),
                      Node(s.finalRank), Node(s.isPlayable)});
}

Node seasonGraph(const SeasonData& s) {
  const Layouts& l = layouts();
  std::vector<Node> stages;
  stages.reserve(s.stageList.size());
  for (const auto& stage : s.stageList) stages.push_back(stage ? stageGraph(*stage) : Node());
  return plat::nrbf::makeObject(l.seasonLayout,
                                {gameModeGraph(s.gameMode), Node(s.seasonNum),
                                 makeList(l.stageList, l.stage, l.noStages, std::move(stages)), Node(s.isPlayable)});
}

Node seasonListGraph(const std::shared_ptr<SeasonList>& list) {
  if (!list) return Node();
  std::vector<Node> seasons;
  seasons.reserve(list->size());
  for (const auto& season : *list) seasons.push_back(season ? seasonGraph(*season) : Node());
  return makeList(layouts().seasonList, layouts().season, layouts().noSeasons, std::move(seasons));
}

Node flagGraph(const std::shared_ptr<UserData::FlagDict>& flags) {
  if (!flags) return Node();
  std::vector<std::pair<Node, Node>> pairs;
  pairs.reserve(flags->size());
  for (const auto& [key, value] : *flags) pairs.emplace_back(textNode(key), guardedGraph(value));
  return plat::nrbf::makeDictionary(layouts().text, layouts().guarded, std::move(pairs));
}

constexpr MemberSpec kMissionSpecs[] = {
    {"missionType", Slot::Record}, {"missionValue", Slot::Int32}, {"missionValue2", Slot::Int32}};
constexpr MemberSpec kStageSpecs[] = {{"gameMode", Slot::Record},         {"stageNum", Slot::Int32},
                                      {"maxScore", Slot::Single},         {"missionList", Slot::Record},
                                      {"missionClearFlag", Slot::Record}, {"tryNum", Slot::Int32},
                                      {"finalRank", Slot::Int32},         {"isPlayable", Slot::Boolean}};
constexpr MemberSpec kSeasonSpecs[] = {
    {"gameMode", Slot::Record}, {"seasonNum", Slot::Int32}, {"stageList", Slot::Record}, {"isPlayable", Slot::Boolean}};

bool readGameMode(GraphReader& r, const Node& node, TqGameMode& out) {
  int32_t v = 0;
  if (!r.enumeration(node, kGameModeClass, v)) return false;
  out = static_cast<TqGameMode>(v);
  return true;
}

bool readMission(GraphReader& r, const Node& node, MissionData& out) {
  const ClassObject* o = r.object(node, "MissionData");
  if (!o) return false;
  const std::size_t* at = r.members(*o, kMissionSpecs);
  if (!at) return false;
  int32_t type = 0;
  {
    GraphReader::Scope s(r, "missionType");
    if (!r.enumeration(o->value(at[0]), kMissionTypeClass, type)) return false;
  }
  out.missionType = static_cast<MissionData::MissionType>(type);
  out.missionValue = *o->value(at[1]).get<int32_t>();
  out.missionValue2 = *o->value(at[2]).get<int32_t>();
  return true;
}

bool readStage(GraphReader& r, const Node& node, StageData& out) {
  const ClassObject* o = r.object(node, "StageData");
  if (!o) return false;
  const std::size_t* at = r.members(*o, kStageSpecs);
  if (!at) return false;
  {
    GraphReader::Scope s(r, "gameMode");
    if (!readGameMode(r, o->value(at[0]), out.gameMode)) return false;
  }
  out.stageNum = *o->value(at[1]).get<int32_t>();
  out.maxScore = *o->value(at[2]).get<float>();
  bool isNull = false;
  std::span<const Node> items;
  {
    GraphReader::Scope s(r, "missionList");
    if (!r.list(o->value(at[3]), ProfileBinding::kMaxMissions, isNull, items)) return false;
    out.missionList.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      GraphReader::Scope e(r, "", static_cast<std::ptrdiff_t>(i));
      if (!readMission(r, items[i], out.missionList[i])) return false;
    }
  }
  {
    GraphReader::Scope s(r, "missionClearFlag");
    if (!r.list(o->value(at[4]), ProfileBinding::kMaxMissions, isNull, items)) return false;
    out.missionClearFlag.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      const bool* flag = items[i].get<bool>();
      if (!flag) {
        GraphReader::Scope e(r, "", static_cast<std::ptrdiff_t>(i));
        return r.fail(SaveFileFault::Invalid, "expected a Boolean, found " + GraphReader::describe(items[i]));
      }
      out.missionClearFlag[i] = *flag;
    }
  }
  out.tryNum = *o->value(at[5]).get<int32_t>();
  out.finalRank = *o->value(at[6]).get<int32_t>();
  out.isPlayable = *o->value(at[7]).get<bool>();
  return true;
}

bool readSeason(GraphReader& r, const Node& node, SeasonData& out) {
  const ClassObject* o = r.object(node, "SeasonData");
  if (!o) return false;
  const std::size_t* at = r.members(*o, kSeasonSpecs);
  if (!at) return false;
  {
    GraphReader::Scope s(r, "gameMode");
    if (!readGameMode(r, o->value(at[0]), out.gameMode)) return false;
  }
  out.seasonNum = *o->value(at[1]).get<int32_t>();
  {
    GraphReader::Scope s(r, "stageList");
    bool isNull = false;
    std::span<const Node> items;
    if (!r.list(o->value(at[2]), ProfileBinding::kMaxStages, isNull, items)) return false;
    out.stageList.resize(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (items[i].isNull()) continue;  // a damaged entry counts as a stage not playable
      GraphReader::Scope e(r, "", static_cast<std::ptrdiff_t>(i));
      auto stage = std::make_shared<StageData>();
      if (!readStage(r, items[i], *stage)) return false;
      out.stageList[i] = std::move(stage);
    }
  }
  out.isPlayable = *o->value(at[3]).get<bool>();
  return true;
}

bool readSeasonList(GraphReader& r, const Node& node, std::shared_ptr<SeasonList>& out) {
  bool isNull = false;
  std::span<const Node> items;
  if (!r.list(node, ProfileBinding::kMaxSeasons, isNull, items)) return false;
  if (isNull) {
    out = nullptr;
    return true;
  }
  out = std::make_shared<SeasonList>(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].isNull()) continue;
    GraphReader::Scope e(r, "", static_cast<std::ptrdiff_t>(i));
    auto season = std::make_shared<SeasonData>();
    if (!readSeason(r, items[i], *season)) return false;
    (*out)[i] = std::move(season);
  }
  return true;
}

bool readStringList(GraphReader& r, const Node& node, std::shared_ptr<UserData::ItemIdList>& out) {
  bool isNull = false;
  std::span<const Node> items;
  if (!r.list(node, ProfileBinding::kMaxItemIds, isNull, items)) return false;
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

bool readFlags(GraphReader& r, const Node& node, std::shared_ptr<UserData::FlagDict>& out) {
  if (node.isNull()) {
    out = nullptr;
    return true;
  }
  const auto pairs = plat::nrbf::dictionaryPairs(node);
  if (!pairs) return r.fail(SaveFileFault::Invalid, "expected a Dictionary, found " + GraphReader::describe(node));
  if (pairs->size() > ProfileBinding::kMaxFlags)
    return r.fail(SaveFileFault::Invalid, std::to_string(pairs->size()) + " flags, more than allowed");
  out = std::make_shared<UserData::FlagDict>();
  for (std::size_t i = 0; i < pairs->size(); ++i) {
    GraphReader::Scope e(r, "", static_cast<std::ptrdiff_t>(i));
    const auto& [key, value] = (*pairs)[i];
    const std::string* text = key.asString();
    if (!text) return r.fail(SaveFileFault::Invalid, "flag key is " + GraphReader::describe(key) + ", not a string");
    plat::GuardedInt v;
    if (!r.guardedInt(value, v)) return false;
    if (!out->emplace(*text, v).second) return r.fail(SaveFileFault::Invalid, "flag key appears twice");
  }
  return true;
}

constexpr MemberSpec kUserSpecs[] = {
    {"version", Slot::Int32},
    {"totalPlayTime", Slot::Double},
    {"roomName", Slot::String},
    {"randomBattle", Slot::Record},
    {"adCount", Slot::Record},
    {"bucks", Slot::Record},
    {"coin", Slot::Record},
    {"license", Slot::Record},
    {"maxVsReward", Slot::Record},
    {"medalScoreAirGun", Slot::Record},
    {"medalScoreShotgun", Slot::Record},
    {"medalScoreAirPistol", Slot::Record},
    {"equippedItemList", Slot::Record},
    {"purchasedItemList", Slot::Record},
    {"recentGameMode", Slot::Record},
    {"lastRandomBattleTime", Slot::Double},
    {"lastFreeBucksTime", Slot::Double},
    {"recentAirgunSeasonNum", Slot::Int32},
    {"recentShotgungunSeasonNum", Slot::Int32},
    {"recentAirpistolSeasonNum", Slot::Int32},
    {"recentAirgunStageNum", Slot::Int32},
    {"recentShotgunStageNum", Slot::Int32},
    {"recentAirpistolStageNum", Slot::Int32},
    {"airgunSeason", Slot::Record},
    {"shotgunSeason", Slot::Record},
    {"airpistolSeason", Slot::Record},
    {"airgunVSTotalReward", Slot::Record},
    {"shotgunVSTotalReward", Slot::Record},
    {"airpistolVSTotalReward", Slot::Record},
    {"firstPlayTime", Slot::Double},
    {"lastAttendanceDate", Slot::Double},
    {"lastAttendanceDatePDT", Slot::Double},
    {"flag", Slot::Record},
};

}  // namespace

namespace ProfileBindingDetail {

bool ReadUserData(GraphReader& r, const Node& node, UserData& u) {
  const ClassObject* o = r.object(node, "UserData", SaveFileFault::Foreign);
  if (!o) return false;
  GraphReader::Scope root(r, "UserData");
  const std::size_t* at = r.members(*o, kUserSpecs);
  if (!at) return false;
  const auto value = [&](std::size_t i) -> const Node& { return o->value(at[i]); };
  const auto i32 = [&](std::size_t i) { return *value(i).get<int32_t>(); };
  const auto f64 = [&](std::size_t i) { return *value(i).get<double>(); };
  const auto guarded = [&](std::size_t i, plat::GuardedInt& out) {
    GraphReader::Scope s(r, kUserSpecs[i].name);
    return r.guardedInt(value(i), out);
  };

  u.version = i32(0);
  u.totalPlayTime = f64(1);
  u.roomName = value(2).asString() ? *value(2).asString() : std::string();
  plat::GuardedInt* const obscured[] = {&u.randomBattle,
                                        &u.adCount,
                                        &u.bucks,
                                        &u.coin,
                                        &u.license,
                                        &u.maxVsReward,
                                        &u.medalScoreAirGun,
                                        &u.medalScoreShotgun,
                                        &u.medalScoreAirPistol};
  for (std::size_t i = 0; i < 9; ++i)
    if (!guarded(3 + i, *obscured[i])) return false;
  {
    GraphReader::Scope s(r, "equippedItemList");
    if (!readStringList(r, value(12), u.equippedItemList)) return false;
  }
  {
    GraphReader::Scope s(r, "purchasedItemList");
    if (!readStringList(r, value(13), u.purchasedItemList)) return false;
  }
  {
    GraphReader::Scope s(r, "recentGameMode");
    if (!readGameMode(r, value(14), u.recentGameMode)) return false;
  }
  u.lastRandomBattleTime = f64(15);
  u.lastFreeBucksTime = f64(16);
  u.recentAirgunSeasonNum = i32(17);
  u.recentShotgungunSeasonNum = i32(18);
  u.recentAirpistolSeasonNum = i32(19);
  u.recentAirgunStageNum = i32(20);
  u.recentShotgunStageNum = i32(21);
  u.recentAirpistolStageNum = i32(22);
  std::shared_ptr<SeasonList>* const careers[] = {&u.airgunSeason, &u.shotgunSeason, &u.airpistolSeason};
  for (std::size_t i = 0; i < 3; ++i) {
    GraphReader::Scope s(r, kUserSpecs[23 + i].name);
    if (!readSeasonList(r, value(23 + i), *careers[i])) return false;
  }
  plat::GuardedInt* const totals[] = {&u.airgunVSTotalReward, &u.shotgunVSTotalReward, &u.airpistolVSTotalReward};
  for (std::size_t i = 0; i < 3; ++i)
    if (!guarded(26 + i, *totals[i])) return false;
  u.firstPlayTime = f64(29);
  u.lastAttendanceDate = f64(30);
  u.lastAttendanceDatePDT = f64(31);
  GraphReader::Scope s(r, "flag");
  return readFlags(r, value(32), u.flag);
}

}  // namespace ProfileBindingDetail

namespace ProfileBinding {

Node GuardedIntGraph(const plat::GuardedInt& value) {
  return guardedGraph(value);
}

Node UserDataGraph(const UserData& u) {
  const Layouts& l = layouts();
  return plat::nrbf::makeObject(l.userLayout, {Node(u.version),
                                               Node(u.totalPlayTime),
                                               textNode(u.roomName),
                                               guardedGraph(u.randomBattle),
                                               guardedGraph(u.adCount),
                                               guardedGraph(u.bucks),
                                               guardedGraph(u.coin),
                                               guardedGraph(u.license),
                                               guardedGraph(u.maxVsReward),
                                               guardedGraph(u.medalScoreAirGun),
                                               guardedGraph(u.medalScoreShotgun),
                                               guardedGraph(u.medalScoreAirPistol),
                                               stringListGraph(u.equippedItemList),
                                               stringListGraph(u.purchasedItemList),
                                               gameModeGraph(u.recentGameMode),
                                               Node(u.lastRandomBattleTime),
                                               Node(u.lastFreeBucksTime),
                                               Node(u.recentAirgunSeasonNum),
                                               Node(u.recentShotgungunSeasonNum),
                                               Node(u.recentAirpistolSeasonNum),
                                               Node(u.recentAirgunStageNum),
                                               Node(u.recentShotgunStageNum),
                                               Node(u.recentAirpistolStageNum),
                                               seasonListGraph(u.airgunSeason),
                                               seasonListGraph(u.shotgunSeason),
                                               seasonListGraph(u.airpistolSeason),
                                               guardedGraph(u.airgunVSTotalReward),
                                               guardedGraph(u.shotgunVSTotalReward),
                                               guardedGraph(u.airpistolVSTotalReward),
                                               Node(u.firstPlayTime),
                                               Node(u.lastAttendanceDate),
                                               Node(u.lastAttendanceDatePDT),
                                               flagGraph(u.flag)});
}

SaveFileResult<std::shared_ptr<UserData>> UserDataFromGraph(const Node& root) {
  GraphReader reader;
  auto user = std::make_shared<UserData>();
  if (!ProfileBindingDetail::ReadUserData(reader, root, *user)) return reader.error();
  return user;
}

}  // namespace ProfileBinding
