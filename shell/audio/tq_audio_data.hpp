#pragma once
// One entry of the sound table: a name callers play by, its clip and how it
// is played.
//
// In scene data: {"name": "pop", "clip": "sounds/pop", "clipPath": "",
// "pitch": 1, "volume": 1, "range": 10, "spread": 10, "groupName": "ui"};
// members left out keep their defaults.
#include <memory>
#include <string>

#include "platform/core/registry.hpp"
#include "platform/core/resources.hpp"

struct TqAudioData {
  std::string name;
  std::shared_ptr<plat::AudioClip> clip;
  std::string clipPath;  // where the clip was authored; not used when playing
  float pitch = 1;
  float volume = 1;
  float range = 10;  // maximum hearing distance; the minimum is half of it
  float spread = 10;
  std::string groupName;  // rate-limit group; empty for none
};

namespace plat {
template <>
struct FieldCodec<TqAudioData> {
  static bool read(TqAudioData& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
}  // namespace plat
