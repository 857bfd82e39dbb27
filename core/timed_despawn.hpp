#pragma once
// Timed returns and quits: TqSimpleDespawn gives its object back to a pool,
// TqSimpleDestroy deactivates or kills it, TimeToQuit quits it through the
// registry, each a set time after the object was enabled. Each resets its
// timer when its object is enabled again, so a pooled copy behaves the same
// on every reuse.
#include <string>

#include "platform/core/component.hpp"

// Returns its object to pool `poolName` destroyTime seconds after it was
// enabled (real or game time); never on its own when destroyTime is 0. With
// disableToDespawn, deactivating a pooled copy also gives it back. The pool
// is expected to exist.
class TqSimpleDespawn : public plat::Behaviour {
 public:
  float destroyTime = 0;
  std::string poolName;
  bool disableToDespawn = false;
  bool isRealTime = false;
  bool isDespawned = false;
  float disableTime = 0;

  // Deactivates an object that is not a spawned copy of the pool; returns a
  // spawned copy, once.
  void Quit();

  void onEnable() override;
  void update() override;
  void onDisable() override;

 private:
  float now() const;
};

// Deactivates (disableObject) or kills its object once strictly more than
// destroyTime seconds have passed since it was enabled or initialised.
class TqSimpleDestroy : public plat::Behaviour {
 public:
  float destroyTime = 0;
  bool disableObject = false;
  bool ignoreTimeScale = false;  // real time since start-up instead of game time
  float startTime = 0;
  bool isCompleted = false;

  void Init(float destroyTime, bool disableObject, bool ignoreTimeScale);
  // Kills through the registry when there is one, else destroys directly.
  void Quit();

  void onEnable() override;
  void update() override;
};

// Quits its object through the registry once strictly more than quitTime
// seconds have passed since it was enabled or initialised.
class TimeToQuit : public plat::Behaviour {
 public:
  float quitTime = 0;
  bool ignoreTimeScale = false;
  float startTime = 0;
  bool isCompleted = false;

  // The middle argument is not used.
  void Init(float destroyTime, bool disableObject, bool ignoreTimeScale);
  void Quit();

  void onEnable() override;
  void update() override;
};
