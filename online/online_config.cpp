#include "online/online_config.hpp"

#include <nlohmann/json.hpp>

#include "match/match_services.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/json_file.hpp"
#include "platform/core/log.hpp"

namespace {

struct Loaded {
  bool done = false;
  plat::Result<OnlineConfig> config = OnlineConfig{};
};

plat::Result<void> readIds(const nlohmann::json& doc, const char* section, const std::vector<std::string_view>& roles,
                           std::map<std::string, std::string, std::less<>>& out) {
  auto s = doc.find(section);
  if (s == doc.end() || !s->is_object())
    return plat::Error::because(std::string("missing the section \"") + section + "\"");
  for (std::string_view role : roles) {
    auto v = s->find(std::string(role));
    if (v == s->end() || !v->is_string() || v->get_ref<const std::string&>().empty())
      return plat::Error::at(std::string(section) + "." + std::string(role), "expected a non-empty text");
    out.emplace(std::string(role), v->get<std::string>());
  }
  return {};
}

}  // namespace

namespace OnlineConfigFile {

const std::vector<std::string_view>& AchievementRoles() {
  using namespace MatchServiceIds;
  static const std::vector<std::string_view> roles = {
      achievement_air_rifle_novice,
      achievement_clay_shooting_novice,
      achievement_air_pistol_novice,
      achievement_air_rifle_rookie,
      achievement_clay_shooting_rookie,
      achievement_air_pistol_rookie,
      achievement_air_rifle_gold_medal,
      achievement_clay_shooting_gold_medal,
      achievement_air_pistol_gold_medal,
      achievement_air_rifle_all_gold_medal,
      achievement_clay_shooting_all_gold_medal,
      achievement_air_pistol_all_gold_medal,
      achievement_vs_game,
      achievement_random_battle,
  };
  return roles;
}

const std::vector<std::string_view>& LeaderboardRoles() {
  using namespace MatchServiceIds;
  static const std::vector<std::string_view> roles = {
      leaderboard_air_rifle_score,           leaderboard_clay_shooting_score,
      leaderboard_air_pistol_score,          leaderboard_air_rifle_medal_score,
      leaderboard_clay_shooting_medal_score, leaderboard_air_pistol_medal_score,
      leaderboard_air_rifle_vs_game_score,   leaderboard_clay_shooting_vs_game_scoer,
      leaderboard_air_pistol_vs_game_score,
  };
  return roles;
}

plat::Result<OnlineConfig> read(const std::string& file) {
  OnlineConfig c;
  const auto read = plat::readJsonObjectFile(file);
  if (!read) return read.error();
  const nlohmann::json& doc = *read;

  auto time = doc.find("networkTime");
  if (time == doc.end() || !time->is_object()) return plat::Error::at(file, "missing the section \"networkTime\"");
  auto url = time->find("serviceURL");
  if (url == time->end() || !url->is_string())
    return plat::Error::at("networkTime.serviceURL", "expected a text").in(file);
  const std::string& address = url->get_ref<const std::string&>();
  if (address.rfind("https://", 0) != 0 && address.rfind("http://", 0) != 0)
    return plat::Error::at("networkTime.serviceURL", "expected an http or https address").in(file);
  c.timeServiceURL = address;
  if (c.timeServiceURL.back() != '/') c.timeServiceURL += '/';

  if (auto ids = readIds(doc, "achievements", AchievementRoles(), c.achievementIds); !ids)
    return std::move(ids).error().in(file);
  if (auto ids = readIds(doc, "leaderboards", LeaderboardRoles(), c.leaderboardIds); !ids)
    return std::move(ids).error().in(file);
  return c;
}

const plat::Result<OnlineConfig>& current() {
  Loaded& l = plat::Engine::current().local<Loaded>();
  if (!l.done) {
    l.done = true;
    const auto file = plat::Engine::current().options().assetDir / "config" / "online.json";
    l.config = read(file.string());
    if (!l.config) plat::logError(l.config.error().message());
  }
  return l.config;
}

}  // namespace OnlineConfigFile
