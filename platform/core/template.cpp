#include "platform/core/template.hpp"

#include <set>

#include "platform/core/engine.hpp"
#include "platform/core/json_file.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"

namespace plat {

namespace {

const std::set<std::string, std::less<>> kObjectKeys = {
    "name",       "tag",      "layer",    "active",    "rect",      "position", "rotation",  "scale",
    "components", "children", "template", "anchorMin", "anchorMax", "pivot",    "sizeDelta", "anchoredPosition"};

bool readVec(const nlohmann::json& d, const char* key, float* out, int n, LoadSession& s, const LoadContext& w) {
  if (!d.contains(key)) return true;
  LoadContext at = w;
  at.field = key;
  if (!detail::readFloats(d[key], out, n)) return s.fail(at, n == 2 ? "expected [x, y]" : "expected [x, y, z]");
  return true;
}

Result<GameObject*> finish(GameObject* root, LoadSession& session, loader::BuiltObjects& built, bool active) {
  if (!root || !loader::resolve(session, built)) {
    // A build that failed part-way returns no root but leaves what it made.
    for (GameObject* r : built.roots) Engine::current().destroyNow(*r);
    return *session.error;
  }
  root->setName(root->name() + std::string(kCloneSuffix));
  if (active) root->setActive(true);
  return root;
}

}  // namespace

Result<Template> loadTemplateFile(const std::string& name) {
  auto file = Engine::current().options().assetDir / "templates" / (name + ".json");
  auto read = readJsonFile(file);
  if (!read) return read.error();
  auto doc = std::make_shared<const nlohmann::json>(std::move(read).value());
  if (!doc->is_object() || !doc->contains("object") || !(*doc)["object"].is_object())
    return Error::at(file.string(), "expected {\"object\": {...}}");
  // Keep the document alive through the aliasing pointer to its root object.
  return Template{name, file.string(), std::shared_ptr<const nlohmann::json>(doc, &(*doc)["object"])};
}

Result<GameObject*> instantiate(const Template& t) {
  return instantiate(t, static_cast<Transform*>(nullptr), false);
}

Result<GameObject*> instantiate(const Template& t, Vec3 worldPosition, Quat worldRotation) {
  if (!t.valid()) return Error::because("empty template");
  LoadSession session;
  loader::BuiltObjects built;
  GameObject* root =
      loader::build(*t.root, nullptr, &Engine::current().scenes().activeScene(), session, t.file, "", built, t.root);
  if (root) {
    root->transform().setPosition(worldPosition);
    root->transform().setRotation(worldRotation);
  }
  bool active = t.root->value("active", true);
  return finish(root, session, built, active);
}

Result<GameObject*> instantiate(const Template& t, Transform* parent, bool keepWorld) {
  if (!t.valid()) return Error::because("empty template");
  LoadSession session;
  loader::BuiltObjects built;
  Scene* scene = parent ? parent->gameObject().scene() : &Engine::current().scenes().activeScene();
  GameObject* root = loader::build(*t.root, nullptr, scene, session, t.file, "", built, t.root);
  if (root && parent) {
    if (keepWorld) {
      root->transform().setParent(parent, true);
    } else {
      Vec3 p = root->transform().localPosition();
      Quat r = root->transform().localRotation();
      Vec3 s = root->transform().localScale();
      root->transform().setParent(parent, false);
      root->transform().setLocalPosition(p);
      root->transform().setLocalRotation(r);
      root->transform().setLocalScale(s);
    }
  }
  bool active = t.root->value("active", true);
  return finish(root, session, built, active);
}

namespace {
GameObject* copyPlain(const GameObject& o, Transform* parent, Scene* scene) {
  GameObject& g = Engine::current().createObject(o.name(), o.transform().isRect());
  g.setTag(o.tag());
  g.setLayer(o.layer());
  g.setActive(false);
  if (parent) g.transform().setParent(parent, false);
  (void)scene;
  g.transform().setLocalPosition(o.transform().localPosition());
  g.transform().setLocalRotation(o.transform().localRotation());
  g.transform().setLocalScale(o.transform().localScale());
  if (auto* src = o.rectTransform()) {
    auto* dst = g.rectTransform();
    dst->setAnchorMin(src->anchorMin());
    dst->setAnchorMax(src->anchorMax());
    dst->setPivot(src->pivot());
    dst->setSizeDelta(src->sizeDelta());
    dst->setAnchoredPosition3D(src->anchoredPosition3D());
  }
  for (Transform* c : o.transform().children()) {
    GameObject* k = copyPlain(c->gameObject(), &g.transform(), scene);
    k->setActive(c->gameObject().activeSelf());
  }
  return &g;
}
}  // namespace

GameObject* instantiate(const GameObject& original, Transform* parent) {
  if (original.source()) {
    Template t{original.name(), original.sourceFile(), original.source()};
    GameObject* g = instantiate(t, parent, false).valueOr(nullptr);
    if (g) {
      g->setName(original.name() + std::string(kCloneSuffix));
      if (!parent) {
        g->transform().setPosition(original.transform().position());
        g->transform().setRotation(original.transform().rotation());
      }
    }
    return g;
  }
  GameObject* g = copyPlain(original, parent, nullptr);
  g->setName(original.name() + std::string(kCloneSuffix));
  if (!parent) {
    g->transform().setPosition(original.transform().position());
    g->transform().setRotation(original.transform().rotation());
  }
  g->setActive(original.activeSelf());
  return g;
}

namespace loader {

GameObject* build(const nlohmann::json& d, Transform* parent, Scene* scene, LoadSession& s, const std::string& file,
                  const std::string& parentPath, BuiltObjects& built,
                  const std::shared_ptr<const nlohmann::json>& document) {
  LoadContext where;
  where.file = file;
  if (!d.is_object()) {
    where.objectPath = parentPath;
    s.fail(where, "an object must be a JSON object");
    return nullptr;
  }
  // A "template" entry builds that template file in place, then applies the
  // entry's own keys over it.
  if (d.contains("template")) {
    if (!d["template"].is_string()) {
      where.objectPath = parentPath;
      where.field = "template";
      s.fail(where, "expected a template name");
      return nullptr;
    }
    Result<Template> loaded = loadTemplateFile(d["template"].get<std::string>());
    if (!loaded) {
      where.objectPath = parentPath;
      s.fail(loaded.error().in(where.place()));
      return nullptr;
    }
    const Template& t = *loaded;
    if (d.contains("name") && !d["name"].is_string()) {
      where.objectPath = parentPath;
      where.field = "name";
      s.fail(where, "expected a text");
      return nullptr;
    }
    // The template's references name its objects from its own root, by the
    // template's name: it is built and resolved on its own, renamed, and then
    // its objects are known to the including file under the entry's place.
    nlohmann::json merged = *t.root;
    for (auto& [k, v] : d.items())
      if (k != "template" && k != "name") merged[k] = v;
    auto owned = std::make_shared<const nlohmann::json>(std::move(merged));
    LoadSession own;
    BuiltObjects ownBuilt;
    GameObject* g = build(*owned, parent, scene, own, t.file, "", ownBuilt, owned);
    built.roots.insert(built.roots.end(), ownBuilt.roots.begin(), ownBuilt.roots.end());
    if (!g || !resolve(own, ownBuilt)) {
      s.fail(std::move(*own.error));
      return nullptr;
    }
    const std::string ownPath = g->name();
    if (d.contains("name")) g->setName(d["name"].get<std::string>());
    const std::string path = parentPath.empty() ? g->name() : parentPath + "/" + g->name();
    for (auto& [p, o] : ownBuilt.byPath) built.byPath.emplace(path + p.substr(ownPath.size()), o);
    return g;
  }

  std::string name = "GameObject";
  if (d.contains("name")) {
    if (!d["name"].is_string()) {
      where.objectPath = parentPath;
      where.field = "name";
      s.fail(where, "expected a text");
      return nullptr;
    }
    name = d["name"].get<std::string>();
  }
  const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
  where.objectPath = path;
  for (auto& [k, v] : d.items()) {
    if (!kObjectKeys.count(k)) {
      LoadContext at = where;
      at.field = k;
      s.fail(at, "unknown key");
      return nullptr;
    }
  }

  bool rect = d.contains("rect") ? d["rect"].is_boolean() && d["rect"].get<bool>() : false;
  rect = rect || d.contains("anchorMin") || d.contains("sizeDelta") || d.contains("anchoredPosition");
  Engine& engine = Engine::current();
  GameObject& g = engine.createObject(name, rect);
  g.setActiveFlagSilently(false);  // nothing runs until the whole file is built
  if (parent) {
    g.transform().setParent(parent, false);
  } else if (scene && g.scene() != scene) {
    g.moveRootToScene(scene);
  }
  g.setSource(std::shared_ptr<const nlohmann::json>(document, &d), file);
  built.byPath.emplace(path, &g);
  if (!parent) built.roots.push_back(&g);

  auto fail = [&](const char* field, std::string_view what) {
    LoadContext at = where;
    at.field = field;
    s.fail(at, what);
    return nullptr;
  };
  if (d.contains("tag")) {
    if (!d["tag"].is_string()) return fail("tag", "expected a text");
    g.setTag(d["tag"].get<std::string>());
  }
  if (d.contains("layer")) {
    if (!d["layer"].is_number_integer()) return fail("layer", "expected a whole number");
    g.setLayer(d["layer"].get<int>());
  }
  if (d.contains("active") && !d["active"].is_boolean()) return fail("active", "expected true or false");
  if (d.contains("rect") && !d["rect"].is_boolean()) return fail("rect", "expected true or false");

  Vec3 pos(0.f), rot(0.f), scale(1.f);
  if (!readVec(d, "position", &pos.x, 3, s, where) || !readVec(d, "rotation", &rot.x, 3, s, where) ||
      !readVec(d, "scale", &scale.x, 3, s, where))
    return nullptr;
  if (RectTransform* rt = g.rectTransform()) {
    Vec2 v;
    if (d.contains("anchorMin")) {
      if (!readVec(d, "anchorMin", &v.x, 2, s, where)) return nullptr;
      rt->setAnchorMin(v);
    }
    if (d.contains("anchorMax")) {
      if (!readVec(d, "anchorMax", &v.x, 2, s, where)) return nullptr;
      rt->setAnchorMax(v);
    }
    if (d.contains("pivot")) {
      if (!readVec(d, "pivot", &v.x, 2, s, where)) return nullptr;
      rt->setPivot(v);
    }
    if (d.contains("sizeDelta")) {
      if (!readVec(d, "sizeDelta", &v.x, 2, s, where)) return nullptr;
      rt->setSizeDelta(v);
    }
    Vec2 ap(pos.x, pos.y);
    if (d.contains("anchoredPosition") && !readVec(d, "anchoredPosition", &ap.x, 2, s, where)) return nullptr;
    rt->setAnchoredPosition3D({ap.x, ap.y, pos.z});
  } else {
    g.transform().setLocalPosition(pos);
  }
  g.transform().setLocalEulerAngles(rot);
  g.transform().setLocalScale(scale);

  if (d.contains("components")) {
    const auto& list = d["components"];
    if (!list.is_array()) return fail("components", "expected a list");
    for (size_t i = 0; i < list.size(); ++i) {
      const auto& cd = list[i];
      LoadContext cw = where;
      cw.component = "#" + std::to_string(i);
      if (!cd.is_object() || !cd.contains("type") || !cd["type"].is_string()) {
        s.fail(cw, "a component needs a \"type\"");
        return nullptr;
      }
      cw.component = cd["type"].get<std::string>();
      const ComponentType* type = TypeRegistry::instance().find(cw.component);
      if (!type) {
        s.fail(cw, "unknown component type");
        return nullptr;
      }
      if (!type->make) {
        s.fail(cw, "this component type cannot be created from data");
        return nullptr;
      }
      std::unique_ptr<Component> c = type->make();
      for (auto& [k, v] : cd.items()) {
        if (k == "type") continue;
        LoadContext fw = cw;
        fw.field = k;
        if (k == "enabled") {
          auto* b = dynamic_cast<Behaviour*>(c.get());
          if (!b || !v.is_boolean()) {
            s.fail(fw, "expected true or false on a behaviour");
            return nullptr;
          }
          b->setEnabledFlag(v.get<bool>());
          continue;
        }
        const FieldInfo* f = type->findField(k);
        if (!f) {
          s.fail(fw, "unknown field");
          return nullptr;
        }
        if (!f->read(*c, v, s, fw)) return nullptr;
      }
      g.addComponent(std::move(c), type->hooks);
    }
  }

  if (d.contains("children")) {
    const auto& list = d["children"];
    if (!list.is_array()) return fail("children", "expected a list");
    for (const auto& cd : list) {
      GameObject* child = build(cd, &g.transform(), scene, s, file, path, built, document);
      if (!child) return nullptr;
      // The description it was built from: a template entry's own flag holds
      // unless the entry sets one.
      child->setActiveFlagSilently(child->source()->value("active", true));
    }
  }
  return &g;
}

bool resolve(LoadSession& s, const BuiltObjects& built) {
  for (PendingRef& r : s.refs) {
    GameObject* target = nullptr;
    if (r.path.empty()) {
      target = nullptr;
    } else if (r.path[0] == '/') {
      // An absolute path reaches objects of the loaded scenes outside this file.
      std::string_view p(r.path);
      p.remove_prefix(1);
      size_t slash = p.find('/');
      std::string_view rootName = p.substr(0, slash);
      Engine::current().forEachObject(true, [&](GameObject& o) {
        if (!o.transform().parent() && o.name() == rootName) {
          target = slash == std::string_view::npos ? &o : nullptr;
          if (!target)
            if (Transform* t = o.transform().find(p.substr(slash + 1))) target = &t->gameObject();
        }
        return target == nullptr;
      });
    } else {
      auto it = built.byPath.find(r.path);
      if (it != built.byPath.end()) target = it->second;
    }
    if (!target && !r.path.empty()) {
      s.fail(r.where, "no object at '" + r.path + "'");
      return false;
    }
    if (Result<void> assigned = r.assign(target); !assigned) {
      s.fail(std::move(assigned).error().in(r.where.place()));
      return false;
    }
  }
  s.refs.clear();
  return true;
}

}  // namespace loader
}  // namespace plat
