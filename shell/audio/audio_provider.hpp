#pragma once
// AudioProvider: the scene-wide table of named sounds (TqAudioData) and the
// rate limit of sound groups. One live instance, in the boot scene's
// persistent objects.
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "shell/audio/tq_audio_data.hpp"

namespace plat {
class AudioSource;
}

class AudioProvider : public plat::Behaviour {
 public:
  // Real time (seconds since start-up) when each group last played.
  std::map<std::string, float, std::less<>> audioGroupCount;
  float repeatTimeWindow = 0.5f;
  float repeatMinimumInterval = 0.1f;
  std::vector<TqAudioData> audioData;

  // The live provider, or nullptr.
  static AudioProvider* Instance();

  // A provider made while another lives, or before the boot scene ran,
  // destroys its own object.
  void awake() override;
  void onDestroy() override;

  // The first entry of that name, or nullptr.
  const TqAudioData* GetAudioData(std::string_view name) const;
  std::shared_ptr<plat::AudioClip> GetAudioClip(std::string_view name) const;
  // Whether the entry may play now. An entry without group always may. A
  // group that played e seconds ago is refused while e plus a random draw
  // in [0, repeatTimeWindow - repeatMinimumInterval] is below
  // repeatTimeWindow; when allowed, the group's time becomes now. So a group
  // never plays twice within repeatMinimumInterval and always may after
  // repeatTimeWindow.
  bool GetSoundIsAvailable(const TqAudioData& data);
  // Plays the entry on `audio` (clip, pitch and volume from the table);
  // false, changing nothing, for an unknown name.
  bool PlayAudioSource(plat::AudioSource& audio, std::string_view name);
};
