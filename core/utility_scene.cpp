// Placing objects under parents and filling holders with copies.
#include <functional>
#include <string>

#include "core/transform_extension.hpp"
#include "core/utility.hpp"
#include "platform/core/engine.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/template.hpp"

namespace {

// The name a copy of the template is built with, before "(clone)": its
// root's "name", or the name of the template a "template" entry builds, or
// the loader's default.
std::string templateObjectName(const plat::Template& templ) {
  const nlohmann::json* root = templ.root.get();
  plat::Template included;
  // Includes nest only as deep as the files do; the bound stops a file
  // that includes itself.
  for (int depth = 0; root && root->is_object() && depth < 16; ++depth) {
    if (auto it = root->find("name"); it != root->end() && it->is_string()) return it->get<std::string>();
    auto inc = root->find("template");
    if (inc == root->end() || !inc->is_string()) break;
    // Only the name is wanted here: a fault of the file is reported when the
    // copy is built.
    const std::string name = inc->get<std::string>();
    included = plat::loader::readTemplateDocument(plat::loader::templateFile(name), name).valueOr(plat::Template{});
    root = included.root.get();
  }
  return "GameObject";
}

std::string withoutCloneSuffix(std::string name) {
  const std::string suffix(plat::kCloneSuffix);
  for (size_t at = name.find(suffix); at != std::string::npos; at = name.find(suffix, at))
    name.erase(at, suffix.size());
  return name;
}

// `makeCopy` builds a copy of the template under the parent it is given.
plat::GameObject* fill(plat::Transform& t, const std::string& templateName, bool dontTouchSameObj,
                       const std::function<plat::GameObject*(plat::Transform*)>& makeCopy) {
  plat::Engine& engine = plat::Engine::current();
  if (!dontTouchSameObj) {
    TransformExtension::Clear(t);
  } else {
    plat::GameObject* kept = nullptr;
    // From the last child to the first, so the one kept last is the one
    // nearest the start of the list.
    for (int i = t.childCount() - 1; i >= 0; --i) {
      plat::GameObject& child = t.child(i)->gameObject();
      if (child.destroyRequested()) continue;
      if (withoutCloneSuffix(child.name()) == templateName) {
        child.setActive(true);
        TransformExtension::Reset(child.transform());
        kept = &child;
      } else {
        engine.destroy(child);
      }
    }
    if (kept) return kept;
  }
  plat::GameObject* copy = makeCopy(&t);
  if (copy) TransformExtension::Reset(copy->transform());
  return copy;
}

plat::GameObject* placeLocally(plat::GameObject* copy, plat::Vec3 pos, plat::Vec3 rot) {
  if (!copy) return nullptr;
  plat::Transform& t = copy->transform();
  t.setLocalScale(plat::Vec3(1.f));
  t.setLocalRotation(plat::math::euler(rot));
  t.setLocalPosition(pos);
  return copy;
}

}  // namespace

namespace TqUtility {

void setToChild(plat::GameObject& obj, plat::Transform* parent, bool setToParent) {
  setToChild(obj, parent, plat::Vec3(0.f), plat::math::identity(), plat::Vec3(1.f), setToParent);
}

void setToChild(plat::GameObject& obj, plat::Transform* parent, plat::Vec3 pos, plat::Quat rot, plat::Vec3 scale,
                bool setToParent) {
  plat::Transform& t = obj.transform();
  plat::RectTransform* rect = obj.rectTransform();
  const plat::Vec2 anchored = rect ? rect->anchoredPosition() : plat::Vec2(0.f);
  const plat::Vec2 size = rect ? rect->sizeDelta() : plat::Vec2(0.f);
  plat::Transform* previous = t.parent();

  // A refused parent (one inside obj's own subtree) leaves obj where it was.
  t.setParent(parent, true);
  if (parent && parent->isRect() && rect) {
    rect->setAnchoredPosition(anchored);
    rect->setSizeDelta(size);
  }
  t.setLocalScale(scale);
  t.setLocalRotation(rot);
  t.setLocalPosition(pos);
  if (!setToParent) t.setParent(previous, true);
}

void setActiveChild(plat::GameObject& obj, bool active) {
  // A copy: activation hooks may add or remove children.
  const std::vector<plat::Transform*> children = obj.transform().children();
  for (plat::Transform* c : children) c->gameObject().setActive(active);
}

void ChangeLayersRecursively(plat::Transform& t, int layer) {
  t.gameObject().setLayer(layer);
  for (plat::Transform* c : t.children()) ChangeLayersRecursively(*c, layer);
}

plat::GameObject* effectPop(const plat::Template& templ, plat::Transform* parent, plat::Vec3 pos, plat::Vec3 rot) {
  return placeLocally(plat::instantiate(templ, parent, false).valueOr(nullptr), pos, rot);
}

plat::GameObject* effectPop(const plat::GameObject& templ, plat::Transform* parent, plat::Vec3 pos, plat::Vec3 rot) {
  return placeLocally(plat::instantiate(templ, parent), pos, rot);
}

}  // namespace TqUtility

namespace TransformExtension {

void Reset(plat::Transform& t) {
  t.setLocalScale(plat::Vec3(1.f));
  t.setLocalRotation(plat::math::identity());
  t.setLocalPosition(plat::Vec3(0.f));
}

void Clear(plat::Transform& t) {
  plat::Engine& engine = plat::Engine::current();
  for (int i = t.childCount() - 1; i >= 0; --i) engine.destroy(t.child(i)->gameObject());
}

void DisableChild(plat::Transform& t) {
  // A copy: deactivation hooks may move children.
  const std::vector<plat::Transform*> children = t.children();  // NOLINT(performance-unnecessary-copy-initialization)
  for (size_t i = children.size(); i-- > 0;) children[i]->gameObject().setActive(false);
}

plat::GameObject* FillObject(plat::Transform& t, const plat::Template& templ, bool dontTouchSameObj) {
  if (!templ.valid()) return nullptr;
  return fill(t, templateObjectName(templ), dontTouchSameObj,
              [&](plat::Transform* parent) { return plat::instantiate(templ, parent, false).valueOr(nullptr); });
}

plat::GameObject* FillObject(plat::Transform& t, const plat::GameObject& templ, bool dontTouchSameObj) {
  return fill(t, templ.name(), dontTouchSameObj,
              [&](plat::Transform* parent) { return plat::instantiate(templ, parent); });
}

plat::GameObject* FillObjectFromResource(plat::Transform& t, std::string_view resourcePath, bool dontTouchSameObj) {
  auto asset = plat::Engine::current().resources().load<plat::TemplateAsset>(resourcePath);
  if (!asset) return nullptr;
  return FillObject(t, asset->templ, dontTouchSameObj);
}

void RectToFill(plat::RectTransform& rect, float extendSize) {
  // Anchors and pivot first: the local position is measured from them.
  rect.setAnchorMin(plat::Vec2(0.f));
  rect.setAnchorMax(plat::Vec2(1.f));
  rect.setPivot(plat::Vec2(0.5f));
  rect.setSizeDelta(plat::Vec2(extendSize));
  rect.setLocalScale(plat::Vec3(1.f));
  rect.setLocalPosition(plat::Vec3(0.f));
}

}  // namespace TransformExtension
