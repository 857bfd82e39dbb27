#pragma once
// How the settings' records are written in scene data:
//   LocalData      {"localCode": "korean", "font": "fonts/noto-kr",
//                   "defaultFontScale": 0.9, "defaultLineSpacing": 1.1}
//   TqSettingData  {"enableSound": true, "enableMusic": true, "soundVolume": 1,
//                   "musicVolume": 1, "controlType": "ScreenDrag"}
// Members left out keep their defaults; an unknown member is a load error
// naming the field.
#include "data/app_data.hpp"
#include "data/tq_setting.hpp"
#include "platform/core/registry.hpp"

namespace plat {

template <>
struct FieldCodec<LocalData> {
  static bool read(LocalData& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};

template <>
struct FieldCodec<TqSettingData> {
  static bool read(TqSettingData& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};

}  // namespace plat
