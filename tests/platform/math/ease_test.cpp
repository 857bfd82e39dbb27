#include "platform/math/ease.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace plat::ease {
namespace {

constexpr Ease kLast = Ease::InOutBounce;

TEST(Ease, EveryEaseStartsAtZeroAndEndsAtOne) {
  for (int i = 0; i <= int(kLast); ++i) {
    auto e = Ease(i);
    SCOPED_TRACE(easeName(e));
    EXPECT_EQ(apply(e, 0), 0.f);
    EXPECT_EQ(apply(e, 1), 1.f);
    EXPECT_EQ(apply(e, -0.5f), 0.f);
    EXPECT_EQ(apply(e, 1.5f), 1.f);
    // The formulas themselves must meet the ends, not only the clamp.
    EXPECT_NEAR(apply(e, 1e-6f), 0.f, 5e-3f);
    EXPECT_NEAR(apply(e, 1 - 1e-6f), 1.f, 5e-3f);
    if (i > 0 && (i - 1) % 3 == 2) {
      EXPECT_NEAR(apply(e, 0.5f), 0.5f, 1e-5f);  // in-out shapes are half way at the middle
    }
  }
}

TEST(Ease, KnownValues) {
  struct Case {
    Ease e;
    float t, expected;
  };
  const float pi = 3.14159265358979f;
  const Case cases[] = {
      {Ease::Linear, 0.3f, 0.3f},
      {Ease::InSine, 0.5f, 1 - std::cos(pi / 4)},
      {Ease::OutSine, 0.5f, std::sin(pi / 4)},
      {Ease::InOutSine, 0.25f, (1 - std::cos(pi / 4)) / 2},
      {Ease::InQuad, 0.5f, 0.25f},
      {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutQuad, 0.25f, 0.125f},
      {Ease::InCubic, 0.5f, 0.125f},
      {Ease::OutCubic, 0.5f, 0.875f},
      {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::InQuart, 0.5f, 0.0625f},
      {Ease::OutQuart, 0.5f, 0.9375f},
      {Ease::InOutQuart, 0.25f, 0.03125f},
      {Ease::InQuint, 0.5f, 0.03125f},
      {Ease::OutQuint, 0.5f, 0.96875f},
      {Ease::InOutQuint, 0.75f, 1 - 0.015625f},
      {Ease::InExpo, 0.5f, 0.03125f},
      {Ease::OutExpo, 0.5f, 0.96875f},
      {Ease::InOutExpo, 0.25f, 0.015625f},
      {Ease::InCirc, 0.5f, 1 - std::sqrt(0.75f)},
      {Ease::OutCirc, 0.5f, std::sqrt(0.75f)},
      {Ease::InOutCirc, 0.75f, (std::sqrt(0.75f) + 1) / 2},
      {Ease::InBack, 0.5f, -0.0876975f},
      {Ease::OutBack, 0.5f, 1.0876975f},
      {Ease::InOutBack, 0.25f, -0.0996818f},  // overshoot 1.70158 * 1.525
      {Ease::InElastic, 0.5f, -0.015625f},
      {Ease::OutElastic, 0.5f, 1.015625f},
      {Ease::InOutElastic, 0.25f, 0.0119694f},  // period 4.5
      {Ease::InBounce, 0.5f, 0.234375f},
      {Ease::OutBounce, 0.2f, 0.3025f},
      {Ease::OutBounce, 0.5f, 0.765625f},
      {Ease::OutBounce, 0.9f, 0.988125f},
      {Ease::OutBounce, 0.99f, 0.9938812f},
      {Ease::InOutBounce, 0.25f, 0.1171875f},
  };
  for (const auto& c : cases) EXPECT_NEAR(apply(c.e, c.t), c.expected, 2e-6f) << easeName(c.e) << "(" << c.t << ")";
}

TEST(Ease, NamesRoundTripAndAcceptAliases) {
  for (int i = 0; i <= int(kLast); ++i) EXPECT_EQ(easeFromName(easeName(Ease(i))), Ease(i));
  EXPECT_EQ(easeName(Ease::InOutSine), "InOutSine");
  struct Alias {
    const char* name;
    Ease e;
  };
  const Alias aliases[] = {{"linear", Ease::Linear},           {"easeLinear", Ease::Linear},
                           {"easeInOutSine", Ease::InOutSine}, {"easeOutSine", Ease::OutSine},
                           {"EASEOUTBOUNCE", Ease::OutBounce}, {"outbounce", Ease::OutBounce},
                           {"inOutQuint", Ease::InOutQuint}};
  for (const auto& a : aliases) EXPECT_EQ(easeFromName(a.name), a.e) << a.name;
  for (const char* bad : {"", "ease", "InOutSin", "easeeaseInSine", "In Sine", "OutSine "})
    EXPECT_FALSE(easeFromName(bad).has_value()) << '"' << bad << '"';
}

}  // namespace
}  // namespace plat::ease
