#include "tests/platform/nrbf/sample_graph.hpp"

#include "platform/nrbf/dotnet.hpp"

#include <memory>
#include <vector>

namespace nrbf_test {

using namespace plat::nrbf;

namespace {

TypeInfo i32() {
  return TypeInfo::primitiveType(PrimitiveType::Int32);
}
TypeInfo f64() {
  return TypeInfo::primitiveType(PrimitiveType::Double);
}
TypeInfo game(const char* name) {
  return TypeInfo::userClass(name, kGameLibrary);
}
TypeInfo listOf(const TypeInfo& element) {
  return TypeInfo::systemClass("System.Collections.Generic.List`1[[" + qualifiedTypeName(element) + "]]");
}

Node gameMode(int v) {
  return makeEnum("TqGameMode", kGameLibrary, v);
}

}  // namespace

Node obscuredInt(std::int32_t value) {
  static const auto layout =
      makeLayout("ObscuredInt", kGameLibrary, {{"currentCryptoKey", i32()}, {"hiddenValue", i32()}});
  const std::int32_t key = 0x5A17 + value % 7;
  return makeObject(layout, {Node(key), Node(value ^ key)});
}

Node saveFile(const SaveShape& shape) {
  const auto missionLayout =
      makeLayout("MissionData", kGameLibrary,
                 {{"missionType", game("MissionData+MissionType")}, {"missionValue", i32()}, {"missionValue2", i32()}});
  const auto stageLayout = makeLayout("StageData", kGameLibrary,
                                      {{"gameMode", game("TqGameMode")},
                                       {"stageNum", i32()},
                                       {"maxScore", f64()},
                                       {"missionList", listOf(game("MissionData"))},
                                       {"missionClearFlag", listOf(TypeInfo::primitiveType(PrimitiveType::Boolean))},
                                       {"tryNum", i32()},
                                       {"finalRank", i32()},
                                       {"isPlayable", TypeInfo::primitiveType(PrimitiveType::Boolean)}});
  const auto seasonLayout = makeLayout("SeasonData", kGameLibrary,
                                       {{"gameMode", game("TqGameMode")},
                                        {"seasonNum", i32()},
                                        {"stageList", listOf(game("StageData"))},
                                        {"isPlayable", TypeInfo::primitiveType(PrimitiveType::Boolean)}});

  Node sharedStage;
  auto seasonsOf = [&](int mode) {
    std::vector<Node> seasons;
    for (int s = 0; s < shape.seasons; ++s) {
      std::vector<Node> stages;
      for (int t = 0; t < shape.stagesPerSeason; ++t) {
        std::vector<Node> missions, flags;
        for (int m = 0; m < shape.missionsPerStage; ++m) {
          missions.push_back(makeObject(
              missionLayout, {makeEnum("MissionData+MissionType", kGameLibrary, m % 4), Node(100 * m + t), Node(-m)}));
          flags.push_back(Node(m % 2 == 0));
        }
        stages.push_back(
            makeObject(stageLayout,
                       {gameMode(mode), Node(t), Node(9.75 * t + s), makeList(game("MissionData"), std::move(missions)),
                        makeList(TypeInfo::primitiveType(PrimitiveType::Boolean), std::move(flags)), Node(t * 3),
                        Node(t % 3 - 1), Node(t == 0)}));
      }
      if (!stages.empty()) {
        if (sharedStage.isNull())
          sharedStage = stages.back();
        else
          stages.push_back(sharedStage);
      }
      seasons.push_back(makeObject(
          seasonLayout, {gameMode(mode), Node(s), makeList(game("StageData"), std::move(stages)), Node(s == 0)}));
    }
    return makeList(game("SeasonData"), std::move(seasons));
  };

  std::vector<std::pair<Node, Node>> flags;
  flags.reserve(static_cast<size_t>(shape.flags));
  for (int i = 0; i < shape.flags; ++i) flags.emplace_back(Node("flag#" + std::to_string(i)), obscuredInt(i * 11));

  const TypeInfo obscured = game("ObscuredInt");
  const TypeInfo strings = listOf(TypeInfo::stringType());
  const TypeInfo seasonList = listOf(game("SeasonData"));
  const TypeInfo flagDict =
      TypeInfo::systemClass("System.Collections.Generic.Dictionary`2[[" + qualifiedTypeName(TypeInfo::stringType()) +
                            "],[" + qualifiedTypeName(obscured) + "]]");

  const auto userLayout = makeLayout("UserData", kGameLibrary,
                                     {{"version", i32()},
                                      {"totalPlayTime", f64()},
                                      {"roomName", TypeInfo::stringType()},
                                      {"randomBattle", obscured},
                                      {"adCount", obscured},
                                      {"bucks", obscured},
                                      {"coin", obscured},
                                      {"license", obscured},
                                      {"maxVsReward", obscured},
                                      {"medalScoreAirGun", obscured},
                                      {"medalScoreShotgun", obscured},
                                      {"medalScoreAirPistol", obscured},
                                      {"equippedItemList", strings},
                                      {"purchasedItemList", strings},
                                      {"recentGameMode", game("TqGameMode")},
                                      {"lastRandomBattleTime", f64()},
                                      {"lastFreeBucksTime", f64()},
                                      {"recentAirgunSeasonNum", i32()},
                                      {"recentShotgungunSeasonNum", i32()},
                                      {"recentAirpistolSeasonNum", i32()},
                                      {"recentAirgunStageNum", i32()},
                                      {"recentShotgunStageNum", i32()},
                                      {"recentAirpistolStageNum", i32()},
                                      {"airgunSeason", seasonList},
                                      {"shotgunSeason", seasonList},
                                      {"airpistolSeason", seasonList},
                                      {"airgunVSTotalReward", obscured},
                                      {"shotgunVSTotalReward", obscured},
                                      {"airpistolVSTotalReward", obscured},
                                      {"firstPlayTime", f64()},
                                      {"lastAttendanceDate", f64()},
                                      {"lastAttendanceDatePDT", f64()},
                                      {"flag", flagDict}});

  auto items = [](std::initializer_list<const char*> ids) {
    std::vector<Node> v;
    for (const char* id : ids) v.emplace_back(id);
    return v;
  };
  Node user = makeObject(
      userLayout, {Node(0),
                   Node(12345.5),
                   Node(""),
                   obscuredInt(2),
                   obscuredInt(1),
                   obscuredInt(150),
                   obscuredInt(4200),
                   obscuredInt(3),
                   obscuredInt(3),
                   obscuredInt(10),
                   obscuredInt(0),
                   obscuredInt(7),
                   makeList(TypeInfo::stringType(), items({"aGun01", "sGun01", "aPistol01", "scope01", "glove01"})),
                   makeList(TypeInfo::stringType(), items({"aGun01", "sGun01", "aPistol01", "scope01", "glove01",
                                                           "bullet01", "goggle01", "license01"})),
                   gameMode(1),
                   Node(44561.25),
                   Node(0.0),
                   Node(0),
                   Node(1),
                   Node(0),
                   Node(12),
                   Node(3),
                   Node(0),
                   seasonsOf(0),
                   seasonsOf(1),
                   seasonsOf(2),
                   obscuredInt(500),
                   obscuredInt(0),
                   obscuredInt(125),
                   Node(44000.0),
                   Node(44560.0),
                   Node(44559.0),
                   makeDictionary(TypeInfo::stringType(), obscured, std::move(flags))});

  const auto fileLayout = makeLayout("TqFileData", kGameLibrary,
                                     {{"version", TypeInfo::systemClass("System.Version")},
                                      {"fileName", TypeInfo::stringType()},
                                      {"versionControlType", game("TqFileVersionControlType")},
                                      {"readTime", TypeInfo::primitiveType(PrimitiveType::DateTime)},
                                      {"writeTime", TypeInfo::primitiveType(PrimitiveType::DateTime)},
                                      {"fileBody", TypeInfo::objectType()}});
  return makeObject(fileLayout,
                    {makeVersion(1, 2, 0), Node("userData"), makeEnum("TqFileVersionControlType", kGameLibrary, 1),
                     Node(DateTime{637000000000000000, DateTimeKind::Local}),
                     Node(DateTime{637000000123456789, DateTimeKind::Local}), std::move(user)});
}

}  // namespace nrbf_test
