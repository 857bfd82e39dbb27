#pragma once
// The online services' configuration file, <assets>/config/online.json: the
// address of the network time service and the games-service ids of every
// achievement and leaderboard role. It is read once per engine, on first use.
//
//   {
//     "networkTime":  {"serviceURL": "https://host/"},
//     "achievements": {"<role>": "<service id>", ...},
//     "leaderboards": {"<role>": "<service id>", ...}
//   }
//
// The roles are the names in MatchServiceIds (match/match_services.hpp);
// every one of them must be given, with a non-empty id. Other sections and
// keys may sit beside these; they are not read here.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/result/result.hpp"

struct OnlineConfig {
  // The folder address the time page "actualtime.cgi" is fetched from,
  // always ending with "/".
  std::string timeServiceURL;
  // Role name -> service id.
  std::map<std::string, std::string, std::less<>> achievementIds;
  std::map<std::string, std::string, std::less<>> leaderboardIds;
};

namespace OnlineConfigFile {

// The configuration of the current engine, read from its asset folder the
// first time it is asked for. An error (naming the file and the key) is
// written once to the log; the time service then always fails and no
// achievement or score is reported.
const plat::Result<OnlineConfig>& current();
// Reads a configuration file; never logs.
plat::Result<OnlineConfig> read(const std::string& file);

// The role names the file must map, in MatchServiceIds order.
const std::vector<std::string_view>& AchievementRoles();
const std::vector<std::string_view>& LeaderboardRoles();

}  // namespace OnlineConfigFile
