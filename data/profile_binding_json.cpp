/*
 * Turns profile and save-file records into JSON and back, both ways driven by the member table
 * that ProfileMembers::ForEach walks, so the names agree. On the way out recordJson visits the
 * members of a record and putJson picks the jsonOf overload for the type, which calls recordJson
 * again for nested records. On the way in JsonReader::record binds the same names to callbacks
 * that fill the fields, and members runs the callback for each name found in the JSON object.
 * Nested values push their place onto one shared path, which the first failure stores with its
 * message while the callers return false.
 */
#include "data/profile_binding_json.hpp"

#include <cstdio>
#include <functional>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "data/profile_binding_members.hpp"
#include "data/tq_file_binding.hpp"
#include "platform/crypto/guarded_int.hpp"
#include "platform/crypto/utf8.hpp"
#include "platform/nrbf/class_object.hpp"
#include "platform/time/clock.hpp"

using nlohmann::json;

namespace {

// Serves both directions: gameModeJson looks up the name here and JsonReader::gameMode looks up
// the value. A mode without an entry is written as its number, which the reader also accepts.
constexpr std::pair<TqGameMode, const char*> kGameModes[] = {
    {TqGameMode::AirGun, "AirGun"}, {TqGameMode::ShotGun, "ShotGun"}, {TqGameMode::AirPistol, "AirPistol"}};

using MissionType = MissionData::MissionType;
// The values the reader can match by name. The spellings come from MissionTypeName, as in
// missionTypeJson, so a new type must be added here too, or its written name would be refused on
// reading.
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

// Declared ahead because the list and body overloads below call it, while its definition needs
// putJson, which in turn needs those overloads.
template <class R>
json recordJson(const R& record);

// The JSON of one member value, by its type.
json jsonOf(int32_t v) {
  return v;
}
json jsonOf(double v) {
  return v;
}
json jsonOf(float v) {
  // The float is widened to double without loss, so 0.1f shows up as 0.10000000149011612, and the
  // cast in JsonReader::single gives back the same float.
  return v;
}
json jsonOf(bool v) {
  return v;
}
json jsonOf(const std::string& v) {
  return v;
}
json jsonOf(const plat::GuardedInt& v) {
  // Writes the plain value, not the cryptoKey and hiddenValue pair, so the number can be read and
  // edited by hand.
  return v.value();
}
json jsonOf(TqGameMode v) {
  return gameModeJson(v);
}
json jsonOf(MissionData::MissionType v) {
  return missionTypeJson(v);
}
json jsonOf(TqFileVersionControlType v) {
  return controlJson(v);
}
json jsonOf(const std::shared_ptr<UserData::ItemIdList>& list) {
  // A null list and an empty list stay distinct, as null and [], and JsonReader::items restores
  // each.
  if (!list) return nullptr;
  return *list;
}
template <class R>
json recordsJson(const std::vector<std::shared_ptr<R>>& list) {
  // Starts as an explicit array because a default json is null, which would turn an empty list
  // into null.
  json out = json::array();
  for (const auto& r : list) out.push_back(r ? recordJson(*r) : json(nullptr));
  return out;
}
json jsonOf(const std::shared_ptr<SeasonList>& list) {
  if (!list) return nullptr;
  return recordsJson(*list);
}
json jsonOf(const StageList& list) {
  return recordsJson(list);
}
json jsonOf(const std::vector<MissionData>& list) {
  json out = json::array();
  for (const MissionData& m : list) out.push_back(recordJson(m));
  return out;
}
json jsonOf(const std::vector<bool>& list) {
  json out = json::array();
  // Copying each entry into a bool matters: the elements of vector<bool> are proxy objects, not
  // bools.
  for (bool f : list) out.push_back(f);
  return out;
}
json jsonOf(const TqFileVersion& v) {
  return v.ToString();
}
std::string timeText(const plat::DateTime& t);
json jsonOf(const plat::DateTime& t) {
  return timeText(t);
}
json jsonOf(const TqFileBody& body) {
  if (const auto* user = std::get_if<std::shared_ptr<UserData>>(&body); user && *user) return recordJson(**user);
  // Reached for a null profile pointer as well as for other kinds of body, so HasBody decides
  // between null and the class note below.
  if (!HasBody(body)) return nullptr;
  const plat::nrbf::Node graph = TqFileBinding::BodyGraph(body);
  const auto* o = graph.asObject();
  // A body that is not a profile is described by its class name alone. This does not read back:
  // JsonReader takes a body object as UserData and has no case for "$class".
  return {{"$class", o ? o->className() : std::string("(not a class object)")}};
}

// The jsonOf overloads must stand above this template, since for plain types such as int32_t or
// bool a template call finds just the functions declared before it. A member of a new type needs a
// jsonOf overload and a matching JsonReader::read.
template <class T>
void putJson(json& out, std::string_view name, const T& value) {
  out[std::string(name)] = jsonOf(value);
}
// Flags by their plain ids; a stored key that does not unscramble to text
// goes under "<name>Scrambled" as stored.
void putJson(json& out, std::string_view name, const std::shared_ptr<UserData::FlagDict>& flags) {
  if (!flags) {
    out[std::string(name)] = nullptr;
    return;
  }
  json plain = json::object();
  json scrambled = json::object();
  for (const auto& [key, value] : *flags) {
    auto id = plat::scrambler::tryRevert(key);
    // JSON text has to be UTF-8, so an id that unscrambles to other bytes is kept under its stored
    // key instead.
    if (id && plat::crypto::isValidUtf8(plat::crypto::asBytes(*id))) {
      plain[*id] = value.value();
    } else {
      scrambled[key] = value.value();
    }
  }
  out[std::string(name)] = std::move(plain);
  // Added only when needed, so a dictionary whose keys all unscramble gives a single member.
  if (!scrambled.empty()) out[std::string(name) + "Scrambled"] = std::move(scrambled);
}

template <class R>
json recordJson(const R& record) {
  json out = json::object();
  ProfileMembers::ForEach<R>([&](const auto& m) { putJson(out, m.name, record.*m.field); });
  return out;
}

std::string timeText(const plat::DateTime& t) {
  // The wall time is formatted as Unspecified whatever its kind, which leaves the zone suffix to
  // the branches below.
  std::string text = plat::clock::isoText(plat::DateTime{t.ticks, plat::DateTime::Kind::Unspecified});
  if (t.kind == plat::DateTime::Kind::Utc) {
    text += "Z";
  } else if (t.kind == plat::DateTime::Kind::Local) {
    // Local times carry the device's offset at that moment.
    const plat::TimeSpan offset = plat::clock::utcOffsetAt(plat::clock::toUtc(t));
    // Whole minutes; the sign is printed apart and both parts are taken from the absolute value.
    // An offset of -210 minutes gives '-', 210 / 60 = 3 and 210 % 60 = 30, so "-03:30".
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
  // Accepts exactly n decimal digits and checks the bounds itself. Whether the number makes sense
  // as a month or an hour is left to tryFromParts.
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
  // The length test must come first, because the separator tests index up to position 16. The ||
  // chain also ensures that all six numbers are set before they are used.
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
    // Each digit is worth a tenth of the one before. At 10,000,000 ticks per second, ".5" adds 5 *
    // 1,000,000 = 5,000,000 ticks; the seventh digit is worth one tick, so an eighth is refused.
    int64_t scale = plat::TimeSpan::kTicksPerSecond;
    std::size_t n = 0;
    while (at < s.size() && s[at] >= '0' && s[at] <= '9') {
      if (++n > 7) return std::nullopt;
      scale /= 10;
      fraction += (s[at] - '0') * scale;
      ++at;
    }
    // A point with no digit after it is refused.
    if (n == 0) return std::nullopt;
  }
  auto kind = plat::DateTime::Kind::Unspecified;
  if (at < s.size()) {
    int hh, mm;
    // The suffix must use up the rest of the text, so trailing characters are an error. In the
    // offset branch the size test has to precede the read of s[at + 3].
    if (s.substr(at) == "Z") {
      kind = plat::DateTime::Kind::Utc;
    } else if ((s[at] == '+' || s[at] == '-') && s.size() == at + 6 && s[at + 3] == ':' && digits(at + 1, 2, hh) &&
               digits(at + 4, 2, mm) && hh < 24 && mm < 60) {
      // The offset is checked for form and range but not applied: "12:00:00+09:00" stays 12:00
      // with kind Local, whatever zone the device is in.
      kind = plat::DateTime::Kind::Local;
    } else {
      return std::nullopt;
    }
  }
  return plat::DateTime{base->ticks + fraction, kind};
}

// Holds the state of one conversion: the path to the value being read and the first error. The
// failure flag is not reset, so each conversion needs a new reader.
class JsonReader {
 public:
  // Keeps the first error and ignores later ones. The path is joined here, before the scopes
  // unwind, and the false result lets callers write `return fail(...)`.
  bool fail(const std::string& what) {
    if (failed_) return false;
    failed_ = true;
    std::string where;
    for (const std::string& p : path_) {
      // Index parts attach without a dot: the parts airgunSeason, [2] and stageList become
      // "airgunSeason[2].stageList".
      if (!where.empty() && p[0] != '[') where += '.';
      where += p;
    }
    error_ = plat::Error::at(where, what, SaveFileFault::Invalid);
    return false;
  }
  const plat::Error& error() const { return error_; }

