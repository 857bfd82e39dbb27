#pragma once
// Tweens: moves, turns, scales and paths of a transform over time, run by the
// engine on the frame loop (update phase, after the behaviours' updates).
//
// Timing. A tween starts on the frame after the one it was made in (so a
// tween made in an onComplete callback starts next frame, and options set
// right after creation are in place before it runs). Its start values (where
// the target is) are read when its delay has run out; speed-based durations
// are worked out then too. Tweens follow game time unless unscaled(): a time
// scale of 0 freezes them. A tween keeps running while its object is inactive;
// it ends (without its completion call) when its target, or an ancestor of
// it, is destroyed.
//
// Completion. onComplete is called once when the whole tween has finished
// (every loop), never for endless loops unless the tween is killed with
// complete = true. Killing from inside any callback is safe.
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/transform.hpp"
#include "platform/math/ease.hpp"
#include "platform/math/math.hpp"

namespace plat::Tween {

using ease::Ease;

// Restart: every loop runs from the start values to the end. Yoyo: every
// second loop runs back (the same easing, played backwards in time).
enum class LoopType { Restart, Yoyo };
// Linear: straight segments. CatmullRom: a smooth curve through every point
// (a path whose last point is its first is closed smoothly).
enum class PathType { Linear, CatmullRom };
// Shortest: the shortest turn between the start and target rotation (never
// more than 180 degrees). Euler: each Euler angle runs from its start value
// (as read from the transform, 0..360) to the given one, so 0 -> 720 turns
// twice and 350 -> 10 turns back through 180.
enum class RotateMode { Shortest, Euler };

namespace detail {
struct TweenState;
}

// A weak handle to a tween: inactive once the tween ended, was killed or lost
// its target. Every call on an inactive handle does nothing. Handles may be
// copied freely and outlive their tween.
class Handle {
 public:
  Handle() = default;

  // Options return the handle so that they chain. ease, onComplete and
  // unscaled take effect whenever they are set; delay, speedBased and loops
  // are read when the tween starts (set them before the next frame).
  Handle& ease(Ease e);
  // The duration argument becomes a speed: units per second along the way
  // (moves, scales, paths) or degrees per second (turns; the turn angle for
  // Shortest, the largest per-axis change for Euler).
  Handle& speedBased(bool on = true);
  // Seconds before the tween starts (once, not before each loop).
  Handle& delay(float seconds);
  // How many times the tween plays in all: 1 (the default) plays once, -1
  // plays without end. 0 is taken as 1.
  Handle& loops(int count, LoopType type = LoopType::Restart);
  Handle& onComplete(std::function<void()> fn);
  // Follow real time (unaffected by the time scale) instead of game time.
  Handle& unscaled(bool on = true);

  // Stops the tween. With complete, the target first jumps to where the
  // whole tween would end (the end value, or the start value after an even
  // number of yoyo loops; the end value for endless tweens) and onComplete is
  // called.
  void kill(bool complete = false);
  bool active() const;
  // The target, or nullptr when the handle is inactive.
  Transform* target() const;

 private:
  friend Handle makeHandle(std::shared_ptr<detail::TweenState>);
  std::weak_ptr<detail::TweenState> state_;
};

// Moves. `durOrSpeed` is the duration in seconds, or the speed after
// speedBased(). A duration of 0 or less finishes on the tween's first frame.
Handle moveLocal(Transform& target, Vec3 to, float durOrSpeed);
// One axis of the local position; the other axes stay free, so moveLocalX and
// moveLocalY can run together on one target.
Handle moveLocalX(Transform& target, float to, float durOrSpeed);
Handle moveLocalY(Transform& target, float to, float durOrSpeed);
Handle moveLocalZ(Transform& target, float to, float durOrSpeed);
// World position.
Handle move(Transform& target, Vec3 to, float durOrSpeed);
// The anchored position of a screen element (x and y).
Handle moveAnchored(RectTransform& target, Vec2 to, float durOrSpeed);
// Local scale.
Handle scale(Transform& target, Vec3 to, float durOrSpeed);
// Turns to Euler angles in degrees, local or world.
Handle rotateLocal(Transform& target, Vec3 eulerTo, float durOrSpeed, RotateMode mode = RotateMode::Shortest);
Handle rotate(Transform& target, Vec3 eulerTo, float durOrSpeed, RotateMode mode = RotateMode::Shortest);
// Paths from where the target is at the start through `points` in order
// (local positions, world positions or anchored positions). A first point at
// the start position is not visited twice. With speedBased the speed is
// along the path, so every stretch is crossed at the same pace; with a
// duration the whole path takes that long, also at an even pace. The target
// is only moved, never turned along the path. Easing that overshoots (Back,
// Elastic) stops at the path's ends.
Handle pathLocal(Transform& target, std::vector<Vec3> points, float durOrSpeed, PathType type = PathType::Linear);
Handle path(Transform& target, std::vector<Vec3> points, float durOrSpeed, PathType type = PathType::Linear);
Handle pathAnchored(RectTransform& target, std::vector<Vec2> points, float durOrSpeed,
                    PathType type = PathType::Linear);

// Kills every running tween of `target` (see Handle::kill); returns how many.
// Tweens made by the completion calls of those killed are left running.
int killAll(Transform& target, bool complete = false);
// True while a tween of `target` runs or waits for its delay.
bool isTweening(const Transform& target);

}  // namespace plat::Tween
