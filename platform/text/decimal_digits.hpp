#pragma once
// Decimal digit strings of binary numbers: the common ground of the numeric
// formats. Internal to plat_text; callers use format.hpp.
#include <cstdint>
#include <string>

namespace plat::text::detail {

// The value 0.d1d2d3... × 10^scale, sign kept apart. Digits carry no leading
// and (after any rounding) no trailing zeros; zero has no digits.
struct DecimalDigits {
  std::string digits;
  int scale = 0;
  bool negative = false;
  bool floating = false;  // came from a float or double: zero keeps its sign
};

// Every digit of a finite double's exact binary value.
DecimalDigits exactDigits(double value);
// The fewest digits that read back to the same value (to the float, for the
// float overload).
DecimalDigits shortestDigits(double value);
DecimalDigits shortestDigits(float value);
DecimalDigits integerDigits(uint64_t magnitude, bool negative);

// Keeps the first `keep` digits, rounding the exact value to nearest with
// ties to even; keep <= 0 rounds at or above the first digit.
void roundHalfEven(DecimalDigits& number, int keep);

// Cuts the digits at `keep`: with halfUp the kept part goes up when the first
// dropped digit is 5 or more, otherwise the rest is dropped. Trailing zeros
// go; a result of zero gets scale 0, and loses its sign unless floating.
void roundDigits(DecimalDigits& number, int keep, bool halfUp);

}  // namespace plat::text::detail
