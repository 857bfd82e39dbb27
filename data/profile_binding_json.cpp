#include "data/profile_binding_json.hpp"

#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/tq_file_binding.hpp"
#include "platform/crypto/guarded_int.hpp"
#include "platform/crypto/utf8.hpp"
#include "platform/nrbf/class_object.hpp"
#include "platform/time/clock.hpp"

using nlohmann::json;

namespace {

constexpr std::pair<TqGameMode, const char*> kGameModes[] = {
    {TqGameMode::AirGun, "AirGun"}, {TqGameMode::ShotGun, "ShotGun"}, {TqGameMode::AirPistol, "AirPistol"}};

using MissionType = MissionData::MissionType;
constexpr MissionType kMissionTypes[] = {MissionType::Bullseye,      MissionType::SpecScore,
                                         MissionType::TargetScore,   MissionType::ContinueShot,
                                         MissionType::PerfectDouble, MissionType::PerfectHit};
constexpr TqFileVersionControlType kControlTypes[] = {
    TqFileVersionControlType::TqDefault, TqFileVersionControlType::noControl, TqFileVersionControlType::overwrite,
    TqFileVersionControlType::append, TqFileVersionControlType::update};

json gameModeJson(TqGameMode mode) {
  for (const auto& [m, name] : kGameModes)
    if (m == mode) return name;
  return static_cast<int32_t>(mode);
}

json missionTypeJson(MissionType type) {
  const std::string name = MissionTypeName(type);
  if (name.empty()) return static_cast<int32_t>(type);
  return name;
}

json controlJson(TqFileVersionControlType type) {
  const std::string_view name = TqFileVersionControlTypeName(type);
  if (name.empty()) return static_cast<int32_t>(type);
  return std::string(name);
}

json itemsJson(const std::shared_ptr<UserData::ItemIdList>& list) {
  if (!list) return nullptr;
  return *list;
}

json stageJson(const StageData& s) {
  json missions = json::array();
  for (const MissionData& m : s.missionList)
    missions.push_back({{"missionType", missionTypeJson(m.missionType)},
                        {"missionValue", m.missionValue},
                        {"missionValue2", m.missionValue2}});
  json flags = json::array();
  for (bool f : s.missionClearFlag) flags.push_back(f);
  return json{{"gameMode", gameModeJson(s.gameMode)},
              {"stageNum", s.stageNum},
              {"maxScore", s.maxScore},
              {"missionList", std::move(missions)},
              {"missionClearFlag", std::move(flags)},
              {"tryNum", s.tryNum},
              {"finalRank", s.finalRank},
              {"isPlayable", s.isPlayable}};
}

json seasonJson(const SeasonData& s) {
  json stages = json::array();
  for (const auto& stage : s.stageList) stages.push_back(stage ? stageJson(*stage) : json(nullptr));
  return json{{"gameMode", gameModeJson(s.gameMode)},
              {"seasonNum", s.seasonNum},
              {"stageList", std::move(stages)},
              {"isPlayable", s.isPlayable}};
}

json careerJson(const std::shared_ptr<SeasonList>& list) {
  if (!list) return nullptr;
  json out = json::array();
  for (const auto& season : *list) out.push_back(season ? seasonJson(*season) : json(nullptr));
  return out;
}

std::string timeText(const plat::DateTime& t) {
  std::string text = plat::clock::isoText(plat::DateTime{t.ticks, plat::DateTime::Kind::Unspecified});
  if (t.kind == plat::DateTime::Kind::Utc) {
    text += "Z";
  } else if (t.kind == plat::DateTime::Kind::Local) {
    // Local times carry the device's offset at that moment.
    const plat::TimeSpan offset = plat::clock::utcOffsetAt(plat::clock::toUtc(t));
    const int64_t minutes = offset.ticks / plat::TimeSpan::kTicksPerMinute;
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%c%02d:%02d", minutes < 0 ? '-' : '+',
                  static_cast<int>((minutes < 0 ? -minutes : minutes) / 60),
                  static_cast<int>((minutes < 0 ? -minutes : minutes) % 60));
    text += buffer;
  }
  return text;
}

