#pragma once
// A named pool of template copies: spawn takes a despawned copy of the same
// template when there is one (re-activating it, so its onEnable runs again)
// and makes a new copy otherwise; despawn deactivates a copy (its onDisable
// runs) and keeps it for reuse.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/game_object.hpp"
#include "platform/core/template.hpp"
#include "platform/math/math.hpp"

namespace plat {

class SpawnPool {
 public:
  // Pools are made through Pools::create.
  explicit SpawnPool(std::string name);
  ~SpawnPool();
  SpawnPool(const SpawnPool&) = delete;
  SpawnPool& operator=(const SpawnPool&) = delete;

  const std::string& name() const { return name_; }

  // Spawns a copy, active, under `parent` (or as a root of the active scene)
  // with the template's own placement, taken as local under a parent. A
  // reused copy gets that placement back before its onEnable runs. Returns
  // nullptr (and lastError()) when the template is empty or malformed.
  Transform* spawn(const Template& t, Transform* parent = nullptr);
  // The same at a world position and rotation (the scale is the template's).
  Transform* spawn(const Template& t, Vec3 position, Quat rotation, Transform* parent = nullptr);
  // By name: a template given to addTemplate, else assets/templates/<name>.json.
  // Returns nullptr for an unknown name.
  Transform* spawn(std::string_view templateName, Transform* parent = nullptr);
  Transform* spawn(std::string_view templateName, Vec3 position, Quat rotation, Transform* parent = nullptr);

  // Makes `t` spawnable by `name`, replacing an earlier one of that name.
  void addTemplate(std::string name, Template t);

  // True when `t` is the root of a copy this pool spawned and has not taken
  // back (and that is not being destroyed, with itself or an ancestor).
  bool isSpawned(const Transform& t) const;
  // Takes a spawned copy back: it is deactivated, then kept under the pool's
  // holder object, or under `reparentTo` (keeping its world placement) when
  // given. False, doing nothing, when `t` is not one of this pool's spawned
  // copies.
  bool despawn(Transform& t, Transform* reparentTo = nullptr);
  // Takes back every spawned copy.
  void despawnAll();

  // Copies out in the scene, and copies waiting for reuse. A copy destroyed
  // by someone else is forgotten and counts in neither.
  int spawnedCount() const;
  int availableCount() const;

  // The inactive object that holds despawned copies. It is made on first
  // use in the persistent scene (it survives scene loads) and named
  // "Pool <name>".
  GameObject& holder();
  const std::string& lastError() const { return lastError_; }

  // Destroys the holder and every copy the pool made (Pools::destroyAll).
  void destroyEverything();

 private:
  struct Entry;
  struct Copy;
  Entry& entryFor(const Template& t);
  Transform* place(const Template& t, Transform* parent, const Vec3* position, const Quat* rotation);
  Copy* reusable(const Entry& e);
  void forgetDead();
  const Template* templateNamed(std::string_view name);

  std::string name_;
  Ref<GameObject> holder_;
  std::vector<std::unique_ptr<Entry>> entries_;
  std::vector<Copy> copies_;
  std::vector<std::pair<std::string, Template>> named_;
  std::string lastError_;
};

}  // namespace plat