  // Keeps one path part in place for the life of a block, so early returns remove it too.
  struct Scope {
    Scope(JsonReader& r, std::string part) : r(r) { r.path_.push_back(std::move(part)); }
    ~Scope() { r.path_.pop_back(); }
    JsonReader& r;
  };

  // Calls `read` for each member of `object` with the reader for its name;
  // an unknown name is an error.
  bool members(const json& object, const std::vector<std::pair<std::string, std::function<bool(const json&)>>>& known) {
    if (!object.is_object()) return fail("expected an object");
    // Walks the JSON object, not the known names, so a member absent from the JSON is no error and
    // its field keeps the value it had.
    for (const auto& [name, value] : object.items()) {
      // Opened before the lookup so that the error for an unknown member names it.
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
    // A number with a fraction part is refused even when it is whole, such as 1.0, since the
    // parser stores it as floating point.
    if (!v.is_number_integer()) return fail("expected a whole number");
    const auto n = v.get<int64_t>();
    // Large unsigned values need this test of their own: 18446744073709551615 turns into -1 as
    // int64_t and would pass the signed range test below.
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
    // Any 32-bit number is accepted, named or not, so values that the writer had to put out as
    // numbers can be read again.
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
    // Builds the list for the message; for game modes it reads "expected one of AirGun, ShotGun,
    // AirPistol or a number".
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
      // The element is added first so that text can write straight into it. On failure the list
      // stays partly filled, and the conversion returns the error instead of the record.
      out->emplace_back();
      return text(e, out->back());
    });
  }

