#include "platform/time/clock.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>
#include <random>
#include <string>

namespace plat::clock {
namespace {

using Kind = DateTime::Kind;

DateTime utc(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return DateTime::fromParts(y, mo, d, h, mi, s, ms, Kind::Utc);
}
DateTime local(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return DateTime::fromParts(y, mo, d, h, mi, s, ms, Kind::Local);
}
DateTime plain(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, int ms = 0) {
  return DateTime::fromParts(y, mo, d, h, mi, s, ms);
}

// Fixes the zone (and optionally the clock) for one test and restores the device's.
class FixedZone : public testing::Test {
 protected:
  void TearDown() override {
    setTestUtcOffset(std::nullopt);
    setTestClock(std::nullopt);
  }
  static void zone(double hours) { setTestUtcOffset(TimeSpan::fromHours(hours)); }
};

// Runs a test under a POSIX TZ rule, which needs no zone database.
class DeviceZone : public testing::Test {
 protected:
  void SetUp() override {
    const char* old = std::getenv("TZ");
    hadTz_ = old != nullptr;
    if (hadTz_) oldTz_ = old;
    setenv("TZ", "PST8PDT,M3.2.0,M11.1.0", 1);
    tzset();
  }
  void TearDown() override {
    if (hadTz_) {
      setenv("TZ", oldTz_.c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  bool hadTz_ = false;
  std::string oldTz_;
};

TEST(OADate, KnownValues) {
  struct Case {
    DateTime date;
    double oaDate;
  };
  for (const Case& c : std::initializer_list<Case>{
           {plain(1899, 12, 30), 0.0},
           {plain(1900, 1, 1), 2.0},
           {plain(2000, 1, 1, 12), 36526.5},
           {plain(1899, 12, 30, 6), 0.25},
           {plain(1899, 12, 29, 6), -1.25},  // one day back, then six hours forward
           {plain(1899, 12, 29), -1.0},
           {plain(1800, 1, 1, 18), -36522.75},
           {plain(9999, 12, 31), 2958465.0},
           {plain(100, 1, 1), -657434.0},
       }) {
    EXPECT_EQ(toOADate(c.date), c.oaDate) << defaultText(c.date);
    const std::optional<DateTime> back = fromOADate(c.oaDate);
    ASSERT_TRUE(back) << c.oaDate;
    EXPECT_EQ(back->ticks, c.date.ticks) << c.oaDate;
    EXPECT_EQ(back->kind, Kind::Unspecified);
  }
  // The zero date and times on 0001-01-01 stand for 1899-12-30.
  EXPECT_EQ(toOADate(DateTime{}), 0.0);
  EXPECT_EQ(toOADate(DateTime{6 * TimeSpan::kTicksPerHour}), 0.25);
  // Whole milliseconds, toward zero.
  EXPECT_EQ(toOADate(plain(1899, 12, 30).addTicks(9999)), 0.0);
  EXPECT_EQ(fromOADate(-0.5)->ticks, plain(1899, 12, 30, 12).ticks);
}

TEST(OADate, RejectsValuesOutsideTheCalendar) {
  for (double value : {std::nan(""), std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                       2958466.0, -657435.0, 1e20, -1e20}) {
    EXPECT_FALSE(fromOADate(value)) << value;
  }
  EXPECT_TRUE(fromOADate(2958465.999));
  EXPECT_TRUE(fromOADate(-657434.999));
}

TEST(OADate, RoundTripsEveryMillisecond) {
  // Any time in whole milliseconds from 0100 to 9999 comes back exactly.
  std::mt19937_64 random(7);
  const int64_t first = plain(100, 1, 1).ticks / TimeSpan::kTicksPerMillisecond;
  const int64_t last = DateTime::kMaxTicks / TimeSpan::kTicksPerMillisecond;
  std::uniform_int_distribution<int64_t> pick(first, last);
  for (int i = 0; i < 100000; ++i) {
    const DateTime d{pick(random) * TimeSpan::kTicksPerMillisecond};
    const std::optional<DateTime> back = fromOADate(toOADate(d));
    ASSERT_TRUE(back);
    ASSERT_EQ(back->ticks, d.ticks) << defaultText(d) << " " << d.millisecond();
  }
  // Finer than a millisecond is rounded to the nearest one.
  EXPECT_EQ(fromOADate(0.5 / 86400000 * 1.01)->ticks, plain(1899, 12, 30).addMilliseconds(1).ticks);
  EXPECT_EQ(fromOADate(0.5 / 86400000 * 0.99)->ticks, plain(1899, 12, 30).ticks);
}

TEST_F(FixedZone, BinaryFormKnownShapes) {
  zone(9);
  const DateTime u = utc(2000, 1, 1);
  EXPECT_EQ(toBinary(u), 5242508834427387904);  // ticks | 1 << 62
  EXPECT_EQ(toBinary(plain(2000, 1, 1)), 630822816000000000);
  const int64_t localForm = toBinary(local(2000, 1, 1, 12));
  EXPECT_LT(localForm, 0);
  EXPECT_EQ(localForm, -8592549112854775808);  // UTC 03:00 with bit 63 set
  EXPECT_EQ(static_cast<uint64_t>(localForm) & ((uint64_t{1} << 62) - 1), utc(2000, 1, 1, 3).ticks);
}

TEST_F(FixedZone, BinaryFormRoundTrips) {
  zone(9);
  for (const DateTime d : {utc(2024, 6, 30, 23, 59, 59, 999), plain(1, 1, 1), plain(9999, 12, 31, 23, 59, 59, 999),
                           local(2024, 2, 29, 8, 15), local(1, 1, 1, 3)}) {
    const std::optional<DateTime> back = tryFromBinary(toBinary(d));
    ASSERT_TRUE(back) << isoText(d);
    EXPECT_EQ(back->ticks, d.ticks) << isoText(d);
    EXPECT_EQ(back->kind, d.kind) << isoText(d);
  }
  // A local time read in another zone is the same moment there.
  const int64_t stored = toBinary(local(2024, 1, 1, 12));
  zone(-7);
  EXPECT_EQ(fromBinary(stored), local(2023, 12, 31, 20));
  EXPECT_EQ(fromBinary(stored).kind, Kind::Local);
}

TEST(BinaryForm, RejectsTicksOutsideTheCalendar) {
  const int64_t tooLate = DateTime::kMaxTicks + 1;
  EXPECT_FALSE(tryFromBinary(tooLate));
  EXPECT_FALSE(tryFromBinary(tooLate | (int64_t{1} << 62)));
  const uint64_t lateLocal = static_cast<uint64_t>(DateTime::kMaxTicks + 10 * TimeSpan::kTicksPerDay);
  EXPECT_FALSE(tryFromBinary(static_cast<int64_t>((uint64_t{1} << 63) | lateLocal)));
  EXPECT_EQ(fromBinary(tooLate), DateTime{});
  EXPECT_EQ(fromBinary(tooLate).kind, Kind::Unspecified);
}

TEST_F(FixedZone, ConversionsAcrossMidnight) {
  zone(-7);
  EXPECT_EQ(toUtc(local(2024, 3, 10, 20)), utc(2024, 3, 11, 3));
  EXPECT_EQ(toUtc(local(2024, 3, 10, 20)).kind, Kind::Utc);
  EXPECT_EQ(toLocal(utc(2024, 3, 11, 3)), local(2024, 3, 10, 20));
  EXPECT_EQ(toLocal(utc(2024, 3, 11, 3)).kind, Kind::Local);
  EXPECT_EQ(toUtc(plain(2024, 3, 10, 20)), utc(2024, 3, 11, 3));      // unspecified counts as local here
  EXPECT_EQ(toLocal(plain(2024, 3, 11, 3)), local(2024, 3, 10, 20));  // and as UTC here
  EXPECT_EQ(toUtc(utc(2024, 1, 1)).ticks, utc(2024, 1, 1).ticks);
  EXPECT_EQ(toLocal(local(2024, 1, 1)).ticks, local(2024, 1, 1).ticks);

  zone(9);
  EXPECT_EQ(toLocal(utc(2024, 12, 31, 20)), local(2025, 1, 1, 5));
  EXPECT_EQ(toUtc(local(2025, 1, 1, 5)), utc(2024, 12, 31, 20));
  EXPECT_EQ(utcOffsetAt(utc(2024, 1, 1)), TimeSpan::fromHours(9));
  // The ends of the calendar hold.
  EXPECT_EQ(toLocal(DateTime{DateTime::kMaxTicks, Kind::Utc}).ticks, DateTime::kMaxTicks);
  EXPECT_EQ(toUtc(DateTime{0, Kind::Local}).ticks, 0);
}

TEST_F(FixedZone, TestClockDrivesNowAndToday) {
  setTestClock(utc(2024, 6, 30, 22, 30));
  zone(9);
  EXPECT_EQ(nowUtc(), utc(2024, 6, 30, 22, 30));
  EXPECT_EQ(nowUtc().kind, Kind::Utc);
  EXPECT_EQ(nowLocal(), local(2024, 7, 1, 7, 30));
  EXPECT_EQ(nowLocal().kind, Kind::Local);
  EXPECT_EQ(today(), local(2024, 7, 1));
  EXPECT_EQ(today().kind, Kind::Local);
  zone(-7);
  EXPECT_EQ(today(), local(2024, 6, 30));
  // UTC-7 reaches July 1 only at 07:00 UTC.
  setTestClock(utc(2024, 6, 30, 23, 59));
  EXPECT_EQ(today(), local(2024, 6, 30));
  setTestClock(utc(2024, 7, 1, 7, 0));
  EXPECT_EQ(today(), local(2024, 7, 1));
}

TEST(Clock, DeviceClockIsNow) {
  const int64_t before = static_cast<int64_t>(std::time(nullptr));
  const DateTime now = nowUtc();
  const int64_t after = static_cast<int64_t>(std::time(nullptr));
  EXPECT_EQ(now.kind, Kind::Utc);
  const int64_t seconds = toUnixMilliseconds(now) / 1000;
  EXPECT_GE(seconds, before - 1);
  EXPECT_LE(seconds, after + 1);
}

TEST_F(DeviceZone, DaylightSavingFollowsTheDeviceRules) {
  EXPECT_EQ(toLocal(utc(2024, 7, 1, 12)), local(2024, 7, 1, 5));  // PDT, UTC-7
  EXPECT_EQ(toLocal(utc(2024, 1, 1, 12)), local(2024, 1, 1, 4));  // PST, UTC-8
  EXPECT_EQ(utcOffsetAt(utc(2024, 7, 1)), TimeSpan::fromHours(-7));
  EXPECT_EQ(toUtc(local(2024, 3, 10, 3, 30)), utc(2024, 3, 10, 10, 30));
  // 02:30 on the spring-forward night never happens: daylight time applies.
  EXPECT_EQ(toUtc(local(2024, 3, 10, 2, 30)), utc(2024, 3, 10, 9, 30));
  // 01:30 on the fall-back night happens twice: standard time applies.
  EXPECT_EQ(toUtc(local(2024, 11, 3, 1, 30)), utc(2024, 11, 3, 9, 30));
  EXPECT_EQ(toUtc(local(2024, 11, 3, 0, 30)), utc(2024, 11, 3, 7, 30));
  // The binary form stores UTC through the same rules.
  EXPECT_EQ(fromBinary(toBinary(local(2024, 7, 1, 5))), local(2024, 7, 1, 5));
  EXPECT_EQ(isoText(local(2024, 7, 1, 5)), "2024-07-01T05:00:00.0000000-07:00");
}

TEST_F(FixedZone, UnixTime) {
  EXPECT_EQ(fromUnixMilliseconds(0), utc(1970, 1, 1));
  EXPECT_EQ(fromUnixMilliseconds(0).kind, Kind::Utc);
  EXPECT_EQ(fromUnixMilliseconds(-1), utc(1969, 12, 31, 23, 59, 59, 999));
  EXPECT_EQ(fromUnixMicroseconds(1700000000123456).ticks, 638355968001234560);
  EXPECT_EQ(toUnixMilliseconds(utc(2023, 11, 14, 22, 13, 20, 123)), 1700000000123);
  EXPECT_EQ(toUnixMilliseconds(fromUnixMicroseconds(-1)), -1);  // rounded down
  EXPECT_EQ(toUnixMilliseconds(fromUnixMilliseconds(-62135596800000)), -62135596800000);
  zone(9);
  EXPECT_EQ(toUnixMilliseconds(local(1970, 1, 1, 9)), 0);
  // Beyond the calendar: the ends.
  EXPECT_EQ(fromUnixMilliseconds(std::numeric_limits<int64_t>::max()).year(), 9999);
  EXPECT_EQ(fromUnixMicroseconds(std::numeric_limits<int64_t>::min()).ticks, 0);
}

TEST_F(FixedZone, Texts) {
  EXPECT_EQ(defaultText(plain(2024, 3, 5, 7, 8, 9)), "03/05/2024 07:08:09");
  EXPECT_EQ(defaultText(plain(1, 1, 1)), "01/01/0001 00:00:00");
  EXPECT_EQ(defaultText(local(2024, 12, 31, 23, 59, 59, 999)), "12/31/2024 23:59:59");
  EXPECT_EQ(isoText(utc(2024, 3, 5, 7, 8, 9).addTicks(1234567)), "2024-03-05T07:08:09.1234567Z");
  EXPECT_EQ(isoText(plain(999, 1, 2)), "0999-01-02T00:00:00.0000000");
  zone(9);
  EXPECT_EQ(isoText(local(2024, 3, 5)), "2024-03-05T00:00:00.0000000+09:00");
  zone(-3.5);
  EXPECT_EQ(isoText(local(2024, 3, 5)), "2024-03-05T00:00:00.0000000-03:30");
}

}  // namespace
}  // namespace plat::clock