// Reads "yyyy-MM-ddTHH:mm:ss[.f{1,7}][Z|+hh:mm|-hh:mm]"; the ticks are the
// wall time written, the suffix gives the kind.
std::optional<plat::DateTime> parseTime(std::string_view s) {
  const auto digits = [&](std::size_t at, std::size_t n, int& out) {
    if (at + n > s.size()) return false;
    out = 0;
    for (std::size_t i = at; i < at + n; ++i) {
      if (s[i] < '0' || s[i] > '9') return false;
      out = out * 10 + (s[i] - '0');
    }
    return true;
  };
  int year, month, day, hour, minute, second;
  if (s.size() < 19 || s[4] != '-' || s[7] != '-' || s[10] != 'T' || s[13] != ':' || s[16] != ':' ||
      !digits(0, 4, year) || !digits(5, 2, month) || !digits(8, 2, day) || !digits(11, 2, hour) ||
      !digits(14, 2, minute) || !digits(17, 2, second))
    return std::nullopt;
  auto base = plat::DateTime::tryFromParts(year, month, day, hour, minute, second);
  if (!base) return std::nullopt;
  std::size_t at = 19;
  int64_t fraction = 0;
  if (at < s.size() && s[at] == '.') {
    ++at;
    int64_t scale = plat::TimeSpan::kTicksPerSecond;
    std::size_t n = 0;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
      if (++n > 7) return std::nullopt;
      scale /= 10;
      fraction += (s[at] - '0') * scale;
      ++at;
    }
    if (n == 0) return std::nullopt;
  }
  auto kind = plat::DateTime::Kind::Unspecified;
  if (at < s.size()) {
    int hh, mm;
    if (s.substr(at) == "Z") {
      kind = plat::DateTime::Kind::Utc;
    } else if ((s[at] == '+' || s[at] == '-') && s.size() == at + 6 && s[at + 3] == ':' && digits(at + 1, 2, hh) &&
               digits(at + 4, 2, mm) && hh < 24 && mm < 60) {
      kind = plat::DateTime::Kind::Local;
    } else {
      return std::nullopt;
    }
  }
  return plat::DateTime{base->ticks + fraction, kind};
}

// The obscured members by name; `U` is UserData or const UserData.
template <class U>
auto obscured(U& u) {
  using G = std::conditional_t<std::is_const_v<U>, const plat::GuardedInt, plat::GuardedInt>;
  return std::vector<std::pair<std::string_view, G*>>{{"randomBattle", &u.randomBattle},
                                                      {"adCount", &u.adCount},
                                                      {"bucks", &u.bucks},
                                                      {"coin", &u.coin},
                                                      {"license", &u.license},
                                                      {"maxVsReward", &u.maxVsReward},
                                                      {"medalScoreAirGun", &u.medalScoreAirGun},
                                                      {"medalScoreShotgun", &u.medalScoreShotgun},
                                                      {"medalScoreAirPistol", &u.medalScoreAirPistol},
                                                      {"airgunVSTotalReward", &u.airgunVSTotalReward},
                                                      {"shotgunVSTotalReward", &u.shotgunVSTotalReward},
                                                      {"airpistolVSTotalReward", &u.airpistolVSTotalReward}};
}

// The reader of a JSON profile: members by name, each checked for its type,
// with the path of the member at fault in the message.
class JsonReader {
 public:
  bool fail(const std::string& what) {
    if (failed_) return false;
    failed_ = true;
    std::string where;
    for (const std::string& p : path_) {
      if (!where.empty() && p[0] != '[') where += '.';
      where += p;
    }
    error_ = {SaveFileFault::Invalid, where.empty() ? what : where + ": " + what};
    return false;
  }
  const SaveFileError& error() const { return error_; }

  struct Scope {
    Scope(JsonReader& r, std::string part) : r(r) { r.path_.push_back(std::move(part)); }
    ~Scope() { r.path_.pop_back(); }
    JsonReader& r;
  };

  // Calls `read` for each member of `object` with the reader for its name;
  // an unknown name is an error.
  bool members(const json& object,
               const std::vector<std::pair<std::string_view, std::function<bool(const json&)>>>& known) {
    if (!object.is_object()) return fail("expected an object");
    for (const auto& [name, value] : object.items()) {
      Scope s(*this, name);
      bool found = false;
      for (const auto& [k, read] : known) {
        if (k == name) {
          found = true;
          if (!read(value)) return false;
          break;
        }
      }
      if (!found) return fail("unknown member");
    }
    return true;
  }

