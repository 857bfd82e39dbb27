#pragma once
// TqAnimateClose: the standard closable window. Quit and Kill play the exit
// animation (the controller's "exitTrigger") and finish when the animation
// raises OnActionEnd at its last frame, or after quitDuration seconds of
// game time when it never does. Starting the window up during the close
// cancels it and shows the window again in its default state.
#include <cstdint>

#include "core/tq_object.hpp"
#include "platform/core/object.hpp"

namespace plat {
class Animator;
}

class TqAnimateClose : public TqObject {
 public:
  // The controller's hash of "exitTrigger"; the same for every window.
  static inline int32_t exitTriggerHash = 0;

  plat::Ref<plat::Animator> anim;
  float quitDuration = 0.5f;
  bool isQuit = false;
  bool isKill = false;
  float quitStartTime = 0;
  // The layer-0 state when the window was created, to return to.
  int32_t defaultSateName = 0;

  using TqObject::Startup;
  // Cancels a running close (its end handler no longer fires) before the
  // base start-up.
  void Startup() override;
  // Nothing on an inactive window.
  void Quit() override;
  // Runs on an inactive window too.
  void Kill() override;
  // Ends a close by quit: the base Quit.
  void QuitEnd();
  // Ends a close by kill: destroys the window as TqObject::Kill does.
  void KillEnd();

  void awake() override;
  void start() override;
  void update() override;
};
