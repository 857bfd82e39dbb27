#pragma once
// The profile in the object-graph form of the save file: UserData and the
// career records it holds (SeasonData, StageData, MissionData) as class
// objects with the game's class names, member names and member order;
// obscured values as records of their own type; lists, the flag dictionary
// and enumerations in the runtime's own layouts (platform/nrbf/dotnet.hpp).
// docs/save-format.md describes every record.
//
// Reading takes a graph from an untrusted file. It refuses a root or element
// of another class, a missing member, a member of another declared type, a
// list whose size disagrees with its items and counts beyond the caps below;
// the error names the member ("UserData.airgunSeason[2].stageList[7].tryNum")
// and what was wrong. Members it does not know are ignored.
#include <cstddef>
#include <memory>
#include <string_view>

#include "data/save_file_error.hpp"
#include "data/user_data.hpp"
#include "platform/crypto/guarded_int.hpp"
#include "platform/nrbf/node.hpp"

namespace ProfileBinding {

// The library recorded with the game's classes, and the one recorded with
// the anti-tamper integer.
inline constexpr std::string_view kGameLibrary = "Tenring, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
inline constexpr std::string_view kPlatformLibrary =
    "Tenring.Platform, Version=1.0.0.0, Culture=neutral, PublicKeyToken=null";
// The obscured integer: a record with two Int32 members, cryptoKey and
// hiddenValue; its value is cryptoKey XOR hiddenValue.
inline constexpr std::string_view kGuardedIntClass = "Tenring.Platform.GuardedInt";

// What a profile may hold before it counts as damaged. Ten seasons of a
// hundred stages are a whole career; the caps leave room for far more.
inline constexpr std::size_t kMaxSeasons = 1000;   // per discipline
inline constexpr std::size_t kMaxStages = 1000;    // per season
inline constexpr std::size_t kMaxMissions = 64;    // per stage, and clear flags
inline constexpr std::size_t kMaxItemIds = 10000;  // owned or worn
inline constexpr std::size_t kMaxFlags = 100000;

plat::nrbf::Node UserDataGraph(const UserData& user);
// Foreign when the root is not a UserData object, Invalid when a member is
// wrong.
plat::Result<std::shared_ptr<UserData>> UserDataFromGraph(const plat::nrbf::Node& root);

plat::nrbf::Node GuardedIntGraph(const plat::GuardedInt& value);

}  // namespace ProfileBinding
