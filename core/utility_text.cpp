// Number, time, rank and label texts, range lists and list windows.
#include <cmath>
#include <cstdint>
#include <limits>
#include <optional>

#include "core/utility.hpp"
#include "platform/core/engine.hpp"
#include "platform/text/format.hpp"
#include "platform/text/parse.hpp"

namespace TqUtility {

namespace {

using plat::text::format;

struct Prefix {
  double limit;
  float divisor;
  char upper, lower;
};
constexpr Prefix kPrefixes[] = {{1e18, 1e18f, 'E', 'e'}, {1e15, 1e15f, 'P', 'p'}, {1e12, 1e12f, 'T', 't'},
                                {1e9, 1e9f, 'G', 'g'},   {1e6, 1e6f, 'M', 'm'},   {1e3, 1e3f, 'K', 'k'}};

// A piece of a range list as a 32-bit whole number; nullopt when malformed.
std::optional<int64_t> rangeNumber(std::string_view text) {
  auto v = plat::text::parseInt(text);
  if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max()) return std::nullopt;
  return v;
}

bool pieceHolds(std::string_view piece, int val) {
  const size_t dash = piece.find('-');
  if (dash == std::string_view::npos) {
    auto v = rangeNumber(piece);
    return v && *v == val;
  }
  const std::string_view low = piece.substr(0, dash);
  std::string_view high = piece.substr(dash + 1);
  // Only the first two parts count, as a split at every '-' leaves them.
  if (size_t more = high.find('-'); more != std::string_view::npos) high = high.substr(0, more);
  if (low.empty() && high.empty()) return false;
  if (low.empty()) {
    auto h = rangeNumber(high);
    return h && val <= *h;
  }
  if (high.empty()) {
    auto l = rangeNumber(low);
    return l && val >= *l;
  }
  auto l = rangeNumber(low);
  auto h = rangeNumber(high);
  return l && h && *l <= val && val <= *h;
}

constexpr int64_t kNsPerSecond = 1'000'000'000;
constexpr int64_t kNsPerMinute = 60 * kNsPerSecond;
constexpr int64_t kNsPerHour = 60 * kNsPerMinute;
constexpr int64_t kNsPerDay = 24 * kNsPerHour;

}  // namespace

std::string intToSimple(double num, bool capital) {
  for (const Prefix& p : kPrefixes) {
    if (num >= p.limit) {
      const float quotient = static_cast<float>(num) / p.divisor;
      std::string out = format("{0:0.#}", quotient);
      out += capital ? p.upper : p.lower;
      return out;
    }
  }
  return format("{0:0.0}", num);
}

std::string GetTimeString(float seconds, int underDotLength) {
  const double s = seconds;
  std::string out;
  if (s >= 3600) out += format("{0}:", static_cast<int64_t>(s / 3600));
  if (s >= 60) out += format("{0:D2}:", static_cast<int64_t>(std::fmod(s, 3600) / 60));
  out += format("{0:D2}", static_cast<int64_t>(std::fmod(s, 60)));
  if (underDotLength > 0) {
    // A float carries about seven digits; more decimals would only be noise
    // and would overflow the digit count.
    const int n = underDotLength < 9 ? underDotLength : 9;
    const double fraction = s - std::floor(s);
    const auto digits = static_cast<int64_t>(std::floor(fraction * std::pow(10.0, n)));
    out += format("." + std::string("{0:D") + std::to_string(n) + "}", digits);
  }
  return out;
}

std::string GetTimeString(std::chrono::nanoseconds time) {
  const int64_t ns = time.count();
  const int64_t days = ns / kNsPerDay;
  const int64_t hours = (ns / kNsPerHour) % 24;
  const int64_t minutes = (ns / kNsPerMinute) % 60;
  const int64_t seconds = (ns / kNsPerSecond) % 60;
  if (days >= 1) return format("{0:D2}:{1:D2}:{2:D2}", days, hours, minutes);
  if (hours == 0) return format("{0:D}:{1:D2}", minutes, seconds);
  return format("{0:D2}:{1:D2}:{2:D2}", hours, minutes, seconds);
}

int GetTimeSeconds(std::chrono::nanoseconds time) {
  return static_cast<int>((time.count() / kNsPerSecond) % 60);
}

float GetMSTime() {
  return plat::Engine::current().time();
}

std::string numberToOrdinary(int num, std::string_view color1, std::string_view color2, bool capital) {
  switch (num) {
    case 1:
      return format(capital ? "<color={0}>1</color><color={1}>ST</color>" : "<color={0}>1</color><color={1}>st</color>",
                    color1, color2);
    case 2:
      return format(capital ? "<color={0}>2</color><color={1}>ND</color>" : "<color={0}>2</color><color={1}>nd</color>",
                    color1, color2);
    case 3:
      return format(capital ? "<color={0}>3</color><color={1}>RD</color>" : "<color={0}>3</color><color={1}>rd</color>",
                    color1, color2);
    default:
      return format(
          capital ? "<color={0}>{1:N0}</color><color={2}>TH</color>" : "<color={0}>{1:N0}</color><color={2}>th</color>",
          color1, num, color2);
  }
}

std::string numberToOrdinary(int num, bool capital) {
  switch (num) {
    case 1: return capital ? "1ST" : "1st";
    case 2: return capital ? "2ND" : "2nd";
    case 3: return capital ? "3RD" : "3rd";
    default: return format(capital ? "{0}TH" : "{0}th", num);
  }
}

std::string getNumberSeqString(int num, bool highWord, std::string_view localCode) {
  if (localCode == "english") return num <= 0 ? "-th" : numberToOrdinary(num, highWord);
  if (localCode == "korean") return num <= 0 ? "-위" : format("{0}위", num);
  if (localCode == "japanese") return num <= 0 ? "-位" : format("{0}位", num);
  return {};
}

std::string getCostPrefix(std::string_view name) {
  if (name == "cash") return "[ffdd55]USD [-]";
  if (name == "coin") return "(c)";
  if (name == "ruby") return "(r)";
  if (name == "bucks") return "(b)";
  if (name == "isNotSale") return "Not sale";
  if (name == "isMaxUpgrade") return "Max";
  return {};
}

namespace detail {
void appendPair(std::string& out, std::string_view name, int32_t value, std::string_view colorName) {
  out +=
      colorName.empty() ? format("{0} {1}", name, value) : format("{0} <color={1}>{2}</color>", name, colorName, value);
}
}  // namespace detail

bool isRangeIn(std::string_view rangeString, int val) {
  size_t start = 0;
  while (start <= rangeString.size()) {
    size_t comma = rangeString.find(',', start);
    if (comma == std::string_view::npos) comma = rangeString.size();
    const std::string_view piece = rangeString.substr(start, comma - start);
    if (!piece.empty() && pieceHolds(piece, val)) return true;
    start = comma + 1;
  }
  return false;
}

ListWindow GetListWindow(int size, int windowSize, int windowPos) {
  if (windowSize >= size) return {0, size};
  const int b = windowPos - static_cast<int>(std::ceil(windowSize / 2.0));
  if (b < 0) return {0, windowSize};
  const int e = windowPos + static_cast<int>(std::floor(windowSize / 2.0));
  if (e - 1 < size) return {b, e};
  return {size - windowSize, size};
}

}  // namespace TqUtility
