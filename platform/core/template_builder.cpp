// The builder: turns the object descriptions of a data file (a scene or a
// template) into scene objects, then resolves the references between them.
//
// An object description is built in these steps, each of which stops the
// build at the first fault with the place of it (file, object, component,
// field):
//   1. a "template" entry is built from that template instead (below);
//   2. the name, and a check that every key is one of kObjectKeys;
//   3. the object, made inactive so that nothing runs before the whole file
//      is built, and put under its parent or into the scene;
//   4. its identity: tag, layer and the flags;
//   5. its placement: position, rotation and scale, and the anchors of a
//      screen element;
//   6. its components, each made by the registry and given its fields;
//   7. its children, each built by the same steps.
// A template entry reads the template, lays the entry's keys over it, builds
// the result on its own (its references name its objects from its own root)
// and then makes its objects known under the entry's place.
//
// A template entry's "set" key patches fields of components inside the copy,
// so one template serves several places:
//   {"template": "seasonSelect", "name": "seasonSelect-shotgun",
//    "set": {"SeasonSelectUI": {"gameMode": "ShotGun"},
//            "Grid/Slot0:SeasonSlotUI": {"seasonNum": 0}}}
// A key is a component type on the template's root ("Type"), or on an object
// inside it ("child/path:Type", the path from the template's root); the
// first component of that type (or of a type derived from it) is patched.
// Values are read as the component's own fields are, after the template's,
// and references in them name objects from the template's root as the
// template's own do. A key that names no such object or component, an
// unknown field or a bad value stops the load with the place named.
#include <algorithm>
#include <set>

#include "platform/core/engine.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"
#include "platform/core/template.hpp"

namespace plat::loader {

namespace {

const std::set<std::string, std::less<>> kObjectKeys = {
    "name",       "tag",      "layer",    "active",    "rect",      "position", "rotation",  "scale",
    "components", "children", "template", "anchorMin", "anchorMax", "pivot",    "sizeDelta", "anchoredPosition"};

// The keys that make an object a screen element (with a rect transform).
bool describesRect(const nlohmann::json& d) {
  bool rect = d.contains("rect") && d["rect"].is_boolean() && d["rect"].get<bool>();
  return rect || d.contains("anchorMin") || d.contains("sizeDelta") || d.contains("anchoredPosition");
}

std::string childPath(const std::string& parentPath, const std::string& name) {
  return parentPath.empty() ? name : parentPath + "/" + name;
}

// The template files being built in place by "template" entries, innermost
// last: an entry must not build a file it is part of.
struct Including {
  std::vector<std::string> files;
  bool contains(const std::string& file) const { return std::find(files.begin(), files.end(), file) != files.end(); }
};

class IncludeGuard {
 public:
  IncludeGuard(Including& including, std::string file) : including_(including) {
    including_.files.push_back(std::move(file));
  }
  ~IncludeGuard() { including_.files.pop_back(); }
  IncludeGuard(const IncludeGuard&) = delete;
  IncludeGuard& operator=(const IncludeGuard&) = delete;

 private:
  Including& including_;
};

// One file's build: where its objects go and what they are known by.
class Builder {
 public:
  Builder(Scene* scene, LoadSession& session, std::string file, BuiltObjects& built,
          std::shared_ptr<const nlohmann::json> document)
      : scene_(scene), s_(session), file_(std::move(file)), built_(built), document_(std::move(document)) {}

  GameObject* build(const nlohmann::json& d, Transform* parent, const std::string& parentPath) {
    if (!d.is_object()) return fail(at(parentPath), "an object must be a JSON object");
    if (d.contains("template")) return buildTemplateEntry(d, parent, parentPath);
    return buildObject(d, parent, parentPath);
  }

 private:
  LoadContext at(const std::string& objectPath, std::string field = {}) const {
    LoadContext where;
    where.file = file_;
    where.objectPath = objectPath;
    where.field = std::move(field);
    return where;
  }
  static LoadContext withField(LoadContext where, std::string field) {
    where.field = std::move(field);
    return where;
  }
  std::nullptr_t fail(const LoadContext& where, std::string_view what) {
    s_.fail(where, what);
    return nullptr;
  }

  // Steps 2 to 7.
  GameObject* buildObject(const nlohmann::json& d, Transform* parent, const std::string& parentPath) {
    std::string name = "GameObject";
    if (d.contains("name")) {
      if (!d["name"].is_string()) return fail(at(parentPath, "name"), "expected a text");
      name = d["name"].get<std::string>();
    }
    const std::string path = childPath(parentPath, name);
    const LoadContext where = at(path);
    if (!checkKeys(d, where)) return nullptr;
    GameObject& g = makeObject(d, name, path, parent);
    if (!readIdentity(d, g, where) || !readPlacement(d, g, where) || !addComponents(d, g, where) ||
        !buildChildren(d, g, path, where))
      return nullptr;
    return &g;
  }

