#pragma once
// Scene-data readers for the particle system's field types.
//   MinMax: a number, or [min, max].
//   EmitterShape: {"type": "cone" | "sphere" | "box", "angle": 25, "radius": 1, "box": [x, y, z]}.
//   ParticleBurst: {"time": seconds, "count": n}.
//   ParticleRenderSettings: {"sortingLayerName": "FX", "sortingOrder": 2, "material": "path"}.
#include "platform/core/registry.hpp"
#include "platform/fx/particle_system.hpp"

namespace plat {

template <>
struct FieldCodec<MinMax> {
  static bool read(MinMax& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<EmitterShape> {
  static bool read(EmitterShape& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<ParticleBurst> {
  static bool read(ParticleBurst& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
template <>
struct FieldCodec<ParticleRenderSettings> {
  static bool read(ParticleRenderSettings& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};

}  // namespace plat
