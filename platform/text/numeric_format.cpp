#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

#include "platform/text/decimal_digits.hpp"
#include "platform/text/format.hpp"

namespace plat::text {

namespace {

using detail::DecimalDigits;

constexpr int kMaxPrecision = 999;
constexpr int kDefaultDecimals = 2;
constexpr int kDefaultExponentDecimals = 6;
constexpr int kDoubleRoundTripDigits = 17;
constexpr int kFloatRoundTripDigits = 9;
constexpr int kDoubleCustomDigits = 15;
constexpr int kFloatCustomDigits = 7;
constexpr std::string_view kPerMille = "\xE2\x80\xB0";
constexpr std::string_view kCurrencySymbol = "\xC2\xA4";

// A parsed format string: a standard letter with its precision (-1 when
// absent), a custom format (letter 0), or a standard one that is malformed.
struct Specifier {
  char letter = 0;
  int precision = -1;
  bool valid = true;
};

bool isAsciiLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool isDigit(char c) {
  return c >= '0' && c <= '9';
}

Specifier parseSpecifier(std::string_view fs) {
  Specifier specifier;
  if (fs.empty() || fs[0] == '\0') {
    specifier.letter = 'G';
    return specifier;
  }
  if (!isAsciiLetter(fs[0])) return specifier;
  size_t i = 1;
  int precision = 0;
  bool tooLarge = false;
  while (i < fs.size() && isDigit(fs[i])) {
    precision = precision * 10 + (fs[i] - '0');
    if (precision > kMaxPrecision) {
      tooLarge = true;
      precision = kMaxPrecision;
    }
    ++i;
  }
  // A letter followed by anything but digits is a custom format.
  if (i != fs.size() && fs[i] != '\0') return specifier;
  specifier.letter = fs[0];
  specifier.precision = i == 1 ? -1 : precision;
  specifier.valid = !tooLarge;
  return specifier;
}

char upper(char c) {
  return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c;
}

std::string zeroPadded(std::string digits, int minDigits) {
  if (static_cast<int>(digits.size()) < minDigits)
    digits.insert(0, static_cast<size_t>(minDigits) - digits.size(), '0');
  return digits;
}

char digitAt(const DecimalDigits& number, size_t index) {
  return index < number.digits.size() ? number.digits[index] : '0';
}

void appendExponent(std::string& out, const NumberFormat& numbers, int value, char expChar, int minDigits,
                    bool positiveSign) {
  out += expChar;
  if (value < 0) {
    out += numbers.negativeSign;
    value = -value;
  } else if (positiveSign) {
    out += '+';
  }
  out += zeroPadded(std::to_string(value), minDigits);
}

// Whole part (grouped when asked) and exactly `decimals` fraction digits.
void appendFixed(std::string& out, const DecimalDigits& number, int decimals, bool grouped,
                 const NumberFormat& numbers) {
  int digPos = number.scale;
  size_t index = 0;
  if (digPos > 0) {
    std::string whole;
    for (int i = 0; i < digPos; ++i) whole += digitAt(number, static_cast<size_t>(i));
    index = std::min(static_cast<size_t>(digPos), number.digits.size());
    if (grouped && numbers.groupSize > 0) {
      std::string withGroups;
      const int size = static_cast<int>(whole.size());
      for (int i = 0; i < size; ++i) {
        withGroups += whole[static_cast<size_t>(i)];
        const int remaining = size - 1 - i;
        if (remaining > 0 && remaining % numbers.groupSize == 0) withGroups += numbers.groupSeparator;
      }
      whole = std::move(withGroups);
    }
    out += whole;
  } else {
    out += '0';
  }
  if (decimals > 0) {
    out += numbers.decimalSeparator;
    if (digPos < 0) {
      const int zeros = std::min(-digPos, decimals);
      out.append(static_cast<size_t>(zeros), '0');
      decimals -= zeros;
    }
    for (; decimals > 0; --decimals) out += digitAt(number, index++);
  }
}

void appendScientific(std::string& out, const DecimalDigits& number, int digitCount, char expChar,
                      const NumberFormat& numbers) {
  size_t index = 0;
  out += digitAt(number, index++);
  if (digitCount != 1) out += numbers.decimalSeparator;
  for (int i = 1; i < digitCount; ++i) out += digitAt(number, index++);
  const int exponent = number.digits.empty() ? 0 : number.scale - 1;
  appendExponent(out, numbers, exponent, expChar, 3, true);
}

void appendGeneral(std::string& out, const DecimalDigits& number, int maxDigits, char expChar,
                   const NumberFormat& numbers) {
  int digPos = number.scale;
  bool scientific = false;
  if (digPos > maxDigits || digPos < -3) {
    digPos = 1;
    scientific = true;
  }
  size_t index = 0;
  if (digPos > 0) {
    for (; digPos > 0; --digPos) out += digitAt(number, index++);
  } else {
    out += '0';
  }
  if (index < number.digits.size() || digPos < 0) {
    out += numbers.decimalSeparator;
    for (; digPos < 0; ++digPos) out += '0';
    while (index < number.digits.size()) out += number.digits[index++];
  }
  if (scientific) appendExponent(out, numbers, number.scale - 1, expChar, 2, true);
}

void appendPercent(std::string& out, const DecimalDigits& number, int decimals, const NumberFormat& numbers) {
  if (number.negative) out += numbers.negativeSign;
  appendFixed(out, number, decimals, true, numbers);
  if (numbers.percentSpace) out += ' ';
  out += numbers.percentSymbol;
}

// The standard formats once the digits are known; nullopt for a letter the
// number's kind does not accept.
std::optional<std::string> standardText(DecimalDigits number, char letter, int maxDigits, const NumberFormat& numbers) {
  const bool halfUp = !number.floating;  // floating-point digits arrive already rounded
  std::string out;
  switch (letter) {
    case 'C':
    case 'c': {
      if (maxDigits < 0) maxDigits = kDefaultDecimals;
      detail::roundDigits(number, number.scale + maxDigits, halfUp);
      if (number.negative) out += '(';
      out += kCurrencySymbol;
      appendFixed(out, number, maxDigits, true, numbers);
      if (number.negative) out += ')';
      return out;
    }
    case 'F':
    case 'f':
      if (maxDigits < 0) maxDigits = kDefaultDecimals;
      detail::roundDigits(number, number.scale + maxDigits, halfUp);
      if (number.negative) out += numbers.negativeSign;
      appendFixed(out, number, maxDigits, false, numbers);
      return out;
    case 'N':
    case 'n':
      if (maxDigits < 0) maxDigits = kDefaultDecimals;
      detail::roundDigits(number, number.scale + maxDigits, halfUp);
      if (number.negative) out += numbers.negativeSign;
      appendFixed(out, number, maxDigits, true, numbers);
      return out;
    case 'E':
    case 'e':
      if (maxDigits < 0) maxDigits = kDefaultExponentDecimals;
      ++maxDigits;
      detail::roundDigits(number, maxDigits, halfUp);
      if (number.negative) out += numbers.negativeSign;
      appendScientific(out, number, maxDigits, letter, numbers);
      return out;
    case 'R':
    case 'r':
      if (!number.floating) return std::nullopt;
      letter = letter == 'R' ? 'G' : 'g';
      [[fallthrough]];
    case 'G':
    case 'g':
      if (maxDigits < 1) maxDigits = static_cast<int>(number.digits.size());
      detail::roundDigits(number, maxDigits, halfUp);
      if (number.negative) out += numbers.negativeSign;
      appendGeneral(out, number, maxDigits, letter == 'G' ? 'E' : 'e', numbers);
      return out;
    case 'P':
    case 'p':
      if (maxDigits < 0) maxDigits = kDefaultDecimals;
      number.scale += 2;
      detail::roundDigits(number, number.scale + maxDigits, halfUp);
      appendPercent(out, number, maxDigits, numbers);
      return out;
    default: return std::nullopt;
  }
}

// Length of the UTF-8 sequence that starts with `lead`.
size_t sequenceLength(unsigned char lead) {
  if (lead < 0xC0) return 1;
  if (lead < 0xE0) return 2;
  if (lead < 0xF0) return 3;
  return 4;
}

bool perMilleAt(std::string_view f, size_t pos) {
  return f.substr(pos, kPerMille.size()) == kPerMille;
}

// Start of section `section` (0 positive, 1 negative, 2 zero), or 0 when the
// format has no such section or it is empty.
size_t findSection(std::string_view f, int section) {
  if (section == 0) return 0;
  size_t src = 0;
  while (src < f.size()) {
    const char ch = f[src++];
    switch (ch) {
      case '\'':
      case '"':
        while (src < f.size() && f[src] != '\0' && f[src++] != ch) {
        }
        break;
      case '\\':
        if (src < f.size() && f[src] != '\0') ++src;
        break;
      case ';':
        if (--section != 0) break;
        if (src < f.size() && f[src] != '\0' && f[src] != ';') return src;
        return 0;
      case '\0': return 0;
      default: break;
    }
  }
  return 0;
}

bool atSectionEnd(std::string_view f, size_t src) {
  return src >= f.size() || f[src] == '\0' || f[src] == ';';
}

std::string customText(DecimalDigits number, std::string_view f, const NumberFormat& numbers) {
  int digitCount = 0;
  int decimalPos = -1;
  int firstDigit = std::numeric_limits<int>::max();
  int lastDigit = 0;
  bool scientific = false;
  int thousandPos = -1;
  int thousandCount = 0;
  bool thousandSeps = false;
  size_t section = findSection(f, number.digits.empty() ? 2 : number.negative ? 1 : 0);

  // Measure the section; when rounding turns the value into zero, measure
  // again in the zero section if the format has one.
  while (true) {
    digitCount = 0;
    decimalPos = -1;
    firstDigit = std::numeric_limits<int>::max();
    lastDigit = 0;
    scientific = false;
    thousandPos = -1;
    thousandSeps = false;
    int scaleAdjust = 0;
    size_t src = section;
    while (!atSectionEnd(f, src)) {
      if (perMilleAt(f, src)) {
        scaleAdjust += 3;
        src += kPerMille.size();
        continue;
      }
      const char ch = f[src++];
      switch (ch) {
        case '#': ++digitCount; break;
        case '0':
          if (firstDigit == std::numeric_limits<int>::max()) firstDigit = digitCount;
          ++digitCount;
          lastDigit = digitCount;
          break;
        case '.':
          if (decimalPos < 0) decimalPos = digitCount;
          break;
        case ',':
          if (digitCount > 0 && decimalPos < 0) {
            if (thousandPos >= 0) {
              if (thousandPos == digitCount) {
                ++thousandCount;
                break;
              }
              thousandSeps = true;
            }
            thousandPos = digitCount;
            thousandCount = 1;
          }
          break;
        case '%': scaleAdjust += 2; break;
        case '\'':
        case '"':
          while (src < f.size() && f[src] != '\0' && f[src++] != ch) {
          }
          break;
        case '\\':
          if (src < f.size() && f[src] != '\0') ++src;
          break;
        case 'E':
        case 'e':
          if ((src < f.size() && f[src] == '0') ||
              (src + 1 < f.size() && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0')) {
            while (++src < f.size() && f[src] == '0') {
            }
            scientific = true;
          }
          break;
        default: break;
      }
    }
    if (decimalPos < 0) decimalPos = digitCount;
    if (thousandPos >= 0) {
      if (thousandPos == decimalPos) {
        scaleAdjust -= thousandCount * 3;  // "0," divides by a thousand
      } else {
        thousandSeps = true;
      }
    }
    if (!number.digits.empty()) {
      number.scale += scaleAdjust;
      const int pos = scientific ? digitCount : number.scale + digitCount - decimalPos;
      detail::roundDigits(number, pos, true);
      if (number.digits.empty()) {
        const size_t zeroSection = findSection(f, 2);
        if (zeroSection != section) {
          section = zeroSection;
          continue;
        }
      }
    } else {
      if (!number.floating) number.negative = false;
      number.scale = 0;
    }
    break;
  }

  firstDigit = firstDigit < decimalPos ? decimalPos - firstDigit : 0;
  lastDigit = lastDigit > decimalPos ? decimalPos - lastDigit : 0;
  int digPos;
  int adjust;
  if (scientific) {
    digPos = decimalPos;
    adjust = 0;
  } else {
    digPos = std::max(number.scale, decimalPos);
    adjust = number.scale - decimalPos;
  }

  // Digit positions (counted from the point leftwards) after which a group
  // separator goes, largest last.
  std::vector<int> separatorAfter;
  if (thousandSeps && !numbers.groupSeparator.empty() && numbers.groupSize > 0) {
    const int totalDigits = digPos + (adjust < 0 ? adjust : 0);
    const int numDigits = std::max(firstDigit, totalDigits);
    for (int total = numbers.groupSize; numDigits > total; total += numbers.groupSize) separatorAfter.push_back(total);
  }
  auto separatorCheck = [&](std::string& out) {
    if (thousandSeps && digPos > 1 && !separatorAfter.empty() && digPos == separatorAfter.back() + 1) {
      out += numbers.groupSeparator;
      separatorAfter.pop_back();
    }
  };

  std::string out;
  if (number.negative && section == 0 && number.scale != 0) out += numbers.negativeSign;
  bool decimalWritten = false;
  size_t cur = 0;
  auto nextDigit = [&]() -> char { return cur < number.digits.size() ? number.digits[cur] : '\0'; };

  size_t src = section;
  while (!atSectionEnd(f, src)) {
    if (perMilleAt(f, src)) {
      out += kPerMille;
      src += kPerMille.size();
      continue;
    }
    char ch = f[src++];
    if (adjust > 0 && (ch == '#' || ch == '0' || ch == '.')) {
      // Digits beyond the placeholders all come out before the first one.
      for (; adjust > 0; --adjust) {
        const char d = nextDigit();
        out += d != '\0' ? number.digits[cur++] : '0';
        separatorCheck(out);
        --digPos;
      }
    }
    switch (ch) {
      case '#':
      case '0': {
        char c;
        if (adjust < 0) {
          ++adjust;
          c = digPos <= firstDigit ? '0' : '\0';
        } else if (nextDigit() != '\0') {
          c = number.digits[cur++];
        } else {
          c = digPos > lastDigit ? '0' : '\0';
        }
        if (c != '\0') {
          out += c;
          separatorCheck(out);
        }
        --digPos;
        break;
      }
      case '.':
        if (digPos != 0 || decimalWritten) break;  // only the first point counts
        if (lastDigit < 0 || (decimalPos < digitCount && nextDigit() != '\0')) {
          out += numbers.decimalSeparator;
          decimalWritten = true;
        }
        break;
      case '%': out += numbers.percentSymbol; break;
      case ',': break;
      case '\'':
      case '"':
        while (src < f.size() && f[src] != '\0' && f[src] != ch) out += f[src++];
        if (src < f.size() && f[src] != '\0') ++src;
        break;
      case '\\':
        if (src < f.size() && f[src] != '\0') {
          const size_t length = std::min(sequenceLength(static_cast<unsigned char>(f[src])), f.size() - src);
          out.append(f.substr(src, length));
          src += length;
        }
        break;
      case 'E':
      case 'e': {
        if (!scientific) {
          out += ch;
          if (src < f.size() && (f[src] == '+' || f[src] == '-')) out += f[src++];
          while (src < f.size() && f[src] == '0') out += f[src++];
          break;
        }
        bool positiveSign = false;
        int zeros = 0;
        if (src < f.size() && f[src] == '0') {
          ++zeros;
        } else if (src + 1 < f.size() && f[src] == '+' && f[src + 1] == '0') {
          positiveSign = true;
        } else if (src + 1 < f.size() && f[src] == '-' && f[src + 1] == '0') {
        } else {
          out += ch;
          break;
        }
        while (++src < f.size() && f[src] == '0') ++zeros;
        zeros = std::min(zeros, 10);
        const int exponent = number.digits.empty() ? 0 : number.scale - decimalPos;
        appendExponent(out, numbers, exponent, ch, zeros, positiveSign);
        scientific = false;
        break;
      }
      default: out += ch; break;
    }
  }
  if (number.negative && section == 0 && number.scale == 0 && !out.empty()) out.insert(0, numbers.negativeSign);
  return out;
}

std::optional<std::string> integerText(uint64_t magnitude, bool negative, uint64_t hexBits, std::string_view fs,
                                       const NumberFormat& numbers) {
  const Specifier specifier = parseSpecifier(fs);
  if (!specifier.valid) return std::nullopt;
  const char up = upper(specifier.letter);
  if (up == 'G' ? specifier.precision < 1 : up == 'D') {
    std::string out = zeroPadded(std::to_string(magnitude), specifier.precision);
    if (negative) out.insert(0, numbers.negativeSign);
    return out;
  }
  if (up == 'X') {
    static constexpr char kUpperHex[] = "0123456789ABCDEF";
    static constexpr char kLowerHex[] = "0123456789abcdef";
    const char* hex = specifier.letter == 'X' ? kUpperHex : kLowerHex;
    std::string out;
    do {
      out.insert(out.begin(), hex[hexBits & 0xF]);
      hexBits >>= 4;
    } while (hexBits != 0);
    return zeroPadded(std::move(out), specifier.precision);
  }
  DecimalDigits number = detail::integerDigits(magnitude, negative);
  if (specifier.letter == 0) return customText(std::move(number), fs, numbers);
  return standardText(std::move(number), specifier.letter, specifier.precision, numbers);
}

template <class Float>
std::optional<std::string> floatingText(Float value, std::string_view fs, const NumberFormat& numbers) {
  constexpr bool isSingle = std::is_same_v<Float, float>;
  if (std::isnan(value)) return std::string("NaN");
  if (std::isinf(value)) return std::string(value < 0 ? "-Infinity" : "Infinity");

  const Specifier specifier = parseSpecifier(fs);
  if (!specifier.valid) return std::nullopt;
  if (specifier.letter == 0) {
    DecimalDigits number = detail::exactDigits(static_cast<double>(value));
    detail::roundHalfEven(number, isSingle ? kFloatCustomDigits : kDoubleCustomDigits);
    return customText(std::move(number), fs, numbers);
  }

  int precision = specifier.precision;
  const int maxDigits = precision;
  bool significant;  // precision counts significant digits, else fraction digits
  switch (specifier.letter) {
    case 'C':
    case 'c':
    case 'F':
    case 'f':
    case 'N':
    case 'n':
      if (precision == -1) precision = kDefaultDecimals;
      significant = false;
      break;
    case 'E':
    case 'e':
      if (precision == -1) precision = kDefaultExponentDecimals;
      ++precision;
      significant = true;
      break;
    case 'G':
    case 'g':
      if (precision == 0) precision = -1;
      significant = true;
      break;
    case 'P':
    case 'p':
      if (precision == -1) precision = kDefaultDecimals;
      precision += 2;
      significant = false;
      break;
    case 'R':
    case 'r':
      precision = -1;
      significant = true;
      break;
    default: return std::nullopt;
  }

  DecimalDigits number;
  if (significant && precision == -1) {
    number = detail::shortestDigits(value);
  } else {
    number = detail::exactDigits(static_cast<double>(value));
    detail::roundHalfEven(number, significant ? precision : number.scale + precision);
  }
  int digitsToShow = maxDigits;
  if (precision == -1) {
    // Short values stay positional: 1e16 shows all its zeros, not "1E+16".
    const int roundTrip = isSingle ? kFloatRoundTripDigits : kDoubleRoundTripDigits;
    digitsToShow = std::max(static_cast<int>(number.digits.size()), roundTrip);
  }
  return standardText(std::move(number), specifier.letter, digitsToShow, numbers);
}

}  // namespace

std::optional<std::string> tryFormatValue(const Arg& value, std::string_view formatString,
                                          const NumberFormat& numbers) {
  return std::visit(
      [&](const auto& v) -> std::optional<std::string> {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, std::string>) {
          return v;
        } else if constexpr (std::is_same_v<T, bool>) {
          return std::string(v ? "True" : "False");
        } else if constexpr (std::is_same_v<T, int64_t>) {
          const uint64_t magnitude = v < 0 ? uint64_t{0} - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
          const bool fits32 = v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max();
          const uint64_t hexBits = fits32 ? static_cast<uint32_t>(static_cast<int32_t>(v)) : static_cast<uint64_t>(v);
          return integerText(magnitude, v < 0, hexBits, formatString, numbers);
        } else if constexpr (std::is_same_v<T, uint64_t>) {
          return integerText(v, false, v, formatString, numbers);
        } else {
          return floatingText(v, formatString, numbers);
        }
      },
      value.value());
}

std::string formatValue(const Arg& value, std::string_view formatString, const NumberFormat& numbers) {
  if (auto text = tryFormatValue(value, formatString, numbers)) return *std::move(text);
  return *tryFormatValue(value, {}, numbers);
}

std::string defaultText(float value, const NumberFormat& numbers) {
  return *floatingText(value, {}, numbers);
}

std::string defaultText(double value, const NumberFormat& numbers) {
  return *floatingText(value, {}, numbers);
}

}  // namespace plat::text
