#pragma once
// The UI's part of each frame: canvas layout, pointer routing, and the
// canvases' items in the draw list.
//
// Pointer routing runs after the behaviours' updates. For every touch (or,
// when no finger is down, mouse button 0) that begins this frame, the
// topmost graphic with raycastTarget under the point takes the press:
// canvases are searched from the one drawn last (screen overlays over
// camera canvases, then by sorting layer, sorting order and hierarchy
// order), and within a canvas later elements in hierarchy order lie on top.
// From that graphic's object up its parents, the nearest object with a
// PointerTrigger or a Selectable gets the press (onPointerDown; a slider
// takes the value under the point and follows the drag), and the nearest
// object with a Button is remembered. When the press ends, the pressed
// object's PointerTriggers get onPointerUp; if the release lands on the same
// button and it is interactable, the button is clicked. A graphic on top
// with no control above it (a full-screen dimmer) takes the press and does
// nothing, so whatever lies beneath gets nothing.
//
// A press inside a ScrollRect's viewport is also offered to the nearest one
// (unless a slider took it): once the pointer has moved the view's drag
// threshold the press scrolls the content instead, and its button is not
// clicked on release. Graphics under a RectMask2D are drawn clipped to the
// mask's rect and are not hit outside it.
//
// The same search is the pointer blocker of the collider taps: a press on
// any raycast target does not reach the scene's colliders.
//
// Each engine gets its own system, made when the first canvas is enabled or
// by current().
#include <span>
#include <vector>

#include "platform/core/engine.hpp"
#include "platform/core/object.hpp"
#include "platform/render/render_system.hpp"

namespace plat {

class Canvas;
class Graphic;
class RectTransform;
class ScrollRect;

class UiSystem final : public EngineSystem, public DrawListContributor {
 public:
  UiSystem();  // use current()
  ~UiSystem() override;

  static UiSystem& current();
  static void install() { current(); }

  // The topmost raycast target under a screen point (pixels, origin at the
  // lower-left), or nullptr.
  Graphic* raycast(Vec2 screen);
  // A screen point in the local units of `rect`, which must lie under a root
  // canvas; false when it does not.
  bool screenToLocal(const RectTransform& rect, Vec2 screen, Vec2& local) const;
  // The reverse: a point in the local units of `rect` as a screen point;
  // false when `rect` lies under no root canvas.
  bool localToScreen(const RectTransform& rect, Vec2 local, Vec2& screen) const;

  void addCanvas(Canvas* c);
  void removeCanvas(Canvas* c);

  void update(float dt) override;
  void lateUpdate(float dt) override;
  void contribute(DrawList& list, std::span<Camera* const> cameras) override;

 private:
  // The root canvas above `rect` and the matrix from rect's local units to
  // that canvas's units; false when rect lies under no root canvas.
  bool canvasFrameOf(const RectTransform& rect, const Canvas*& root, Mat4& m) const;
  struct Entry {
    Canvas* canvas;
    int group;  // camera index, or the camera count for overlays
    int layer, order;
  };
  struct Press {
    int pointer;
    Ref<GameObject> pressTarget;
    Ref<GameObject> clickTarget;
    Ref<ScrollRect> scroll;
    Vec2 scrollStart{0.f};  // in the view's local units
    bool scrolling = false;
  };
  void order(std::span<Camera* const> cameras, std::vector<Entry>& out) const;
  // Lays every canvas out for a screen of that size.
  void layoutAll(Vec2 screen);
  void press(int pointer, Vec2 screen);
  void drag(int pointer, Vec2 screen);
  void release(int pointer, Vec2 screen, bool canceled);

  std::vector<Canvas*> canvases_;
  std::vector<Entry> entries_;
  std::vector<Press> presses_;
};

}  // namespace plat
