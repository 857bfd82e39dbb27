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

// Custom formats ("#,##0.00", "0.0%", "+0;-0;'zero'", "0.00E+00"): up to
// three sections split by ';' (positive, negative, zero), each a picture of
// digit placeholders ('0' always shows a digit, '#' only a significant one),
// a point, group commas, scaling ('%', per mille, "0," per thousand),
// exponents, quoted and escaped literals, and any other text as it stands.
// A number is shown in three steps: the section is chosen and measured, the
// digits are rounded to what it shows (a value that rounds to zero moves to
// the zero section), and the section is walked, writing each part.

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

bool atEnd(std::string_view f, size_t src) {
  return src >= f.size() || f[src] == '\0';
}

bool atSectionEnd(std::string_view f, size_t src) {
  return atEnd(f, src) || f[src] == ';';
}

// Past a literal opened by `quote` at src - 1, its closing quote included.
void skipQuoted(std::string_view f, size_t& src, char quote) {
  while (!atEnd(f, src) && f[src++] != quote) {
  }
}

// Past the character a backslash at src - 1 escapes.
void skipEscaped(std::string_view f, size_t& src) {
  if (!atEnd(f, src)) ++src;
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
      case '"': skipQuoted(f, src, ch); break;
      case '\\': skipEscaped(f, src); break;
      case ';':
        if (--section != 0) break;
        if (!atSectionEnd(f, src)) return src;
        return 0;
      case '\0': return 0;
      default: break;
    }
  }
  return 0;
}

// What a section asks for, read before anything is written.
struct SectionLayout {
  int digitCount = 0;                               // '0' and '#' placeholders
  int decimalPos = -1;                              // placeholders before the point
  int firstZero = std::numeric_limits<int>::max();  // placeholders before the first '0'
  int lastZero = 0;                                 // placeholders up to the last '0'
  bool scientific = false;                          // an exponent ("E0", "e+00", "E-0")
  bool groupSeparators = false;                     // a comma between placeholders
  int scaleAdjust = 0;                              // powers of ten: '%' +2, per mille +3, "0," -3 each
};

// An 'E' or 'e' just read at src - 1 starts an exponent when digits follow,
// with a sign or not; src is left past its zeros.
bool readExponentMark(std::string_view f, size_t& src) {
  const bool zeroNext = src < f.size() && f[src] == '0';
  const bool signedZero = src + 1 < f.size() && (f[src] == '+' || f[src] == '-') && f[src + 1] == '0';
  if (!zeroNext && !signedZero) return false;
  while (++src < f.size() && f[src] == '0') {
  }
  return true;
}

SectionLayout measureSection(std::string_view f, size_t section) {
  SectionLayout layout;
  int commaPos = -1;   // placeholders before the last run of commas
  int commaCount = 0;  // commas in that run
  size_t src = section;
  while (!atSectionEnd(f, src)) {
    if (perMilleAt(f, src)) {
      layout.scaleAdjust += 3;
      src += kPerMille.size();
      continue;
    }
    const char ch = f[src++];
    switch (ch) {
      case '#': ++layout.digitCount; break;
      case '0':
        if (layout.firstZero == std::numeric_limits<int>::max()) layout.firstZero = layout.digitCount;
        ++layout.digitCount;
        layout.lastZero = layout.digitCount;
        break;
      case '.':
        if (layout.decimalPos < 0) layout.decimalPos = layout.digitCount;
        break;
      case ',':
        // Only commas after a placeholder and before the point count.
        if (layout.digitCount == 0 || layout.decimalPos >= 0) break;
        if (commaPos >= 0) {
          if (commaPos == layout.digitCount) {
            ++commaCount;
            break;
          }
          layout.groupSeparators = true;  // commas in two places
        }
        commaPos = layout.digitCount;
        commaCount = 1;
        break;
      case '%': layout.scaleAdjust += 2; break;
      case '\'':
      case '"': skipQuoted(f, src, ch); break;
      case '\\': skipEscaped(f, src); break;
      case 'E':
      case 'e':
        if (readExponentMark(f, src)) layout.scientific = true;
        break;
      default: break;
    }
  }
  if (layout.decimalPos < 0) layout.decimalPos = layout.digitCount;
  // Commas right before the point scale ("0," divides by a thousand);
  // anywhere else they ask for group separators.
  if (commaPos >= 0) {
    if (commaPos == layout.decimalPos)
      layout.scaleAdjust -= commaCount * 3;
    else
      layout.groupSeparators = true;
  }
  return layout;
}

