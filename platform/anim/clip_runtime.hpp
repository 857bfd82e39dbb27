#pragma once
// What the animator and the legacy player share: binding a clip's curves to
// the objects below an animated object, sampling them into a pose, blending
// poses, writing a pose into the scene, and calling a clip's events.
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "platform/anim/animated_property.hpp"
#include "platform/anim/animation_clip.hpp"
#include "platform/core/function_ref.hpp"
#include "platform/core/game_object.hpp"

namespace plat::detail {

// One curve of a clip resolved against an animated object. A channel whose
// object, component or property was not found stays unbound and is skipped:
// a clip made for another hierarchy animates what it can.
struct BoundChannel {
  Ref<GameObject> object;
  Ref<Component> component;  // for registered properties
  const AnimatedSetter* setter = nullptr;
  BuiltinProperty builtin = BuiltinProperty::None;
  bool bound() const { return setter || builtin != BuiltinProperty::None; }
};

// Resolves the clip's curves into `out`, one channel per curve, replacing
// what it held (its room is kept, so binding again allocates nothing).
void bindClip(GameObject& root, const AnimationClip& clip, std::vector<BoundChannel>& out);

// Bound channels per clip. Binding again (after the hierarchy may have
// changed) resolves each clip anew in place when it is next asked for.
class ClipBindings {
 public:
  const std::vector<BoundChannel>& channels(GameObject& root, const AnimationClip& clip);
  // Each clip is resolved again when next asked for.
  void invalidate() { ++generation_; }
  // Forgets every clip (when the clips themselves change).
  void clear() { bound_.clear(); }

 private:
  struct Bound {
    std::vector<BoundChannel> channels;
    uint32_t generation = 0;
  };
  std::unordered_map<const AnimationClip*, Bound> bound_;
  uint32_t generation_ = 0;
};

// One sampled value for one target. Pointers are valid for the frame in which
// the pose was sampled (destruction waits for the end of the frame).
struct PoseEntry {
  GameObject* object = nullptr;
  Component* component = nullptr;
  const AnimatedSetter* setter = nullptr;
  BuiltinProperty builtin = BuiltinProperty::None;
  float value = 0;
  bool sameTarget(const PoseEntry& o) const {
    return object == o.object && component == o.component && setter == o.setter && builtin == o.builtin;
  }
};
using Pose = std::vector<PoseEntry>;

// Appends the value of each bound channel at clip time `clipTime`.
void sampleClip(const AnimationClip& clip, const std::vector<BoundChannel>& channels, float clipTime, Pose& out);
// Moves `base` towards `over` by `weight` (0..1) where both drive a target;
// targets only `over` drives are added with its value, those only `base`
// drives keep theirs.
void blendPose(Pose& base, const Pose& over, float weight);

// The transform axes that a pose drives on one object.
struct PoseAxes {
  GameObject* object = nullptr;
  float v[14] = {};
  uint16_t mask = 0;  // bit per BuiltinProperty from PositionX
};
// An event that a span passes: when, and its index in the clip.
struct DueEvent {
  float time;
  size_t index;
};
// The buffers that applyPose and fireEvents work in. Each animated component
// keeps one from frame to frame, so that a frame allocates nothing once the
// buffers have grown to what its clips need. One call at a time per buffer.
struct RuntimeScratch {
  std::vector<PoseAxes> axes;
  std::vector<const PoseEntry*> actives;
  std::vector<DueEvent> due;
  std::vector<float> times;
};

// Writes the pose: registered properties through their setters, transform
// axes grouped per object (axes not in the pose keep their current value),
// active flags last.
void applyPose(const Pose& pose, RuntimeScratch& scratch);

// The span of play time whose events are due: from `from` to `to` seconds of
// unwrapped play time; `includeFrom` when play just started at `from`.
struct EventSpan {
  std::shared_ptr<AnimationClip> clip;
  WrapMode mode = WrapMode::Once;
  float from = 0, to = 0;
  bool includeFrom = false;
};

// Sends every event the span passes to `target` (sendMessage), in time order,
// each as often as play passed it (every loop of a looping clip, both ways
// of a ping-pong). `keepGoing` is asked after each call; false stops the rest.
// Only forward play calls events. Returns false when stopped by keepGoing.
bool fireEvents(GameObject& target, const EventSpan& span, FunctionRef<bool()> keepGoing, RuntimeScratch& scratch);

}  // namespace plat::detail
