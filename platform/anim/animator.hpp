#pragma once
// The animator: plays the states of a controller on each of its layers,
// follows the controller's transitions, cross-fades, and writes the blended
// pose of its clips into its object and the objects below it once a frame
// (in the update phase, after the behaviours' updates and routines), then
// calls the clips' events.
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/anim/animator_controller.hpp"
#include "platform/anim/clip_runtime.hpp"
#include "platform/core/component.hpp"

namespace plat {

namespace detail {
class AnimSystem;
}

struct AnimatorStateInfo {
  int shortNameHash = 0;  // Animator::stringToHash(state name)
  int fullPathHash = 0;   // Animator::stringToHash(layer name + "." + state name)
  // Seconds played divided by the clip length: grows past 1 (the whole part
  // counts passes), also for states that hold their last frame.
  float normalizedTime = 0;
  float length = 0;  // seconds of one pass at the state's speed
  float speed = 1;   // the state's speed
  bool loop = false;
  bool isName(std::string_view name) const;
};

class Animator : public Behaviour {
 public:
  enum class UpdateMode : uint8_t { Normal, UnscaledTime };

  // Scene fields. A controller assigned here starts over in its default
  // states the next time the animator is used.
  std::shared_ptr<AnimatorController> controller;
  UpdateMode updateMode = UpdateMode::Normal;  // game time, or real time (ignores the time scale)
  float speed = 1;                             // multiplies every state's speed and the fades

  // The hash of state and parameter names (see animatorHash).
  static int stringToHash(std::string_view name) { return animatorHash(name); }

  void setController(std::shared_ptr<AnimatorController> c);

  // Parameters. An unknown name, or one of another type, does nothing (the
  // getters then give false / 0). A trigger stays set until a transition
  // that tests it fires, or until reset.
  void setTrigger(std::string_view name) { setTrigger(stringToHash(name)); }
  void setTrigger(int hash);
  void resetTrigger(std::string_view name) { resetTrigger(stringToHash(name)); }
  void resetTrigger(int hash);
  void setBool(std::string_view name, bool v) { setBool(stringToHash(name), v); }
  void setBool(int hash, bool v);
  void setInteger(std::string_view name, int v) { setInteger(stringToHash(name), v); }
  void setInteger(int hash, int v);
  void setFloat(std::string_view name, float v) { setFloat(stringToHash(name), v); }
  void setFloat(int hash, float v);
  bool getTrigger(int hash) const;
  bool getBool(std::string_view name) const { return getBool(stringToHash(name)); }
  bool getBool(int hash) const;
  int getInteger(std::string_view name) const { return getInteger(stringToHash(name)); }
  int getInteger(int hash) const;
  float getFloat(std::string_view name) const { return getFloat(stringToHash(name)); }
  float getFloat(int hash) const;

  // Jumps to a state at once, ending any cross-fade: state info reports it
  // immediately and its pose is written in this frame's animation phase
  // (at that time, and its events at that time are called). `layer` -1 takes
  // the first layer that has the state. A negative normalizedTime keeps the
  // time when the state is already playing (otherwise starts it at 0).
  // Returns false (doing nothing) for an unknown state or layer; an unknown
  // state named here is also logged, once per object and name.
  bool play(std::string_view state, int layer = -1, float normalizedTime = 0);
  bool play(int stateHash, int layer = -1, float normalizedTime = 0);
  // Cross-fades from what plays to `state` over `seconds` (0: like play),
  // starting it at `normalizedTime`. During the fade the two states' values
  // blend linearly by the elapsed fraction; a property only one of them
  // drives takes that state's value. A cross-fade started during another one
  // fades out from whichever of the two weighs more.
  bool crossFade(std::string_view state, float seconds, int layer = -1, float normalizedTime = 0);
  bool crossFade(int stateHash, float seconds, int layer = -1, float normalizedTime = 0);

  // State of a layer; a default (zero) info for an unknown layer or without
  // a controller. During a fade the current state is the one fading out and
  // the next one the one fading in.
  AnimatorStateInfo currentStateInfo(int layer = 0) const;
  AnimatorStateInfo nextStateInfo(int layer = 0) const;
  bool isInTransition(int layer = 0) const;
  bool hasState(int layer, int stateHash) const;
  int layerCount() const;
  float layerWeight(int layer) const;
  void setLayerWeight(int layer, float weight);
  // Looks the clips' objects and components up again (after the hierarchy
  // below the animator changed).
  void rebind();

  void onEnable() override;
  void onDisable() override;

 private:
  friend class detail::AnimSystem;
  struct StateRun {
    int state = -1;
    float time = 0, prevTime = 0;  // seconds of clip time, not wrapped
    bool fresh = true;             // not yet shown: its start time's events are due
  };
  struct LayerRun {
    StateRun current, next;
    bool fading = false;
    float fadeElapsed = 0, fadeDuration = 0;
    float weight = 1;
  };
  struct Param {
    float f = 0;
    int i = 0;
    bool b = false;
  };
  // Advances by `dt` seconds of the clock of updateMode, writes the pose and
  // calls the events. Called by the animation system.
  void evaluate(float dt);
  bool ensureController() const;
  void restart() const;
  void stepLayer(size_t li, float dt, std::vector<detail::EventSpan>& spans);
  void stepState(size_t li, StateRun& s, float dt, std::vector<detail::EventSpan>& spans);
  const AnimatorTransition* findTransition(size_t li) const;
  bool conditionsHold(const AnimatorTransition& t) const;
  bool exitTimeReached(size_t li, const AnimatorTransition& t) const;
  void begin(size_t li, int state, float seconds, float normalizedTime);
  void sampleLayer(size_t li, detail::Pose& out);
  const std::vector<detail::BoundChannel>& channels(const AnimationClip& clip);
  int resolveLayer(int stateHash, int layer) const;
  AnimatorStateInfo info(size_t li, const StateRun& s) const;
  Param* param(int hash, AnimatorParameterType type);
  const Param* param(int hash, AnimatorParameterType type) const;

  // Run state follows `controller` lazily, so const queries may set it up.
  mutable std::shared_ptr<AnimatorController> running_;
  mutable std::vector<LayerRun> layers_;
  mutable std::vector<Param> params_;
  mutable uint32_t generation_ = 0;  // changes whenever what plays is replaced from outside evaluate
  bool listed_ = false;
  bool restartOnEnable_ = false;
  // Bound channels per clip; the controller keeps the clips alive.
  mutable detail::ClipBindings bindings_;
  detail::Pose pose_, layerPose_, scratch_;
  std::vector<detail::EventSpan> spans_;
  detail::RuntimeScratch runtime_;
};

}  // namespace plat
