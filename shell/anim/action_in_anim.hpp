#pragma once
// TqActionInAnim: operations for events on animation time lines, so that a
// clip can play sounds, spawn and pop templates, drive other objects' clips
// and particle systems, and raise the channels of its object's TqObject.
// Indices count from 0; an index outside its list does nothing, as does
// every operation whose object or component is missing.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"

namespace plat {
class GameObject;
class ParticleSystem;
}  // namespace plat

// An entry of objAnim: an object and the name of a clip of its legacy
// Animation (empty: the object's default clip).
struct TqAnimObject {
  plat::Ref<plat::GameObject> obj;
  std::string animName;

  // False when the object, its Animation or the clip is missing.
  bool Play() const;
  // Stops every clip of the object's Animation.
  void Stop() const;
};

class TqActionInAnim : public plat::Behaviour {
 public:
  std::vector<TqAnimObject> objAnim;
  std::vector<plat::Ref<plat::ParticleSystem>> particleObj;
  std::string poolName;
  std::vector<plat::Ref<plat::GameObject>> prefabObj;  // template objects
  std::string spawnAnchorTag;

  // Plays the named sound effect at the world origin.
  void SoundPop(const std::string& soundName);
  // A new copy (not from a pool) of prefabObj[index] at this object's world
  // position.
  void PrefabPop(int32_t index);
  // prefabObj[index] spawned from the pool poolName (made when missing),
  // under the object tagged spawnAnchorTag when that tag is not empty,
  // else without parent; unit scale, active, at this object's world
  // position.
  void PrefabSpawn(int32_t index);
  // Returns this object to the pool poolName.
  void DespawnThisObj();
  void playAnimOfObject(int32_t index);
  void particlePlay(int32_t index);
  // Stops the system and clears its live particles.
  void particleStop(int32_t index);
  // The object's TqObject's Message(text).
  void mesageToObject(const std::string& text);
  // Raise the object's TqObject's OnActionStart, OnActionImpact, OnActionEnd.
  void sendActionStart();
  void sendActionImpact();
  void sendActionEnd();
};
