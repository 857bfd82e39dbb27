#pragma once
// A calendar date and time in ticks of 100 ns since 0001-01-01 00:00 in the
// proleptic Gregorian calendar, up to 9999-12-31 23:59:59.9999999, with the
// kind of clock it was read from. Comparisons and differences look at the
// ticks only, never at the kind (as the game's runtime does).
#include <compare>
#include <cstdint>
#include <optional>

#include "platform/time/time_span.hpp"

namespace plat {

struct DateTime {
  enum class Kind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

  static constexpr int64_t kMaxTicks = 3155378975999999999;  // 9999-12-31 23:59:59.9999999

  int64_t ticks = 0;
  Kind kind = Kind::Unspecified;

  // The given moment; nullopt when a part is out of its range (month 1-12,
  // day within the month, hour 0-23, minute and second 0-59, millisecond
  // 0-999, year 1-9999).
  static std::optional<DateTime> tryFromParts(int year, int month, int day, int hour = 0, int minute = 0,
                                              int second = 0, int millisecond = 0, Kind kind = Kind::Unspecified);
  // As tryFromParts; parts out of range are a programming error.
  static DateTime fromParts(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                            int millisecond = 0, Kind kind = Kind::Unspecified);
  static bool isLeapYear(int year);
  static int daysInMonth(int year, int month);

  int year() const;
  int month() const;
  int day() const;
  int hour() const { return static_cast<int>(ticks / TimeSpan::kTicksPerHour % 24); }
  int minute() const { return static_cast<int>(ticks / TimeSpan::kTicksPerMinute % 60); }
  int second() const { return static_cast<int>(ticks / TimeSpan::kTicksPerSecond % 60); }
  int millisecond() const { return static_cast<int>(ticks / TimeSpan::kTicksPerMillisecond % 1000); }
  // 0 for Sunday to 6 for Saturday.
  int dayOfWeek() const { return static_cast<int>((ticks / TimeSpan::kTicksPerDay + 1) % 7); }
  int dayOfYear() const;
  TimeSpan timeOfDay() const { return TimeSpan{ticks % TimeSpan::kTicksPerDay}; }
  // Midnight of the same day, same kind.
  DateTime date() const { return DateTime{ticks - ticks % TimeSpan::kTicksPerDay, kind}; }

  // The whole units and the fraction of one become ticks apart (the
  // fraction toward zero), so whole numbers of units stay exact. A result
  // outside the range is a programming error; it clamps to the range.
  DateTime addDays(double value) const;
  DateTime addHours(double value) const;
  DateTime addMinutes(double value) const;
  DateTime addSeconds(double value) const;
  DateTime addMilliseconds(double value) const;
  DateTime addTicks(int64_t value) const;
  DateTime add(TimeSpan span) const { return addTicks(span.ticks); }

  DateTime operator+(TimeSpan span) const { return add(span); }
  DateTime operator-(TimeSpan span) const { return addTicks(-span.ticks); }
  TimeSpan operator-(DateTime other) const { return TimeSpan{ticks - other.ticks}; }
  bool operator==(const DateTime& o) const { return ticks == o.ticks; }
  std::strong_ordering operator<=>(const DateTime& o) const { return ticks <=> o.ticks; }
};

}  // namespace plat
