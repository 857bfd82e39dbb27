#pragma once
// Where sounds are heard from (usually on the main camera). One listener is
// used: the earliest enabled of those active. With none, 3D sounds are heard
// at full volume, as if at the listener.
#include "platform/core/component.hpp"

namespace plat {

class AudioListener : public Behaviour {
 public:
  static AudioListener* active();

  void onEnable() override;
  void onDisable() override;
};

}  // namespace plat
