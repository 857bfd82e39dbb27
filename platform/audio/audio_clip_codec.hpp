#pragma once
// Scene-data fields holding a sound: the clip's resource path under
// assets/resources/ without extension ("sounds/pop"), or null for none.
#include <memory>
#include <string>

#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/resources.hpp"

namespace plat {

template <>
struct FieldCodec<std::shared_ptr<AudioClip>> {
  static bool read(std::shared_ptr<AudioClip>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    if (j.is_null()) {
      out = nullptr;
      return true;
    }
    if (!j.is_string()) return s.fail(w, "expected the resource path of a sound");
    const std::string path = j.get<std::string>();
    auto clip = Engine::current().resources().load<AudioClip>(path);
    if (!clip) return s.fail(w, "no sound at '" + path + "'");
    out = std::move(clip);
    return true;
  }
};

}  // namespace plat
