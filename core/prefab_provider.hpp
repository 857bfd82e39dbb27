#pragma once
// PrefabProvider: the templates placed in the scene, found by their object
// names and copied under a parent, optionally started up with an argument.
//
// Every InstancePrefab form: finds the template (nullptr when there is
// none), makes a copy (at `pos` / `rot` in the placed forms), puts it under
// the parent (given as an object, or as a tag: the active object the engine
// finds with it) at local position 0, no rotation and unit scale, or at
// local `pos` and `rot` with unit scale in the placed forms; then, when
// `arg` is not empty and the copy has a TqObject, calls its Startup(arg).
// Without `arg` nothing is started: the copy is as active as its template.
// A template object is copied from the description its data file gave it.
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/value.hpp"
#include "platform/math/math.hpp"

namespace plat {
class GameObject;
struct Template;
}  // namespace plat

class PrefabProvider : public plat::Behaviour {
 public:
  // Scene field: the templates. Several may share a name.
  std::vector<plat::Ref<plat::GameObject>> prefabObject;

  static PrefabProvider* Instance();

  // The first template of that name; nullptr for an empty name or no match.
  static plat::GameObject* GetPrefabObject(std::string_view oType);
  // Every template of that name in list order; empty when there is no match.
  static std::vector<plat::GameObject*> GetPrefabObjects(std::string_view oType);

  static plat::GameObject* InstancePrefab(plat::GameObject* prefab, const plat::Value& arg,
                                          plat::GameObject* parentObject);
  static plat::GameObject* InstancePrefab(plat::GameObject* prefab, const plat::Value& arg, std::string_view parentTag);
  static plat::GameObject* InstancePrefab(plat::GameObject* prefab, plat::Vec3 pos, plat::Quat rot,
                                          const plat::Value& arg, plat::GameObject* parentObject);
  static plat::GameObject* InstancePrefab(plat::GameObject* prefab, plat::Vec3 pos, plat::Quat rot,
                                          const plat::Value& arg, std::string_view parentTag);
  static plat::GameObject* InstancePrefab(std::string_view oType, const plat::Value& arg,
                                          plat::GameObject* parentObject);
  static plat::GameObject* InstancePrefab(std::string_view oType, const plat::Value& arg, std::string_view parentTag);
  static plat::GameObject* InstancePrefab(std::string_view oType, plat::Vec3 pos, plat::Quat rot,
                                          const plat::Value& arg, plat::GameObject* parentObject);
  static plat::GameObject* InstancePrefab(std::string_view oType, plat::Vec3 pos, plat::Quat rot,
                                          const plat::Value& arg, std::string_view parentTag);
  // The same for a stored template (used by the resource providers).
  static plat::GameObject* InstancePrefab(const plat::Template& prefab, const plat::Value& arg,
                                          plat::GameObject* parentObject);
  static plat::GameObject* InstancePrefab(const plat::Template& prefab, plat::Vec3 pos, plat::Quat rot,
                                          const plat::Value& arg, plat::GameObject* parentObject);

  // Becomes Instance when there is none, else destroys its own object.
  void awake() override;
  // Hides its own object; the templates stay reachable through Instance.
  void onEnable() override;
};

namespace tq_detail {
// The parent the tag forms use: nullptr for an empty tag or no match.
plat::GameObject* findParentByTag(std::string_view tag);
// Starts the copy up with `arg` when `arg` is not empty; false when it was
// given but the copy has no TqObject.
bool startupCopy(plat::GameObject& copy, const plat::Value& arg);
}  // namespace tq_detail
