#pragma once
// DoubleExtension: compact texts for very large numbers (currencies that
// grow without bound), with a unit name for every factor of 1000.
#include <array>
#include <string>
#include <string_view>

namespace DoubleExtension {

// Index k stands for 1000^k: "" for k = 0, "A" to "Z" for 1 to 26, then
// "AA" to "CZ" for 27 to 104.
extern const std::array<std::string_view, 105> unit;

// About `len` significant digits of |a| / 1000^k, where k is the integer part
// of log base 1000 of |a| (at least 0), with no trailing zeros and no zero
// before the point, "-" before a negative number, and unit[min(k, 104)]:
// with len 3, 999 gives 999, 12345 gives 12.3A, 1234567 gives 1.23B, 0.5
// gives .5, and 0 gives 0. The decimal point is the device's. Infinities
// and NaN are written as the number format writes them, without a unit.
std::string SizedString(double a, int len);
// The same digits marked up for the text renderer: the integer part (at
// least "0") as "<size=frontSize>…</size>", the part from the decimal point
// on (when there is one) at rearSize, then the unit name at frontSize, with
// "-" in front for a negative number. 0 gives "0".
std::string SizedString(double a, int len, int frontSize, int rearSize);

}  // namespace DoubleExtension
