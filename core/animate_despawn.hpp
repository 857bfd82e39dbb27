#pragma once
// Pool returns at the end of an exit animation: TqAnimateDespawn, and
// TqSimpleAnimateDespawn which starts the exit by itself after a time.
#include <string>

#include "core/tq_object.hpp"
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class Animator;
}

// Quit plays the controller's "exitTrigger" and, when the exit animation
// raises OnActionEnd, returns the object to pool `poolName` (or performs the
// base Quit when it is not a spawned copy of that pool). Without a
// controller it finishes at once.
class TqAnimateDespawn : public TqObject {
 public:
  plat::Ref<plat::Animator> anim;
  std::string poolName;

  void Quit() override;
  // The end of the exit animation.
  void QuitEnd();

  void awake() override;
};

// Quits by itself destroyTime seconds of game time after it was enabled
// (never when destroyTime is 0).
class TqSimpleAnimateDespawn : public TqAnimateDespawn {
 public:
  float destroyTime = 0;
  float endTime = 0;
  bool isQuit = false;

  void onEnable() override;
  void update() override;
};