  bool int32(const json& v, int32_t& out) {
    if (!v.is_number_integer()) return fail("expected a whole number");
    const auto n = v.get<int64_t>();
    if (v.is_number_unsigned() && v.get<uint64_t>() > static_cast<uint64_t>(std::numeric_limits<int32_t>::max()))
      return fail("out of the 32-bit range");
    if (n < std::numeric_limits<int32_t>::min() || n > std::numeric_limits<int32_t>::max())
      return fail("out of the 32-bit range");
    out = static_cast<int32_t>(n);
    return true;
  }
  bool guarded(const json& v, plat::GuardedInt& out) {
    int32_t n;
    if (!int32(v, n)) return false;
    out = n;
    return true;
  }
  bool number(const json& v, double& out) {
    if (!v.is_number()) return fail("expected a number");
    out = v.get<double>();
    return true;
  }
  bool single(const json& v, float& out) {
    double d = 0;
    if (!number(v, d)) return false;
    out = static_cast<float>(d);
    return true;
  }
  bool boolean(const json& v, bool& out) {
    if (!v.is_boolean()) return fail("expected true or false");
    out = v.get<bool>();
    return true;
  }
  bool text(const json& v, std::string& out) {
    if (!v.is_string()) return fail("expected a text");
    out = v.get<std::string>();
    return true;
  }
  template <class Enum, class Names>
  bool enumeration(const json& v, Enum& out, const Names& names) {
    if (v.is_number_integer()) {
      int32_t n;
      if (!int32(v, n)) return false;
      out = static_cast<Enum>(n);
      return true;
    }
    if (v.is_string()) {
      const std::string s = v.get<std::string>();
      for (const auto& [value, name] : names) {
        if (s == name) {
          out = value;
          return true;
        }
      }
    }
    std::string known;
    for (const auto& [value, name] : names) known += (known.empty() ? "" : ", ") + std::string(name);
    return fail("expected one of " + known + " or a number");
  }
  bool gameMode(const json& v, TqGameMode& out) { return enumeration(v, out, kGameModes); }
  bool missionType(const json& v, MissionType& out) {
    std::vector<std::pair<MissionType, std::string>> names;
    for (MissionType t : kMissionTypes) names.emplace_back(t, MissionTypeName(t));
    return enumeration(v, out, names);
  }
  bool control(const json& v, TqFileVersionControlType& out) {
    std::vector<std::pair<TqFileVersionControlType, std::string>> names;
    for (auto t : kControlTypes) names.emplace_back(t, std::string(TqFileVersionControlTypeName(t)));
    return enumeration(v, out, names);
  }
  bool time(const json& v, plat::DateTime& out) {
    if (!v.is_string()) return fail("expected a date and time text");
    auto t = parseTime(v.get<std::string>());
    if (!t) return fail("expected yyyy-MM-ddTHH:mm:ss with an optional fraction and zone");
    out = *t;
    return true;
  }

  template <class Each>
  bool array(const json& v, Each each) {
    if (!v.is_array()) return fail("expected a list");
    for (std::size_t i = 0; i < v.size(); ++i) {
      Scope s(*this, "[" + std::to_string(i) + "]");
      if (!each(v[i])) return false;
    }
    return true;
  }

  bool items(const json& v, std::shared_ptr<UserData::ItemIdList>& out) {
    if (v.is_null()) {
      out = nullptr;
      return true;
    }
    out = std::make_shared<UserData::ItemIdList>();
    return array(v, [&](const json& e) {
      out->emplace_back();
      return text(e, out->back());
    });
  }

  bool mission(const json& v, MissionData& m) {
    return members(v, {{"missionType", [&](const json& x) { return missionType(x, m.missionType); }},
                       {"missionValue", [&](const json& x) { return int32(x, m.missionValue); }},
                       {"missionValue2", [&](const json& x) { return int32(x, m.missionValue2); }}});
  }

  bool stage(const json& v, StageData& s) {
    return members(v, {{"gameMode", [&](const json& x) { return gameMode(x, s.gameMode); }},
                       {"stageNum", [&](const json& x) { return int32(x, s.stageNum); }},
                       {"maxScore", [&](const json& x) { return single(x, s.maxScore); }},
                       {"missionList",
                        [&](const json& x) {
                          s.missionList.clear();
                          return array(x, [&](const json& e) {
                            s.missionList.emplace_back();
                            return mission(e, s.missionList.back());
                          });
                        }},
                       {"missionClearFlag",
                        [&](const json& x) {
                          s.missionClearFlag.clear();
                          return array(x, [&](const json& e) {
                            bool b = false;
                            if (!boolean(e, b)) return false;
                            s.missionClearFlag.push_back(b);
                            return true;
                          });
                        }},
                       {"tryNum", [&](const json& x) { return int32(x, s.tryNum); }},
                       {"finalRank", [&](const json& x) { return int32(x, s.finalRank); }},
                       {"isPlayable", [&](const json& x) { return boolean(x, s.isPlayable); }}});
  }