  bool read(const json& v, int32_t& out) { return int32(v, out); }
  bool read(const json& v, double& out) { return number(v, out); }
  bool read(const json& v, float& out) { return single(v, out); }
  bool read(const json& v, bool& out) { return boolean(v, out); }
  bool read(const json& v, std::string& out) { return text(v, out); }
  bool read(const json& v, plat::GuardedInt& out) { return guarded(v, out); }
  bool read(const json& v, TqGameMode& out) { return gameMode(v, out); }
  bool read(const json& v, MissionData::MissionType& out) { return missionType(v, out); }
  bool read(const json& v, TqFileVersionControlType& out) { return control(v, out); }
  bool read(const json& v, plat::DateTime& out) { return time(v, out); }
  bool read(const json& v, std::shared_ptr<UserData::ItemIdList>& out) { return items(v, out); }
  // A list of records; a null entry stays null.
  template <class R>
  bool read(const json& v, std::vector<std::shared_ptr<R>>& out) {
    out.clear();
    return array(v, [&](const json& e) {
      if (e.is_null()) {
        out.emplace_back();
        return true;
      }
      auto r = std::make_shared<R>();
      // The list shares the record before it is filled, so what record then writes shows up in the
      // list.
      out.push_back(r);
      return record(e, *r);
    });
  }
  bool read(const json& v, std::shared_ptr<SeasonList>& out) {
    if (v.is_null()) {
      out = nullptr;
      return true;
    }
    out = std::make_shared<SeasonList>();
    return read(v, *out);
  }
  bool read(const json& v, std::vector<MissionData>& out) {
    out.clear();
    return array(v, [&](const json& e) {
      out.emplace_back();
      // The reference to the new element need only last for this call; the next emplace_back may
      // move the elements.
      return record(e, out.back());
    });
  }
  bool read(const json& v, std::vector<bool>& out) {
    out.clear();
    return array(v, [&](const json& e) {
      // Read through a local because vector<bool> cannot hand out a bool& to its elements.
      bool b = false;
      if (!boolean(e, b)) return false;
      out.push_back(b);
      return true;
    });
  }
  bool read(const json& v, TqFileVersion& out) {
    std::string s;
    if (!text(v, s)) return false;
    auto parsed = TqFileVersion::Parse(s);
    if (!parsed) return fail("expected a version such as \"1.2.0\"");
    out = *parsed;
    return true;
  }
  bool read(const json& v, TqFileBody& out) {
    if (v.is_null()) {
      out = std::monostate{};
      return true;
    }
    auto u = std::make_shared<UserData>();
    // Stored before reading; the body and `u` share one object, so the fields filled next appear
    // in both.
    out = u;
    return record(v, *u);
  }
  // Flags by plain id, or (`scrambled`) by stored key; null leaves them as
  // they are.
  bool flags(const json& v, std::shared_ptr<UserData::FlagDict>& out, bool scrambled) {
    if (v.is_null()) return true;
    if (!v.is_object()) return fail("expected an object of flag ids and values");
    // Created only if absent, since the plain and the "Scrambled" member fill the same dictionary
    // and the second must add to what the first left.
    if (!out) out = std::make_shared<UserData::FlagDict>();
    for (const auto& [id, value] : v.items()) {
      Scope s(*this, id);
      int32_t n;
      if (!int32(value, n)) return false;
      (*out)[scrambled ? id : plat::scrambler::apply(id)] = n;
    }
    return true;
  }

