#pragma once
// Career progress records, kept in the profile and saved with it: a season
// holds its stages, a stage its three missions. Every field is persisted;
// the member order below is the order a save-file writer walks.
//
// Invariants: entry i of a stage list has stageNum i (no gaps); lists only
// grow; isPlayable and finalRank are only ever raised. Lists hold shared
// records so that a stage or season held by the match rules stays valid
// while its list grows. A null entry (possible in a damaged save) counts as
// a stage or season that is not playable.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "data/tq_game_mode.hpp"

struct MissionData {
  // Parameters by type:
  //   Bullseye      (air)     missionValue perfect shots
  //   SpecScore     (air)     missionValue2 shots scoring exactly missionValue (5 to 8)
  //   TargetScore   (air)     a total of exactly missionValue (60) at the end
  //   ContinueShot  (shotgun) missionValue hits in a row
  //   PerfectDouble (shotgun) missionValue perfect doubles
  //   PerfectHit    (shotgun) missionValue perfect hits
  enum class MissionType : int32_t {
    Bullseye = 0,
    SpecScore = 1,
    TargetScore = 2,
    ContinueShot = 10,
    PerfectDouble = 11,
    PerfectHit = 12,
  };

  MissionType missionType = MissionType::Bullseye;
  int32_t missionValue = 0;
  int32_t missionValue2 = 0;

  MissionData() = default;
  MissionData(MissionType type, int32_t value, int32_t value2)
      : missionType(type), missionValue(value), missionValue2(value2) {}

  // The localized text under "mission" + the type's name, formatted with
  // missionValue2 for SpecScore and missionValue otherwise. "" when the
  // localization table has no text for the key.
  std::string GetMissionString() const;

  friend bool operator==(const MissionData&, const MissionData&) = default;
};

// "Bullseye", "SpecScore"...; "" for any other value.
const char* MissionTypeName(MissionData::MissionType type);

struct StageData;
struct SeasonData;
using StageList = std::vector<std::shared_ptr<StageData>>;
using SeasonList = std::vector<std::shared_ptr<SeasonData>>;

struct StageData {
  TqGameMode gameMode = TqGameMode::AirGun;
  int32_t stageNum = 0;
  float maxScore = 0;                    // best total reached
  std::vector<MissionData> missionList;  // three for every discipline
  std::vector<bool> missionClearFlag;    // one per mission slot, three entries
  int32_t tryNum = 0;                    // matches started on this stage
  int32_t finalRank = 0;                 // best medal of a final: 0 none, 1 bronze, 2 silver, 3 gold
  bool isPlayable = false;

  // An empty record, as a save-file reader makes before filling it.
  StageData() = default;
  // A new stage: draws its three missions from the game's random generator
  // (see GenerateMissions), three false clear flags, no score, no medal.
  StageData(TqGameMode gameMode, int32_t stageNum, bool isPlayable);

  // The number of cleared missions (0 to 3).
  int32_t GetStarNum() const;

  // Stars of stages matchNum*10 to matchNum*10+9 that exist in the list; 0
  // for a missing list.
  static int32_t GetTotalStarInMatch(const StageList* stageList, int32_t matchNum);
  // The last playable stage of the list (every entry is examined); null for
  // a missing or empty list or when none is playable.
  static std::shared_ptr<StageData> GetLastPlayableData(const StageList* stageList);

  // The missions of a new stage. With t = (stageNum mod 10) / 9 clamped to
  // 0..1 and R(a, b) a random integer a <= R < b, near() rounding halves to
  // even: air disciplines get Bullseye R(1, near(2t + 2)), SpecScore with
  // score R(5, 9) then count R(1, near(4t + 2)), TargetScore 60; the shotgun
  // gets ContinueShot R(2, near(5t + 3)), PerfectDouble R(1, near(3t + 2)),
  // PerfectHit R(1, near(7t + 2)). Any other discipline gets none.
  static std::vector<MissionData> GenerateMissions(TqGameMode gameMode, int32_t stageNum);
};

struct SeasonData {
  TqGameMode gameMode = TqGameMode::AirGun;
  int32_t seasonNum = 0;  // its index in the profile's season list
  StageList stageList;    // stages reached so far; entry i is stage i
  bool isPlayable = false;

  SeasonData() = default;
  // A new season holding stage 0, which is playable whatever the season's flag.
  SeasonData(TqGameMode gameMode, int32_t seasonNum, bool isPlayable);

  // Walks the stages from the first up to the end or the first stage that is
  // not playable, counting those with a medal (medalNum < 0) or with exactly
  // that medal.
  int32_t GetMedalCount(int32_t medalNum) const;
  // The sum of maxScore over the stages before the first one not playable.
  float GetTotalScore() const;

  // The sum of GetTotalScore() over the seasons before the first one not
  // playable; 0 for a missing list.
  static float GetTotalScore(const SeasonList* seasonData);
  // The last playable season of the list (every entry is examined); null for
  // a missing or empty list or when none is playable.
  static std::shared_ptr<SeasonData> GetLastPlayableData(const SeasonList* seasonList);
};
