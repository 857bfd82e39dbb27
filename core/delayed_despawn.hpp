#pragma once
// TqDelayedDespawn and its variants: return their object to a pool after a
// delay of game time, the variants first switching the object to its ending
// look (and back when it is enabled again, so a pooled copy looks the same on
// every reuse).
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
}

class TqDelayedDespawn : public plat::Behaviour {
 public:
  std::string poolName;
  float delayTime = 0;

  // Nothing on an inactive object. A non-empty `poolName` replaces the
  // field, a `time` of 0 or more replaces delayTime; then, delayTime
  // seconds of game time later, PoolUtility::Despawn(poolName, the object).
  virtual void DelayedQuit(const std::string& poolName, float time);

 protected:
  void startDelayedQuit(const std::string& poolName, float time);
};

// Plays the legacy clip endAnimationName before the delay.
class TqAnimationDelayedDespawn : public TqDelayedDespawn {
 public:
  std::string endAnimationName;

  void DelayedQuit(const std::string& poolName, float time) override;
};

// Switches from the objects of the start emitters to those of the quit
// emitters before the delay, and back when enabled. The lists hold the
// objects that carry the emitters' rate animators.
class TqParticleDelayedDespawn : public TqDelayedDespawn {
 public:
  std::vector<plat::Ref<plat::GameObject>> startRate;
  std::vector<plat::Ref<plat::GameObject>> quitRate;

  void DelayedQuit(const std::string& poolName, float time) override;
  void onEnable() override;
};

// Deactivates startObject and activates endObject before the delay; the
// opposite when enabled.
class TqSetActiveDelayedDespawn : public TqDelayedDespawn {
 public:
  std::vector<plat::Ref<plat::GameObject>> startObject;
  std::vector<plat::Ref<plat::GameObject>> endObject;

  void DelayedQuit(const std::string& poolName, float time) override;
  void onEnable() override;
};
