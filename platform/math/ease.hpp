#pragma once
// The classic easing equations (in / out / in-out of each family), used by
// tweens and named in data files.
#include <optional>
#include <string_view>

namespace plat::ease {

enum class Ease {
  Linear,
  InSine,
  OutSine,
  InOutSine,
  InQuad,
  OutQuad,
  InOutQuad,
  InCubic,
  OutCubic,
  InOutCubic,
  InQuart,
  OutQuart,
  InOutQuart,
  InQuint,
  OutQuint,
  InOutQuint,
  InExpo,
  OutExpo,
  InOutExpo,
  InCirc,
  OutCirc,
  InOutCirc,
  InBack,
  OutBack,
  InOutBack,
  InElastic,
  OutElastic,
  InOutElastic,
  InBounce,
  OutBounce,
  InOutBounce,
};

// Eased progress for t in 0..1 (clamped): exactly 0 at 0 and 1 at 1; Back and
// Elastic overshoot 0..1 in between.
float apply(Ease e, float t);

// Case-insensitive; the enumerator name, optionally prefixed with "ease"
// ("OutSine", "easeOutSine", "linear"). Nothing for an unknown name.
std::optional<Ease> easeFromName(std::string_view name);
// The enumerator name, e.g. "InOutSine".
std::string_view easeName(Ease e);

}  // namespace plat::ease
