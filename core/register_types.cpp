#include "core/register_types.hpp"

#include "core/animate_despawn.hpp"
#include "core/area_spawners.hpp"
#include "core/delayed_despawn.hpp"
#include "core/despawn_at_visible_off.hpp"
#include "core/game_object_provider.hpp"
#include "core/prefab_provider.hpp"
#include "core/solo_ui_manager.hpp"
#include "core/sprite_provider.hpp"
#include "core/timed_despawn.hpp"
#include "core/tq_animate_close.hpp"
#include "core/tq_animation.hpp"
#include "core/tq_object.hpp"
#include "core/tq_pair_control.hpp"
#include "core/tq_resource_provider.hpp"
#include "core/value_codecs.hpp"
#include "platform/all/register_platform.hpp"
#include "platform/anim/animator.hpp"
#include "platform/core/registry.hpp"
#include "platform/fsm/state_machine.hpp"
#include "platform/render/asset_codecs.hpp"
#include "platform/render/renderer.hpp"
#include "platform/space/colliders.hpp"

// Every component type of the foundation kit, in one place.
void registerCoreKitTypes() {
  static const int key = 0;
  plat::registerPlatformTypes();
  plat::TypeRegistry& reg = plat::TypeRegistry::instance();
  if (!reg.once(&key)) return;

  reg.component<TqPairControl>("TqPairControl").field("key", &TqPairControl::key).field("val", &TqPairControl::val);

  plat::registerEnumNames<ResourceType>(
      {{"prefab", 0}, {"sprite", 1}, {"texture", 2}, {"material", 3}, {"audioClip", 4}});
  plat::registerEnumNames<TqAnimation::AnimState>({{"wait", 0}, {"play", 1}});
  plat::registerEnumNames<TqAnimation::AnimType>({{"counting", 0}, {"countingFloat", 1}, {"wait", 2}});

  reg.component<TqObject>("TqObject")
      .field("isQuitUsingCoroutine", &TqObject::isQuitUsingCoroutine)
      .method("Startup", static_cast<void (TqObject::*)()>(&TqObject::Startup))
      .method("Quit", &TqObject::Quit)
      .method("Kill", &TqObject::Kill)
      .method("Message", &TqObject::Message)
      .method("Pause", &TqObject::Pause)
      .method("Resume", &TqObject::Resume)
      .method("ActionStart", &TqObject::ActionStart)
      .method("ActionImpact", &TqObject::ActionImpact)
      .method("ActionEnd", &TqObject::ActionEnd);
  reg.component<TqAnimateClose, TqObject>("TqAnimateClose")
      .field("quitDuration", &TqAnimateClose::quitDuration)
      .method("QuitEnd", &TqAnimateClose::QuitEnd);
  reg.component<TqSimpleObject, TqObject>("TqSimpleObject");
  reg.component<TqObjectWithID, TqObject>("TqObjectWithID").field("objectID", &TqObjectWithID::objectID);
  reg.component<TqObjectTurn>("TqObjectTurn").method("TurnOff", &TqObjectTurn::TurnOff);

  reg.component<GameObjectProvider>("GameObjectProvider")
      .field("grabAnchor", &GameObjectProvider::grabAnchor)
      .field("preparedFSM", &GameObjectProvider::preparedFSM)
      .field("preparedObjects", &GameObjectProvider::preparedObjects);
  reg.component<SoloUIManager>("SoloUIManager");
  reg.component<SoloAssign>("SoloAssign").field("soloName", &SoloAssign::soloName);

  reg.component<PrefabProvider>("PrefabProvider").field("prefabObject", &PrefabProvider::prefabObject);
  reg.component<TqResourceProvider>("TqResourceProvider")
      .field("isPrimary", &TqResourceProvider::isPrimary)
      .field("resourcesList", &TqResourceProvider::resourcesList);
  reg.component<SpriteProvider>("SpriteProvider").field("preparedSprite", &SpriteProvider::preparedSprite);

  reg.component<TqDelayedDespawn>("TqDelayedDespawn")
      .field("poolName", &TqDelayedDespawn::poolName)
      .field("delayTime", &TqDelayedDespawn::delayTime);
  reg.component<TqAnimationDelayedDespawn, TqDelayedDespawn>("TqAnimationDelayedDespawn")
      .field("endAnimationName", &TqAnimationDelayedDespawn::endAnimationName);
  reg.component<TqParticleDelayedDespawn, TqDelayedDespawn>("TqParticleDelayedDespawn")
      .field("startRate", &TqParticleDelayedDespawn::startRate)
      .field("quitRate", &TqParticleDelayedDespawn::quitRate);
  reg.component<TqSetActiveDelayedDespawn, TqDelayedDespawn>("TqSetActiveDelayedDespawn")
      .field("startObject", &TqSetActiveDelayedDespawn::startObject)
      .field("endObject", &TqSetActiveDelayedDespawn::endObject);
  reg.component<TqSimpleDespawn>("TqSimpleDespawn")
      .field("destroyTime", &TqSimpleDespawn::destroyTime)
      .field("poolName", &TqSimpleDespawn::poolName)
      .field("disableToDespawn", &TqSimpleDespawn::disableToDespawn)
      .field("isRealTime", &TqSimpleDespawn::isRealTime)
      .method("Quit", &TqSimpleDespawn::Quit);
  reg.component<TqSimpleDestroy>("TqSimpleDestroy")
      .field("destroyTime", &TqSimpleDestroy::destroyTime)
      .field("disableObject", &TqSimpleDestroy::disableObject)
      .field("ignoreTimeScale", &TqSimpleDestroy::ignoreTimeScale)
      .method("Quit", &TqSimpleDestroy::Quit);
  reg.component<TimeToQuit>("TimeToQuit")
      .field("quitTime", &TimeToQuit::quitTime)
      .field("ignoreTimeScale", &TimeToQuit::ignoreTimeScale)
      .method("Quit", &TimeToQuit::Quit);
  reg.component<TqAnimateDespawn, TqObject>("TqAnimateDespawn")
      .field("anim", &TqAnimateDespawn::anim)
      .field("poolName", &TqAnimateDespawn::poolName);
  reg.component<TqSimpleAnimateDespawn, TqAnimateDespawn>("TqSimpleAnimateDespawn")
      .field("destroyTime", &TqSimpleAnimateDespawn::destroyTime);
  reg.component<DespawnAtVisibleOff>("DespawnAtVisibleOff")
      .field("render", &DespawnAtVisibleOff::render)
      .field("despawnDelay", &DespawnAtVisibleOff::despawnDelay)
      .field("poolName", &DespawnAtVisibleOff::poolName)
      .field("isDebug", &DespawnAtVisibleOff::isDebug);
  reg.component<SpawnInCollider>("SpawnInCollider")
      .field("areaCollider", &SpawnInCollider::areaCollider)
      .field("poolName", &SpawnInCollider::poolName)
      .field("spawnPrefab", &SpawnInCollider::spawnPrefab)
      .field("spawnInterval", &SpawnInCollider::spawnInterval)
      .field("spawnIntervalRandomRange", &SpawnInCollider::spawnIntervalRandomRange)
      .field("startDelay", &SpawnInCollider::startDelay)
      .field("spawnCount", &SpawnInCollider::spawnCount)
      .field("spawnCountRandomRange", &SpawnInCollider::spawnCountRandomRange)
      .field("rotateToOutter", &SpawnInCollider::rotateToOutter);
  reg.component<SpawnInterval>("SpawnInterval")
      .field("numOfItem", &SpawnInterval::numOfItem)
      .field("startDelay", &SpawnInterval::startDelay)
      .field("intervalOfSpawn", &SpawnInterval::intervalOfSpawn)
      .field("repeatCount", &SpawnInterval::repeatCount)
      .field("repeatInterval", &SpawnInterval::repeatInterval)
      .field("spawnArea", &SpawnInterval::spawnArea)
      .field("spawnEntity", &SpawnInterval::spawnEntity)
      .field("spawnPoolName", &SpawnInterval::spawnPoolName);

  reg.component<TqAnimation>("TqAnimation")
      .method("Play", &TqAnimation::Play)
      .method("Stop", static_cast<void (TqAnimation::*)()>(&TqAnimation::Stop))
      .method("Reset", &TqAnimation::Reset);
}
