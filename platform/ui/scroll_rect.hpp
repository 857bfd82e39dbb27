#pragma once
// A scroll view: its own rect is the viewport, `content` (a child rect) is
// moved along the enabled axes by dragging with a finger or the mouse.
// Positions are clamped so the content never leaves a gap at either end
// (content shorter than the viewport keeps its top, or left, edge on the
// viewport's). When the drag ends the content keeps moving with the
// drag's speed, slowing by `decelerationRate` (the part of the speed left
// after one second), and stops at an end.
//
// The pointer routing decides when a press becomes a drag: a press that
// lands on the viewport or anything inside it is a tap until the pointer
// has moved `dragThreshold` viewport units; from then on it scrolls and no
// button under it is clicked. A press on a slider inside the view stays
// with the slider. The content may also be placed by code at any time;
// the next update brings a placement beyond an end back to it.
#include "platform/core/component.hpp"
#include "platform/core/object.hpp"
#include "platform/math/math.hpp"

namespace plat {

class GameObject;
class RectTransform;

class ScrollRect : public Behaviour {
 public:
  Ref<GameObject> content;
  bool horizontal = false;
  bool vertical = true;
  bool inertia = true;
  float decelerationRate = 0.135f;
  float dragThreshold = 10;

  // Viewport units a second.
  Vec2 velocity() const { return velocity_; }
  bool dragging() const { return dragging_; }

  // The pointer routing's calls, with points in the viewport's local units.
  // A press stops any coasting; begin and move drag the content with the
  // pointer; end lets it coast.
  void pointerPressed();
  void beginDrag(Vec2 local);
  void dragTo(Vec2 local);
  void endDrag();

  // Where the content's local position would stand after clamping.
  Vec3 clampedPosition(Vec3 localPosition) const;
  // Clamps the content's current position at once.
  void clampContent();

  void lateUpdate() override;
  void onDisable() override;

  static constexpr char kKind = 0;

 protected:
  // Stops the coasting on an axis whose end was reached.
  void moveContent(Vec2 delta);

 private:
  RectTransform* contentRect() const;
  Vec2 last_{0.f};
  Vec2 pending_{0.f};  // dragged since the last update
  Vec2 velocity_{0.f};
  bool dragging_ = false;

 public:
  ScrollRect() { setKindTag(&kKind); }
};

// Clips what its object's children draw to its object's rect (axis-aligned
// on the canvas), and keeps presses outside that rect from reaching them.
// Masks nest: a child inside two masks is clipped to both.
class RectMask2D : public Behaviour {
 public:
  RectMask2D() { setKindTag(&kKind); }
  static constexpr char kKind = 0;
};

}  // namespace plat
