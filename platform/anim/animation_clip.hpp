#pragma once
// Animation clips: keyed curves that drive properties of an object and its
// descendants over time, and events that call operations by name at given
// times. Clips are data files ("<name>.clip.json", see anim_assets.hpp).
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

// value.hpp needs the complete GameObject for its handle conversions.
#include "platform/core/game_object.hpp"
#include "platform/core/resources.hpp"
#include "platform/core/value.hpp"
#include "platform/math/curve.hpp"

namespace plat {

// How play time beyond the clip's length maps onto the clip. Default is only
// meaningful on a legacy Animation component ("use each clip's own").
enum class WrapMode : uint8_t {
  Default,
  Once,          // plays to the end; a legacy player then stops
  Loop,          // starts over at the end
  PingPong,      // runs forwards, then backwards, and so on
  ClampForever,  // plays to the end and holds the last frame, still playing
};

// One animated channel: `property` of the object at `path` below the
// animated object ("" for itself, "Child/Sub" down the hierarchy), on the
// built-in properties when `component` is empty (or "Transform",
// "RectTransform", "GameObject"), otherwise on the first component of that
// registered type (see animated_property.hpp).
struct CurveBinding {
  std::string path;
  std::string component;
  std::string property;
  Curve curve;
};

// A call of `function` on the components of the animated object (through
// sendMessage) when play passes `time`; `arg` is empty, an int32_t, a float
// or a std::string.
struct AnimationEvent {
  float time = 0;
  std::string function;
  Value arg;
};

class AnimationClip : public Asset {
 public:
  float length = 0;      // seconds
  float frameRate = 60;  // as authored; sampling is continuous
  WrapMode wrapMode = WrapMode::Once;
  std::vector<CurveBinding> curves;
  std::vector<AnimationEvent> events;  // sorted by time, within 0..length

  bool loops(WrapMode mode) const { return mode == WrapMode::Loop || mode == WrapMode::PingPong; }
  // The time inside the clip that the play time `t` (seconds since the start,
  // not wrapped) shows under `mode` (Default meaning the clip's own mode).
  float clipTime(float t, WrapMode mode) const;
};

// Reads a clip description (format in anim_assets.hpp); on bad input an
// error naming the curve or event and what was wrong.
Result<std::shared_ptr<AnimationClip>> parseClip(const nlohmann::json& j);

}  // namespace plat
