#include "platform/pool/spawn_pool.hpp"

#include <algorithm>

#include "platform/core/engine.hpp"
#include "platform/core/scene.hpp"

namespace plat {

struct SpawnPool::Entry {
  Template templ;
};

// Where a copy sat when it was made: every reuse puts it back there.
struct Placement {
  Vec3 localPosition{0.f};
  Quat localRotation = math::identity();
  Vec3 localScale{1.f};
  bool rect = false;
  Vec3 anchoredPosition{0.f};
  Vec2 sizeDelta{0.f}, anchorMin{0.f}, anchorMax{0.f}, pivot{0.f};
};

struct SpawnPool::Copy {
  Ref<GameObject> object;
  Entry* entry = nullptr;
  bool spawned = false;
  Placement placement;
  bool usable() const;
};

// Alive and not going at the end of this frame, with itself or an ancestor.
bool SpawnPool::Copy::usable() const {
  if (!object) return false;
  for (const Transform* t = &object->transform(); t; t = t->parent())
    if (t->gameObject().destroyRequested()) return false;
  return true;
}

namespace {

Placement capture(const Transform& t) {
  Placement p;
  p.localPosition = t.localPosition();
  p.localRotation = t.localRotation();
  p.localScale = t.localScale();
  if (const RectTransform* r = t.gameObject().rectTransform()) {
    p.rect = true;
    p.anchoredPosition = r->anchoredPosition3D();
    p.sizeDelta = r->sizeDelta();
    p.anchorMin = r->anchorMin();
    p.anchorMax = r->anchorMax();
    p.pivot = r->pivot();
  }
  return p;
}

void restore(Transform& t, const Placement& p) {
  if (RectTransform* r = t.gameObject().rectTransform(); r && p.rect) {
    // Anchors first: the anchored position is relative to them.
    r->setAnchorMin(p.anchorMin);
    r->setAnchorMax(p.anchorMax);
    r->setPivot(p.pivot);
    r->setSizeDelta(p.sizeDelta);
    r->setAnchoredPosition3D(p.anchoredPosition);
  } else {
    t.setLocalPosition(p.localPosition);
  }
  t.setLocalRotation(p.localRotation);
  t.setLocalScale(p.localScale);
}

}  // namespace

SpawnPool::SpawnPool(std::string name) : name_(std::move(name)) {}
SpawnPool::~SpawnPool() = default;

GameObject& SpawnPool::holder() {
  if (!holder_ || holder_->destroyRequested()) {
    Engine& e = Engine::current();
    GameObject& h = e.createObject("Pool " + name_);
    h.setActive(false);
    e.dontDestroyOnLoad(h);
    holder_ = &h;
  }
  return *holder_;
}

SpawnPool::Entry& SpawnPool::entryFor(const Template& t) {
  for (auto& e : entries_)
    if (e->templ.root == t.root) return *e;
  entries_.push_back(std::make_unique<Entry>(Entry{t}));
  return *entries_.back();
}

SpawnPool::Copy* SpawnPool::reusable(const Entry& e) {
  for (Copy& c : copies_)
    if (c.entry == &e && !c.spawned && c.usable()) return &c;
  return nullptr;
}

void SpawnPool::forgetDead() {
  std::erase_if(copies_, [](const Copy& c) { return !c.usable(); });
}

Transform* SpawnPool::place(const Template& t, Transform* parent, const Vec3* position, const Quat* rotation) {
  lastError_.clear();
  if (!t.valid()) {
    lastError_ = "pool '" + name_ + "': empty template";
    return nullptr;
  }
  forgetDead();
  Entry& entry = entryFor(t);
  Copy* copy = reusable(entry);
  if (!copy) {
    // Built under the inactive holder, so nothing of it runs before it is placed.
    Result<GameObject*> made = instantiate(entry.templ, &holder().transform(), false);
    if (!made) {
      lastError_ = made.error().in("pool '" + name_ + "'").message();
      return nullptr;
    }
    GameObject* g = *made;
    copies_.push_back(Copy{Ref<GameObject>(g), &entry, false, capture(g->transform())});
    copy = &copies_.back();
  }
  GameObject& g = *copy->object;
  // The copy's hooks may spawn from this pool and move copies_; `copy` is not
  // used past this point.
  copy->spawned = true;
  const Placement placement = copy->placement;
  g.setActive(false);
  Transform& tr = g.transform();
  if (!parent || !tr.setParent(parent, false)) {
    tr.setParent(nullptr, false);
    g.moveRootToScene(&Engine::current().scenes().activeScene());
  }
  restore(tr, placement);
  if (position) tr.setPosition(*position);
  if (rotation) tr.setRotation(*rotation);
  g.setActive(true);
  return &tr;
}

Transform* SpawnPool::spawn(const Template& t, Transform* parent) {
  return place(t, parent, nullptr, nullptr);
}

Transform* SpawnPool::spawn(const Template& t, Vec3 position, Quat rotation, Transform* parent) {
  return place(t, parent, &position, &rotation);
}

const Template* SpawnPool::templateNamed(std::string_view name) {
  for (auto& [n, t] : named_)
    if (n == name) return &t;
  Result<Template> t = loadTemplateFile(std::string(name));
  if (!t) {
    lastError_ = t.error().in("pool '" + name_ + "'").message();
    return nullptr;
  }
  named_.emplace_back(std::string(name), std::move(t).value());
  return &named_.back().second;
}

Transform* SpawnPool::spawn(std::string_view templateName, Transform* parent) {
  const Template* t = templateNamed(templateName);
  if (!t) return nullptr;
  Template copy = *t;  // addTemplate from a spawned copy's hooks may move named_
  return place(copy, parent, nullptr, nullptr);
}

Transform* SpawnPool::spawn(std::string_view templateName, Vec3 position, Quat rotation, Transform* parent) {
  const Template* t = templateNamed(templateName);
  if (!t) return nullptr;
  Template copy = *t;
  return place(copy, parent, &position, &rotation);
}

void SpawnPool::addTemplate(std::string name, Template t) {
  for (auto& [n, old] : named_)
    if (n == name) {
      old = std::move(t);
      return;
    }
  named_.emplace_back(std::move(name), std::move(t));
}

bool SpawnPool::isSpawned(const Transform& t) const {
  return std::any_of(copies_.begin(), copies_.end(),
                     [&](const Copy& c) { return c.spawned && c.usable() && &c.object->transform() == &t; });
}

bool SpawnPool::despawn(Transform& t, Transform* reparentTo) {
  forgetDead();
  auto it = std::find_if(copies_.begin(), copies_.end(),
                         [&](const Copy& c) { return c.spawned && &c.object->transform() == &t; });
  if (it == copies_.end()) return false;
  it->spawned = false;
  Ref<GameObject> g = it->object;  // onDisable may spawn and move copies_
  g->setActive(false);
  if (!g || g->destroyRequested()) return true;
  Transform& holderTransform = holder().transform();
  if (!reparentTo || !g->transform().setParent(reparentTo, true)) g->transform().setParent(&holderTransform, false);
  return true;
}

void SpawnPool::despawnAll() {
  std::vector<Ref<Transform>> out;
  for (Copy& c : copies_)
    if (c.spawned && c.usable()) out.emplace_back(&c.object->transform());
  for (auto& r : out)
    if (Transform* t = r.get()) despawn(*t);
}

int SpawnPool::spawnedCount() const {
  return static_cast<int>(
      std::count_if(copies_.begin(), copies_.end(), [](const Copy& c) { return c.spawned && c.usable(); }));
}

int SpawnPool::availableCount() const {
  return static_cast<int>(
      std::count_if(copies_.begin(), copies_.end(), [](const Copy& c) { return !c.spawned && c.usable(); }));
}

void SpawnPool::destroyEverything() {
  Engine& e = Engine::current();
  for (Copy& c : copies_)
    if (c.usable()) e.destroy(*c.object);
  copies_.clear();
  if (holder_) e.destroy(*holder_);
  holder_.reset();
}

}  // namespace plat
