#pragma once
// GameObjectProvider: the scene-wide registry of named objects and state
// machines. Objects are registered under their scene names (as they are at
// registration; renaming later does not move them) when the provider is
// created; callers then start up, quit, disable or kill them by name, and
// screens are opened and closed this way.
//
// The stock holds references only: the provider never makes or destroys the
// objects it lists, except through KillObject, and a killed object stays
// listed as a dead reference (lookups give nullptr for it) until a scene
// unloads: then the current provider drops every entry whose object (or
// machine) is gone, and the names left with no entry. Objects tagged
// "GOPExcept" are left alone by the start-up, quit, disable and kill
// operations; registration and lookup still include them.
//
// The static operations act on the current Instance; without one the name
// forms find nothing and do nothing. The single-object forms (an object
// given directly) need no registry and work in any case. Unknown names are
// not errors: lookups give nullptr and bulk operations do nothing.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/core/value.hpp"
#include "platform/math/math.hpp"

namespace plat {
class GameObject;
namespace fsm {
class StateMachine;
}
}  // namespace plat

inline constexpr std::string_view kGOPExceptTag = "GOPExcept";

class GameObjectProvider : public plat::Behaviour {
 public:
  using ObjectList = std::vector<plat::Ref<plat::GameObject>>;

  // Scene fields.
  ObjectList grabAnchor;  // every direct child of each is registered
  std::vector<plat::Ref<plat::fsm::StateMachine>> preparedFSM;
  ObjectList preparedObjects;

  // Registry state.
  std::map<std::string, ObjectList, std::less<>> objectStock;
  std::map<std::string, int32_t, std::less<>> objectStockReadPoint;
  std::map<std::string, plat::Ref<plat::fsm::StateMachine>, std::less<>> fsmStock;

  // The current provider, or nullptr.
  static GameObjectProvider* Instance();

  static void InsertObject(plat::GameObject* dcobj);
  static void InsertObjectList(const ObjectList* objs);
  // Removes the first occurrence; the read point stays.
  static void RemoveObject(plat::GameObject* dcobj);
  // Round robin over the objects of the name, active or not.
  static plat::GameObject* GetObject(std::string_view oType);
  // The first object whose own flag is off.
  static plat::GameObject* GetObjectNotActive(std::string_view oType);
  // The registered list, or nullptr for an unknown name. Valid until the
  // next registration.
  static const ObjectList* GetObjectList(std::string_view oType);
  // A later machine of the same object name replaces the earlier.
  static void InsertFSM(plat::fsm::StateMachine* fsm);
  static plat::fsm::StateMachine* GetFSM(std::string_view fsmName);

  // Startup(arg) on the object's TqObject when `arg` is not empty, Startup()
  // when it is; an object without TqObject is activated.
  static void StartupObject(plat::GameObject* obj, const plat::Value& arg = {});
  static void StartupObject(std::string_view oType, const plat::Value& arg = {});
  // Each object of the name, then each of its direct children; `arg` is
  // passed to none of them.
  static void StartupChildObject(std::string_view oType, const plat::Value& arg = {});
  static void QuitObject(plat::GameObject* obj);
  static void QuitObject(std::string_view oType);
  static void QuitChildObject(std::string_view oType);
  // Deactivates directly, without Quit.
  static void DisableObject(std::string_view oType);
  static void DisableAllActivedObject();
  static void DisableAllActivedObject(const std::vector<std::string>& exceptObjct);
  static void QuitAllActivedObject();
  static void QuitAllActivedObject(const std::vector<std::string>& exceptObjct);
  static void KillObject(plat::GameObject* obj);
  static void KillObject(std::string_view oType);

  // Instantiates the template at resource path `oType`
  // (assets/resources/<oType>.prefab.json) as PrefabProvider::InstancePrefab
  // does; nullptr when there is no such template.
  static plat::GameObject* InstanceResource(std::string_view oType, const plat::Value& arg,
                                            plat::GameObject* parentObj);
  static plat::GameObject* InstanceResource(std::string_view oType, plat::Vec3 pos, plat::Quat rot,
                                            const plat::Value& arg, plat::GameObject* parentObj);
  // The parent is the active object the engine finds with that tag.
  static plat::GameObject* InstanceResource(std::string_view oType, const plat::Value& arg,
                                            std::string_view parentObject);
  static plat::GameObject* InstanceResource(std::string_view oType, plat::Vec3 pos, plat::Quat rot,
                                            const plat::Value& arg, std::string_view parentObject);

  // Drops the dead references of the stock (see above); run on each scene
  // unload.
  void PurgeDestroyed();

  void awake() override;
  void onEnable() override;
  void onDestroy() override;

 private:
  void insert(plat::GameObject* obj);
  void disableAll(const std::vector<std::string>* except);
  void quitAll(const std::vector<std::string>* except);
  // The objects of a name as they are now, so that hooks may register or
  // remove objects while a bulk operation runs.
  ObjectList snapshot(std::string_view oType) const;

  // Names in the order they were first registered: bulk operations visit
  // them in that order.
  std::vector<std::string> nameOrder_;
  int unloadSubscription_ = 0;
};
