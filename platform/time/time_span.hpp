#pragma once
// A signed length of time in ticks of 100 nanoseconds, with the arithmetic
// of the game's runtime (.NET 7 and later): conversions from a number of
// units keep whole ticks toward zero, and the total in a unit is the tick
// count divided by that unit's ticks.
#include <compare>
#include <cstdint>

namespace plat {

struct TimeSpan {
  static constexpr int64_t kTicksPerMillisecond = 10000;
  static constexpr int64_t kTicksPerSecond = kTicksPerMillisecond * 1000;
  static constexpr int64_t kTicksPerMinute = kTicksPerSecond * 60;
  static constexpr int64_t kTicksPerHour = kTicksPerMinute * 60;
  static constexpr int64_t kTicksPerDay = kTicksPerHour * 24;

  int64_t ticks = 0;

  static constexpr TimeSpan fromTicks(int64_t t) { return TimeSpan{t}; }
  // value × ticks per unit, cut toward zero. NaN gives zero and values
  // beyond the range clamp to its ends (the runtime would throw).
  static TimeSpan fromDays(double value);
  static TimeSpan fromHours(double value);
  static TimeSpan fromMinutes(double value);
  static TimeSpan fromSeconds(double value);
  static TimeSpan fromMilliseconds(double value);

  double totalDays() const { return static_cast<double>(ticks) / kTicksPerDay; }
  double totalHours() const { return static_cast<double>(ticks) / kTicksPerHour; }
  double totalMinutes() const { return static_cast<double>(ticks) / kTicksPerMinute; }
  double totalSeconds() const { return static_cast<double>(ticks) / kTicksPerSecond; }
  double totalMilliseconds() const { return static_cast<double>(ticks) / kTicksPerMillisecond; }

  // The parts of the span; all carry its sign (-1.5 h has hours -1, minutes -30).
  int days() const { return static_cast<int>(ticks / kTicksPerDay); }
  int hours() const { return static_cast<int>(ticks / kTicksPerHour % 24); }
  int minutes() const { return static_cast<int>(ticks / kTicksPerMinute % 60); }
  int seconds() const { return static_cast<int>(ticks / kTicksPerSecond % 60); }
  int milliseconds() const { return static_cast<int>(ticks / kTicksPerMillisecond % 1000); }

  constexpr TimeSpan operator+(TimeSpan o) const { return TimeSpan{ticks + o.ticks}; }
  constexpr TimeSpan operator-(TimeSpan o) const { return TimeSpan{ticks - o.ticks}; }
  constexpr TimeSpan operator-() const { return TimeSpan{-ticks}; }
  constexpr TimeSpan& operator+=(TimeSpan o) {
    ticks += o.ticks;
    return *this;
  }
  constexpr TimeSpan& operator-=(TimeSpan o) {
    ticks -= o.ticks;
    return *this;
  }
  constexpr bool operator==(const TimeSpan&) const = default;
  constexpr auto operator<=>(const TimeSpan&) const = default;
};

}  // namespace plat
