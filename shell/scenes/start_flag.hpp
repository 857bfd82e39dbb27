#pragma once
// StartFlag: the boot scene's marker that the application started there.
// When created it sets the process-wide start flag (StartFlagState), or,
// when the flag is set already (the boot scene loaded again), destroys its
// own object; when the application quits the flag is cleared. The services
// that live for the whole run (the data hub, the settings, the sounds, the
// games service, the advertising) come to life only once it is set.
#include "platform/core/component.hpp"

class StartFlag : public plat::Behaviour {
 public:
  static bool isStart();
  static void isStart(bool value);

  void awake() override;
  void onApplicationQuit() override;
};