  bool checkKeys(const nlohmann::json& d, const LoadContext& where) {
    for (auto& [key, value] : d.items())
      if (!kObjectKeys.count(key)) return s_.fail(withField(where, key), "unknown key");
    return true;
  }

  GameObject& makeObject(const nlohmann::json& d, const std::string& name, const std::string& path, Transform* parent) {
    GameObject& g = Engine::current().createObject(name, describesRect(d));
    g.setActiveFlagSilently(false);  // nothing runs until the whole file is built
    if (parent) {
      g.transform().setParent(parent, false);
    } else if (scene_ && g.scene() != scene_) {
      g.moveRootToScene(scene_);
    }
    g.setSource(std::shared_ptr<const nlohmann::json>(document_, &d), file_);
    built_.byPath.emplace(path, &g);
    if (!parent) built_.roots.push_back(&g);
    return g;
  }

  bool readIdentity(const nlohmann::json& d, GameObject& g, const LoadContext& where) {
    if (d.contains("tag")) {
      if (!d["tag"].is_string()) return s_.fail(withField(where, "tag"), "expected a text");
      g.setTag(d["tag"].get<std::string>());
    }
    if (d.contains("layer")) {
      if (!d["layer"].is_number_integer()) return s_.fail(withField(where, "layer"), "expected a whole number");
      g.setLayer(d["layer"].get<int>());
    }
    // The active flag is applied by whoever builds the object (the caller
    // for a root, buildChildren for a child), after the build.
    for (const char* flag : {"active", "rect"})
      if (d.contains(flag) && !d[flag].is_boolean()) return s_.fail(withField(where, flag), "expected true or false");
    return true;
  }

  // Reads d[key], when given, as n floats.
  bool readFloats(const nlohmann::json& d, const char* key, float* out, int n, const LoadContext& where) {
    if (!d.contains(key)) return true;
    if (detail::readFloats(d[key], out, n)) return true;
    return s_.fail(withField(where, key), n == 2 ? "expected [x, y]" : "expected [x, y, z]");
  }

  bool readPlacement(const nlohmann::json& d, GameObject& g, const LoadContext& where) {
    Vec3 position(0.f), rotation(0.f), scale(1.f);
    if (!readFloats(d, "position", &position.x, 3, where) || !readFloats(d, "rotation", &rotation.x, 3, where) ||
        !readFloats(d, "scale", &scale.x, 3, where))
      return false;
    if (RectTransform* rt = g.rectTransform()) {
      if (!readRectPlacement(d, *rt, position, where)) return false;
    } else {
      g.transform().setLocalPosition(position);
    }
    g.transform().setLocalEulerAngles(rotation);
    g.transform().setLocalScale(scale);
    return true;
  }

  // A screen element: anchors, pivot and size, and the anchored position,
  // which is "position" without its depth unless given on its own.
  bool readRectPlacement(const nlohmann::json& d, RectTransform& rt, Vec3 position, const LoadContext& where) {
    using Setter = void (RectTransform::*)(Vec2);
    const std::pair<const char*, Setter> keys[] = {{"anchorMin", &RectTransform::setAnchorMin},
                                                   {"anchorMax", &RectTransform::setAnchorMax},
                                                   {"pivot", &RectTransform::setPivot},
                                                   {"sizeDelta", &RectTransform::setSizeDelta}};
    for (auto [key, set] : keys) {
      if (!d.contains(key)) continue;
      Vec2 v;
      if (!readFloats(d, key, &v.x, 2, where)) return false;
      (rt.*set)(v);
    }
    Vec2 anchored(position.x, position.y);
    if (!readFloats(d, "anchoredPosition", &anchored.x, 2, where)) return false;
    rt.setAnchoredPosition3D({anchored.x, anchored.y, position.z});
    return true;
  }

  bool addComponents(const nlohmann::json& d, GameObject& g, const LoadContext& where) {
    if (!d.contains("components")) return true;
    const auto& list = d["components"];
    if (!list.is_array()) return s_.fail(withField(where, "components"), "expected a list");
    for (size_t i = 0; i < list.size(); ++i)
      if (!addComponent(list[i], i, g, where)) return false;
    return true;
  }

