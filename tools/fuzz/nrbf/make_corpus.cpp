// Writes the seed corpus of fuzz_nrbf: streams made by the writer from small
// graphs that between them use every record kind the reader knows, plus a
// few layouts the writer never produces (records nested in place, forward
// references to strings). Usage: fuzz_nrbf_seeds <directory>
#include "platform/nrbf/dotnet.hpp"
#include "platform/nrbf/writer.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

namespace {

using namespace plat::nrbf;

const std::string kLib = "Game, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

TypeInfo prim(PrimitiveType t) {
  return TypeInfo::primitiveType(t);
}

Node profileLike() {
  const TypeInfo mission = TypeInfo::userClass("MissionData", kLib);
  const auto missionLayout = makeLayout("MissionData", kLib,
                                        {{"missionType", TypeInfo::userClass("MissionData+MissionType", kLib)},
                                         {"missionValue", prim(PrimitiveType::Int32)}});
  const auto kind = enumLayout("MissionData+MissionType", kLib);
  std::vector<Node> missions;
  for (int i = 0; i < 3; ++i) missions.push_back(makeObject(missionLayout, {makeEnum(kind, i), Node(i * 10)}));
  const TypeInfo obscured = TypeInfo::userClass("ObscuredInt", kLib);
  const auto obscuredLayout =
      makeLayout("ObscuredInt", kLib,
                 {{"currentCryptoKey", prim(PrimitiveType::Int32)}, {"hiddenValue", prim(PrimitiveType::Int32)}});
  const auto layout = makeLayout("UserData", kLib,
                                 {{"version", TypeInfo::systemClass("System.Version")},
                                  {"written", prim(PrimitiveType::DateTime)},
                                  {"items", TypeInfo::objectType()},
                                  {"missions", TypeInfo::objectType()},
                                  {"flag", TypeInfo::objectType()},
                                  {"playTime", prim(PrimitiveType::Double)}});
  return makeObject(
      layout,
      {makeVersion(1, 2, 0), Node(DateTime{637000000000000000, DateTimeKind::Local}),
       makeList(TypeInfo::stringType(), {Node("aGun01"), Node("sGun01")}), makeList(mission, std::move(missions)),
       makeDictionary(TypeInfo::stringType(), obscured, {{Node("f1"), makeObject(obscuredLayout, {Node(3), Node(6)})}}),
       Node(12.5)});
}

Node everyPrimitive() {
  const std::vector<Node> values = {Node(true),
                                    Node(std::uint8_t{1}),
                                    Node(std::int8_t{-1}),
                                    Node(Char{U'\u00E9'}),
                                    Node(Decimal{"-1.50"}),
                                    Node(2.5),
                                    Node(std::int16_t{-2}),
                                    Node(3),
                                    Node(std::int64_t{-4}),
                                    Node(1.5f),
                                    Node(TimeSpan{9}),
                                    Node(DateTime{1, DateTimeKind::Utc}),
                                    Node(std::uint16_t{5}),
                                    Node(std::uint32_t{6}),
                                    Node(std::uint64_t{7})};
  std::vector<Node> arrays;
  for (const Node& v : values) arrays.push_back(makeArray(prim(v.primitiveType()), {v, v}));
  arrays.push_back(makeArray(TypeInfo::objectType(), values));
  arrays.push_back(makeBinaryArray(BinaryArrayType::Single, prim(PrimitiveType::Int32), {Node(1), Node(2)}));
  return makeArray(TypeInfo::objectType(), std::move(arrays));
}

Node cycleAndNulls() {
  const auto layout =
      makeLayout("Link", "L", {{"next", TypeInfo::userClass("Link", "L")}, {"tag", TypeInfo::stringType()}});
  auto a = std::make_shared<ClassObject>(layout);
  auto b = std::make_shared<ClassObject>(layout);
  const Node tag("shared");
  a->value(0) = Node(b);
  a->value(1) = tag;
  b->value(0) = Node::backReference(a);
  b->value(1) = tag;
  std::vector<Node> elements{Node(a), Node(), Node(), Node(b)};
  elements.resize(300);
  elements.push_back(Node("end"));
  return makeArray(TypeInfo::objectType(), std::move(elements));
}

// A stream with a class record nested in place of a member value, a library
// record in front of it and a reference to a string defined after it.
plat::Bytes nestedRecords() {
  plat::Bytes b;
  auto u8 = [&](std::uint8_t v) { b.push_back(v); };
  auto i32 = [&](std::int32_t v) {
    for (int i = 0; i < 4; ++i) u8(static_cast<std::uint8_t>(static_cast<std::uint32_t>(v) >> (8 * i)));
  };
  auto str = [&](const std::string& s) {
    u8(static_cast<std::uint8_t>(s.size()));
    b.insert(b.end(), s.begin(), s.end());
  };
  u8(0), i32(1), i32(-1), i32(1), i32(0);
  u8(4), i32(1), str("Outer"), i32(2), str("child"), str("late"), u8(2), u8(1);
  u8(12), i32(7), str("Inner");
  u8(5), i32(-5), str("Inner"), i32(1), str("up"), u8(2), i32(7);
  u8(9), i32(1);
  u8(9), i32(3);
  u8(6), i32(3), str("later");
  u8(11);
  return b;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s <corpus directory>\n", argv[0]);
    return 2;
  }
  const std::filesystem::path dir(argv[1]);
  std::filesystem::create_directories(dir);
  const std::vector<std::pair<std::string, plat::Bytes>> seeds = {
      {"profile", write(profileLike())},
      {"primitives", write(everyPrimitive())},
      {"cycle_nulls", write(cycleAndNulls())},
      {"string_root", write(Node("root"))},
      {"list_of_ints", write(makeList(prim(PrimitiveType::Int32), {Node(1), Node(2), Node(3), Node(4), Node(5)}))},
      {"jagged", write(makeList(TypeInfo::stringArray(), {makeArray(TypeInfo::stringType(), {Node("a"), Node()})}))},
      {"nested_records", nestedRecords()},
  };
  for (const auto& [name, bytes] : seeds) {
    std::ofstream out(dir / (name + ".nrbf"), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    if (!out) {
      std::fprintf(stderr, "cannot write %s\n", (dir / name).c_str());
      return 1;
    }
  }
  return 0;
}
