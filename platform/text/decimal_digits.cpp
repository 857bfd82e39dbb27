#include "platform/text/decimal_digits.hpp"

#include <algorithm>
#include <bit>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <vector>

namespace plat::text::detail {

namespace {

constexpr uint32_t kLimbBase = 1000000000u;

// A natural number in base 10^9, least significant limb first.
class BigDecimal {
 public:
  explicit BigDecimal(uint64_t v) {
    do {
      limbs_.push_back(static_cast<uint32_t>(v % kLimbBase));
      v /= kLimbBase;
    } while (v != 0);
  }

  void multiply(uint32_t factor) {
    uint64_t carry = 0;
    for (uint32_t& limb : limbs_) {
      uint64_t product = static_cast<uint64_t>(limb) * factor + carry;
      limb = static_cast<uint32_t>(product % kLimbBase);
      carry = product / kLimbBase;
    }
    while (carry != 0) {
      limbs_.push_back(static_cast<uint32_t>(carry % kLimbBase));
      carry /= kLimbBase;
    }
  }

  void multiplyPow2(int exponent) {
    for (; exponent >= 29; exponent -= 29) multiply(1u << 29);
    if (exponent > 0) multiply(1u << exponent);
  }

  void multiplyPow5(int exponent) {
    constexpr uint32_t kPow5_13 = 1220703125u;  // 5^13, the largest below 2^31
    for (; exponent >= 13; exponent -= 13) multiply(kPow5_13);
    uint32_t rest = 1;
    for (; exponent > 0; --exponent) rest *= 5;
    if (rest != 1) multiply(rest);
  }

  std::string text() const {
    std::string out = std::to_string(limbs_.back());
    char chunk[10];
    for (size_t i = limbs_.size() - 1; i-- > 0;) {
      std::snprintf(chunk, sizeof chunk, "%09u", limbs_[i]);
      out += chunk;
    }
    return out;
  }

