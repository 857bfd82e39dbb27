#pragma once
// The legacy clip player: clips by name, one of them the default, played one
// at a time without blending. Poses are written once a frame in the update
// phase (after the behaviours' updates and routines), then events are called.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/animation_clip.hpp"
#include "platform/anim/clip_runtime.hpp"
#include "platform/core/component.hpp"

namespace plat {

namespace detail {
class AnimSystem;
}

// The play state of one clip of an Animation. Owned by the Animation; the
// pointer stays valid as long as the Animation lives.
class AnimationState {
 public:
  const std::string& name() const { return name_; }
  const std::shared_ptr<AnimationClip>& clip() const { return clip_; }
  // Seconds since the start, not wrapped (a looping clip counts on). Setting
  // it moves play there without calling the events in between; events at
  // exactly that time are called when play continues.
  float time() const { return time_; }
  void setTime(float t);
  float normalizedTime() const { return length() > 0 ? time_ / length() : 0.f; }
  void setNormalizedTime(float t) { setTime(t * length()); }
  float speed() const { return speed_; }
  void setSpeed(float s) { speed_ = s; }
  float length() const { return clip_->length; }
  // Playing.
  bool enabled() const { return enabled_; }
  WrapMode wrapMode() const { return wrapMode_; }
  void setWrapMode(WrapMode m) { wrapMode_ = m; }

 private:
  friend class Animation;
  std::string name_;
  std::shared_ptr<AnimationClip> clip_;
  float time_ = 0;
  float speed_ = 1;
  bool enabled_ = false;
  bool fresh_ = true;
  WrapMode wrapMode_ = WrapMode::Once;
};

class Animation : public Behaviour {
 public:
  enum class UpdateMode : uint8_t { Normal, UnscaledTime };

  // Scene fields, read when the player first needs its states.
  std::shared_ptr<AnimationClip> clip;                // the default clip
  std::vector<std::shared_ptr<AnimationClip>> clips;  // by their names
  bool playAutomatically = true;                      // plays the default clip each time the player is enabled
  WrapMode wrapMode = WrapMode::Default;              // for every clip; Default keeps each clip's own
  UpdateMode updateMode = UpdateMode::Normal;

  // Plays the default clip; false when there is none.
  bool play();
  // Plays the clip of that name, stopping (and rewinding) the others; a clip
  // already playing goes on from where it is. False for an unknown name,
  // which is logged once per object and name.
  bool play(std::string_view name);
  // Stops and rewinds every clip (the pose stays as it is).
  void stop();
  void stop(std::string_view name);
  // Starts a clip over from time 0.
  void rewind(std::string_view name);
  bool isPlaying() const;
  bool isPlaying(std::string_view name) const;
  // nullptr for an unknown name.
  AnimationState* state(std::string_view name);
  bool hasDefaultClip() const { return clip != nullptr; }
  // Adds a clip under `name` (replacing one of that name).
  void addClip(std::shared_ptr<AnimationClip> c, std::string name);
  int clipCount() const;

  void onEnable() override;
  void onDisable() override;

 private:
  friend class detail::AnimSystem;
  // A clip that plays once stops at its end (its last frame written); the
  // others play on. Called by the animation system.
  void evaluate(float dt);
  void ensureStates() const;
  AnimationState* find(std::string_view name) const;
  WrapMode modeOf(const AnimationState& s) const;
  void startState(AnimationState& s);

  mutable std::vector<std::unique_ptr<AnimationState>> states_;
  mutable bool statesBuilt_ = false;
  bool listed_ = false;
  uint32_t generation_ = 0;  // changes when play or stop is called
  detail::ClipBindings bindings_;
  detail::Pose pose_;
  std::vector<detail::EventSpan> spans_;
  std::vector<AnimationState*> ended_;
  detail::RuntimeScratch runtime_;
};

}  // namespace plat
