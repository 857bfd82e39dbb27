#include "platform/time/date_time.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/time/time_span.hpp"

namespace plat {
namespace {

using Kind = DateTime::Kind;

TEST(DateTime, PartsOfKnownDates) {
  struct Case {
    int year, month, day, hour, minute, second, millisecond;
    int64_t ticks;
    int dayOfWeek, dayOfYear;
  };
  for (const Case& c : std::initializer_list<Case>{
           {1, 1, 1, 0, 0, 0, 0, 0, 1, 1},
           {1970, 1, 1, 0, 0, 0, 0, 621355968000000000, 4, 1},
           {2000, 1, 1, 0, 0, 0, 0, 630822816000000000, 6, 1},
           {2000, 2, 29, 13, 45, 30, 250, 630874287302500000, 2, 60},
           {2000, 12, 31, 23, 59, 59, 999, 631139039999990000, 0, 366},
           {1900, 3, 1, 0, 0, 0, 0, 599317056000000000, 4, 60},
           {9999, 12, 31, 23, 59, 59, 999, 3155378975999990000, 5, 365},
       }) {
    const DateTime d = DateTime::fromParts(c.year, c.month, c.day, c.hour, c.minute, c.second, c.millisecond);
    SCOPED_TRACE(testing::Message() << c.year << "-" << c.month << "-" << c.day);
    EXPECT_EQ(d.ticks, c.ticks);
    EXPECT_EQ(d.year(), c.year);
    EXPECT_EQ(d.month(), c.month);
    EXPECT_EQ(d.day(), c.day);
    EXPECT_EQ(d.hour(), c.hour);
    EXPECT_EQ(d.minute(), c.minute);
    EXPECT_EQ(d.second(), c.second);
    EXPECT_EQ(d.millisecond(), c.millisecond);
    EXPECT_EQ(d.dayOfWeek(), c.dayOfWeek);
    EXPECT_EQ(d.dayOfYear(), c.dayOfYear);
  }
}

TEST(DateTime, LeapYearsAndInvalidParts) {
  EXPECT_TRUE(DateTime::isLeapYear(2000));
  EXPECT_TRUE(DateTime::isLeapYear(2024));
  EXPECT_FALSE(DateTime::isLeapYear(1900));
  EXPECT_FALSE(DateTime::isLeapYear(2100));
  EXPECT_FALSE(DateTime::isLeapYear(2023));
  EXPECT_EQ(DateTime::daysInMonth(2000, 2), 29);
  EXPECT_EQ(DateTime::daysInMonth(1900, 2), 28);
  EXPECT_TRUE(DateTime::tryFromParts(2000, 2, 29));
  EXPECT_FALSE(DateTime::tryFromParts(1900, 2, 29));
  EXPECT_FALSE(DateTime::tryFromParts(2023, 4, 31));
  EXPECT_FALSE(DateTime::tryFromParts(2023, 13, 1));
  EXPECT_FALSE(DateTime::tryFromParts(0, 1, 1));
  EXPECT_FALSE(DateTime::tryFromParts(10000, 1, 1));
  EXPECT_FALSE(DateTime::tryFromParts(2023, 1, 1, 24));
  EXPECT_FALSE(DateTime::tryFromParts(2023, 1, 1, 0, 60));
  EXPECT_FALSE(DateTime::tryFromParts(2023, 1, 1, 0, 0, 0, 1000));
  EXPECT_EQ(DateTime::tryFromParts(2023, 1, 1, 0, 0, 0, 0, Kind::Utc)->kind, Kind::Utc);
}

TEST(DateTime, EveryDayFollowsTheCalendar) {
  // Walk all days of the calendar: each is the day after the one before.
  DateTime d{0};
  int year = 1, month = 1, day = 1;
  for (int64_t n = 0; n < 3652059; ++n) {
    ASSERT_EQ(d.year(), year) << n;
    ASSERT_EQ(d.month(), month) << n;
    ASSERT_EQ(d.day(), day) << n;
    ASSERT_EQ(d.dayOfWeek(), (n + 1) % 7) << n;
    if (n % 997 == 0) {
      ASSERT_EQ(DateTime::fromParts(year, month, day).ticks, d.ticks) << n;
    }
    if (++day > DateTime::daysInMonth(year, month)) {
      day = 1;
      if (++month > 12) {
        month = 1;
        ++year;
      }
    }
    d.ticks += TimeSpan::kTicksPerDay;
  }
  EXPECT_EQ(year, 10000);
}

TEST(DateTime, DateAndDayDifferences) {
  const DateTime noon = DateTime::fromParts(2024, 2, 28, 12, 30, 0, 0, Kind::Local);
  EXPECT_EQ(noon.date(), DateTime::fromParts(2024, 2, 28));
  EXPECT_EQ(noon.date().kind, Kind::Local);
  EXPECT_EQ(noon.timeOfDay(), TimeSpan::fromMinutes(750));
  EXPECT_EQ((DateTime::fromParts(2024, 3, 1) - DateTime::fromParts(2024, 2, 28)).totalDays(), 2.0);
  EXPECT_EQ((DateTime::fromParts(2023, 3, 1) - DateTime::fromParts(2023, 2, 28)).totalDays(), 1.0);
  EXPECT_EQ((DateTime::fromParts(2001, 1, 1) - DateTime::fromParts(2000, 1, 1)).days(), 366);
  const TimeSpan lessThanADay = DateTime::fromParts(2024, 1, 2, 6) - DateTime::fromParts(2024, 1, 1, 7);
  EXPECT_EQ(lessThanADay.days(), 0);
  EXPECT_LT(lessThanADay.totalDays(), 1.0);
  // Comparisons ignore the kind.
  EXPECT_EQ(DateTime::fromParts(2024, 1, 1, 0, 0, 0, 0, Kind::Utc), DateTime::fromParts(2024, 1, 1));
  EXPECT_LT(DateTime::fromParts(2024, 1, 1), DateTime::fromParts(2024, 1, 1, 0, 0, 0, 1));
}

TEST(DateTime, AddingUnitsKeepsWholeTicks) {
  const DateTime start = DateTime::fromParts(2024, 12, 31, 22, 0, 0, 0, Kind::Utc);
  EXPECT_EQ(start.addHours(3), DateTime::fromParts(2025, 1, 1, 1));
  EXPECT_EQ(start.addHours(3).kind, Kind::Utc);
  EXPECT_EQ(start.addHours(-7), DateTime::fromParts(2024, 12, 31, 15));
  EXPECT_EQ(start.addDays(1.5), DateTime::fromParts(2025, 1, 2, 10));
  EXPECT_EQ(start.addDays(-365), DateTime::fromParts(2024, 1, 1, 22));
  EXPECT_EQ(start.addMinutes(90), DateTime::fromParts(2024, 12, 31, 23, 30));
  // Sub-millisecond amounts are kept, not rounded to the millisecond.
  EXPECT_EQ(start.addMilliseconds(1.5).ticks - start.ticks, 15000);
  EXPECT_EQ(start.addSeconds(0.1234567).ticks - start.ticks, 1234567);
  EXPECT_EQ(start.addSeconds(-1.5).ticks - start.ticks, -15000000);
  EXPECT_EQ((start + TimeSpan::fromHours(2)) - TimeSpan::fromHours(2), start);
  EXPECT_EQ(start.add(TimeSpan::fromDays(1)).day(), 1);
}

TEST(TimeSpan, PartsAndTotals) {
  const TimeSpan span = TimeSpan::fromSeconds(93784.567);  // 1 d 2 h 3 min 4.567 s
  EXPECT_EQ(span.days(), 1);
  EXPECT_EQ(span.hours(), 2);
  EXPECT_EQ(span.minutes(), 3);
  EXPECT_EQ(span.seconds(), 4);
  EXPECT_EQ(span.milliseconds(), 567);
  EXPECT_DOUBLE_EQ(span.totalSeconds(), 93784.567);
  EXPECT_DOUBLE_EQ(span.totalDays(), 93784.567 / 86400);

  const TimeSpan back = TimeSpan::fromSeconds(-5400);
  EXPECT_EQ(back.hours(), -1);
  EXPECT_EQ(back.minutes(), -30);
  EXPECT_EQ(back.totalHours(), -1.5);
  EXPECT_EQ(-back, TimeSpan::fromMinutes(90));
  EXPECT_LT(back, TimeSpan{});

  EXPECT_EQ(TimeSpan::fromMilliseconds(0.5).ticks, 5000);
  EXPECT_EQ(TimeSpan::fromSeconds(0.00000005).ticks, 0);  // half a tick, cut toward zero
  EXPECT_EQ(TimeSpan::fromSeconds(-0.00000019).ticks, -1);
  EXPECT_EQ(TimeSpan::fromSeconds(std::nan("")).ticks, 0);
  EXPECT_EQ(TimeSpan::fromDays(1e300).ticks, std::numeric_limits<int64_t>::max());
  EXPECT_EQ(TimeSpan::fromDays(-1e300).ticks, std::numeric_limits<int64_t>::min());
  TimeSpan sum;
  sum += TimeSpan::fromHours(1);
  sum -= TimeSpan::fromMinutes(15);
  EXPECT_EQ(sum.totalMinutes(), 45.0);
}

}  // namespace
}  // namespace plat
