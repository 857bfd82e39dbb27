#include "platform/text/parse.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>
#include <system_error>

namespace plat::text {

namespace {

// An exponent this large already over- or underflows every type.
constexpr int kExponentCap = 100000;

bool isWhite(char c) {
  return c == ' ' || (c >= '\t' && c <= '\r');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string_view trimWhite(std::string_view s) {
  while (!s.empty() && isWhite(s.front())) s.remove_prefix(1);
  while (!s.empty() && isWhite(s.back())) s.remove_suffix(1);
  return s;
}

bool consume(std::string_view& s, std::string_view token) {
  if (token.empty() || !s.starts_with(token)) return false;
  s.remove_prefix(token.size());
  return true;
}

// Takes a leading sign off `s`; true when it was the negative one.
bool consumeSign(std::string_view& s, const NumberFormat& numbers) {
  if (consume(s, "+")) return false;
  return consume(s, numbers.negativeSign);
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           auto lower = [](char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; };
           return lower(x) == lower(y);
         });
}

// The number's text in the form from_chars reads ("123.45e-6"), its sign,
// and whether it is a special value.
struct Scanned {
  std::string canonical;
  bool negative = false;
  bool isNan = false;
  bool isInfinity = false;
  bool large = false;  // its leading digit stands at 10^0 or above
};

std::optional<Scanned> scanFloating(std::string_view text, const NumberFormat& numbers) {
  std::string_view s = trimWhite(text);
  Scanned result;
  result.negative = consumeSign(s, numbers);
  if (equalsIgnoringCase(s, "infinity") || s == "\xE2\x88\x9E") {
    result.isInfinity = true;
    return result;
  }
  if (equalsIgnoringCase(s, "nan")) {
    result.isNan = true;
    return result;
  }

  std::string whole;
  std::string fraction;
  bool sawDecimal = false;
  while (!s.empty()) {
    if (isDigit(s.front())) {
      (sawDecimal ? fraction : whole) += s.front();
      s.remove_prefix(1);
    } else if (!sawDecimal && consume(s, numbers.decimalSeparator)) {
      sawDecimal = true;
    } else if (!sawDecimal && !whole.empty() && consume(s, numbers.groupSeparator)) {
    } else {
      break;
    }
  }
  if (whole.empty() && fraction.empty()) return std::nullopt;

  long exponent = 0;
  if (!s.empty() && (s.front() == 'e' || s.front() == 'E')) {
    std::string_view rest = s.substr(1);
    const bool negativeExponent = consumeSign(rest, numbers);
    if (!rest.empty() && isDigit(rest.front())) {
      while (!rest.empty() && isDigit(rest.front())) {
        exponent = std::min<long>(exponent * 10 + (rest.front() - '0'), kExponentCap);
        rest.remove_prefix(1);
      }
      if (negativeExponent) exponent = -exponent;
      s = rest;
    }
  }
  if (!s.empty()) return std::nullopt;

  const std::string all = whole + fraction;
  const size_t firstNonZero = all.find_first_not_of('0');
  if (firstNonZero != std::string::npos) {
    const long leadingPower = static_cast<long>(whole.size()) - static_cast<long>(firstNonZero) - 1 + exponent;
    result.large = leadingPower >= 0;
  }
  result.canonical = (whole.empty() ? "0" : whole) + "." + fraction + "0e" + std::to_string(exponent);
  return result;
}

template <class Float>
std::optional<Float> parseFloating(std::string_view text, const NumberFormat& numbers) {
  const std::optional<Scanned> scanned = scanFloating(text, numbers);
  if (!scanned) return std::nullopt;
  Float magnitude;
  if (scanned->isNan) {
    return std::numeric_limits<Float>::quiet_NaN();
  } else if (scanned->isInfinity) {
    magnitude = std::numeric_limits<Float>::infinity();
  } else {
    const char* begin = scanned->canonical.data();
    const char* end = begin + scanned->canonical.size();
    const auto [ptr, ec] = std::from_chars(begin, end, magnitude);
    if (ec == std::errc::result_out_of_range) {
      magnitude = scanned->large ? std::numeric_limits<Float>::infinity() : Float(0);
    } else if (ec != std::errc() || ptr != end) {
      return std::nullopt;
    }
  }
  return scanned->negative ? -magnitude : magnitude;
}

}  // namespace

std::optional<double> parseDouble(std::string_view text, const NumberFormat& numbers) {
  return parseFloating<double>(text, numbers);
}

std::optional<float> parseFloat(std::string_view text, const NumberFormat& numbers) {
  return parseFloating<float>(text, numbers);
}

std::optional<int64_t> parseInt(std::string_view text, const NumberFormat& numbers) {
  std::string_view s = trimWhite(text);
  const bool negative = consumeSign(s, numbers);
  if (s.empty()) return std::nullopt;
  const uint64_t limit = negative ? uint64_t{1} << 63 : (uint64_t{1} << 63) - 1;
  uint64_t magnitude = 0;
  for (char c : s) {
    if (!isDigit(c)) return std::nullopt;
    const uint64_t digit = static_cast<uint64_t>(c - '0');
    if (magnitude > (limit - digit) / 10) return std::nullopt;
    magnitude = magnitude * 10 + digit;
  }
  if (negative) return static_cast<int64_t>(uint64_t{0} - magnitude);
  return static_cast<int64_t>(magnitude);
}

}  // namespace plat::text
