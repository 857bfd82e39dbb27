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

Result<float> readNumber(const json& j, const std::string& where) {
  if (!j.is_number()) return Error::at(where, "not a number");
  const auto out = static_cast<float>(j.get<double>());
  if (!std::isfinite(out)) return Error::at(where, "out of range");
  return out;
}

Result<Keyframe> readKey(const json& j, const std::string& where) {
  Keyframe k;
  if (j.is_array()) {
    if (j.size() != 2 && j.size() != 4)
      return Error::at(where,
                       "must be [time, value] or [time, value, in, out], got " + std::to_string(j.size()) + " entries");
    float* fields[] = {&k.time, &k.value, &k.inTangent, &k.outTangent};
    static const char* names[] = {"\"time\"", "\"value\"", "\"in\"", "\"out\""};
    for (size_t i = 0; i < j.size(); ++i) {
      Result<float> v = readNumber(j[i], where + ": " + names[i]);
      if (!v) return v.error();
      *fields[i] = *v;
    }
    return k;
  }
  if (!j.is_object()) return Error::at(where, "must be an array or an object");
  for (auto& [name, v] : j.items()) {
    float* field = name == "time"    ? &k.time
                   : name == "value" ? &k.value
                   : name == "in"    ? &k.inTangent
                   : name == "out"   ? &k.outTangent
                                     : nullptr;
    if (!field) return Error::at(where, "unknown field \"" + name + "\"");
    Result<float> n = readNumber(v, where + ": \"" + name + "\"");
    if (!n) return n.error();
    *field = *n;
  }
  if (!j.contains("time") || !j.contains("value")) return Error::at(where, "needs \"time\" and \"value\"");
  return k;
}

}  // namespace

Result<Curve> curveFromJson(const json& j) {
  const json* list = &j;
  if (j.is_object()) {
    for (auto& [name, v] : j.items())
      if (name != "keys") return Error::because("curve has unknown field \"" + name + "\"");
    auto it = j.find("keys");
    if (it == j.end()) return Error::because("curve object needs \"keys\"");
    list = &*it;
  }
  if (!list->is_array()) return Error::because("curve must be an array of keys or an object with \"keys\"");
  Curve c;
  c.keys.reserve(list->size());
  for (size_t i = 0; i < list->size(); ++i) {
    Result<Keyframe> k = readKey((*list)[i], "curve key " + std::to_string(i));
    if (!k) return k.error();
    c.keys.push_back(*k);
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
