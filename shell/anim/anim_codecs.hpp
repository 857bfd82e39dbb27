#pragma once
// How the animation components' records are written in scene data:
//
//   TqAnimObject  {"obj": "path/to/object", "animName": "open"}
//
// Members left out keep their defaults; an unknown member or a value of the
// wrong type is a load error naming the field ("field.member").
#include "platform/core/registry.hpp"
#include "shell/anim/action_in_anim.hpp"

namespace plat {

template <>
struct FieldCodec<TqAnimObject> {
  static bool read(TqAnimObject& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};

}  // namespace plat
