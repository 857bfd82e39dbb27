#pragma once
// Composite formatting of the game's texts: "{index[,alignment][:format]}"
// items filled from the arguments, with the standard and custom numeric
// format strings, producing exactly the text the game's runtime produces
// (.NET 5 and later).
//
// Standard formats: C, D (integers), E, F, G, N, P, R (floating point), X
// (integers), each with an optional precision of at most 999 — "N0", "D2",
// "p1". Anything else is a custom format built from 0 # . , % ‰ E+0 and
// literal text ('quoted', "quoted", \x), with up to three ';' sections for
// positive, negative and zero values.
//
// Rounding follows the runtime. Standard formats of floating-point values
// round the exact binary value to nearest, ties to even (2.5 "F0" → "2",
// 0.125 "F2" → "0.12", 2.675 "F2" → "2.67"). Custom formats first round a
// double to 15 significant digits (a float to 7), then round those digits
// half up (2.5 "0" → "3", 0.125 "0.00" → "0.13", and 2.675 "0.00" → "2.68"
// because 2.67499999999999982 has 15 digits 2.67500000000000). A float
// keeps its own identity: its default text is its shortest float text.
// Negative zero keeps its sign: -0.0 → "-0", -0.01 "0.0" → "-0.0",
// -0.001 "N2" → "-0.00".
#include <array>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/text/arg.hpp"
#include "platform/text/number_format.hpp"

namespace plat::text {

// Fills the items of `fmt` from `args`. "{{" and "}}" stand for braces. An
// item that is malformed, names an index beyond the arguments, or carries a
// format string its argument rejects ("D" for a double) is copied as it
// stands, and so is a lone brace: formatting never fails. Alignment pads
// with spaces to that many characters (code points), on the left when
// positive and on the right when negative.
std::string formatArgs(const NumberFormat& numbers, std::string_view fmt, std::span<const Arg> args);
std::string formatWith(const NumberFormat& numbers, std::string_view fmt, std::initializer_list<Arg> args);
std::string format(std::string_view fmt, std::initializer_list<Arg> args);

template <class... Ts>
std::string formatWith(const NumberFormat& numbers, std::string_view fmt, const Ts&... args) {
  const std::array<Arg, sizeof...(Ts)> list{Arg(args)...};
  return formatArgs(numbers, fmt, std::span<const Arg>(list.data(), list.size()));
}

template <class... Ts>
std::string format(std::string_view fmt, const Ts&... args) {
  return formatWith(currentNumberFormat(), fmt, args...);
}

// One value in one format string. Texts and flags ignore the format string
// ("True"/"False" for flags). nullopt when the format string is not valid
// for the value's type: a standard letter the type lacks ("D" or "X" for
// floating point, "R" for integers, an unknown letter) or a precision above
// 999. NaN and infinities give "NaN", "Infinity" and "-Infinity" whatever
// the format. "X" of a negative integer shows 32-bit two's complement when
// the value fits 32 bits (as the game's int does), 64-bit otherwise.
std::optional<std::string> tryFormatValue(const Arg& value, std::string_view formatString, const NumberFormat& numbers);
// As tryFormatValue; a rejected format string gives the default text.
std::string formatValue(const Arg& value, std::string_view formatString,
                        const NumberFormat& numbers = currentNumberFormat());

// The default text of a number: the shortest digits that read back to the
// same float (or double), in positional form unless the exponent is below
// -5 or needs more than 9 (float) or 17 (double) digits: 0.1f → "0.1",
// 1e-5f → "1E-05", 100.0f → "100", 3.4028235e38f → "3.4028235E+38".
std::string defaultText(float value, const NumberFormat& numbers = currentNumberFormat());
std::string defaultText(double value, const NumberFormat& numbers = currentNumberFormat());

}  // namespace plat::text
