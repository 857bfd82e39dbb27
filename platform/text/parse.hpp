#pragma once
// Reading numbers back from text in a culture's conventions, as the game's
// runtime reads them (float.Parse, double.Parse, long.Parse).
#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/text/number_format.hpp"

namespace plat::text {

// A floating-point number: optional white space, an optional sign (the
// culture's negative sign or "+"), digits in which the culture's group
// separator may follow any digit of the whole part, an optional decimal
// separator with more digits, an optional exponent ("e" or "E", a sign,
// digits), optional white space. "Infinity", "NaN" and "∞" (with a sign,
// any letter case) are read too. The result is the nearest value, ties to
// even; beyond the range it is an infinity, below it zero. Anything else,
// including empty text, gives nullopt. The float version rounds once,
// straight to the nearest float.
std::optional<double> parseDouble(std::string_view text, const NumberFormat& numbers = currentNumberFormat());
std::optional<float> parseFloat(std::string_view text, const NumberFormat& numbers = currentNumberFormat());

// A whole number: optional white space, an optional sign, decimal digits,
// optional white space. nullopt for anything else or a value outside 64 bits.
std::optional<int64_t> parseInt(std::string_view text, const NumberFormat& numbers = currentNumberFormat());

}  // namespace plat::text
