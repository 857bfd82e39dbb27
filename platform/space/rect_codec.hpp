#pragma once
// Scene-data reader for rectangles, written [x, y, width, height].
#include "platform/core/field_codecs.hpp"

namespace plat {

template <>
struct FieldCodec<Rect> {
  static bool read(Rect& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
    float v[4];
    if (!detail::readFloats(j, v, 4)) return s.fail(w, "expected [x, y, width, height]");
    out = {v[0], v[1], v[2], v[3]};
    return true;
  }
};

}  // namespace plat
