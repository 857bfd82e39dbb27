#include "core/double_extension.hpp"

#include <cmath>
#include <cstdlib>
#include <string>

#include "platform/text/format.hpp"

namespace DoubleExtension {

namespace {

constexpr int kUnitCount = 105;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

// "A".."Z" then "AA".."CZ", back to back; the unit names point into it.
constexpr auto kUnitText = [] {
  std::array<char, 26 + 78 * 2> t{};
  for (int i = 0; i < 26; ++i) t[static_cast<size_t>(i)] = kLetters[i];
  for (int i = 0; i < 78; ++i) {
    const auto at = 26 + 2 * static_cast<size_t>(i);
    t[at] = kLetters[i / 26];
    t[at + 1] = kLetters[i % 26];
  }
  return t;
}();

constexpr std::array<std::string_view, kUnitCount> makeUnits() {
  std::array<std::string_view, kUnitCount> u{};
  for (size_t k = 1; k <= 26; ++k) u[k] = std::string_view(kUnitText.data() + (k - 1), 1);
  for (size_t k = 27; k < kUnitCount; ++k) u[k] = std::string_view(kUnitText.data() + 26 + 2 * (k - 27), 2);
  return u;
}

// The largest power of 1000 a finite double reaches is 1000^102.
constexpr int kMaxPower = 102;

// 1000^k as the double nearest to it, read from its decimal text so that
// each is correctly rounded (repeated multiplication would drift).
const std::array<double, kMaxPower + 1>& powersOf1000() {
  static const auto table = [] {
    std::array<double, kMaxPower + 1> p{};
    for (int k = 0; k <= kMaxPower; ++k)
      p[static_cast<size_t>(k)] = std::strtod(("1e" + std::to_string(3 * k)).c_str(), nullptr);
    return p;
  }();
  return table;
}

struct Sized {
  std::string digits;  // |a| / 1000^k in the chosen pattern
  int k;
};

Sized sized(double m, int len) {
  const auto& powers = powersOf1000();
  int k = 0;
  while (k < kMaxPower && m >= powers[static_cast<size_t>(k) + 1]) ++k;
  const double v = m / powers[static_cast<size_t>(k)];
  int e = 0;
  for (double p = 10; v >= p; p *= 10) ++e;
  const int d = len - e - 1 > 0 ? len - e - 1 : 0;
  const std::string pattern = "#." + std::string(static_cast<size_t>(d), '#');
  return {plat::text::formatValue(plat::text::Arg(v), pattern), k};
}

}  // namespace

constinit const std::array<std::string_view, 105> unit = makeUnits();

std::string SizedString(double a, int len) {
  if (a == 0) return "0";
  if (!std::isfinite(a)) return plat::text::format("{0}", a);
  const Sized s = sized(std::fabs(a), len);
  std::string out = a < 0 ? "-" : "";
  out += s.digits;
  out += unit[static_cast<size_t>(s.k < 104 ? s.k : 104)];
  return out;
}

std::string SizedString(double a, int len, int frontSize, int rearSize) {
  if (a == 0) return "0";
  if (!std::isfinite(a)) return plat::text::format("{0}", a);
  const Sized s = sized(std::fabs(a), len);
  const std::string& point = plat::text::currentNumberFormat().decimalSeparator;
  const size_t at = point.empty() ? std::string::npos : s.digits.find(point);
  std::string whole = s.digits.substr(0, at);
  if (whole.empty()) whole = "0";
  std::string out = a < 0 ? "-" : "";
  out += plat::text::format("<size={0}>{1}</size>", frontSize, whole);
  if (at != std::string::npos) out += plat::text::format("<size={0}>{1}</size>", rearSize, s.digits.substr(at));
  out += plat::text::format("<size={0}>{1}</size>", frontSize, unit[static_cast<size_t>(s.k < 104 ? s.k : 104)]);
  return out;
}

}  // namespace DoubleExtension
