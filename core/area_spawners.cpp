#include "core/area_spawners.hpp"

#include <algorithm>
#include <cmath>

#include "core/pool_utility.hpp"
#include "core/transform_extension.hpp"
#include "core/utility.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/game_object.hpp"
#include "platform/math/random.hpp"
#include "platform/pool/pools.hpp"
#include "platform/space/colliders.hpp"

namespace {

plat::GameObject* pick(const std::vector<plat::Ref<plat::GameObject>>& templates) {
  if (templates.empty()) return nullptr;
  return templates[static_cast<size_t>(plat::rnd::range(0, static_cast<int>(templates.size())))].get();
}

}  // namespace

void SpawnInCollider::onEnable() {
  const float now = plat::Engine::current().time();
  startTime = now;
  nextSpawnTime = now + startDelay;
}

float SpawnInCollider::NextGap(float t) const {
  float gap = spawnInterval.evaluate(t) + plat::rnd::range(-spawnIntervalRandomRange, spawnIntervalRandomRange);
  return std::clamp(gap, 0.f, 10.f);
}

int SpawnInCollider::BurstSize(float t) const {
  const int n = static_cast<int>(std::floor(spawnCount.evaluate(t)));
  if (n < 0) return 0;
  const int count = n + plat::rnd::range(-spawnCountRandomRange, spawnCountRandomRange);
  if (count <= 0) return 0;
  return std::min(count, kMaxBurst);
}

void SpawnInCollider::update() {
  const float now = plat::Engine::current().time();
  if (now <= nextSpawnTime) return;
  const float t = now - startTime - startDelay;
  nextSpawnTime = now + NextGap(t);
  const int count = BurstSize(t);
  plat::BoxCollider* area = areaCollider.get();
  if (!area) return;
  for (int i = 0; i < count; ++i) {
    plat::GameObject* templ = pick(spawnPrefab);
    if (!templ) continue;
    plat::Vec3 pos = TqUtility::getRandomPosFromCollider(*area);
    plat::GameObject* copy = PoolUtility::Spawn(poolName, templ, pos, plat::math::identity());
    if (!copy || !rotateToOutter) continue;
    const float angle = TransformExtension::AngleToTarget2D(transform(), copy->transform());
    copy->transform().setRotation(plat::math::euler(plat::Vec3(0.f, 0.f, angle)));
  }
}

void SpawnInterval::onEnable() {
  if (plat::Engine::current().time() < 0.5f) return;
  stopRoutine(routine_);
  routine_ = startRoutine(SpawnRoutine());
}

void SpawnInterval::onDisable() {
  stopRoutine(routine_);
}

void SpawnInterval::spawnOne() {
  plat::SpawnPool* pool = plat::Pools::get(spawnPoolName);
  plat::BoxCollider* area = spawnArea.get();
  plat::GameObject* templ = pick(spawnEntity);
  if (!pool || !area || !templ || !templ->source()) return;
  plat::Template t{templ->name(), templ->sourceFile(), templ->source()};
  pool->spawn(t, TqUtility::getRandomPosFromCollider(*area), plat::math::identity());
}

plat::Routine SpawnInterval::SpawnRoutine() {
  co_await plat::NextFrame{};
  co_await plat::WaitSeconds{startDelay};
  for (int32_t round = 0; round < repeatCount; ++round) {
    for (int32_t i = 0; i < numOfItem; ++i) {
      spawnOne();
      co_await plat::WaitSeconds{intervalOfSpawn};
    }
    if (round + 1 < repeatCount) co_await plat::WaitSeconds{repeatInterval};
  }
}
