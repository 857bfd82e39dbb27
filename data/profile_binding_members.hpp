#pragma once
// The persisted members of each save record, one table per record: the
// member's name in the file, its type (the C++ type of the field), the field
// itself (a pointer to member) and its place (the table's order, which is the
// order of the members in the file's class record). The three forms of a
// save walk these tables to read and write a record: the object graph
// (profile_binding.cpp, tq_file_binding.cpp), the JSON form
// (profile_binding_json.cpp) and the direct stream (profile_binding_stream.cpp).
// Adding a persisted field to a record is one line in its table.
//
// A field's C++ type decides how each form holds it (docs/save-format.md):
//   int32_t, double, float, bool     Int32, Double, Single, Boolean; JSON numbers, true/false
//   std::string                      String; JSON text
//   plat::GuardedInt                 Tenring.Platform.GuardedInt in place; JSON its value
//   TqGameMode, MissionType,         enumerations in place; JSON their names
//     TqFileVersionControlType
//   ItemIdList, SeasonList,          List`1 of String, SeasonData, StageData,
//     StageList, missions, flags       MissionData, Boolean; JSON arrays
//   FlagDict                         Dictionary`2 of scrambled ids and obscured values;
//                                      JSON plain ids ("flag", and "flagScrambled" for ids
//                                      that do not unscramble)
//   TqFileVersion                    System.Version; JSON "1.2.0"
//   plat::DateTime                   DateTime; JSON ISO text
//   TqFileBody                       the profile or another body (Object); JSON the profile
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "data/season_data.hpp"
#include "data/tq_file_data.hpp"
#include "data/user_data.hpp"
#include "platform/crypto/guarded_int.hpp"
#include "platform/time/date_time.hpp"

namespace ProfileMembers {

// One member of a record `R`: its name in the file and the field of type `T`
// that holds it.
template <class R, class T>
struct Member {
  using Type = T;
  std::string_view name;
  T R::*field;
};

template <class R, class T>
constexpr Member<R, T> member(std::string_view name, T R::*field) {
  return {name, field};
}

// The class name a record has in the file and its members in file order.
template <class R>
struct Table;

template <>
struct Table<MissionData> {
  static constexpr std::string_view kClass = "MissionData";
  static constexpr auto kMembers = std::tuple{
      member("missionType", &MissionData::missionType),
      member("missionValue", &MissionData::missionValue),
      member("missionValue2", &MissionData::missionValue2),
  };
};

template <>
struct Table<StageData> {
  static constexpr std::string_view kClass = "StageData";
  static constexpr auto kMembers = std::tuple{
      member("gameMode", &StageData::gameMode),
      member("stageNum", &StageData::stageNum),
      member("maxScore", &StageData::maxScore),
      member("missionList", &StageData::missionList),
      member("missionClearFlag", &StageData::missionClearFlag),
      member("tryNum", &StageData::tryNum),
      member("finalRank", &StageData::finalRank),
      member("isPlayable", &StageData::isPlayable),
  };
};

template <>
struct Table<SeasonData> {
  static constexpr std::string_view kClass = "SeasonData";
  static constexpr auto kMembers = std::tuple{
      member("gameMode", &SeasonData::gameMode),
      member("seasonNum", &SeasonData::seasonNum),
      member("stageList", &SeasonData::stageList),
      member("isPlayable", &SeasonData::isPlayable),
  };
};

template <>
struct Table<UserData> {
  static constexpr std::string_view kClass = "UserData";
  static constexpr auto kMembers = std::tuple{
      member("version", &UserData::version),
      member("totalPlayTime", &UserData::totalPlayTime),
      member("roomName", &UserData::roomName),
      member("randomBattle", &UserData::randomBattle),
      member("adCount", &UserData::adCount),
      member("bucks", &UserData::bucks),
      member("coin", &UserData::coin),
      member("license", &UserData::license),
      member("maxVsReward", &UserData::maxVsReward),
      member("medalScoreAirGun", &UserData::medalScoreAirGun),
      member("medalScoreShotgun", &UserData::medalScoreShotgun),
      member("medalScoreAirPistol", &UserData::medalScoreAirPistol),
      member("equippedItemList", &UserData::equippedItemList),
      member("purchasedItemList", &UserData::purchasedItemList),
      member("recentGameMode", &UserData::recentGameMode),
      member("lastRandomBattleTime", &UserData::lastRandomBattleTime),
      member("lastFreeBucksTime", &UserData::lastFreeBucksTime),
      member("recentAirgunSeasonNum", &UserData::recentAirgunSeasonNum),
      member("recentShotgungunSeasonNum", &UserData::recentShotgungunSeasonNum),  // sic: the file's name
      member("recentAirpistolSeasonNum", &UserData::recentAirpistolSeasonNum),
      member("recentAirgunStageNum", &UserData::recentAirgunStageNum),
      member("recentShotgunStageNum", &UserData::recentShotgunStageNum),
      member("recentAirpistolStageNum", &UserData::recentAirpistolStageNum),
      member("airgunSeason", &UserData::airgunSeason),
      member("shotgunSeason", &UserData::shotgunSeason),
      member("airpistolSeason", &UserData::airpistolSeason),
      member("airgunVSTotalReward", &UserData::airgunVSTotalReward),
      member("shotgunVSTotalReward", &UserData::shotgunVSTotalReward),
      member("airpistolVSTotalReward", &UserData::airpistolVSTotalReward),
      member("firstPlayTime", &UserData::firstPlayTime),
      member("lastAttendanceDate", &UserData::lastAttendanceDate),
      member("lastAttendanceDatePDT", &UserData::lastAttendanceDatePDT),
      member("flag", &UserData::flag),
  };
};

template <>
struct Table<TqFileData> {
  static constexpr std::string_view kClass = "TqFileData";
  static constexpr auto kMembers = std::tuple{
      member("version", &TqFileData::version),
      member("fileName", &TqFileData::fileName),
      member("versionControlType", &TqFileData::versionControlType),
      member("readTime", &TqFileData::readTime),
      member("writeTime", &TqFileData::writeTime),
      member("fileBody", &TqFileData::fileBody),
  };
};

template <class R>
inline constexpr std::size_t kCount = std::tuple_size_v<decltype(Table<R>::kMembers)>;

// Calls `each(member)` for every member of `R` in file order; `member.name`
// is its name, `member.field` its pointer to member, `Type` its type.
template <class R, class Each>
void ForEach(Each&& each) {
  std::apply([&](const auto&... m) { (each(m), ...); }, Table<R>::kMembers);
}

// The same, stopping at the first call that returns false; false then.
template <class R, class Each>
bool All(Each&& each) {
  return std::apply([&](const auto&... m) { return (static_cast<bool>(each(m)) && ...); }, Table<R>::kMembers);
}

}  // namespace ProfileMembers
