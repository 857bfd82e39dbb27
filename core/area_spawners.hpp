#pragma once
// Spawners that fill a box area with pooled copies: SpawnInCollider in
// bursts whose gap and size follow curves over time, SpawnInterval in
// rounds of a fixed number of copies. One burst is capped at 1000 copies.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/routine.hpp"
#include "platform/math/curve.hpp"

namespace plat {
class BoxCollider;
class GameObject;
}  // namespace plat

class SpawnInCollider : public plat::Behaviour {
 public:
  static constexpr int kMaxBurst = 1000;

  plat::Ref<plat::BoxCollider> areaCollider;
  std::string poolName;
  std::vector<plat::Ref<plat::GameObject>> spawnPrefab;
  plat::Curve spawnInterval;  // seconds between bursts, over the time since the start delay
  float spawnIntervalRandomRange = 0;
  float startDelay = 0;
  plat::Curve spawnCount;  // copies per burst, over the same time
  int32_t spawnCountRandomRange = 0;
  bool rotateToOutter = false;  // turn each copy to face away from the spawner
  float startTime = 0;
  float nextSpawnTime = 0;

  void onEnable() override;
  void update() override;

  // The gap before the next burst at time t since the start delay:
  // spawnInterval(t) plus a uniform offset within +-spawnIntervalRandomRange,
  // clamped to 0..10 seconds.
  float NextGap(float t) const;
  // The size of a burst at time t: floor(spawnCount(t)) plus a uniform
  // integer in [-range, range); nothing when the curve is negative or the sum
  // is not positive; at most kMaxBurst.
  int BurstSize(float t) const;
};

class SpawnInterval : public plat::Behaviour {
 public:
  int32_t numOfItem = 0;
  float startDelay = 0;
  float intervalOfSpawn = 0;  // after each copy
  int32_t repeatCount = 0;
  float repeatInterval = 0;  // between rounds
  plat::Ref<plat::BoxCollider> spawnArea;
  std::vector<plat::Ref<plat::GameObject>> spawnEntity;
  std::string spawnPoolName;  // the pool must exist; nothing is spawned otherwise

  // Starts over when enabled once the game has run 0.5 s of game time;
  // stops when disabled.
  void onEnable() override;
  void onDisable() override;

 private:
  plat::Routine SpawnRoutine();
  void spawnOne();
  plat::RoutineHandle routine_;
};
