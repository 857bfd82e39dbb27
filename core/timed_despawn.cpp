#include "core/timed_despawn.hpp"

#include "core/game_object_provider.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/pool/pools.hpp"

namespace {

float clock(bool realTime) {
  plat::Engine& e = plat::Engine::current();
  return realTime ? e.realtimeSinceStartup() : e.time();
}

}  // namespace

float TqSimpleDespawn::now() const {
  return clock(isRealTime);
}

void TqSimpleDespawn::onEnable() {
  isDespawned = false;
  disableTime = destroyTime == 0 ? 0 : now() + destroyTime;
}

void TqSimpleDespawn::update() {
  if (disableTime > 0 && !isDespawned && now() > disableTime) Quit();
}

void TqSimpleDespawn::Quit() {
  plat::SpawnPool* pool = plat::Pools::get(poolName);
  if (!pool || !pool->isSpawned(transform())) {
    gameObject().setActive(false);
    return;
  }
  if (isDespawned) return;
  isDespawned = true;
  pool->despawn(transform());
}

void TqSimpleDespawn::onDisable() {
  if (!disableToDespawn || isDespawned) return;
  plat::SpawnPool* pool = plat::Pools::get(poolName);
  if (!pool || !pool->isSpawned(transform())) return;
  isDespawned = true;
  pool->despawn(transform());
}

void TqSimpleDestroy::Init(float destroy, bool disable, bool ignore) {
  destroyTime = destroy;
  disableObject = disable;
  ignoreTimeScale = ignore;
  startTime = clock(ignoreTimeScale);
  isCompleted = false;
}

void TqSimpleDestroy::onEnable() {
  startTime = clock(ignoreTimeScale);
  isCompleted = false;
}

void TqSimpleDestroy::update() {
  if (isCompleted || clock(ignoreTimeScale) - startTime <= destroyTime) return;
  isCompleted = true;
  Quit();
}

void TqSimpleDestroy::Quit() {
  if (disableObject) {
    gameObject().setActive(false);
  } else if (GameObjectProvider::Instance()) {
    GameObjectProvider::KillObject(&gameObject());
  } else {
    plat::Engine::current().destroy(gameObject());
  }
}

void TimeToQuit::Init(float destroy, bool /*disableObject*/, bool ignore) {
  quitTime = destroy;
  ignoreTimeScale = ignore;
  startTime = clock(ignoreTimeScale);
  isCompleted = false;
}

void TimeToQuit::onEnable() {
  startTime = clock(ignoreTimeScale);
  isCompleted = false;
}

void TimeToQuit::update() {
  if (isCompleted || clock(ignoreTimeScale) - startTime <= quitTime) return;
  isCompleted = true;
  Quit();
}

void TimeToQuit::Quit() {
  GameObjectProvider::QuitObject(&gameObject());
}
