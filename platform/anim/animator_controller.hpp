#pragma once
// Animator controllers: per layer, states that play clips and transitions
// between them on parameters (triggers, bools, ints, floats) and on clip end.
// Controllers are data files ("<name>.controller.json", see anim_assets.hpp).
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "platform/anim/animation_clip.hpp"

namespace plat {

// The hash the animator uses for state, layer and parameter names: 32-bit
// FNV-1a of the name's UTF-8 bytes (offset basis 2166136261, prime 16777619),
// read as a signed int. Stable across runs and platforms.
int animatorHash(std::string_view name);

enum class AnimatorParameterType : uint8_t { Trigger, Bool, Int, Float };

struct AnimatorParameter {
  std::string name;
  int hash = 0;
  AnimatorParameterType type = AnimatorParameterType::Trigger;
  float defaultFloat = 0;
  int defaultInt = 0;
  bool defaultBool = false;
};

enum class ConditionMode : uint8_t { If, IfNot, Greater, Less, Equals, NotEqual };

struct AnimatorCondition {
  int parameter = 0;  // index into AnimatorController::parameters
  ConditionMode mode = ConditionMode::If;
  float threshold = 0;
};

struct AnimatorState {
  std::string name;
  int shortNameHash = 0;                // animatorHash(name)
  int fullPathHash = 0;                 // animatorHash(layer name + "." + name)
  std::shared_ptr<AnimationClip> clip;  // null: an empty state one second long
  float speed = 1;
  std::optional<bool> loop;  // overrides the clip's wrap mode when set

  // Wrap mode of the state: the clip's, or Loop / ClampForever when `loop`
  // says so (a ping-pong clip keeps ping-pong when looping). A state that
  // does not loop holds its last frame.
  WrapMode wrapMode() const;
  bool loops() const;
  // Seconds of one pass of the clip (1 for an empty state or a clip of no length).
  float clipLength() const;
};

// Durations are seconds; `offset` and `exitTime` are normalised (fractions of
// a pass of the state's clip).
struct AnimatorTransition {
  static constexpr int kAnyState = -1;
  int from = kAnyState;  // state index, or kAnyState
  int to = 0;
  std::vector<AnimatorCondition> conditions;  // all must hold
  bool hasExitTime = false;
  float exitTime = 1;
  float duration = 0;
  float offset = 0;
  bool canTransitionToSelf = false;  // for transitions from any state
};

struct AnimatorLayer {
  std::string name;
  int hash = 0;
  float weight = 1;  // the first layer always counts fully
  int defaultState = 0;
  std::vector<AnimatorState> states;
  std::vector<AnimatorTransition> transitions;
  // Index of the state of that short-name hash or name; -1 when none.
  int findState(int shortNameHash) const;
  int findState(std::string_view name) const;
};

class AnimatorController : public Asset {
 public:
  std::vector<AnimatorParameter> parameters;
  std::vector<AnimatorLayer> layers;  // at least one
  int findParameter(int hash) const;  // index, or -1
};

// Finds a clip by the path a state names: the clip, nullptr when there is
// none, or why it cannot be loaded.
using ClipResolver = std::function<Result<std::shared_ptr<AnimationClip>>(std::string_view path)>;

// Reads a controller description (format in anim_assets.hpp); on bad input
// an error naming the layer, state, transition or condition.
Result<std::shared_ptr<AnimatorController>> parseController(const nlohmann::json& j, const ClipResolver& clips);

}  // namespace plat
