#include "core/despawn_at_visible_off.hpp"

#include "core/pool_utility.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/render/renderer.hpp"

void DespawnAtVisibleOff::onEnable() {
  stage = 0;
  isStart = true;
  lastInvisibleTime = 0;
}

void DespawnAtVisibleOff::update() {
  if (!isStart) return;
  plat::Renderer* r = render.get();
  if (!r) return;
  const bool visible = r->isVisible();
  const float now = plat::Engine::current().time();
  switch (stage) {
    case 0:
      if (visible) stage = 1;
      break;
    case 1:
      if (!visible) {
        lastInvisibleTime = now;
        stage = 2;
      }
      break;
    default:
      if (visible) {
        stage = 1;
      } else if (now - lastInvisibleTime >= despawnDelay) {
        isStart = false;
        PoolUtility::Despawn(poolName, &gameObject());
      }
      break;
  }
}
