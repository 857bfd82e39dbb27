#include "core/animate_despawn.hpp"

#include "platform/anim/animator.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/pool/pools.hpp"

void TqAnimateDespawn::awake() {
  if (!anim) anim = getComponent<plat::Animator>();
}

void TqAnimateDespawn::Quit() {
  plat::Animator* a = anim.get();
  if (!a) {
    QuitEnd();
    return;
  }
  a->setTrigger("exitTrigger");
  OnActionEnd.add_OnAction(this, &TqAnimateDespawn::QuitEnd);
}

void TqAnimateDespawn::QuitEnd() {
  OnActionEnd.remove_OnAction(this, &TqAnimateDespawn::QuitEnd);
  plat::SpawnPool* pool = plat::Pools::get(poolName);
  if (pool && pool->isSpawned(transform())) {
    pool->despawn(transform());
    return;
  }
  TqObject::Quit();
}

void TqSimpleAnimateDespawn::onEnable() {
  if (destroyTime == 0) {
    isQuit = true;
    return;
  }
  isQuit = false;
  endTime = plat::Engine::current().time() + destroyTime;
}

void TqSimpleAnimateDespawn::update() {
  if (isQuit || plat::Engine::current().time() <= endTime) return;
  isQuit = true;
  Quit();
}
