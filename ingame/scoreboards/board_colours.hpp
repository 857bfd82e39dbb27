#pragma once
// The colours the boards and result screens draw scores in.
#include "platform/math/math.hpp"

namespace boards {

inline constexpr plat::Color kPerfectColour{1, 0.92156863f, 0.015686275f, 1};
inline constexpr plat::Color kNormalColour{1, 1, 1, 1};
inline constexpr plat::Color kEliminatedColour{1, 0, 0, 1};
inline constexpr plat::Color kBlackColour{0, 0, 0, 1};

}  // namespace boards
