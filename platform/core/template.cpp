#include "platform/core/template.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/json_file.hpp"
#include "platform/core/log.hpp"
#include "platform/core/registry.hpp"
#include "platform/core/scene.hpp"

namespace plat {

namespace {

// The template files being checked, innermost last: a check meets its own
// file again through a field that names it.
struct Checking {
  std::vector<std::string> files;
};

class CheckGuard {
 public:
  CheckGuard(Checking& checking, std::string file) : checking_(checking) { checking_.files.push_back(std::move(file)); }
  ~CheckGuard() { checking_.files.pop_back(); }
  CheckGuard(const CheckGuard&) = delete;
  CheckGuard& operator=(const CheckGuard&) = delete;

 private:
  Checking& checking_;
};

// Builds the description inactive and frees it again; the first error.
Result<void> checkBuild(const Template& t) {
  LoadSession session;
  session.localReferencesOnly = true;
  loader::BuiltObjects built;
  GameObject* root = loader::build(*t.root, nullptr, nullptr, session, t.file, "", built, t.root);
  bool ok = root && loader::resolve(session, built);
  for (GameObject* r : built.roots) Engine::current().destroyNow(*r);
  if (!ok) return std::move(*session.error);
  return {};
}

// A copy is built like a file of its own, placed by `place`, then its
// references are resolved and it is renamed and woken. A copy that cannot be
// made leaves nothing behind.
template <class Place>
Result<GameObject*> copyTemplate(const Template& t, Scene* scene, Place place) {
  if (!t.valid()) return Error::because("empty template");
  LoadSession session;
  loader::BuiltObjects built;
  GameObject* root = loader::build(*t.root, nullptr, scene, session, t.file, "", built, t.root);
  if (root) place(*root);
  if (!root || !loader::resolve(session, built)) {
    Engine::current().log().writeOnce(LogLevel::Error, session.error->message());
    // A build that failed part-way returns no root but leaves what it made.
    for (GameObject* r : built.roots) Engine::current().destroyNow(*r);
    return std::move(*session.error);
  }
  root->setName(root->name() + std::string(kCloneSuffix));
  if (t.root->value("active", true)) root->setActive(true);
  return root;
}

// The template's placement becomes the placement under the parent, or the
// copy keeps its world placement.
void placeUnder(GameObject& root, Transform& parent, bool keepWorld) {
  if (keepWorld) {
    root.transform().setParent(&parent, true);
    return;
  }
  Vec3 p = root.transform().localPosition();
  Quat r = root.transform().localRotation();
  Vec3 s = root.transform().localScale();
  root.transform().setParent(&parent, false);
  root.transform().setLocalPosition(p);
  root.transform().setLocalRotation(r);
  root.transform().setLocalScale(s);
}

}  // namespace

namespace loader {

std::filesystem::path templateFile(const std::string& name) {
  return Engine::current().options().assetDir / "templates" / (name + ".json");
}

Result<Template> readTemplateDocument(const std::filesystem::path& file, std::string name) {
  auto doc = readJsonFile(file);
  if (!doc) return std::move(doc).error();
  if (!doc->is_object() || !doc->contains("object") || !(*doc)["object"].is_object())
    return Error::at(file.string(), "expected {\"object\": {...}}");
  auto shared = std::make_shared<const nlohmann::json>(std::move(*doc));
  // Keep the document alive through the aliasing pointer to its root object.
  return Template{std::move(name), file.string(), std::shared_ptr<const nlohmann::json>(shared, &(*shared)["object"])};
}

}  // namespace loader

Result<Template> readTemplate(const std::filesystem::path& file, std::string name) {
  Result<Template> t = loader::readTemplateDocument(file, std::move(name));
  if (!t) return t;
  // A template that names itself (a spawner of its own kind) is checked by
  // the check already running.
  Checking& checking = Engine::current().local<Checking>();
  if (std::find(checking.files.begin(), checking.files.end(), t->file) != checking.files.end()) return t;
  CheckGuard guard(checking, t->file);
  if (Result<void> builds = checkBuild(*t); !builds) return std::move(builds).error();
  return t;
}

Result<Template> loadTemplateFile(const std::string& name) {
  Result<Template> t = readTemplate(loader::templateFile(name), name);
  if (!t) Engine::current().log().writeOnce(LogLevel::Error, t.error().message());
  return t;
}

bool FieldCodec<Template>::read(Template& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  if (j.is_null()) {
    out = {};
    return true;
  }
  if (!j.is_string()) return s.fail(w, "expected a template name or null");
  const std::string name = j.get<std::string>();
  Result<Template> t = readTemplate(loader::templateFile(name), name);
  if (!t) return s.fail(std::move(t).error().in(w.place()));
  out = std::move(t).value();
  return true;
}

Result<GameObject*> instantiate(const Template& t) {
  return instantiate(t, static_cast<Transform*>(nullptr), false);
}

Result<GameObject*> instantiate(const Template& t, Vec3 worldPosition, Quat worldRotation) {
  return copyTemplate(t, &Engine::current().scenes().activeScene(), [&](GameObject& root) {
    root.transform().setPosition(worldPosition);
    root.transform().setRotation(worldRotation);
  });
}

Result<GameObject*> instantiate(const Template& t, Transform* parent, bool keepWorld) {
  Scene* scene = parent ? parent->gameObject().scene() : &Engine::current().scenes().activeScene();
  return copyTemplate(t, scene, [&](GameObject& root) {
    if (parent) placeUnder(root, *parent, keepWorld);
  });
}

namespace {
// An object made by code, copied with its name, tag, layer, flag, placement
// and children (its components are not described anywhere, so not copied).
GameObject* copyPlain(const GameObject& o, Transform* parent) {
  GameObject& g = Engine::current().createObject(o.name(), o.transform().isRect());
  g.setTag(o.tag());
  g.setLayer(o.layer());
  g.setActive(false);
  if (parent) g.transform().setParent(parent, false);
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
    GameObject* k = copyPlain(c->gameObject(), &g.transform());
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
  GameObject* g = copyPlain(original, parent);
  g->setName(original.name() + std::string(kCloneSuffix));
  if (!parent) {
    g->transform().setPosition(original.transform().position());
    g->transform().setRotation(original.transform().rotation());
  }
  g->setActive(original.activeSelf());
  return g;
}

}  // namespace plat
