#include "platform/audio/register_types.hpp"

#include "platform/audio/audio_clip_codec.hpp"
#include "platform/audio/audio_listener.hpp"
#include "platform/audio/audio_source.hpp"
#include "platform/core/registry.hpp"

namespace plat {

void registerAudioTypes() {
  static const int key = 0;
  TypeRegistry& reg = TypeRegistry::instance();
  if (!reg.once(&key)) return;
  auto source = reg.component<AudioSource>("AudioSource");
  source.field("clip", &AudioSource::clip)
      .field("volume", &AudioSource::volume)
      .field("pitch", &AudioSource::pitch)
      .field("loop", &AudioSource::loop)
      .field("playOnAwake", &AudioSource::playOnAwake)
      .field("mute", &AudioSource::mute)
      .field("spatialBlend", &AudioSource::spatialBlend)
      .field("minDistance", &AudioSource::minDistance)
      .field("maxDistance", &AudioSource::maxDistance)
      .field("spread", &AudioSource::spread);
  source.method("play", &AudioSource::play)
      .method("stop", &AudioSource::stop)
      .method("pause", &AudioSource::pause)
      .method("unPause", &AudioSource::unPause)
      .method("isPlaying", &AudioSource::isPlaying);
  reg.component<AudioListener>("AudioListener");
}

}  // namespace plat
