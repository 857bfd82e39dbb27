#include "core/delayed_despawn.hpp"

#include "core/pool_utility.hpp"
#include "platform/anim/animation.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"

namespace {

plat::Routine despawnLater(TqDelayedDespawn* self, float seconds) {
  co_await plat::WaitSeconds{seconds};
  PoolUtility::Despawn(self->poolName, &self->gameObject());
}

void setAll(const std::vector<plat::Ref<plat::GameObject>>& objects, bool active) {
  for (const auto& r : objects)
    if (plat::GameObject* g = r.get()) g->setActive(active);
}

}  // namespace

void TqDelayedDespawn::DelayedQuit(const std::string& pool, float time) {
  if (!gameObject().activeInHierarchy()) return;
  startDelayedQuit(pool, time);
}

void TqDelayedDespawn::startDelayedQuit(const std::string& pool, float time) {
  if (!pool.empty()) poolName = pool;
  if (time >= 0) delayTime = time;
  startRoutine(despawnLater(this, delayTime));
}

void TqAnimationDelayedDespawn::DelayedQuit(const std::string& pool, float time) {
  if (!gameObject().activeInHierarchy()) return;
  if (auto* animation = getComponent<plat::Animation>()) animation->play(endAnimationName);
  startDelayedQuit(pool, time);
}

void TqParticleDelayedDespawn::DelayedQuit(const std::string& pool, float time) {
  if (!gameObject().activeInHierarchy()) return;
  setAll(startRate, false);
  setAll(quitRate, true);
  startDelayedQuit(pool, time);
}

void TqParticleDelayedDespawn::onEnable() {
  setAll(startRate, true);
  setAll(quitRate, false);
}

void TqSetActiveDelayedDespawn::DelayedQuit(const std::string& pool, float time) {
  if (!gameObject().activeInHierarchy()) return;
  setAll(startObject, false);
  setAll(endObject, true);
  startDelayedQuit(pool, time);
}

void TqSetActiveDelayedDespawn::onEnable() {
  setAll(startObject, true);
  setAll(endObject, false);
}
