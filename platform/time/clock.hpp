#pragma once
// The device clock and time zone, and the stored forms of a date that the
// game's save files use, each exactly as the game's runtime computes them.
// Tests fix the clock and the zone with setTestClock and setTestUtcOffset.
#include <cstdint>
#include <optional>
#include <string>

#include "platform/time/date_time.hpp"
#include "platform/time/time_span.hpp"

namespace plat::clock {

// Now, as UTC (kind Utc) or as the device's local time (kind Local).
DateTime nowUtc();
DateTime nowLocal();
// Midnight of the local date, kind Local.
DateTime today();

// Local time to UTC with the device zone. Local and Unspecified values are
// read as local; a Utc value comes back unchanged. A local time that occurs
// twice (clocks turned back) counts as standard time, and one that never
// occurs (clocks turned forward) takes the offset in force after the change,
// as the runtime does. Results beyond the calendar clamp to its ends.
DateTime toUtc(DateTime local);
// UTC to local time. Utc and Unspecified values are read as UTC; a Local
// value comes back unchanged.
DateTime toLocal(DateTime utc);
// Local time minus UTC at the given UTC moment.
TimeSpan utcOffsetAt(DateTime utc);

// OLE Automation date: days since 1899-12-30 00:00 with the time of day in
// the fraction, counted in whole milliseconds toward zero. Before that day
// the whole part counts days backwards while the fraction still counts the
// time forwards: 1899-12-29 06:00 is -1.25. Values below one day (the ticks
// of 0001-01-01) read as that time on 1899-12-30, and 0 ticks give 0.
// Dates before 0100-01-01 have no such form: a programming error; they give
// -657435.0.
double toOADate(DateTime value);
// The date of an OLE Automation date, rounded to the millisecond (half away
// from zero), kind Unspecified. nullopt for NaN and for values outside
// (-657435, 2958466), the years 100 to 9999.
std::optional<DateTime> fromOADate(double value);

// The 64-bit form of DateTime.ToBinary: Unspecified is the ticks, Utc the
// ticks with bit 62 set, Local the UTC ticks (through the device zone) with
// bit 63 set, so a negative number.
int64_t toBinary(DateTime value);
// Reads any of the three forms back; a Local value is converted from its
// stored UTC to the device's local time. nullopt for ticks outside the
// calendar.
std::optional<DateTime> tryFromBinary(int64_t data);
// As tryFromBinary; data out of range gives DateTime{} (0001-01-01, Unspecified).
DateTime fromBinary(int64_t data);

// Unix time, kind Utc. Values beyond the calendar clamp to its ends.
DateTime fromUnixMicroseconds(int64_t microseconds);
DateTime fromUnixMilliseconds(int64_t milliseconds);
// Whole milliseconds since 1970-01-01 00:00 UTC, rounded down. Local and
// Unspecified values are read as local time (converted with toUtc).
int64_t toUnixMilliseconds(DateTime value);

// "MM/dd/yyyy HH:mm:ss", the invariant culture's text of a date.
std::string defaultText(DateTime value);
// "yyyy-MM-ddTHH:mm:ss.fffffff" followed by "Z" for Utc, the device zone's
// offset ("+09:00") for Local and nothing for Unspecified.
std::string isoText(DateTime value);

// While set, nowUtc() returns this moment (as kind Utc) instead of the
// device clock, and every clock function follows it.
void setTestClock(std::optional<DateTime> utcNow);
// While set, the local zone is this fixed offset from UTC (local minus UTC)
// instead of the device zone, with no daylight saving.
void setTestUtcOffset(std::optional<TimeSpan> offset);

}  // namespace plat::clock
