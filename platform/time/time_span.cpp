#include "platform/time/time_span.hpp"

#include <cmath>
#include <limits>

namespace plat {

namespace {

TimeSpan interval(double value, int64_t ticksPerUnit) {
  const double ticks = value * static_cast<double>(ticksPerUnit);
  if (std::isnan(ticks)) return TimeSpan{};
  // 2^63 is the first double beyond the range; casting it would be undefined.
  constexpr double kLimit = 9223372036854775808.0;
  if (ticks >= kLimit) return TimeSpan{std::numeric_limits<int64_t>::max()};
  if (ticks < -kLimit) return TimeSpan{std::numeric_limits<int64_t>::min()};
  return TimeSpan{static_cast<int64_t>(ticks)};
}

}  // namespace

TimeSpan TimeSpan::fromDays(double value) {
  return interval(value, kTicksPerDay);
}
TimeSpan TimeSpan::fromHours(double value) {
  return interval(value, kTicksPerHour);
}
TimeSpan TimeSpan::fromMinutes(double value) {
  return interval(value, kTicksPerMinute);
}
TimeSpan TimeSpan::fromSeconds(double value) {
  return interval(value, kTicksPerSecond);
}
TimeSpan TimeSpan::fromMilliseconds(double value) {
  return interval(value, kTicksPerMillisecond);
}

}  // namespace plat