  // One entry of "components": {"type": "Name", "field": value, ...}.
  bool addComponent(const nlohmann::json& cd, size_t index, GameObject& g, const LoadContext& objectWhere) {
    LoadContext where = objectWhere;
    where.component = "#" + std::to_string(index);
    if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string())
      return s_.fail(where, "a component needs a \"type\"");
    where.component = cd["type"].get<std::string>();
    const ComponentType* type = TypeRegistry::instance().find(where.component);
    if (!type) return s_.fail(where, "unknown component type");
    if (!type->make) return s_.fail(where, "this component type cannot be created from data");
    std::unique_ptr<Component> c = type->make();
    for (auto& [key, value] : cd.items())
      if (key != "type" && !readComponentField(*c, *type, key, value, withField(where, key))) return false;
    g.addComponent(std::move(c), type->hooks);
    return true;
  }

  bool readComponentField(Component& c, const ComponentType& type, const std::string& key, const nlohmann::json& value,
                          const LoadContext& where) {
    return readComponentField(c, type, key, value, where, s_);
  }
  static bool readComponentField(Component& c, const ComponentType& type, const std::string& key,
                                 const nlohmann::json& value, const LoadContext& where, LoadSession& session) {
    if (key == "enabled") {
      auto* b = dynamic_cast<Behaviour*>(&c);
      if (!b || !value.is_boolean()) return session.fail(where, "expected true or false on a behaviour");
      b->setEnabledFlag(value.get<bool>());
      return true;
    }
    const FieldInfo* f = type.findField(key);
    if (!f) return session.fail(where, "unknown field");
    return f->read(c, value, session, where);
  }

  bool buildChildren(const nlohmann::json& d, GameObject& g, const std::string& path, const LoadContext& where) {
    if (!d.contains("children")) return true;
    const auto& list = d["children"];
    if (!list.is_array()) return s_.fail(withField(where, "children"), "expected a list");
    for (const auto& cd : list) {
      GameObject* child = build(cd, &g.transform(), path);
      if (!child) return false;
      // The description it was built from: a template entry's own flag holds
      // unless the entry sets one.
      child->setActiveFlagSilently(child->source()->value("active", true));
    }
    return true;
  }

  // Step 1: {"template": "crate", "name": "Box", <other keys over the template's>}.
  GameObject* buildTemplateEntry(const nlohmann::json& d, Transform* parent, const std::string& parentPath) {
    const LoadContext where = at(parentPath, "template");
    Template t = readEntryTemplate(d, where);
    if (!t.valid()) return nullptr;
    if (d.contains("name") && !d["name"].is_string()) return fail(at(parentPath, "name"), "expected a text");
    auto merged = layEntryOver(d, *t.root);

    LoadSession own;
    own.localReferencesOnly = s_.localReferencesOnly;
    BuiltObjects ownBuilt;
    GameObject* g = nullptr;
    {
      IncludeGuard guard(Engine::current().local<Including>(), t.file);
      g = Builder(scene_, own, t.file, ownBuilt, merged).build(*merged, parent, "");
    }
    built_.roots.insert(built_.roots.end(), ownBuilt.roots.begin(), ownBuilt.roots.end());
    if (g && d.contains("set")) {
      const std::string entryPath = childPath(parentPath, d.value("name", g->name()));
      if (!applySet(d["set"], *g, entryPath, own, ownBuilt)) return nullptr;
    }
    // The entry's place first, then the fault inside the template.
    if (!g || !resolve(own, ownBuilt)) {
      s_.fail(std::move(*own.error).in(where.place()));
      return nullptr;
    }
    adoptIncluded(d, *g, parentPath, ownBuilt);
    return g;
  }

  // The entry's "set" key over the built copy (see the top of the file).
  // Faults are this file's, at the entry's place and the patched object.
  bool applySet(const nlohmann::json& set, GameObject& root, const std::string& entryPath, LoadSession& own,
                const BuiltObjects& ownBuilt) {
    if (!set.is_object())
      return s_.fail(at(entryPath, "set"), "expected {\"Type\": {...}, \"child/path:Type\": {...}}");
    for (auto& [key, fields] : set.items()) {
      const size_t colon = key.rfind(':');
      const std::string path = colon == std::string::npos ? std::string() : key.substr(0, colon);
      const std::string typeName = colon == std::string::npos ? key : key.substr(colon + 1);
      LoadContext where = at(path.empty() ? entryPath : entryPath + "/" + path, "set");
      where.component = typeName;
      GameObject* target = &root;
      if (!path.empty()) {
        auto it = ownBuilt.byPath.find(root.name() + "/" + path);
        if (it == ownBuilt.byPath.end()) return s_.fail(where, "the template has no object '" + path + "'");
        target = it->second;
      }
      const ComponentType* type = TypeRegistry::instance().find(typeName);
      if (!type) return s_.fail(where, "unknown component type");
      Component* c = findComponent(*target, *type);
      if (!c) return s_.fail(where, "no such component on that object");
      if (!fields.is_object()) return s_.fail(where, "expected {\"field\": value, ...}");
      const ComponentType* ownType = TypeRegistry::instance().find(std::type_index(typeid(*c)));
      for (auto& [field, value] : fields.items()) {
        const LoadContext fieldWhere = withField(where, field);
        if (field == "type") return s_.fail(fieldWhere, "unknown field");
        if (!readComponentField(*c, ownType ? *ownType : *type, field, value, fieldWhere, own)) {
          s_.fail(*own.error);
          return false;
        }
      }
    }
    return true;
  }