 private:
  std::vector<uint32_t> limbs_;
};

void trimTrailingZeros(DecimalDigits& number) {
  size_t end = number.digits.find_last_not_of('0');
  number.digits.resize(end == std::string::npos ? 0 : end + 1);
}

// Reads the digits and exponent of to_chars' scientific text "d.ddde±x".
DecimalDigits fromScientificText(const char* begin, const char* end, bool negative) {
  DecimalDigits number;
  number.negative = negative;
  number.floating = true;
  const char* e = std::find(begin, end, 'e');
  for (const char* p = begin; p != e; ++p) {
    if (*p != '.') number.digits.push_back(*p);
  }
  int exponent = 0;
  if (e != end) {
    const char* p = e + 1;
    if (p != end && *p == '+') ++p;
    std::from_chars(p, end, exponent);
  }
  number.scale = exponent + 1;
  trimTrailingZeros(number);
  if (number.digits.empty()) number.scale = 0;
  return number;
}

// Adds one to the digit before `end`, carrying; all nines become "1" one place up.
void incrementAt(DecimalDigits& number, size_t end) {
  number.digits.resize(end);
  while (!number.digits.empty() && number.digits.back() == '9') number.digits.pop_back();
  if (number.digits.empty()) {
    number.digits.assign(1, '1');
    number.scale += 1;
  } else {
    number.digits.back() += 1;
  }
}

// Every digit of mantissa × 2^exponent.
DecimalDigits exactDyadic(uint64_t mantissa, int exponent) {
  DecimalDigits number;
  number.floating = true;
  if (mantissa == 0) return number;
  // m × 2^e with e < 0 equals m × 5^-e / 10^-e, so the digits of m × 5^-e
  // are the exact digits and only the point moves.
  BigDecimal big(mantissa);
  if (exponent >= 0) {
    big.multiplyPow2(exponent);
  } else {
    big.multiplyPow5(-exponent);
  }
  number.digits = big.text();
  number.scale = static_cast<int>(number.digits.size()) + std::min(exponent, 0);
  trimTrailingZeros(number);
  return number;
}

// Orders two non-negative numbers without trailing zeros.
int compareMagnitude(const DecimalDigits& a, const DecimalDigits& b) {
  if (a.digits.empty() || b.digits.empty()) {
    return static_cast<int>(!a.digits.empty()) - static_cast<int>(!b.digits.empty());
  }
  if (a.scale != b.scale) return a.scale < b.scale ? -1 : 1;
  const int c = a.digits.compare(b.digits);
  return (c > 0) - (c < 0);
}

// A binary value with the two midpoints to its neighbours: every number
// strictly between them reads back to it.
struct Neighbourhood {
  uint64_t mantissa = 0;
  int exponent = 0;
  DecimalDigits low;
  DecimalDigits high;
};

Neighbourhood neighbourhood(uint64_t mantissa, int exponent, bool lowerGapHalved) {
  Neighbourhood n;
  n.mantissa = mantissa;
  n.exponent = exponent;
  n.high = exactDyadic(2 * mantissa + 1, exponent - 1);
  n.low = lowerGapHalved ? exactDyadic(4 * mantissa - 1, exponent - 2) : exactDyadic(2 * mantissa - 1, exponent - 1);
  return n;
}

// The runtime's shortest digits treat both midpoints as outside, even where
// reading ties to an even mantissa would bring them back; it takes the first
// length at which the value cut short, or cut short and raised by one in the
// last place, lies strictly inside, the nearer one when both do.
DecimalDigits shortestStrictlyInside(const DecimalDigits& exact, const Neighbourhood& n) {
  const int size = static_cast<int>(exact.digits.size());
  for (int length = 1; length < size; ++length) {
    DecimalDigits down = exact;
    down.digits.resize(static_cast<size_t>(length));
    trimTrailingZeros(down);
    DecimalDigits up = exact;
    incrementAt(up, static_cast<size_t>(length));
    trimTrailingZeros(up);
    const bool downInside = compareMagnitude(down, n.low) > 0;
    const bool upInside = compareMagnitude(up, n.high) < 0;
    if (!downInside && !upInside) continue;
    if (downInside && upInside) {
      const char next = exact.digits[static_cast<size_t>(length)];
      bool chooseUp;
      if (next != '5') {
        chooseUp = next > '5';
      } else if (length + 1 < size) {
        chooseUp = true;
      } else {
        chooseUp = ((exact.digits[static_cast<size_t>(length - 1)] - '0') % 2) != 0;
      }
      return chooseUp ? up : down;
    }
    return downInside ? down : up;
  }
  return exact;
}

// Ryu-style shortest text, corrected where it lands on a midpoint.
template <class Float>
DecimalDigits shortestOf(Float value, uint64_t mantissa, int exponent, bool lowerGapHalved) {
  DecimalDigits number;
  number.floating = true;
  number.negative = std::signbit(value);
  if (value == 0) return number;
  char buffer[64];
  auto result = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
  number = fromScientificText(buffer, result.ptr, std::signbit(value));
  // Below 2^-3 a midpoint's digits are an odd number times 5^4 or more,
  // longer than any shortest text: only larger exponents need the check.
  if (exponent < -3) return number;
  const Neighbourhood n = neighbourhood(mantissa, exponent, lowerGapHalved);
  if (compareMagnitude(number, n.low) == 0 || compareMagnitude(number, n.high) == 0) {
    DecimalDigits exact = exactDyadic(mantissa, exponent);
    number = shortestStrictlyInside(exact, n);
    number.negative = std::signbit(value);
  }
  return number;
}

}  // namespace

DecimalDigits exactDigits(double value) {
  assert(std::isfinite(value) && "exactDigits needs a finite value");
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  uint64_t mantissa = bits & ((uint64_t{1} << 52) - 1);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  int exponent = -1074;
  if (biased != 0) {
    mantissa |= uint64_t{1} << 52;
    exponent = biased - 1075;
  }
  DecimalDigits number = exactDyadic(mantissa, exponent);
  number.negative = std::signbit(value);
  return number;
}

DecimalDigits shortestDigits(double value) {
  assert(std::isfinite(value) && "shortestDigits needs a finite value");
  const uint64_t bits = std::bit_cast<uint64_t>(value);
  const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
  const int biased = static_cast<int>((bits >> 52) & 0x7FF);
  if (biased == 0) return shortestOf(value, fraction, -1074, false);
  return shortestOf(value, fraction | (uint64_t{1} << 52), biased - 1075, fraction == 0 && biased > 1);
}

DecimalDigits shortestDigits(float value) {
  assert(std::isfinite(value) && "shortestDigits needs a finite value");
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint32_t fraction = bits & ((uint32_t{1} << 23) - 1);
  const int biased = static_cast<int>((bits >> 23) & 0xFF);
  if (biased == 0) return shortestOf(value, fraction, -149, false);
  return shortestOf(value, fraction | (uint32_t{1} << 23), biased - 150, fraction == 0 && biased > 1);
}

DecimalDigits integerDigits(uint64_t magnitude, bool negative) {
  DecimalDigits number;
  number.negative = negative;
  if (magnitude != 0) {
    number.digits = std::to_string(magnitude);
    number.scale = static_cast<int>(number.digits.size());
    trimTrailingZeros(number);
  }
  return number;
}

void roundHalfEven(DecimalDigits& number, int keep) {
  const int size = static_cast<int>(number.digits.size());
  if (keep >= size) return;
  if (keep < 0) {
    // The first dropped place lies before the first digit and holds a zero.
    number.digits.clear();
    return;
  }
  const char first = number.digits[static_cast<size_t>(keep)];
  bool up;
  if (first != '5') {
    up = first > '5';
  } else if (keep + 1 < size) {
    up = true;  // without trailing zeros, anything after the 5 is above the half
  } else {
    const char last = keep > 0 ? number.digits[static_cast<size_t>(keep - 1)] : '0';
    up = ((last - '0') % 2) != 0;
  }
  if (up) {
    incrementAt(number, static_cast<size_t>(keep));
  } else {
    number.digits.resize(static_cast<size_t>(keep));
    trimTrailingZeros(number);
  }
}

void roundDigits(DecimalDigits& number, int keep, bool halfUp) {
  const int size = static_cast<int>(number.digits.size());
  const int cut = std::clamp(keep, 0, size);
  if (cut == keep && cut < size && halfUp && number.digits[static_cast<size_t>(cut)] >= '5') {
    incrementAt(number, static_cast<size_t>(cut));
  } else {
    number.digits.resize(static_cast<size_t>(cut));
    trimTrailingZeros(number);
  }
  if (number.digits.empty()) {
    number.scale = 0;
    if (!number.floating) number.negative = false;
  }
}

}  // namespace plat::text::detail
