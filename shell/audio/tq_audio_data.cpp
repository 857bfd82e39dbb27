#include "shell/audio/tq_audio_data.hpp"

#include "core/value_codecs.hpp"
#include "platform/audio/audio_clip_codec.hpp"

namespace plat {

bool FieldCodec<TqAudioData>::read(TqAudioData& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  using tq_detail::member;
  return tq_detail::readMembers(
      j, s, w,
      {member("name", out.name, s), member("clip", out.clip, s), member("clipPath", out.clipPath, s),
       member("pitch", out.pitch, s), member("volume", out.volume, s), member("range", out.range, s),
       member("spread", out.spread, s), member("groupName", out.groupName, s)});
}

}  // namespace plat
