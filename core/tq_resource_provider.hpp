#pragma once
// TqResourceProvider: a named catalogue of built-in resources, loaded on
// demand through TqResources and grouped by tag. Every provider adds its
// entries to the process-wide catalogue when it is created (the first entry
// of a name wins); only a provider marked primary becomes Instance.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/tq_resources.hpp"
#include "platform/core/component.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/value.hpp"
#include "platform/math/math.hpp"

namespace plat {
class GameObject;
}

enum class ResourceType : int32_t {
  prefab = 0,  // template object
  sprite = 1,  // image
  texture = 2,
  material = 3,
  audioClip = 4,  // sound clip
};

struct ResourceEntity {
  std::string name;       // what callers use
  std::string assetPath;  // in the authoring project; not used at run time
  std::string path;       // under assets/resources/, without extension
  ResourceType type = ResourceType::prefab;
  std::string tag;           // group; empty for none
  bool isTemporary = false;  // load without caching
};

class TqResourceProvider : public plat::Behaviour {
 public:
  // Scene fields.
  bool isPrimary = false;
  std::vector<ResourceEntity> resourcesList;

  static TqResourceProvider* Instance();
  // Every entry known to the process, in registration order, and by name.
  static const std::vector<ResourceEntity>& preparedList();
  static const std::map<std::string, ResourceEntity, std::less<>>& preparedDict();

  // Adds this provider's entries to the catalogue (names already known are
  // skipped).
  void PrepareData();

  // The resource of the entry, by its kind; nullptr for an unknown name. A
  // sound-clip entry gives nullptr here: it loads only through Load<T>.
  static std::shared_ptr<plat::Asset> Load(std::string_view name);
  // Through TqResources: LoadTemporary for a temporary entry, else Load with
  // the entry's tag. nullptr for an unknown name or a missing resource; an
  // error for a resource of another kind.
  template <class T>
  static plat::Result<std::shared_ptr<T>> Load(std::string_view name) {
    const ResourceEntity* e = find(name);
    if (!e) return std::shared_ptr<T>();
    if (e->isTemporary) return TqResources::LoadTemporary<T>(e->path);
    return TqResources::Load<T>(e->path, e->tag);
  }
  // Loads every entry tagged exactly `tag`, in registration order; nothing
  // for an empty tag.
  static void PreloadResources(std::string_view tag);
  // Drops the entry's resource from the cache (and from its tag's list when
  // the entry has a tag).
  static void Unload(std::string_view name);
  static void UnloadTagSet(std::string_view tag);

  // PrefabProvider::InstancePrefab with the template taken from the entry
  // `oType` (a template entry) instead of the scene list.
  static plat::GameObject* InstancePrefab(std::string_view oType, const plat::Value& arg,
                                          plat::GameObject* parentObject);
  static plat::GameObject* InstancePrefab(std::string_view oType, const plat::Value& arg, std::string_view parentTag);
  static plat::GameObject* InstancePrefab(std::string_view oType, plat::Vec3 pos, plat::Quat rot,
                                          const plat::Value& arg, plat::GameObject* parentObject);
  static plat::GameObject* InstancePrefab(std::string_view oType, plat::Vec3 pos, plat::Quat rot,
                                          const plat::Value& arg, std::string_view parentTag);
  static plat::GameObject* InstancePrefab(const plat::Template& prefab, const plat::Value& arg,
                                          plat::GameObject* parentObject);
  static plat::GameObject* InstancePrefab(const plat::Template& prefab, const plat::Value& arg,
                                          std::string_view parentTag);
  static plat::GameObject* InstancePrefab(const plat::Template& prefab, plat::Vec3 pos, plat::Quat rot,
                                          const plat::Value& arg, plat::GameObject* parentObject);
  static plat::GameObject* InstancePrefab(const plat::Template& prefab, plat::Vec3 pos, plat::Quat rot,
                                          const plat::Value& arg, std::string_view parentTag);

  // Registers the entries, then becomes Instance when there is none and it
  // is primary; otherwise destroys its own object (the entries stay).
  void awake() override;

 private:
  static const ResourceEntity* find(std::string_view name);
};

namespace plat {
template <>
struct FieldCodec<ResourceEntity> {
  static bool read(ResourceEntity& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};
}  // namespace plat
