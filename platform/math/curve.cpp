#include "platform/math/curve.hpp"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace plat {

float Curve::evaluate(float t) const {
  if (keys.empty()) return 0.f;
  if (t <= keys.front().time) return keys.front().value;
  if (t >= keys.back().time) return keys.back().value;
  auto right = std::upper_bound(keys.begin(), keys.end(), t, [](float v, const Keyframe& k) { return v < k.time; });
  const Keyframe& a = *(right - 1);
  const Keyframe& b = *right;
  float dt = b.time - a.time;
  float s = (t - a.time) / dt;
  float s2 = s * s, s3 = s2 * s;
  float h00 = 2 * s3 - 3 * s2 + 1, h10 = s3 - 2 * s2 + s;
  float h01 = -2 * s3 + 3 * s2, h11 = s3 - s2;
  return h00 * a.value + h10 * dt * a.outTangent + h01 * b.value + h11 * dt * b.inTangent;
}

float Curve::length() const {
  return keys.empty() ? 0.f : keys.back().time;
}

Curve Curve::linear(float t0, float v0, float t1, float v1) {
  float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.f;
  return Curve{{{t0, v0, slope, slope}, {t1, v1, slope, slope}}};
}

Curve Curve::constant(float v) {
  return Curve{{{0.f, v}}};
}

Curve Curve::easeInOut(float t0, float v0, float t1, float v1) {
  return Curve{{{t0, v0}, {t1, v1}}};
}

namespace {

using nlohmann::json;

bool readNumber(const json& j, const std::string& where, float& out, std::string& error) {
  if (!j.is_number()) {
    error = where + " is not a number";
    return false;
  }
  double d = j.get<double>();
  out = static_cast<float>(d);
  if (!std::isfinite(out)) {
    error = where + " is out of range";
    return false;
  }
  return true;
}

bool readKey(const json& j, const std::string& where, Keyframe& k, std::string& error) {
  if (j.is_array()) {
    if (j.size() != 2 && j.size() != 4) {
      error = where + ": must be [time, value] or [time, value, in, out], got " + std::to_string(j.size()) + " entries";
      return false;
    }
    float* fields[] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
    static const char* names[] = {"\"time\"", "\"value\"", "\"in\"", "\"out\""};
    for (size_t i = 0; i < j.size(); ++i)
      if (!readNumber(j[i], where + ": " + names[i], *fields[i], error)) return false;
    return true;
  }
  if (!j.is_object()) {
    error = where + ": must be an array or an object";
    return false;
  }
  for (auto& [name, v] : j.items()) {
    float* field = name == "time"    ? &k.time
                   : name == "value" ? &k.value
                   : name == "in"    ? &k.inTangent
                   : name == "out"   ? &k.outTangent
                                     : nullptr;
    if (!field) {
      error = where + ": unknown field \"" + name + "\"";
      return false;
    }
    if (!readNumber(v, where + ": \"" + name + "\"", *field, error)) return false;
  }
  if (!j.contains("time") || !j.contains("value")) {
    error = where + ": needs \"time\" and \"value\"";
    return false;
  }
  return true;
}

}  // namespace

Curve curveFromJson(const json& j, std::string& error) {
  error.clear();
  const json* list = &j;
  if (j.is_object()) {
    for (auto& [name, v] : j.items()) {
      if (name != "keys") {
        error = "curve has unknown field \"" + name + "\"";
        return {};
      }
    }
    auto it = j.find("keys");
    if (it == j.end()) {
      error = "curve object needs \"keys\"";
      return {};
    }
    list = &*it;
  }
  if (!list->is_array()) {
    error = "curve must be an array of keys or an object with \"keys\"";
    return {};
  }
  Curve c;
  c.keys.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    Keyframe k;
    if (!readKey((*list)[i], "curve key " + std::to_string(i), k, error)) return {};
    c.keys.push_back(k);
  }
  std::stable_sort(c.keys.begin(), c.keys.end(), [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  return c;
}

json toJson(const Curve& c) {
  json out = json::array();
  for (const Keyframe& k : c.keys) {
    if (k.inTangent == 0 && k.outTangent == 0)
      out.push_back({k.time, k.value});
    else
      out.push_back({k.time, k.value, k.inTangent, k.outTangent});
  }
  return out;
}

}  // namespace plat
