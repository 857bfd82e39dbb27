#pragma once
// Random motions run by the tweening facility: hovering along a random path
// around a base position, a random move to a point inside a box, and random
// turns. Speeds are along the way: units per second for moves and paths,
// degrees per second for turns. Random draws come from the game's generator.
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/routine.hpp"
#include "platform/math/ease.hpp"
#include "platform/math/math.hpp"

namespace plat {
class Transform;
}

// Hovers forth and back without end along a smooth path through 10 random
// points around initPos (local coordinates, linear easing, never turned
// along the path). Each point is initPos plus a uniform offset within
// +-range on each chosen axis; with useLimit the height offset is first
// lowered so that the object's world height plus it stays at most
// upperLimit, then raised so that it is at least lowLimit.
//
// When enabled every motion of the object and every timed routine of this
// component are stopped and the hover restarts: from the position taken
// when created, or from the current one with initPosEveryEnable; with
// startAtSecondFrame the position is taken, and the motion started, at the
// end of the frame of enabling instead.
class TqHoverMove : public plat::Behaviour {
 public:
  plat::Vec3 initPos{0.f};
  bool initPosEveryEnable = false;
  float range = 0;
  float speed = 0;
  bool x = false, y = false, z = false;
  bool startAtSecondFrame = false;
  bool useLimit = false;
  float upperLimit = 0;
  float lowLimit = 0;

  void awake() override;
  void onEnable() override;

 private:
  plat::Routine StartLater();
  void startMotion();
};

// The hover on a UI rectangle: initPos is its anchored position (depth 0)
// when created, or the local position when enabled with
// initPosEveryEnable; random offsets on every chosen axis, no limits.
class TqHoverMoveRect : public plat::Behaviour {
 public:
  plat::Vec3 initPos{0.f};
  bool initPosEveryEnable = false;
  float range = 0;
  float speed = 0;
  bool x = false, y = false, z = false;

  void awake() override;
  void onEnable() override;
};

// Moves target (own) to a random local position inside the box minRange ..
// maxRange at `speed` with `easetype`, once game time passes startDelay
// after each enabling. When enabled the target gets back the local position
// and rotation it had when created; when disabled its motions stop.
class TqRandomMoveToPoint : public plat::Behaviour {
 public:
  plat::Ref<plat::Transform> target;
  plat::Vec3 minRange{0.f};
  plat::Vec3 maxRange{0.f};
  float speed = 0;
  plat::ease::Ease easetype = plat::ease::Ease::Linear;
  float startDelay = 0;
  float startTime = 0;
  plat::Vec3 posCache{0.f};
  plat::Quat rotCache = plat::math::identity();

  void awake() override;
  void onEnable() override;
  void update() override;
  void onDisable() override;

 private:
  bool moved_ = false;
};

// Turns the object from the local angles it had when created (rotCache) to
// rotCache plus a uniform offset within +-range on each chosen axis, at
// `speed` with `easetype`; when a turn completes, EndRot starts another one
// if `loop` is set. Each enabling starts over from rotCache; disabling stops
// the turn.
class TqRandomRotAnim : public plat::Behaviour {
 public:
  plat::Vec3 rotCache{0.f};
  float range = 0;
  float speed = 0;
  bool x = false, y = false, z = false;
  plat::ease::Ease easetype = plat::ease::Ease::Linear;
  bool loop = false;

  void EndRot();
  void awake() override;
  void onEnable() override;
  void onDisable() override;

 private:
  void startTurn();
};
