/*
 * Turns a JSON clip description into an AnimationClip and maps play time onto a clip's length.
 * parseClip checks the top-level fields itself and hands the lists to readCurve and readEvent,
 * which fill elements already placed in the clip. The first error ends the read and travels up as
 * a Result, so the caller gets either a complete clip or a message. The length is derived from the
 * curves and events unless the description gives one, so event times are checked and sorted last.
 */
#include "platform/anim/animation_clip.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/anim/animated_property.hpp"

namespace plat {

using nlohmann::json;

// In a clip of 4 seconds, play time 5 shows 1 under Loop, 3 under PingPong and 4 under the modes
// that clamp. A clip whose own mode is Default clamps too, since the switch sends it to the last
// case.
float AnimationClip::clipTime(float t, WrapMode mode) const {
  if (mode == WrapMode::Default) mode = wrapMode;
  // Leaving here also keeps std::clamp from getting an upper bound below its lower one.
  if (length <= 0) return 0;
  switch (mode) {
    case WrapMode::Loop: return math::repeat(t, length);
    case WrapMode::PingPong: return math::pingPong(t, length);
    default: return std::clamp(t, 0.f, length);
  }
}

namespace {

// Leaves `out` untouched on failure, so the clip's initial mode stays. The name "default" is not
// accepted.
bool readWrapMode(const json& j, WrapMode& out) {
  if (!j.is_string()) return false;
  const std::string s = j.get<std::string>();
  if (s == "once")
    out = WrapMode::Once;
  else if (s == "loop")
    out = WrapMode::Loop;
  else if (s == "pingPong")
    out = WrapMode::PingPong;
  else if (s == "clampForever")
    out = WrapMode::ClampForever;
  else
    return false;
  return true;
}

// Makes a misspelled optional field an error instead of a silently used default. Callers check
// that `j` is an object first.
Result<void> onlyKeys(const json& j, std::initializer_list<std::string_view> allowed, const std::string& where) {
  for (auto& [k, v] : j.items())
    if (std::find(allowed.begin(), allowed.end(), k) == allowed.end())
      return Error::at(where, "unknown field \"" + k + "\"");
  return {};
}

// Replaces the tangents with the slopes towards the neighbouring keys, so
// that the curve runs straight from key to key.
void makeLinear(Curve& c) {
  auto& k = c.keys;
  // Writing `i + 1 < size` keeps an empty curve from wrapping the unsigned size below zero. Keys
  // (0 s, 0) and (2 s, 6) give slope 3 at both ends of their segment. The first key's inTangent
  // and the last key's outTangent stay as read.
  for (size_t i = 0; i + 1 < k.size(); ++i) {
    float dt = k[i + 1].time - k[i].time;
    // Two keys at the same time get slope 0 instead of a division by zero.
    float slope = dt > 0 ? (k[i + 1].value - k[i].value) / dt : 0.f;
    k[i].outTangent = slope;
    k[i + 1].inTangent = slope;
  }
}

Result<void> readCurve(const json& e, size_t i, CurveBinding& b) {
  const std::string where = "curve " + std::to_string(i);
  if (!e.is_object()) return Error::at(where, "expected an object");
  if (auto known = onlyKeys(e, {"path", "component", "property", "keys", "interpolation"}, where); !known) return known;
  // An absent optional field leaves `out` as it was, so path and component stay empty.
  auto text = [&](const char* key, std::string& out, bool required) -> Result<void> {
    auto it = e.find(key);
    if (it == e.end()) {
      if (required) return Error::at(where, std::string("needs \"") + key + "\"");
      return {};
    }
    if (!it->is_string()) return Error::at(where, std::string("\"") + key + "\" must be a text");
    out = it->get<std::string>();
    return {};
  };
  if (auto read = text("path", b.path, false); !read) return read;
  if (auto read = text("component", b.component, false); !read) return read;
  if (auto read = text("property", b.property, true); !read) return read;
  // Built before the component is cleared below, so messages show it as it was written.
  const std::string named = where + " (" + (b.path.empty() ? std::string("self") : "'" + b.path + "'") + " " +
                            (b.component.empty() ? "" : b.component + ".") + b.property + ")";
  // Only built-in properties can be checked here; other components pass with their names
  // unchecked. Clearing the name gives later code a single spelling for the built-in case.
  if (isBuiltinComponent(b.component)) {
    if (builtinProperty(b.property) == BuiltinProperty::None) return Error::at(named, "unknown property");
    b.component.clear();
  }
  auto keys = e.find("keys");
  if (keys == e.end()) return Error::at(named, "needs \"keys\"");
  Result<Curve> curve = curveFromJson(*keys);
  if (!curve) return std::move(curve).error().in(named);
  b.curve = std::move(curve).value();
  if (b.curve.keys.empty()) return Error::at(named, "needs at least one key");
  // Comes before makeLinear, which computes its slopes from these values.
  for (const Keyframe& k : b.curve.keys) {
    if (!std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.inTangent) ||
        !std::isfinite(k.outTangent)) {
      return Error::at(named, "keys must be finite numbers");
    }
  }
  if (auto it = e.find("interpolation"); it != e.end()) {
    // A value that is not a string equals neither word and ends in the error. "smooth" keeps the
    // tangents as read, just like leaving the field out.
    if (*it == "linear") {
      makeLinear(b.curve);
    } else if (*it != "smooth") {
      return Error::at(named, "\"interpolation\" must be \"linear\" or \"smooth\"");
    }
  }
  return {};
}

Result<void> readEvent(const json& e, size_t i, AnimationEvent& ev) {
  const std::string where = "event " + std::to_string(i);
  if (!e.is_object()) return Error::at(where, "expected an object");
  if (auto known = onlyKeys(e, {"time", "function", "int", "float", "string"}, where); !known) return known;
  // `contains` goes first because operator[] on a const object requires the key to exist. The
  // time's range is left to parseClip, which knows the length only after reading the whole clip.
  if (!e.contains("time") || !e["time"].is_number() || !std::isfinite(e["time"].get<float>()))
    return Error::at(where, "needs a \"time\" in seconds");
  if (!e.contains("function") || !e["function"].is_string() || e["function"].get<std::string>().empty())
    return Error::at(where, "needs the name of a \"function\"");
  ev.time = e["time"].get<float>();
  ev.function = e["function"].get<std::string>();
  int args = 0;
  if (auto it = e.find("int"); it != e.end()) {
    // A value written as 3.0 is refused, because the JSON library stores it as a floating-point
    // number.
    if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX)
      return Error::at(where, "\"int\" must be a whole number");
    ev.arg = static_cast<int32_t>(it->get<int64_t>());
    ++args;
  }
  if (auto it = e.find("float"); it != e.end()) {
    if (!it->is_number()) return Error::at(where, "\"float\" must be a number");
    ev.arg = it->get<float>();
    ++args;
  }
  if (auto it = e.find("string"); it != e.end()) {
    if (!it->is_string()) return Error::at(where, "\"string\" must be a text");
    ev.arg = it->get<std::string>();
    ++args;
  }
  // Each argument found overwrites the one before, so the count decides afterwards. With none
  // given, `arg` stays empty.
  if (args > 1) return Error::at(where, "takes at most one of \"int\", \"float\" and \"string\"");
  return {};
}

}  // namespace