  bool season(const json& v, SeasonData& s) {
    return members(v, {{"gameMode", [&](const json& x) { return gameMode(x, s.gameMode); }},
                       {"seasonNum", [&](const json& x) { return int32(x, s.seasonNum); }},
                       {"stageList",
                        [&](const json& x) {
                          s.stageList.clear();
                          return array(x, [&](const json& e) {
                            if (e.is_null()) {
                              s.stageList.emplace_back();
                              return true;
                            }
                            auto stageData = std::make_shared<StageData>();
                            s.stageList.push_back(stageData);
                            return stage(e, *stageData);
                          });
                        }},
                       {"isPlayable", [&](const json& x) { return boolean(x, s.isPlayable); }}});
  }

  bool career(const json& v, std::shared_ptr<SeasonList>& out) {
    if (v.is_null()) {
      out = nullptr;
      return true;
    }
    out = std::make_shared<SeasonList>();
    return array(v, [&](const json& e) {
      if (e.is_null()) {
        out->emplace_back();
        return true;
      }
      auto s = std::make_shared<SeasonData>();
      out->push_back(s);
      return season(e, *s);
    });
  }

  bool flags(const json& v, UserData& u, bool scrambled) {
    if (v.is_null()) return true;
    if (!v.is_object()) return fail("expected an object of flag ids and values");
    if (!u.flag) u.flag = std::make_shared<UserData::FlagDict>();
    for (const auto& [id, value] : v.items()) {
      Scope s(*this, id);
      int32_t n;
      if (!int32(value, n)) return false;
      (*u.flag)[scrambled ? id : plat::scrambler::apply(id)] = n;
    }
    return true;
  }

  bool user(const json& v, UserData& u) {
    std::vector<std::pair<std::string_view, std::function<bool(const json&)>>> known = {
        {"version", [&](const json& x) { return int32(x, u.version); }},
        {"totalPlayTime", [&](const json& x) { return number(x, u.totalPlayTime); }},
        {"roomName", [&](const json& x) { return text(x, u.roomName); }},
        {"equippedItemList", [&](const json& x) { return items(x, u.equippedItemList); }},
        {"purchasedItemList", [&](const json& x) { return items(x, u.purchasedItemList); }},
        {"recentGameMode", [&](const json& x) { return gameMode(x, u.recentGameMode); }},
        {"lastRandomBattleTime", [&](const json& x) { return number(x, u.lastRandomBattleTime); }},
        {"lastFreeBucksTime", [&](const json& x) { return number(x, u.lastFreeBucksTime); }},
        {"recentAirgunSeasonNum", [&](const json& x) { return int32(x, u.recentAirgunSeasonNum); }},
        {"recentShotgungunSeasonNum", [&](const json& x) { return int32(x, u.recentShotgungunSeasonNum); }},
        {"recentAirpistolSeasonNum", [&](const json& x) { return int32(x, u.recentAirpistolSeasonNum); }},
        {"recentAirgunStageNum", [&](const json& x) { return int32(x, u.recentAirgunStageNum); }},
        {"recentShotgunStageNum", [&](const json& x) { return int32(x, u.recentShotgunStageNum); }},
        {"recentAirpistolStageNum", [&](const json& x) { return int32(x, u.recentAirpistolStageNum); }},
        {"airgunSeason", [&](const json& x) { return career(x, u.airgunSeason); }},
        {"shotgunSeason", [&](const json& x) { return career(x, u.shotgunSeason); }},
        {"airpistolSeason", [&](const json& x) { return career(x, u.airpistolSeason); }},
        {"firstPlayTime", [&](const json& x) { return number(x, u.firstPlayTime); }},
        {"lastAttendanceDate", [&](const json& x) { return number(x, u.lastAttendanceDate); }},
        {"lastAttendanceDatePDT", [&](const json& x) { return number(x, u.lastAttendanceDatePDT); }},
        {"flag",
         [&](const json& x) {
           if (x.is_null() && !u.flag) return true;
           return flags(x, u, false);
         }},
        {"flagScrambled", [&](const json& x) { return flags(x, u, true); }},
    };
    for (const auto& entry : obscured(u)) {
      plat::GuardedInt* field = entry.second;
      known.emplace_back(entry.first, [this, field](const json& x) { return guarded(x, *field); });
    }
    return members(v, known);
  }