// Scales and rounds the digits to what the section shows. A value that
// rounds to zero is shown by the zero section when the format has one.
// Returns the section to write, measured into `layout`.
size_t fitToSection(DecimalDigits& number, std::string_view f, size_t section, SectionLayout& layout) {
  while (true) {
    layout = measureSection(f, section);
    if (number.digits.empty()) {
      if (!number.floating) number.negative = false;
      number.scale = 0;
      return section;
    }
    number.scale += layout.scaleAdjust;
    const int keep = layout.scientific ? layout.digitCount : number.scale + layout.digitCount - layout.decimalPos;
    detail::roundDigits(number, keep, true);
    if (number.digits.empty()) {
      const size_t zeroSection = findSection(f, 2);
      if (zeroSection != section) {
        section = zeroSection;
        continue;
      }
    }
    return section;
  }
}

// Writes a section for rounded digits, placeholder by placeholder.
class SectionWriter {
 public:
  SectionWriter(const DecimalDigits& number, std::string_view f, const SectionLayout& layout,
                const NumberFormat& numbers)
      : number_(number), f_(f), layout_(layout), numbers_(numbers), scientific_(layout.scientific) {
    const int point = layout.decimalPos;
    alwaysWhole_ = layout.firstZero < point ? point - layout.firstZero : 0;
    alwaysFraction_ = layout.lastZero > point ? point - layout.lastZero : 0;
    if (scientific_) {
      digPos_ = point;
      adjust_ = 0;
    } else {
      digPos_ = std::max(number.scale, point);
      adjust_ = number.scale - point;
    }
    planSeparators();
  }

  std::string write(size_t section) {
    const bool signFirst = number_.negative && section == 0;
    if (signFirst && number_.scale != 0) out_ += numbers_.negativeSign;
    src_ = section;
    while (!atSectionEnd(f_, src_)) writeNext();
    // A value below one learns only now whether anything was written.
    if (signFirst && number_.scale == 0 && !out_.empty()) out_.insert(0, numbers_.negativeSign);
    return std::move(out_);
  }

 private:
  // Digit positions (counted from the point leftwards) after which a group
  // separator goes, largest last.
  void planSeparators() {
    if (!layout_.groupSeparators || numbers_.groupSeparator.empty() || numbers_.groupSize <= 0) return;
    const int totalDigits = digPos_ + (adjust_ < 0 ? adjust_ : 0);
    const int numDigits = std::max(alwaysWhole_, totalDigits);
    for (int total = numbers_.groupSize; numDigits > total; total += numbers_.groupSize)
      separatorAfter_.push_back(total);
  }

  void separatorCheck() {
    if (layout_.groupSeparators && digPos_ > 1 && !separatorAfter_.empty() && digPos_ == separatorAfter_.back() + 1) {
      out_ += numbers_.groupSeparator;
      separatorAfter_.pop_back();
    }
  }

  char nextDigit() const { return cur_ < number_.digits.size() ? number_.digits[cur_] : '\0'; }

  void writeNext() {
    if (perMilleAt(f_, src_)) {
      out_ += kPerMille;
      src_ += kPerMille.size();
      return;
    }
    const char ch = f_[src_++];
    if (adjust_ > 0 && (ch == '#' || ch == '0' || ch == '.')) writeOverflowDigits();
    switch (ch) {
      case '#':
      case '0': writePlaceholder(); break;
      case '.': writePoint(); break;
      case '%': out_ += numbers_.percentSymbol; break;
      case ',': break;
      case '\'':
      case '"': writeQuoted(ch); break;
      case '\\': writeEscaped(); break;
      case 'E':
      case 'e': writeExponent(ch); break;
      default: out_ += ch; break;
    }
  }

