#include "platform/math/ease.hpp"

#include <cmath>
#include <iterator>

namespace plat::ease {

namespace {

constexpr float kPi = 3.14159265358979323846f;
constexpr float kBack = 1.70158f;  // 10% overshoot

constexpr std::string_view kNames[] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
};
static_assert(std::size(kNames) == size_t(Ease::InOutBounce) + 1, "a name per ease");

enum Family { Sine, Quad, Cubic, Quart, Quint, Expo, Circ, Back, Elastic, Bounce };

float outBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) return t -= 1.5f / d, n * t * t + 0.75f;
  if (t < 2.5f / d) return t -= 2.25f / d, n * t * t + 0.9375f;
  return t -= 2.625f / d, n * t * t + 0.984375f;
}

// The "in" shape of each family; "out" and most "in-out" shapes are built from it.
float easeIn(Family f, float t) {
  switch (f) {
    case Sine: return 1 - std::cos(t * kPi / 2);
    case Quad: return t * t;
    case Cubic: return t * t * t;
    case Quart: return t * t * t * t;
    case Quint: return t * t * t * t * t;
    case Expo: return t == 0 ? 0 : std::exp2(10 * t - 10);
    case Circ: return 1 - std::sqrt(1 - t * t);
    case Back: return (kBack + 1) * t * t * t - kBack * t * t;
    case Elastic: return t == 0 ? 0 : -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
    case Bounce: return 1 - outBounce(1 - t);
  }
  return t;
}

}  // namespace

float apply(Ease e, float t) {
  if (!(t > 0)) return 0;
  if (t >= 1) return 1;
  if (e == Ease::Linear) return t;
  int index = int(e) - 1;
  auto family = Family(index / 3);
  switch (index % 3) {
    case 0: return easeIn(family, t);
    case 1: return 1 - easeIn(family, 1 - t);
    default: break;
  }
  // In-out Back and Elastic use their own overshoot and period rather than
  // two halves of the "in" shape.
  if (family == Back) {
    constexpr float c = kBack * 1.525f;
    float u = 2 * t;
    if (u < 1) return u * u * ((c + 1) * u - c) / 2;
    u -= 2;
    return (u * u * ((c + 1) * u + c) + 2) / 2;
  }
  if (family == Elastic) {
    constexpr float c = 2 * kPi / 4.5f;
    float s = std::sin((20 * t - 11.125f) * c);
    return t < 0.5f ? -std::exp2(20 * t - 10) * s / 2 : std::exp2(-20 * t + 10) * s / 2 + 1;
  }
  return t < 0.5f ? easeIn(family, 2 * t) / 2 : 1 - easeIn(family, 2 - 2 * t) / 2;
}

std::optional<Ease> easeFromName(std::string_view name) {
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
  auto equalNoCase = [&](std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
      if (lower(a[i]) != lower(b[i])) return false;
    return true;
  };
  if (name.size() > 4 && equalNoCase(name.substr(0, 4), "ease")) name.remove_prefix(4);
  for (size_t i = 0; i < std::size(kNames); ++i)
    if (equalNoCase(name, kNames[i])) return Ease(i);
  return std::nullopt;
}

std::string_view easeName(Ease e) {
  auto i = size_t(e);
  return i < std::size(kNames) ? kNames[i] : std::string_view("Linear");
}

}  // namespace plat::ease
