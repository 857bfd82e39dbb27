#include "platform/ui/ui_system.hpp"

#include <algorithm>

#include <glm/gtc/matrix_transform.hpp>

#include "platform/core/game_object.hpp"
#include "platform/core/scene.hpp"
#include "platform/render/affine.hpp"
#include "platform/render/draw_list.hpp"
#include "platform/render/material.hpp"
#include "platform/render/mesh.hpp"
#include "platform/space/camera.hpp"
#include "platform/space/pointer_taps.hpp"
#include "platform/ui/button.hpp"
#include "platform/ui/canvas.hpp"
#include "platform/ui/canvas_renderer.hpp"
#include "platform/ui/graphic.hpp"
#include "platform/ui/pointer_trigger.hpp"
#include "platform/ui/scroll_rect.hpp"
#include "platform/ui/selectable.hpp"
#include "platform/ui/slider.hpp"

namespace plat {

namespace {

Mat4 localMatrixOf(const Transform& t) {
  return affine::local(t);
}

// The root canvas's own units to canvas units (origin at its lower-left).
Mat4 rootFrame(const Canvas& c) {
  Rect r = c.rectTransform()->rect();
  return glm::translate(Mat4(1.f), Vec3(-r.x, -r.y, 0.f));
}

// The clip of the masks above an object: a rectangle in canvas units.
struct Clip {
  bool on = false;
  Rect rect;
};

bool hasMask(const GameObject& g) {
  for (auto& c : g.components())
    if (c->kindTag() == &RectMask2D::kKind && static_cast<const RectMask2D*>(c.get())->isActiveAndEnabled())
      return true;
  return false;
}

// The canvas-unit bounds of a local rect under matrix m.
Rect boundsOf(const Rect& r, const Mat4& m) {
  const Vec4 corners[4] = {m * Vec4(r.x, r.y, 0, 1), m * Vec4(r.x + r.width, r.y, 0, 1),
                           m * Vec4(r.x, r.y + r.height, 0, 1), m * Vec4(r.x + r.width, r.y + r.height, 0, 1)};
  float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
  for (const Vec4& c : corners) {
    x0 = std::min(x0, c.x);
    x1 = std::max(x1, c.x);
    y0 = std::min(y0, c.y);
    y1 = std::max(y1, c.y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

Rect intersectRect(const Rect& a, const Rect& b) {
  const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
}

bool overlaps(const Rect& a, const Rect& b) {
  return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
}

bool inside(const Rect& r, Vec2 p) {
  return p.x >= r.x && p.x <= r.x + r.width && p.y >= r.y && p.y <= r.y + r.height;
}

// Visits the canvas tree depth first in hierarchy order, skipping inactive
// objects, with each object's matrix into canvas units and the clip of the
// masks on it and above it.
template <class F>
void walk(GameObject& g, const Mat4& m, Clip clip, F& visit) {
  if (hasMask(g))
    if (const RectTransform* rt = g.rectTransform()) {
      const Rect r = boundsOf(rt->rect(), m);
      clip.rect = clip.on ? intersectRect(clip.rect, r) : r;
      clip.on = true;
    }
  visit(g, m, clip);
  for (Transform* c : g.transform().children()) {
    GameObject& child = c->gameObject();
    if (!child.activeSelf() || child.destroyRequested()) continue;
    walk(child, affine::mul(m, localMatrixOf(*c)), clip, visit);
  }
}

// The nearest enabled scroll view from `g` up.
ScrollRect* nearestScroll(GameObject* g) {
  for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent())
    for (auto& c : t->gameObject().components())
      if (c->kindTag() == &ScrollRect::kKind) {
        auto* s = static_cast<ScrollRect*>(c.get());
        if (s->isActiveAndEnabled()) return s;
      }
  return nullptr;
}

int depthOf(const Transform* t) {
  int d = 0;
  for (; t->parent(); t = t->parent()) ++d;
  return d;
}

int sceneOrder(const Scene* s) {
  const auto scenes = Engine::current().scenes().loadedScenes();
  auto it = std::find(scenes.begin(), scenes.end(), s);
  return static_cast<int>(it - scenes.begin());
}

// Depth-first hierarchy order, without allocating for the common case.
bool hierarchyBefore(const Transform* a, const Transform* b) {
  if (a == b) return false;
  const int da = depthOf(a), db = depthOf(b);
  const Transform *x = a, *y = b;
  for (int d = da; d > db; --d) x = x->parent();
  for (int d = db; d > da; --d) y = y->parent();
  if (x == y) return da < db;  // an ancestor comes before its descendants
  while (x->parent() != y->parent()) {
    x = x->parent();
    y = y->parent();
  }
  if (x->parent()) return x->siblingIndex() < y->siblingIndex();
  const Scene *sx = x->gameObject().scene(), *sy = y->gameObject().scene();
  if (sx != sy) return sceneOrder(sx) < sceneOrder(sy);
  return x->siblingIndex() < y->siblingIndex();
}

// The nearest object from `g` up whose components include one of type T (enabled).
template <class... T>
GameObject* nearestWith(GameObject* g) {
  for (Transform* t = g ? &g->transform() : nullptr; t; t = t->parent()) {
    for (auto& c : t->gameObject().components()) {
      auto* b = dynamic_cast<Behaviour*>(c.get());
      if (b && b->isActiveAndEnabled() && (dynamic_cast<T*>(b) || ...)) return &t->gameObject();
    }
  }
  return nullptr;
}

}  // namespace

UiSystem::UiSystem() {
  Engine::current().addSystem(this);
  RenderSystem::current().addContributor(this);
  setPointerBlocker([](Vec2 p) { return UiSystem::current().raycast(p) != nullptr; });
}

UiSystem::~UiSystem() = default;

UiSystem& UiSystem::current() {
  return Engine::current().local<UiSystem>();
}

void UiSystem::addCanvas(Canvas* c) {
  if (std::find(canvases_.begin(), canvases_.end(), c) == canvases_.end()) canvases_.push_back(c);
}

void UiSystem::removeCanvas(Canvas* c) {
  std::erase(canvases_, c);
}

void UiSystem::order(std::span<Camera* const> cameras, std::vector<Entry>& out) const {
  out.clear();
  for (Canvas* c : canvases_) {
    if (!c->isActiveAndEnabled() || c->destroyRequested() || !c->rectTransform() || !c->isRootCanvas()) continue;
    int group = static_cast<int>(cameras.size());
    if (Camera* cam = c->drawCamera()) {
      auto it = std::find(cameras.begin(), cameras.end(), cam);
      if (it != cameras.end()) group = static_cast<int>(it - cameras.begin());
    }
    out.push_back({c, group, c->sortingLayerIndex(), c->sortingOrder});
  }
  std::sort(out.begin(), out.end(), [](const Entry& a, const Entry& b) {
    if (a.group != b.group) return a.group < b.group;
    if (a.layer != b.layer) return a.layer < b.layer;
    if (a.order != b.order) return a.order < b.order;
    return hierarchyBefore(&a.canvas->transform(), &b.canvas->transform());
  });
}

void UiSystem::layoutAll(Vec2 screen) {
  for (Canvas* c : canvases_)
    if (c->isActiveAndEnabled()) c->updateLayoutFor(screen);
}

Graphic* UiSystem::raycast(Vec2 screen) {
  layoutAll(Canvas::screenSize());
  std::vector<Entry> entries;
  std::vector<Camera*> cameras = Camera::allCameras();
  order(cameras, entries);
  for (auto e = entries.rbegin(); e != entries.rend(); ++e) {
    Canvas& canvas = *e->canvas;
    const Rect px = canvas.pixelRect();
    if (!px.contains(screen)) continue;
    const Vec2 p = canvas.screenToCanvas(screen);
    Graphic* hit = nullptr;
    auto visit = [&](GameObject& g, const Mat4& m, const Clip& clip) {
      if (clip.on && !inside(clip.rect, p)) return;
      for (auto& comp : g.components()) {
        if (comp->kindTag() != &Graphic::kKind) continue;
        auto* gr = static_cast<Graphic*>(comp.get());
        if (!gr->raycastTarget || !gr->isActiveAndEnabled()) continue;
        Vec4 local = glm::inverse(m) * Vec4(p, 0.f, 1.f);
        if (gr->hitTest({local.x, local.y})) hit = gr;
      }
    };
    walk(canvas.gameObject(), rootFrame(canvas), Clip{}, visit);
    if (hit) return hit;
  }
  return nullptr;
}

bool UiSystem::canvasFrameOf(const RectTransform& rect, const Canvas*& root, Mat4& m) const {
  root = nullptr;
  for (const Transform* t = &rect; t; t = t->parent())
    if (auto* c = t->gameObject().getComponent<Canvas>(); c && c->isActiveAndEnabled() && c->rectTransform()) root = c;
  if (!root) return false;
  m = Mat4(1.f);
  for (const Transform* t = &rect; t != &root->transform(); t = t->parent()) m = localMatrixOf(*t) * m;
  m = rootFrame(*root) * m;
  return true;
}

bool UiSystem::screenToLocal(const RectTransform& rect, Vec2 screen, Vec2& local) const {
  const Canvas* root = nullptr;
  Mat4 m;
  if (!canvasFrameOf(rect, root, m)) return false;
  Vec4 l = glm::inverse(m) * Vec4(root->screenToCanvas(screen), 0.f, 1.f);
  local = {l.x, l.y};
  return true;
}

bool UiSystem::localToScreen(const RectTransform& rect, Vec2 local, Vec2& screen) const {
  const Canvas* root = nullptr;
  Mat4 m;
  if (!canvasFrameOf(rect, root, m)) return false;
  const Vec4 canvas = m * Vec4(local, 0.f, 1.f);
  const Rect px = root->pixelRect();
  screen = Vec2(px.x, px.y) + Vec2(canvas.x, canvas.y) * root->scaleFactorFor(px);
  return true;
}

void UiSystem::press(int pointer, Vec2 screen) {
  std::erase_if(presses_, [&](const Press& p) { return p.pointer == pointer; });
  Graphic* hit = raycast(screen);
  if (!hit) return;
  GameObject* target = nearestWith<PointerTrigger, Selectable>(&hit->gameObject());
  GameObject* button = nearestWith<Button>(&hit->gameObject());
  Press entry{pointer, target, button, {}, Vec2(0.f), false};
  ScrollRect* scroll = nearestScroll(&hit->gameObject());
  const bool slider = target && target->getComponent<Slider>() && target->getComponent<Slider>()->isInteractable();
  if (scroll && !slider && scroll->gameObject().rectTransform() &&
      screenToLocal(*scroll->gameObject().rectTransform(), screen, entry.scrollStart)) {
    entry.scroll = Ref<ScrollRect>(scroll);
    scroll->pointerPressed();
  }
  presses_.push_back(entry);
  if (!target) return;
  Ref<GameObject> keep(target);
  std::vector<Ref<PointerTrigger>> triggers;
  for (PointerTrigger* t : target->getComponents<PointerTrigger>())
    if (t->isActiveAndEnabled()) triggers.emplace_back(t);
  for (auto& t : triggers)
    if (PointerTrigger* p = t.get()) p->pointerDown();
  if (GameObject* g = keep.get()) {
    if (Slider* s = g->getComponent<Slider>(); s && s->isInteractable()) drag(pointer, screen);
  }
}

void UiSystem::drag(int pointer, Vec2 screen) {
  for (Press& p : presses_) {
    if (p.pointer != pointer) continue;
    if (ScrollRect* scroll = p.scroll.get()) {
      Vec2 local;
      if (!scroll->isActiveAndEnabled() || !scroll->gameObject().rectTransform() ||
          !screenToLocal(*scroll->gameObject().rectTransform(), screen, local))
        return;
      if (!p.scrolling) {
        Vec2 moved = local - p.scrollStart;
        if (!scroll->horizontal) moved.x = 0;
        if (!scroll->vertical) moved.y = 0;
        if (glm::length(moved) < scroll->dragThreshold) return;
        // From here on the press scrolls; nothing under it is clicked.
        p.scrolling = true;
        p.clickTarget = {};
        scroll->beginDrag(p.scrollStart);
      }
      scroll->dragTo(local);
      return;
    }
    GameObject* g = p.pressTarget.get();
    Slider* s = g ? g->getComponent<Slider>() : nullptr;
    if (!s || !s->isInteractable() || !g->rectTransform()) return;
    Vec2 local;
    if (screenToLocal(*g->rectTransform(), screen, local)) s->setValueFromLocalPoint(local);
    return;
  }
}

void UiSystem::release(int pointer, Vec2 screen, bool canceled) {
  auto it = std::find_if(presses_.begin(), presses_.end(), [&](const Press& p) { return p.pointer == pointer; });
  if (it == presses_.end()) return;
  Press p = *it;
  presses_.erase(it);
  if (p.scrolling)
    if (ScrollRect* scroll = p.scroll.get()) scroll->endDrag();
  if (GameObject* g = p.pressTarget.get()) {
    std::vector<Ref<PointerTrigger>> triggers;
    for (PointerTrigger* t : g->getComponents<PointerTrigger>())
      if (t->isActiveAndEnabled()) triggers.emplace_back(t);
    for (auto& t : triggers)
      if (PointerTrigger* pt = t.get()) pt->pointerUp();
  }
  if (canceled || !p.clickTarget) return;
  Graphic* hit = raycast(screen);
  GameObject* button = hit ? nearestWith<Button>(&hit->gameObject()) : nullptr;
  if (!button || button != p.clickTarget.get()) return;
  if (Button* b = button->getComponent<Button>(); b && b->isInteractable()) b->click();
}

void UiSystem::update(float) {
  layoutAll(Canvas::screenSize());
  Input& in = Engine::current().input();
  if (in.touchCount() > 0) {
    // Copies: handlers may run game code that feeds input.
    std::vector<Touch> touches;
    touches.reserve(static_cast<size_t>(in.touchCount()));
    for (int i = 0; i < in.touchCount(); ++i) touches.push_back(in.touch(i));
    for (const Touch& t : touches) {
      switch (t.phase) {
        case TouchPhase::Began: press(t.fingerId, t.position); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary: drag(t.fingerId, t.position); break;
        case TouchPhase::Ended: release(t.fingerId, t.position, false); break;
        case TouchPhase::Canceled: release(t.fingerId, t.position, true); break;
      }
    }
    return;
  }
  constexpr int kMousePointer = -1;
  const Vec2 m = in.mousePosition();
  if (in.mouseButtonDown(0))
    press(kMousePointer, m);
  else if (in.mouseButton(0))
    drag(kMousePointer, m);
  if (in.mouseButtonUp(0)) release(kMousePointer, m, false);
}

void UiSystem::lateUpdate(float) {
  layoutAll(Canvas::screenSize());
}

void UiSystem::contribute(DrawList& list, std::span<Camera* const> cameras) {
  layoutAll(list.screenSize);
  order(cameras, entries_);
  // Camera canvases go with their camera; overlays after every camera.
  for (const Entry& e : entries_) {
    Canvas& canvas = *e.canvas;
    CanvasPass& pass = list.canvases.emplace_back();
    pass.pixelRect = canvas.pixelRectFor(list.screenSize);
    pass.scaleFactor = canvas.scaleFactorFor(pass.pixelRect);
    pass.size = {pass.pixelRect.width / pass.scaleFactor, pass.pixelRect.height / pass.scaleFactor};
    pass.cameraIndex = e.group < static_cast<int>(cameras.size()) ? e.group : -1;
    pass.sortingLayer = e.layer;
    pass.sortingOrder = e.order;
    pass.objectId = canvas.gameObject().instanceId();
    pass.firstItem = static_cast<uint32_t>(list.uiItems.size());
    auto visit = [&](GameObject& g, const Mat4& m, const Clip& clip) {
      for (auto& comp : g.components()) {
        Component* c = comp.get();
        // Kind tags, not dynamic casts: this runs for every component under
        // every canvas, every frame.
        if (c->kindTag() == &Graphic::kKind) {
          auto* gr = static_cast<Graphic*>(c);
          if (!gr->isActiveAndEnabled()) continue;
          UiItem& item = list.uiItems.emplace_back();
          item.matrix = m;
          item.objectId = g.instanceId();
          if (!gr->describe(item, list)) {
            list.uiItems.pop_back();
          } else if (clip.on) {
            // Wholly outside its masks it is not drawn at all.
            if (!overlaps(boundsOf(item.rect, m), clip.rect)) {
              list.uiItems.pop_back();
              continue;
            }
            item.clipped = true;
            item.clipRect = clip.rect;
          }
        } else if (c->kindTag() == &CanvasRenderer::kKind) {
          auto* cr = static_cast<CanvasRenderer*>(c);
          if (!cr->hasMesh() || cr->mesh()->triangles.empty()) continue;
          UiItem& item = list.uiItems.emplace_back();
          item.kind = UiKind::Mesh;
          item.matrix = m;
          item.objectId = g.instanceId();
          item.mesh = cr->mesh().get();
          list.pin(cr->mesh());
          const Bounds& b = cr->mesh()->bounds();
          item.rect = {b.center.x - b.extents.x, b.center.y - b.extents.y, b.extents.x * 2, b.extents.y * 2};
          resolveMaterial(cr->material(0), cr->color(), ShaderKind::Ui, item.material, list);
          if (clip.on) {
            item.clipped = true;
            item.clipRect = clip.rect;
          }
        }
      }
    };
    walk(canvas.gameObject(), rootFrame(canvas), Clip{}, visit);
    pass.itemCount = static_cast<uint32_t>(list.uiItems.size()) - pass.firstItem;
  }
}

}  // namespace plat