  bool file(const json& v, TqFileData& f) {
    return members(v, {{"version",
                        [&](const json& x) {
                          std::string s;
                          if (!text(x, s)) return false;
                          auto parsed = TqFileVersion::Parse(s);
                          if (!parsed) return fail("expected a version such as \"1.2.0\"");
                          f.version = *parsed;
                          return true;
                        }},
                       {"fileName", [&](const json& x) { return text(x, f.fileName); }},
                       {"versionControlType", [&](const json& x) { return control(x, f.versionControlType); }},
                       {"readTime", [&](const json& x) { return time(x, f.readTime); }},
                       {"writeTime", [&](const json& x) { return time(x, f.writeTime); }},
                       {"fileBody", [&](const json& x) {
                          if (x.is_null()) {
                            f.fileBody = std::monostate{};
                            return true;
                          }
                          auto u = std::make_shared<UserData>();
                          f.fileBody = u;
                          return user(x, *u);
                        }}});
  }

 private:
  std::vector<std::string> path_;
  bool failed_ = false;
  SaveFileError error_;
};

}  // namespace

namespace ProfileJson {

json FromUserData(const UserData& u) {
  json out;
  out["version"] = u.version;
  out["totalPlayTime"] = u.totalPlayTime;
  out["roomName"] = u.roomName;
  for (auto [name, field] : obscured(u)) out[std::string(name)] = field->value();
  out["equippedItemList"] = itemsJson(u.equippedItemList);
  out["purchasedItemList"] = itemsJson(u.purchasedItemList);
  out["recentGameMode"] = gameModeJson(u.recentGameMode);
  out["lastRandomBattleTime"] = u.lastRandomBattleTime;
  out["lastFreeBucksTime"] = u.lastFreeBucksTime;
  out["recentAirgunSeasonNum"] = u.recentAirgunSeasonNum;
  out["recentShotgungunSeasonNum"] = u.recentShotgungunSeasonNum;
  out["recentAirpistolSeasonNum"] = u.recentAirpistolSeasonNum;
  out["recentAirgunStageNum"] = u.recentAirgunStageNum;
  out["recentShotgunStageNum"] = u.recentShotgunStageNum;
  out["recentAirpistolStageNum"] = u.recentAirpistolStageNum;
  out["airgunSeason"] = careerJson(u.airgunSeason);
  out["shotgunSeason"] = careerJson(u.shotgunSeason);
  out["airpistolSeason"] = careerJson(u.airpistolSeason);
  out["firstPlayTime"] = u.firstPlayTime;
  out["lastAttendanceDate"] = u.lastAttendanceDate;
  out["lastAttendanceDatePDT"] = u.lastAttendanceDatePDT;
  if (!u.flag) {
    out["flag"] = nullptr;
  } else {
    json plain = json::object();
    json scrambled = json::object();
    for (const auto& [key, value] : *u.flag) {
      // An id is shown plain only when it unscrambles to text.
      auto id = plat::scrambler::tryRevert(key);
      if (id && plat::crypto::isValidUtf8(plat::crypto::asBytes(*id))) {
        plain[*id] = value.value();
      } else {
        scrambled[key] = value.value();
      }
    }
    out["flag"] = std::move(plain);
    if (!scrambled.empty()) out["flagScrambled"] = std::move(scrambled);
  }
  return out;
}

json FromTqFileData(const TqFileData& f) {
  json out;
  out["version"] = f.version.ToString();
  out["fileName"] = f.fileName;
  out["versionControlType"] = controlJson(f.versionControlType);
  out["readTime"] = timeText(f.readTime);
  out["writeTime"] = timeText(f.writeTime);
  if (auto user = f.FileBodyAs<UserData>()) {
    out["fileBody"] = FromUserData(*user);
  } else if (!HasBody(f.fileBody)) {
    out["fileBody"] = nullptr;
  } else {
    const plat::nrbf::Node graph = TqFileBinding::BodyGraph(f.fileBody);
    const auto* o = graph.asObject();
    out["fileBody"] = {{"$class", o ? o->className() : std::string("(not a class object)")}};
  }
  return out;
}

SaveFileResult<std::shared_ptr<UserData>> ToUserData(const json& v) {
  JsonReader r;
  auto u = std::make_shared<UserData>();
  if (!r.user(v, *u)) return r.error();
  return u;
}

SaveFileResult<std::shared_ptr<TqFileData>> ToTqFileData(const json& v) {
  JsonReader r;
  auto f = std::make_shared<TqFileData>();
  if (!r.file(v, *f)) return r.error();
  return f;
}

}  // namespace ProfileJson
