#include "platform/fx/fx_codecs.hpp"

#include <algorithm>

namespace plat {

namespace {

bool onlyKeys(const nlohmann::json& j, std::initializer_list<std::string_view> allowed, LoadSession& s,
              const LoadContext& w) {
  for (auto& [k, v] : j.items())
    if (std::find(allowed.begin(), allowed.end(), k) == allowed.end()) return s.fail(w, "unknown field \"" + k + "\"");
  return true;
}

// Reads the member `key` of `j` when present, naming it in errors.
template <class T>
bool member(const nlohmann::json& j, const char* key, T& out, LoadSession& s, const LoadContext& w) {
  auto it = j.find(key);
  if (it == j.end()) return true;
  LoadContext at = w;
  at.field += std::string(".") + key;
  return FieldCodec<T>::read(out, *it, s, at);
}

}  // namespace

bool FieldCodec<MinMax>::read(MinMax& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  if (j.is_number()) {
    out = MinMax(j.get<float>());
    return true;
  }
  if (j.is_array() && j.size() == 2 && j[0].is_number() && j[1].is_number()) {
    out = MinMax(j[0].get<float>(), j[1].get<float>());
    return true;
  }
  return s.fail(w, "expected a number or [min, max]");
}

bool FieldCodec<EmitterShape>::read(EmitterShape& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  if (!j.is_object()) return s.fail(w, "expected {\"type\": \"cone\" | \"sphere\" | \"box\", ...}");
  if (!onlyKeys(j, {"type", "angle", "radius", "box"}, s, w)) return false;
  if (auto it = j.find("type"); it != j.end()) {
    if (*it == "cone")
      out.type = EmitterShapeType::Cone;
    else if (*it == "sphere")
      out.type = EmitterShapeType::Sphere;
    else if (*it == "box")
      out.type = EmitterShapeType::Box;
    else
      return s.fail(w, "\"type\" must be \"cone\", \"sphere\" or \"box\"");
  }
  return member(j, "angle", out.angle, s, w) && member(j, "radius", out.radius, s, w) &&
         member(j, "box", out.box, s, w);
}

bool FieldCodec<ParticleBurst>::read(ParticleBurst& out, const nlohmann::json& j, LoadSession& s,
                                     const LoadContext& w) {
  if (!j.is_object() || !j.contains("count")) return s.fail(w, "expected {\"time\": seconds, \"count\": n}");
  if (!onlyKeys(j, {"time", "count"}, s, w)) return false;
  if (!member(j, "time", out.time, s, w) || !member(j, "count", out.count, s, w)) return false;
  if (out.count < 0 || out.time < 0) return s.fail(w, "a burst's time and count cannot be negative");
  return true;
}

bool FieldCodec<ParticleRenderSettings>::read(ParticleRenderSettings& out, const nlohmann::json& j, LoadSession& s,
                                              const LoadContext& w) {
  if (!j.is_object()) return s.fail(w, "expected {\"sortingLayerName\", \"sortingOrder\", \"material\"}");
  if (!onlyKeys(j, {"sortingLayerName", "sortingOrder", "material"}, s, w)) return false;
  return member(j, "sortingLayerName", out.sortingLayerName, s, w) &&
         member(j, "sortingOrder", out.sortingOrder, s, w) && member(j, "material", out.material, s, w);
}

}  // namespace plat
