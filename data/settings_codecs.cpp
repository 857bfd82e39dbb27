#include "data/settings_codecs.hpp"

#include "core/value_codecs.hpp"
#include "platform/render/asset_codecs.hpp"

namespace plat {

using tq_detail::member;

bool FieldCodec<LocalData>::read(LocalData& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  return tq_detail::readMembers(
      j, s, w,
      {member("localCode", out.localCode, s), member("font", out.font, s),
       member("defaultFontScale", out.defaultFontScale, s), member("defaultLineSpacing", out.defaultLineSpacing, s)});
}

bool FieldCodec<TqSettingData>::read(TqSettingData& out, const nlohmann::json& j, LoadSession& s,
                                     const LoadContext& w) {
  return tq_detail::readMembers(j, s, w,
                                {member("enableSound", out.enableSound, s), member("enableMusic", out.enableMusic, s),
                                 member("soundVolume", out.soundVolume, s), member("musicVolume", out.musicVolume, s),
                                 member("controlType", out.controlType, s)});
}

}  // namespace plat
