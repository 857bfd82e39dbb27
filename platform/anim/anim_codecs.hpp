#pragma once
// Scene fields that name clips and controllers: a path (see anim_assets.hpp),
// a description written in place, or null for none. Include this before
// registering a component with such a field.
#include <memory>

#include "platform/anim/anim_assets.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/anim/animator_controller.hpp"
#include "platform/core/registry.hpp"

namespace plat {

template <>
struct FieldCodec<std::shared_ptr<AnimationClip>> {
  static bool read(std::shared_ptr<AnimationClip>& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};

template <>
struct FieldCodec<std::shared_ptr<AnimatorController>> {
  static bool read(std::shared_ptr<AnimatorController>& out, const nlohmann::json& j, LoadSession& s,
                   const LoadContext& w);
};

}  // namespace plat
