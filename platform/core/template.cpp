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

// Builds the description inactive and frees it again; the first error, or "".
std::string checkBuild(const Template& t) {
  LoadSession session;
  session.localReferencesOnly = true;
  loader::BuiltObjects built;
  GameObject* root = loader::build(*t.root, nullptr, nullptr, session, t.file, "", built, t.root);
  bool ok = root && loader::resolve(session, built);
  for (GameObject* r : built.roots) Engine::current().destroyNow(*r);
  return ok ? std::string() : session.error;
}

// A copy is built like a file of its own, placed by `place`, then its
// references are resolved and it is renamed and woken. A copy that cannot be
// made leaves nothing behind.
template <class Place>
GameObject* copyTemplate(const Template& t, Scene* scene, std::string* error, Place place) {
  if (!t.valid()) {
    if (error) *error = "empty template";
    return nullptr;
  }
  LoadSession session;
  loader::BuiltObjects built;
  GameObject* root = loader::build(*t.root, nullptr, scene, session, t.file, "", built, t.root);
  if (root) place(*root);
  if (!root || !loader::resolve(session, built)) {
    if (!session.error.empty()) Engine::current().log().writeOnce(LogLevel::Error, session.error);
    if (error) *error = session.error;
    // A build that failed part-way returns no root but leaves what it made.
    for (GameObject* r : built.roots) Engine::current().destroyNow(*r);
    return nullptr;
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

Template readTemplateDocument(const std::filesystem::path& file, std::string name, std::string* error) {
  JsonFileError why = JsonFileError::None;
  std::string detail;
  auto doc = readJsonFile(file, &why, &detail);
  if (!doc) {
    if (error) *error = jsonFileErrorMessage(file, why, detail);
    return {};
  }
  if (!doc->is_object() || !doc->contains("object") || !(*doc)["object"].is_object()) {
    if (error) *error = file.string() + ": expected {\"object\": {...}}";
    return {};
  }
  auto shared = std::make_shared<const nlohmann::json>(std::move(*doc));
  // Keep the document alive through the aliasing pointer to its root object.
  return Template{std::move(name), file.string(), std::shared_ptr<const nlohmann::json>(shared, &(*shared)["object"])};
}

}  // namespace loader

Template readTemplate(const std::filesystem::path& file, std::string name, std::string* error) {
  Template t = loader::readTemplateDocument(file, std::move(name), error);
  if (!t.valid()) return t;
  // A template that names itself (a spawner of its own kind) is checked by
  // the check already running.
  Checking& checking = Engine::current().local<Checking>();
  if (std::find(checking.files.begin(), checking.files.end(), t.file) != checking.files.end()) return t;
  CheckGuard guard(checking, t.file);
  std::string problem = checkBuild(t);
  if (problem.empty()) return t;
  if (error) *error = std::move(problem);
  return {};
}

Template loadTemplateFile(const std::string& name, std::string* error) {
  std::string problem;
  Template t = readTemplate(loader::templateFile(name), name, &problem);
  if (!t.valid()) {
    Engine::current().log().writeOnce(LogLevel::Error, problem);
    if (error) *error = std::move(problem);
  }
  return t;
}

bool FieldCodec<Template>::read(Template& out, const nlohmann::json& j, LoadSession& s, const LoadContext& w) {
  if (j.is_null()) {
    out = {};
    return true;
  }
  if (!j.is_string()) return s.fail(w, "expected a template name or null");
  std::string error;
  const std::string name = j.get<std::string>();
  Template t = readTemplate(loader::templateFile(name), name, &error);
  if (!t.valid()) return s.fail(w, error);
  out = std::move(t);
  return true;
}

GameObject* instantiate(const Template& t, std::string* error) {
  return instantiate(t, static_cast<Transform*>(nullptr), false, error);
}

GameObject* instantiate(const Template& t, Vec3 worldPosition, Quat worldRotation, std::string* error) {
  return copyTemplate(t, &Engine::current().scenes().activeScene(), error, [&](GameObject& root) {
    root.transform().setPosition(worldPosition);
    root.transform().setRotation(worldRotation);
  });
}

GameObject* instantiate(const Template& t, Transform* parent, bool keepWorld, std::string* error) {
  Scene* scene = parent ? parent->gameObject().scene() : &Engine::current().scenes().activeScene();
  return copyTemplate(t, scene, error, [&](GameObject& root) {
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
    GameObject* g = instantiate(t, parent, false, nullptr);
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
