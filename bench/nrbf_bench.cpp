// Speed of the NRBF writer and reader on a profile-shaped graph of about
// 200 KB: lists of career records with nested lists, enums and obscured
// integers, the way the save file is built.
#include "platform/nrbf/dotnet.hpp"
#include "platform/nrbf/reader.hpp"
#include "platform/nrbf/writer.hpp"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using namespace plat::nrbf;

// The assembly name that all the user classes here carry. It holds commas, which is why the list
// names below put it inside a second pair of brackets.
const std::string kLibrary = "Assembly-CSharp, Version=0.0.0.0, Culture=neutral, PublicKeyToken=null";

// Builds the graph from the inside out: a layout needs the types of its fields, so the mission
// comes before the stage and the stage before the root. Each layout is made once and used for
// every object of its class. With 8 seasons of 100 stages this gives 800 stages and 2,400
// missions.
Node profile(int seasons, int stages) {
  const TypeInfo i32 = TypeInfo::primitiveType(PrimitiveType::Int32);
  const TypeInfo mode = TypeInfo::userClass("TqGameMode", kLibrary);
  const TypeInfo obscured = TypeInfo::userClass("ObscuredInt", kLibrary);
  const auto obscuredLayout = makeLayout("ObscuredInt", kLibrary, {{"currentCryptoKey", i32}, {"hiddenValue", i32}});
  const auto missionLayout = makeLayout("MissionData", kLibrary,
                                        {{"missionType", TypeInfo::userClass("MissionData+MissionType", kLibrary)},
                                         {"missionValue", i32},
                                         {"missionValue2", i32}});
  const TypeInfo missionType = TypeInfo::userClass("MissionData", kLibrary);
  // .NET's form for a closed generic type: the backtick and 1 give the number of type arguments,
  // and the inner brackets hold the argument's assembly-qualified name.
  const TypeInfo missionList =
      TypeInfo::systemClass("System.Collections.Generic.List`1[[" + qualifiedTypeName(missionType) + "]]");
  const auto stageLayout = makeLayout("StageData", kLibrary,
                                      {{"gameMode", mode},
                                       {"stageNum", i32},
                                       {"maxScore", TypeInfo::primitiveType(PrimitiveType::Double)},
                                       {"missionList", missionList},
                                       {"tryNum", i32},
                                       {"bestTime", obscured},
                                       {"isPlayable", TypeInfo::primitiveType(PrimitiveType::Boolean)}});
  const TypeInfo stageType = TypeInfo::userClass("StageData", kLibrary);
  const auto missionKind = enumLayout("MissionData+MissionType", kLibrary);
  const auto gameMode = enumLayout("TqGameMode", kLibrary);
  std::vector<Node> seasonItems;
  for (int s = 0; s < seasons; ++s) {
    std::vector<Node> stageItems;
    for (int t = 0; t < stages; ++t) {
      std::vector<Node> missions;
      missions.reserve(3);
      // m serves as the enum's value and as missionValue2. Stage 12's last mission holds 2, 122
      // and 2.
      for (int m = 0; m < 3; ++m)
        missions.push_back(makeObject(missionLayout, {makeEnum(missionKind, m), Node(t * 10 + m), Node(m)}));
      // Values go by position, so they must keep the order of stageLayout's fields. The obscured
      // integer stores its key 5 and the value XORed with it: for t = 3 the hidden value is 6, and
      // 6 ^ 5 gives 3 back.
      stageItems.push_back(makeObject(
          stageLayout, {makeEnum(gameMode, s % 3), Node(t), Node(t * 1.5), makeList(missionType, std::move(missions)),
                        Node(t), makeObject(obscuredLayout, {Node(5), Node(t ^ 5)}), Node(true)}));
    }
    seasonItems.push_back(makeList(stageType, std::move(stageItems)));
  }
  std::vector<Node> items;
  items.reserve(40);
  for (int i = 0; i < 40; ++i) items.emplace_back("item" + std::to_string(i));
  // The seasons field is declared as a plain object, though it holds an array whose elements are
  // stage lists.
  const auto root = makeLayout("UserData", kLibrary,
                               {{"seasons", TypeInfo::objectType()},
                                {"items", TypeInfo::systemClass("System.Collections.Generic.List`1[[" +
                                                                qualifiedTypeName(TypeInfo::stringType()) + "]]")}});
  return makeObject(root, {makeArray(TypeInfo::objectType(), std::move(seasonItems)),
                           makeList(TypeInfo::stringType(), std::move(items))});
}

// Built on the first call and then shared by reference, so that both benchmarks work on the same
// graph.
const Node& graph() {
  static const Node g = profile(8, 100);
  return g;
}

void BM_NrbfWrite(benchmark::State& state) {
  std::size_t bytes = 0;
  for (auto _ : state) {
    plat::Bytes out = write(graph());
    bytes = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  // The graph does not change between iterations, so the last stream's size stands for all of
  // them.
  state.counters["stream_bytes"] = static_cast<double>(bytes);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}
BENCHMARK(BM_NrbfWrite)->Unit(benchmark::kMicrosecond);

void BM_NrbfRead(benchmark::State& state) {
  // Written once before the loop, so that only the reading is timed.
  const plat::Bytes in = write(graph());
  for (auto _ : state) {
    auto r = read(in);
    if (!r.ok()) {
      state.SkipWithError(r.error().message().c_str());
      // SkipWithError does not leave the loop by itself, and a failed result has no value to use
      // below.
      break;
    }
    benchmark::DoNotOptimize(r.value().identity());
  }
  state.counters["stream_bytes"] = static_cast<double>(in.size());
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}
BENCHMARK(BM_NrbfRead)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
