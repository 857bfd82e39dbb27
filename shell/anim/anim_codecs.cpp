/*
 * Reads a TqAnimObject from scene JSON by handing its two members to the shared member reader,
 * which reports failure.
 */
#include "shell/anim/anim_codecs.hpp"

#include "core/value_codecs.hpp"

namespace plat {

bool FieldCodec<TqAnimObject>::read(TqAnimObject& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  return tq_detail::readMembers(j, s, w,
                                {tq_detail::member("obj", out.obj, s), tq_detail::member("animName", out.animName, s)});
}

}  // namespace plat
