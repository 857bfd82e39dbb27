#include "platform/time/date_time.hpp"

#include <cassert>
#include <cmath>

namespace plat {

namespace {

constexpr int kDaysPer400Years = 146097;
constexpr int kDaysPer100Years = 36524;
constexpr int kDaysPer4Years = 1461;
constexpr int kDaysTo10000 = 3652059;  // days from 0001-01-01 to 10000-01-01

constexpr int kDaysToMonth365[13] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334, 365};
constexpr int kDaysToMonth366[13] = {0, 31, 60, 91, 121, 152, 182, 213, 244, 274, 305, 335, 366};

int64_t daysToYear(int year) {
  const int64_t y = year - 1;
  return y * 365 + y / 4 - y / 100 + y / 400;
}

struct CalendarDate {
  int year;
  int month;
  int day;
  int dayOfYear;  // 1-based
};

CalendarDate calendarDate(int64_t ticks) {
  int n = static_cast<int>(ticks / TimeSpan::kTicksPerDay);
  const int y400 = n / kDaysPer400Years;
  n -= y400 * kDaysPer400Years;
  int y100 = n / kDaysPer100Years;
  if (y100 == 4) y100 = 3;  // the last day of a 400-year cycle
  n -= y100 * kDaysPer100Years;
  const int y4 = n / kDaysPer4Years;
  n -= y4 * kDaysPer4Years;
  int y1 = n / 365;
  if (y1 == 4) y1 = 3;  // the last day of a leap 4-year cycle
  n -= y1 * 365;
  CalendarDate date;
  date.year = y400 * 400 + y100 * 100 + y4 * 4 + y1 + 1;
  date.dayOfYear = n + 1;
  const int* table = DateTime::isLeapYear(date.year) ? kDaysToMonth366 : kDaysToMonth365;
  int month = 1;
  while (n >= table[month]) ++month;
  date.month = month;
  date.day = n - table[month - 1] + 1;
  return date;
}

int64_t clampTicks(int64_t ticks) {
  if (ticks < 0) return 0;
  if (ticks > DateTime::kMaxTicks) return DateTime::kMaxTicks;
  return ticks;
}

}  // namespace

bool DateTime::isLeapYear(int year) {
  return year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
}

int DateTime::daysInMonth(int year, int month) {
  assert(month >= 1 && month <= 12 && "daysInMonth: month must be 1 to 12");
  const int* table = isLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  return table[month] - table[month - 1];
}

std::optional<DateTime> DateTime::tryFromParts(int year, int month, int day, int hour, int minute, int second,
                                               int millisecond, Kind kind) {
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > daysInMonth(year, month)) {
    return std::nullopt;
  }
  if (hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59 || millisecond < 0 ||
      millisecond > 999) {
    return std::nullopt;
  }
  const int* table = isLeapYear(year) ? kDaysToMonth366 : kDaysToMonth365;
  const int64_t days = daysToYear(year) + table[month - 1] + day - 1;
  const int64_t ticks = days * TimeSpan::kTicksPerDay + hour * TimeSpan::kTicksPerHour +
                        minute * TimeSpan::kTicksPerMinute + second * TimeSpan::kTicksPerSecond +
                        millisecond * TimeSpan::kTicksPerMillisecond;
  return DateTime{ticks, kind};
}

DateTime DateTime::fromParts(int year, int month, int day, int hour, int minute, int second, int millisecond,
                             Kind kind) {
  const std::optional<DateTime> result = tryFromParts(year, month, day, hour, minute, second, millisecond, kind);
  assert(result && "DateTime::fromParts: a part is out of range");
  return result.value_or(DateTime{0, kind});
}

int DateTime::year() const {
  return calendarDate(ticks).year;
}
int DateTime::month() const {
  return calendarDate(ticks).month;
}
int DateTime::day() const {
  return calendarDate(ticks).day;
}
int DateTime::dayOfYear() const {
  return calendarDate(ticks).dayOfYear;
}

DateTime DateTime::addTicks(int64_t value) const {
  const bool inRange = value <= kMaxTicks - ticks && value >= -ticks;
  assert(inRange && "DateTime::addTicks: the result is outside 0001-01-01 to 9999-12-31");
  if (!inRange) return DateTime{value > 0 ? kMaxTicks : 0, kind};
  return DateTime{ticks + value, kind};
}

namespace {

DateTime addUnits(const DateTime& base, double value, int64_t maxUnits, int64_t ticksPerUnit) {
  const bool inRange = !std::isnan(value) && std::fabs(value) <= static_cast<double>(maxUnits);
  assert(inRange && "DateTime: the amount to add is outside the calendar's range");
  if (!inRange) {
    return DateTime{std::isnan(value) ? base.ticks : (value > 0 ? DateTime::kMaxTicks : 0), base.kind};
  }
  const double whole = std::trunc(value);
  const double fraction = value - whole;
  const int64_t ticks = static_cast<int64_t>(whole) * ticksPerUnit + static_cast<int64_t>(fraction * ticksPerUnit);
  const int64_t sum = base.ticks + ticks;
  assert(sum == clampTicks(sum) && "DateTime: the result is outside 0001-01-01 to 9999-12-31");
  return DateTime{clampTicks(sum), base.kind};
}

}  // namespace

DateTime DateTime::addDays(double value) const {
  return addUnits(*this, value, kDaysTo10000, TimeSpan::kTicksPerDay);
}

DateTime DateTime::addHours(double value) const {
  return addUnits(*this, value, int64_t{kDaysTo10000} * 24, TimeSpan::kTicksPerHour);
}

DateTime DateTime::addMinutes(double value) const {
  return addUnits(*this, value, int64_t{kDaysTo10000} * 24 * 60, TimeSpan::kTicksPerMinute);
}

DateTime DateTime::addSeconds(double value) const {
  return addUnits(*this, value, int64_t{kDaysTo10000} * 24 * 3600, TimeSpan::kTicksPerSecond);
}

DateTime DateTime::addMilliseconds(double value) const {
  return addUnits(*this, value, int64_t{kDaysTo10000} * 24 * 3600 * 1000, TimeSpan::kTicksPerMillisecond);
}

}  // namespace plat