  using Known = std::vector<std::pair<std::string, std::function<bool(const json&)>>>;
  // The callback keeps a reference to the field, so the record has to outlive the list; record
  // builds and uses the list within one call.
  template <class T>
  void known(Known& out, std::string_view name, T& field) {
    out.emplace_back(std::string(name), [this, &field](const json& x) { return read(x, field); });
  }
  // Chosen over the template for flag dictionaries, to accept both names that putJson can write.
  void known(Known& out, std::string_view name, std::shared_ptr<UserData::FlagDict>& field) {
    out.emplace_back(std::string(name), [this, &field](const json& x) { return flags(x, field, false); });
    out.emplace_back(std::string(name) + "Scrambled", [this, &field](const json& x) { return flags(x, field, true); });
  }

  // A record from an object whose members are named by its table.
  template <class R>
  bool record(const json& v, R& r) {
    // Built anew for each record, since the callbacks are tied to the fields of this one object.
    Known names;
    ProfileMembers::ForEach<R>([&](const auto& m) { known(names, m.name, r.*m.field); });
    return members(v, names);
  }

 private:
  std::vector<std::string> path_;
  bool failed_ = false;
  plat::Error error_;
};

}  // namespace

namespace ProfileJson {

json FromUserData(const UserData& u) {
  return recordJson(u);
}

json FromTqFileData(const TqFileData& f) {
  return recordJson(f);
}

plat::Result<std::shared_ptr<UserData>> ToUserData(const json& v) {
  JsonReader r;
  auto u = std::make_shared<UserData>();
  // On failure the partly filled profile is dropped and the caller gets just the error, with a
  // path that starts at the profile's own members.
  if (!r.record(v, *u)) return r.error();
  return u;
}

plat::Result<std::shared_ptr<TqFileData>> ToTqFileData(const json& v) {
  JsonReader r;
  auto f = std::make_shared<TqFileData>();
  if (!r.record(v, *f)) return r.error();
  return f;
}

}  // namespace ProfileJson
