#pragma once
// Templates (stored object hierarchies) and the builder that turns object
// descriptions of data files into scene objects.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/result.hpp"
#include "platform/math/math.hpp"

namespace plat {

class GameObject;
class Transform;
class Scene;
class LoadSession;

// The suffix that marks copies made from a template.
inline constexpr std::string_view kCloneSuffix = "(clone)";

// A stored object hierarchy: the description of its root object as written
// in a data file (assets/templates/<name>.json or a part of a scene).
struct Template {
  std::string name;
  std::string file;  // where it was read from, for messages
  std::shared_ptr<const nlohmann::json> root;
  bool valid() const { return root != nullptr; }
};

// Reads assets/templates/<name>.json; an error when it is missing or
// malformed.
Result<Template> loadTemplateFile(const std::string& name);

// Copies a template into the active scene. The copy's root is named after
// the template's root with "(clone)" appended and keeps the template's own
// active flag; its awake and onEnable run before this returns when it is
// active. An error, and nothing left in the scene, when the template is
// empty or its description malformed.
Result<GameObject*> instantiate(const Template& t);
Result<GameObject*> instantiate(const Template& t, Vec3 worldPosition, Quat worldRotation);
// Under a parent; the template's placement is taken as local placement
// unless keepWorld.
Result<GameObject*> instantiate(const Template& t, Transform* parent, bool keepWorld = false);
// Copies a live object as it was described by its data file (objects made by
// code are copied with their name, tag, layer, flag, placement and children).
GameObject* instantiate(const GameObject& original, Transform* parent = nullptr);

namespace loader {
// Objects built from one file, by path ("Root/Child"), for resolving references.
struct BuiltObjects {
  std::map<std::string, GameObject*, std::less<>> byPath;
  std::vector<GameObject*> roots;
};
// Builds one object description and its children. The root is built with its
// own flag off; the caller switches it on after resolving the references
// (activate()).
GameObject* build(const nlohmann::json& description, Transform* parent, Scene* scene, LoadSession& session,
                  const std::string& file, const std::string& parentPath, BuiltObjects& built,
                  const std::shared_ptr<const nlohmann::json>& document);
// Second pass: assigns every queued reference. False with session.error set.
bool resolve(LoadSession& session, const BuiltObjects& built);
}  // namespace loader

}  // namespace plat