  // Whole digits beyond the placeholders all come out before the first one.
  void writeOverflowDigits() {
    for (; adjust_ > 0; --adjust_) {
      out_ += nextDigit() != '\0' ? number_.digits[cur_++] : '0';
      separatorCheck();
      --digPos_;
    }
  }

  void writePlaceholder() {
    char c;
    if (adjust_ < 0) {
      // A whole placeholder left of the digits: '0' when it must show.
      ++adjust_;
      c = digPos_ <= alwaysWhole_ ? '0' : '\0';
    } else if (nextDigit() != '\0') {
      c = number_.digits[cur_++];
    } else {
      // Past the digits: a fraction placeholder up to the last '0' shows 0.
      c = digPos_ > alwaysFraction_ ? '0' : '\0';
    }
    if (c != '\0') {
      out_ += c;
      separatorCheck();
    }
    --digPos_;
  }

  // Only the first point counts, and only when a fraction digit follows.
  void writePoint() {
    if (digPos_ != 0 || pointWritten_) return;
    if (alwaysFraction_ < 0 || (layout_.decimalPos < layout_.digitCount && nextDigit() != '\0')) {
      out_ += numbers_.decimalSeparator;
      pointWritten_ = true;
    }
  }

  void writeQuoted(char quote) {
    while (!atEnd(f_, src_) && f_[src_] != quote) out_ += f_[src_++];
    if (!atEnd(f_, src_)) ++src_;
  }

  void writeEscaped() {
    if (atEnd(f_, src_)) return;
    const size_t length = std::min(sequenceLength(static_cast<unsigned char>(f_[src_])), f_.size() - src_);
    out_.append(f_.substr(src_, length));
    src_ += length;
  }

  // The first exponent mark writes the exponent; any later one, or a mark
  // without digits, is text.
  void writeExponent(char mark) {
    if (!scientific_) {
      out_ += mark;
      if (src_ < f_.size() && (f_[src_] == '+' || f_[src_] == '-')) out_ += f_[src_++];
      while (src_ < f_.size() && f_[src_] == '0') out_ += f_[src_++];
      return;
    }
    bool positiveSign = false;
    int zeros = 0;
    if (src_ < f_.size() && f_[src_] == '0') {
      ++zeros;
    } else if (src_ + 1 < f_.size() && f_[src_] == '+' && f_[src_ + 1] == '0') {
      positiveSign = true;
    } else if (src_ + 1 < f_.size() && f_[src_] == '-' && f_[src_ + 1] == '0') {
    } else {
      out_ += mark;
      return;
    }
    while (++src_ < f_.size() && f_[src_] == '0') ++zeros;
    zeros = std::min(zeros, 10);
    const int exponent = number_.digits.empty() ? 0 : number_.scale - layout_.decimalPos;
    appendExponent(out_, numbers_, exponent, mark, zeros, positiveSign);
    scientific_ = false;
  }

  const DecimalDigits& number_;
  std::string_view f_;
  const SectionLayout& layout_;
  const NumberFormat& numbers_;
  bool scientific_;
  int alwaysWhole_ = 0;     // whole placeholders from the first '0' to the point
  int alwaysFraction_ = 0;  // minus the fraction placeholders up to the last '0'
  int digPos_ = 0;          // place of the next placeholder, counted from the point leftwards
  int adjust_ = 0;          // > 0 whole digits beyond the placeholders, < 0 placeholders beyond the digits
  std::vector<int> separatorAfter_;
  std::string out_;
  size_t src_ = 0;
  size_t cur_ = 0;  // the next digit to write
  bool pointWritten_ = false;
};

std::string customText(DecimalDigits number, std::string_view f, const NumberFormat& numbers) {
  size_t section = findSection(f, number.digits.empty() ? 2 : number.negative ? 1 : 0);
  SectionLayout layout;
  section = fitToSection(number, f, section, layout);
  return SectionWriter(number, f, layout, numbers).write(section);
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