Result<std::shared_ptr<AnimationClip>> parseClip(const json& j) {
  if (!j.is_object()) return Error::because("a clip must be an object");
  if (auto known = onlyKeys(j, {"name", "length", "frameRate", "wrapMode", "curves", "events"}, "clip"); !known)
    return std::move(known).error();
  auto clip = std::make_shared<AnimationClip>();
  if (auto it = j.find("name"); it != j.end()) {
    if (!it->is_string()) return Error::because("\"name\" must be a text");
    clip->setName(it->get<std::string>());
  }
  if (auto it = j.find("frameRate"); it != j.end()) {
    if (!it->is_number() || !(it->get<float>() > 0)) return Error::because("\"frameRate\" must be a positive number");
    clip->frameRate = it->get<float>();
  }
  if (auto it = j.find("wrapMode"); it != j.end() && !readWrapMode(*it, clip->wrapMode))
    return Error::because("\"wrapMode\" must be \"once\", \"loop\", \"pingPong\" or \"clampForever\"");
  // Latest time reached by a curve or event; a clip with neither gets length 0.
  float last = 0;
  if (auto it = j.find("curves"); it != j.end()) {
    if (!it->is_array()) return Error::because("\"curves\" must be a list");
    clip->curves.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
      if (auto read = readCurve((*it)[i], i, clip->curves[i]); !read) return std::move(read).error();
      last = std::max(last, clip->curves[i].curve.length());
    }
  }
  if (auto it = j.find("events"); it != j.end()) {
    if (!it->is_array()) return Error::because("\"events\" must be a list");
    clip->events.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
      if (auto read = readEvent((*it)[i], i, clip->events[i]); !read) return std::move(read).error();
      last = std::max(last, clip->events[i].time);
    }
  }
  clip->length = last;
  // A given length wins even when it is shorter than the curves. The negated comparison also
  // refuses NaN, which compares false with everything.
  if (auto it = j.find("length"); it != j.end()) {
    if (!it->is_number() || !(it->get<float>() >= 0) || !std::isfinite(it->get<float>()))
      return Error::because("\"length\" must be a number of seconds, 0 or more");
    clip->length = it->get<float>();
  }
  // Runs before the sort, so the index in the message is the event's position in the description.
  // With length 1, an event at 1.5 is refused.
  for (size_t i = 0; i < clip->events.size(); ++i) {
    if (clip->events[i].time < 0 || clip->events[i].time > clip->length)
      return Error::at("event " + std::to_string(i),
                       "time is outside the clip (0 to " + std::to_string(clip->length) + ")");
  }
  // Stable, so events sharing a time keep the order in which they were written.
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return clip;
}

}  // namespace plat
