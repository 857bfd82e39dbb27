#include "platform/anim/animation_clip.hpp"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/anim/animated_property.hpp"

namespace plat {

using nlohmann::json;

float AnimationClip::clipTime(float t, WrapMode mode) const {
  if (mode == WrapMode::Default) mode = wrapMode;
  if (length <= 0) return 0;
  switch (mode) {
    case WrapMode::Loop: return math::repeat(t, length);
    case WrapMode::PingPong: return math::pingPong(t, length);
    default: return std::clamp(t, 0.f, length);
  }
}

namespace {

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

bool onlyKeys(const json& j, std::initializer_list<std::string_view> allowed, const std::string& where,
              std::string& error) {
  for (auto& [k, v] : j.items()) {
    if (std::find(allowed.begin(), allowed.end(), k) == allowed.end()) {
      error = where + ": unknown field \"" + k + "\"";
      return false;
    }
  }
  return true;
}

// Replaces the tangents with the slopes towards the neighbouring keys, so
// that the curve runs straight from key to key.
void makeLinear(Curve& c) {
  auto& k = c.keys;
  for (size_t i = 0; i + 1 < k.size(); ++i) {
    float dt = k[i + 1].time - k[i].time;
    float slope = dt > 0 ? (k[i + 1].value - k[i].value) / dt : 0.f;
    k[i].outTangent = slope;
    k[i + 1].inTangent = slope;
  }
}

bool readCurve(const json& e, size_t i, CurveBinding& b, std::string& error) {
  const std::string where = "curve " + std::to_string(i);
  if (!e.is_object()) {
    error = where + ": expected an object";
    return false;
  }
  if (!onlyKeys(e, {"path", "component", "property", "keys", "interpolation"}, where, error)) return false;
  auto text = [&](const char* key, std::string& out, bool required) {
    auto it = e.find(key);
    if (it == e.end()) {
      if (required) error = where + ": needs \"" + key + "\"";
      return !required;
    }
    if (!it->is_string()) {
      error = where + ": \"" + key + "\" must be a text";
      return false;
    }
    out = it->get<std::string>();
    return true;
  };
  if (!text("path", b.path, false) || !text("component", b.component, false) || !text("property", b.property, true))
    return false;
  const std::string named = where + " (" + (b.path.empty() ? std::string("self") : "'" + b.path + "'") + " " +
                            (b.component.empty() ? "" : b.component + ".") + b.property + ")";
  if (isBuiltinComponent(b.component)) {
    if (builtinProperty(b.property) == BuiltinProperty::None) {
      error = named + ": unknown property";
      return false;
    }
    b.component.clear();
  }
  auto keys = e.find("keys");
  if (keys == e.end()) {
    error = named + ": needs \"keys\"";
    return false;
  }
  std::string curveError;
  b.curve = curveFromJson(*keys, curveError);
  if (!curveError.empty()) {
    error = named + ": " + curveError;
    return false;
  }
  if (b.curve.keys.empty()) {
    error = named + ": needs at least one key";
    return false;
  }
  for (const Keyframe& k : b.curve.keys) {
    if (!std::isfinite(k.time) || !std::isfinite(k.value) || !std::isfinite(k.inTangent) ||
        !std::isfinite(k.outTangent)) {
      error = named + ": keys must be finite numbers";
      return false;
    }
  }
  if (auto it = e.find("interpolation"); it != e.end()) {
    if (*it == "linear") {
      makeLinear(b.curve);
    } else if (*it != "smooth") {
      error = named + ": \"interpolation\" must be \"linear\" or \"smooth\"";
      return false;
    }
  }
  return true;
}

bool readEvent(const json& e, size_t i, AnimationEvent& ev, std::string& error) {
  const std::string where = "event " + std::to_string(i);
  if (!e.is_object()) {
    error = where + ": expected an object";
    return false;
  }
  if (!onlyKeys(e, {"time", "function", "int", "float", "string"}, where, error)) return false;
  if (!e.contains("time") || !e["time"].is_number() || !std::isfinite(e["time"].get<float>())) {
    error = where + ": needs a \"time\" in seconds";
    return false;
  }
  if (!e.contains("function") || !e["function"].is_string() || e["function"].get<std::string>().empty()) {
    error = where + ": needs the name of a \"function\"";
    return false;
  }
  ev.time = e["time"].get<float>();
  ev.function = e["function"].get<std::string>();
  int args = 0;
  if (auto it = e.find("int"); it != e.end()) {
    if (!it->is_number_integer() || it->get<int64_t>() < INT32_MIN || it->get<int64_t>() > INT32_MAX) {
      error = where + ": \"int\" must be a whole number";
      return false;
    }
    ev.arg = static_cast<int32_t>(it->get<int64_t>());
    ++args;
  }
  if (auto it = e.find("float"); it != e.end()) {
    if (!it->is_number()) {
      error = where + ": \"float\" must be a number";
      return false;
    }
    ev.arg = it->get<float>();
    ++args;
  }
  if (auto it = e.find("string"); it != e.end()) {
    if (!it->is_string()) {
      error = where + ": \"string\" must be a text";
      return false;
    }
    ev.arg = it->get<std::string>();
    ++args;
  }
  if (args > 1) {
    error = where + ": takes at most one of \"int\", \"float\" and \"string\"";
    return false;
  }
  return true;
}

}  // namespace

std::shared_ptr<AnimationClip> parseClip(const json& j, std::string& error) {
  error.clear();
  if (!j.is_object()) {
    error = "a clip must be an object";
    return nullptr;
  }
  if (!onlyKeys(j, {"name", "length", "frameRate", "wrapMode", "curves", "events"}, "clip", error)) return nullptr;
  auto clip = std::make_shared<AnimationClip>();
  if (auto it = j.find("name"); it != j.end()) {
    if (!it->is_string()) {
      error = "\"name\" must be a text";
      return nullptr;
    }
    clip->setName(it->get<std::string>());
  }
  if (auto it = j.find("frameRate"); it != j.end()) {
    if (!it->is_number() || !(it->get<float>() > 0)) {
      error = "\"frameRate\" must be a positive number";
      return nullptr;
    }
    clip->frameRate = it->get<float>();
  }
  if (auto it = j.find("wrapMode"); it != j.end() && !readWrapMode(*it, clip->wrapMode)) {
    error = "\"wrapMode\" must be \"once\", \"loop\", \"pingPong\" or \"clampForever\"";
    return nullptr;
  }
  float last = 0;
  if (auto it = j.find("curves"); it != j.end()) {
    if (!it->is_array()) {
      error = "\"curves\" must be a list";
      return nullptr;
    }
    clip->curves.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
      if (!readCurve((*it)[i], i, clip->curves[i], error)) return nullptr;
      last = std::max(last, clip->curves[i].curve.length());
    }
  }
  if (auto it = j.find("events"); it != j.end()) {
    if (!it->is_array()) {
      error = "\"events\" must be a list";
      return nullptr;
    }
    clip->events.resize(it->size());
    for (size_t i = 0; i < it->size(); ++i) {
      if (!readEvent((*it)[i], i, clip->events[i], error)) return nullptr;
      last = std::max(last, clip->events[i].time);
    }
  }
  clip->length = last;
  if (auto it = j.find("length"); it != j.end()) {
    if (!it->is_number() || !(it->get<float>() >= 0) || !std::isfinite(it->get<float>())) {
      error = "\"length\" must be a number of seconds, 0 or more";
      return nullptr;
    }
    clip->length = it->get<float>();
  }
  for (size_t i = 0; i < clip->events.size(); ++i) {
    if (clip->events[i].time < 0 || clip->events[i].time > clip->length) {
      error = "event " + std::to_string(i) + ": time is outside the clip (0 to " + std::to_string(clip->length) + ")";
      return nullptr;
    }
  }
  std::stable_sort(clip->events.begin(), clip->events.end(),
                   [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
  return clip;
}

}  // namespace plat