  // The first component of the type, or of a type derived from it.
  static Component* findComponent(GameObject& g, const ComponentType& type) {
    for (const auto& c : g.components()) {
      for (const ComponentType* t = TypeRegistry::instance().find(std::type_index(typeid(*c))); t; t = t->baseType)
        if (t == &type) return c.get();
    }
    return nullptr;
  }

  Template readEntryTemplate(const nlohmann::json& d, const LoadContext& where) {
    if (!d["template"].is_string()) {
      s_.fail(where, "expected a template name");
      return {};
    }
    const std::string name = d["template"].get<std::string>();
    Result<Template> read = readTemplateDocument(templateFile(name), name);
    if (!read) {
      s_.fail(std::move(read).error().in(where.place()));
      return {};
    }
    Template t = std::move(read).value();
    if (t.file == file_ || Engine::current().local<Including>().contains(t.file)) {
      s_.fail(where, "the template '" + name + "' includes itself");
      return {};
    }
    return t;
  }

  // The template's description with the entry's keys over it; the entry's
  // name is given to the built root afterwards, so the template's own
  // references (by its root's name) still hold.
  static std::shared_ptr<const nlohmann::json> layEntryOver(const nlohmann::json& entry, const nlohmann::json& templ) {
    nlohmann::json merged = templ;
    for (auto& [key, value] : entry.items())
      if (key != "template" && key != "name" && key != "set") merged[key] = value;
    return std::make_shared<const nlohmann::json>(std::move(merged));
  }

  // Renames the included root as the entry says and makes the template's
  // objects known to this file under the entry's place.
  void adoptIncluded(const nlohmann::json& entry, GameObject& root, const std::string& parentPath,
                     const BuiltObjects& ownBuilt) {
    const std::string ownPath = root.name();
    if (entry.contains("name")) root.setName(entry["name"].get<std::string>());
    const std::string path = childPath(parentPath, root.name());
    for (auto& [p, o] : ownBuilt.byPath) built_.byPath.emplace(path + p.substr(ownPath.size()), o);
  }

  Scene* scene_;
  LoadSession& s_;
  std::string file_;
  BuiltObjects& built_;
  std::shared_ptr<const nlohmann::json> document_;
};

// "/Root/Child": an object of the loaded scenes outside the file.
GameObject* findInLoadedScenes(std::string_view path) {
  path.remove_prefix(1);
  const size_t slash = path.find('/');
  const std::string_view rootName = path.substr(0, slash);
  GameObject* target = nullptr;
  Engine::current().forEachObject(true, [&](GameObject& o) {
    if (!o.transform().parent() && o.name() == rootName) {
      if (slash == std::string_view::npos)
        target = &o;
      else if (Transform* t = o.transform().find(path.substr(slash + 1)))
        target = &t->gameObject();
    }
    return target == nullptr;
  });
  return target;
}

}  // namespace

GameObject* build(const nlohmann::json& description, Transform* parent, Scene* scene, LoadSession& session,
                  const std::string& file, const std::string& parentPath, BuiltObjects& built,
                  const std::shared_ptr<const nlohmann::json>& document) {
  return Builder(scene, session, file, built, document).build(description, parent, parentPath);
}

bool resolve(LoadSession& s, const BuiltObjects& built) {
  for (PendingRef& r : s.refs) {
    GameObject* target = nullptr;
    if (!r.path.empty() && r.path[0] == '/') {
      if (s.localReferencesOnly) continue;
      target = findInLoadedScenes(r.path);
    } else if (!r.path.empty()) {
      auto it = built.byPath.find(r.path);
      if (it != built.byPath.end()) target = it->second;
    }
    if (!target && !r.path.empty()) return s.fail(r.where, "no object at '" + r.path + "'");
    if (Result<void> assigned = r.assign(target); !assigned)
      return s.fail(std::move(assigned).error().in(r.where.place()));
  }
  s.refs.clear();
  return true;
}

}  // namespace plat::loader
