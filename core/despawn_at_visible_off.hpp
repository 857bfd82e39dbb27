#pragma once
// DespawnAtVisibleOff: gives a pooled copy back once it has left the screen.
#include <string>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class Renderer;
}

// Returns its object to pool `poolName` once its renderer, after having
// been seen, has stayed out of sight for despawnDelay seconds of game time.
// An object that is never seen is never returned.
class DespawnAtVisibleOff : public plat::Behaviour {
 public:
  plat::Ref<plat::Renderer> render;
  float despawnDelay = 0;
  std::string poolName;
  bool isDebug = false;
  int stage = 0;  // 0 not yet seen, 1 visible, 2 out of sight
  bool isStart = false;
  float lastInvisibleTime = 0;

  void onEnable() override;
  void update() override;
};
