#pragma once
// Templates (stored object hierarchies) and the builder that turns object
// descriptions of data files into scene objects.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/core/result/result.hpp"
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

// Reads a template file ({"object": {...}}) and checks that it builds: every
// key, component type, field value and reference within the file is one the
// builder takes (references to objects outside the file are resolved when a
// copy is made). The check builds the description once, inactive, so no hook
// runs, and frees it at once. An error when the file is missing, is not
// valid JSON or does not build; it names the file, and the object, component
// and field where there is one:
//   ".../demo_spark.json: object 'Spark', component 'Spinner', field 'speed':
//    expected [x, y, z]"
// Logs nothing.
Result<Template> readTemplate(const std::filesystem::path& file, std::string name);

// assets/templates/<name>.json through readTemplate. A failure is also
// logged as an error, once per engine for each file and fault, so callers
// that only skip a broken template need not report it again.
Result<Template> loadTemplateFile(const std::string& name);

// Scene-data fields holding a template: its name under assets/templates/
// ("demo_spark"), or null for none. The template is read and checked when the
// field is read, so a scene (or template) that names a broken one fails to
// load, with the template's error after the place that names it.
template <class T>
struct FieldCodec;
struct LoadContext;
template <>
struct FieldCodec<Template> {
  static bool read(Template& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w);
};

// Copies a template into the active scene. The copy's root is named after
// the template's root with "(clone)" appended and keeps the template's own
// active flag; its awake and onEnable run before this returns when it is
// active. An error, and nothing left in the scene, when the template is empty
// or its description does not build; the failure is logged as an error once
// per engine for each file and fault.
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
// With session.localReferencesOnly, references out of the file are skipped.
bool resolve(LoadSession& session, const BuiltObjects& built);
// assets/templates/<name>.json.
std::filesystem::path templateFile(const std::string& name);
// The file as a template document ({"object": {...}}), neither checked nor
// logged: for the builder, which finds the faults itself as it builds.
Result<Template> readTemplateDocument(const std::filesystem::path& file, std::string name);
}  // namespace loader

}  // namespace plat
