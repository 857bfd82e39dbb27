#include "platform/time/clock.hpp"

#include <cassert>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace plat::clock {

namespace {

constexpr int64_t kUnixEpochTicks = 621355968000000000;    // 1970-01-01
constexpr int64_t kOADateEpochTicks = 599264352000000000;  // 1899-12-30
constexpr int64_t kOADateMinTicks = 31241376000000000;     // 0100-01-01
constexpr double kOADateMin = -657435.0;
constexpr double kOADateMax = 2958466.0;
constexpr int64_t kMillisPerDay = 86400000;
constexpr int64_t kMaxMillis = DateTime::kMaxTicks / TimeSpan::kTicksPerMillisecond + 1;
constexpr uint64_t kLocalFlag = uint64_t{1} << 63;
constexpr uint64_t kUtcFlag = uint64_t{1} << 62;
constexpr uint64_t kTicksMask = kUtcFlag - 1;
constexpr int64_t kTicksCeiling = int64_t{1} << 62;

struct TestSettings {
  std::mutex mutex;
  std::optional<DateTime> now;
  std::optional<TimeSpan> offset;
};

TestSettings& testSettings() {
  static TestSettings settings;
  return settings;
}

std::optional<TimeSpan> testOffset() {
  TestSettings& s = testSettings();
  std::lock_guard lock(s.mutex);
  return s.offset;
}

int64_t clampTicks(int64_t ticks) {
  if (ticks < 0) return 0;
  if (ticks > DateTime::kMaxTicks) return DateTime::kMaxTicks;
  return ticks;
}

int64_t floorDiv(int64_t a, int64_t b) {
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

// The device zone's offset in seconds at a moment in Unix seconds.
int64_t deviceOffsetSeconds(int64_t unixSeconds) {
  tzset();  // follows TZ as it is now, not as it was at the first call
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm parts{};
  if (localtime_r(&t, &parts) == nullptr) return 0;
  return parts.tm_gmtoff;
}

int64_t offsetTicksAtUtc(int64_t utcTicks) {
  if (const std::optional<TimeSpan> fixed = testOffset()) return fixed->ticks;
  const int64_t seconds = floorDiv(utcTicks - kUnixEpochTicks, TimeSpan::kTicksPerSecond);
  return deviceOffsetSeconds(seconds) * TimeSpan::kTicksPerSecond;
}

// The offset that turns a local time into UTC (UTC = local - offset).
int64_t offsetTicksForLocal(int64_t localTicks) {
  if (const std::optional<TimeSpan> fixed = testOffset()) return fixed->ticks;
  // Try the offsets in force a day before and a day after: the local time
  // is valid under one of them, or both (it occurs twice), or neither (it
  // fell into a gap). In the last two cases the runtime takes the offset
  // in force after the change: standard time after clocks go back,
  // daylight time after they go forward.
  const int64_t localSeconds = floorDiv(localTicks - kUnixEpochTicks, TimeSpan::kTicksPerSecond);
  const int64_t before = deviceOffsetSeconds(localSeconds - 86400);
  const int64_t after = deviceOffsetSeconds(localSeconds + 86400);
  const bool beforeHolds = deviceOffsetSeconds(localSeconds - before) == before;
  const bool afterHolds = deviceOffsetSeconds(localSeconds - after) == after;
  const int64_t chosen = (beforeHolds && !afterHolds) ? before : after;
  return chosen * TimeSpan::kTicksPerSecond;
}

void appendTwoDigits(std::string& out, int value) {
  out += static_cast<char>('0' + value / 10 % 10);
  out += static_cast<char>('0' + value % 10);
}

}  // namespace

DateTime nowUtc() {
  {
    TestSettings& s = testSettings();
    std::lock_guard lock(s.mutex);
    if (s.now) return DateTime{s.now->ticks, DateTime::Kind::Utc};
  }
  const auto sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
  const int64_t ticks =
      std::chrono::duration_cast<std::chrono::duration<int64_t, std::ratio<1, 10000000>>>(sinceEpoch).count();
  return DateTime{clampTicks(kUnixEpochTicks + ticks), DateTime::Kind::Utc};
}

DateTime nowLocal() {
  return toLocal(nowUtc());
}

DateTime today() {
  return nowLocal().date();
}

DateTime toUtc(DateTime local) {
  if (local.kind == DateTime::Kind::Utc) return local;
  return DateTime{clampTicks(local.ticks - offsetTicksForLocal(local.ticks)), DateTime::Kind::Utc};
}

DateTime toLocal(DateTime utc) {
  if (utc.kind == DateTime::Kind::Local) return utc;
  return DateTime{clampTicks(utc.ticks + offsetTicksAtUtc(utc.ticks)), DateTime::Kind::Local};
}

TimeSpan utcOffsetAt(DateTime utc) {
  return TimeSpan{offsetTicksAtUtc(utc.ticks)};
}

double toOADate(DateTime value) {
  int64_t ticks = value.ticks;
  if (ticks == 0) return 0.0;
  if (ticks < TimeSpan::kTicksPerDay) ticks += kOADateEpochTicks;
  assert(ticks >= kOADateMinTicks && "toOADate: dates before the year 100 have no OLE Automation form");
  if (ticks < kOADateMinTicks) return kOADateMin;
  int64_t millis = (ticks - kOADateEpochTicks) / TimeSpan::kTicksPerMillisecond;
  if (millis < 0) {
    const int64_t fraction = millis % kMillisPerDay;
    if (fraction != 0) millis -= (kMillisPerDay + fraction) * 2;
  }
  return static_cast<double>(millis) / kMillisPerDay;
}

std::optional<DateTime> fromOADate(double value) {
  if (!(value < kOADateMax) || !(value > kOADateMin)) return std::nullopt;
  int64_t millis = static_cast<int64_t>(value * kMillisPerDay + (value >= 0 ? 0.5 : -0.5));
  if (millis < 0) millis -= (millis % kMillisPerDay) * 2;
  millis += kOADateEpochTicks / TimeSpan::kTicksPerMillisecond;
  if (millis < 0 || millis >= kMaxMillis) return std::nullopt;
  return DateTime{millis * TimeSpan::kTicksPerMillisecond, DateTime::Kind::Unspecified};
}

int64_t toBinary(DateTime value) {
  switch (value.kind) {
    case DateTime::Kind::Utc: return static_cast<int64_t>(static_cast<uint64_t>(value.ticks) | kUtcFlag);
    case DateTime::Kind::Local: {
      // Stored as UTC so that reading it in another zone gives the same moment.
      int64_t stored = value.ticks - offsetTicksForLocal(value.ticks);
      if (stored < 0) stored += kTicksCeiling;
      return static_cast<int64_t>(static_cast<uint64_t>(stored) | kLocalFlag);
    }
    case DateTime::Kind::Unspecified: break;
  }
  return value.ticks;
}

std::optional<DateTime> tryFromBinary(int64_t data) {
  const uint64_t bits = static_cast<uint64_t>(data);
  if ((bits & kLocalFlag) != 0) {
    int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
    if (ticks > kTicksCeiling - TimeSpan::kTicksPerDay) ticks -= kTicksCeiling;  // a negative UTC time
    const int64_t offset = offsetTicksAtUtc(clampTicks(ticks));
    ticks += offset;
    if (ticks < 0) ticks += TimeSpan::kTicksPerDay;  // small times wrap to keep their time of day
    if (ticks < 0 || ticks > DateTime::kMaxTicks) return std::nullopt;
    return DateTime{ticks, DateTime::Kind::Local};
  }
  const int64_t ticks = static_cast<int64_t>(bits & kTicksMask);
  if (ticks > DateTime::kMaxTicks) return std::nullopt;
  return DateTime{ticks, (bits & kUtcFlag) != 0 ? DateTime::Kind::Utc : DateTime::Kind::Unspecified};
}

DateTime fromBinary(int64_t data) {
  return tryFromBinary(data).value_or(DateTime{});
}

DateTime fromUnixMicroseconds(int64_t microseconds) {
  constexpr int64_t kTicksPerMicrosecond = 10;
  constexpr int64_t kMinMicros = -kUnixEpochTicks / kTicksPerMicrosecond;
  constexpr int64_t kMaxMicros = (DateTime::kMaxTicks - kUnixEpochTicks) / kTicksPerMicrosecond;
  if (microseconds < kMinMicros) microseconds = kMinMicros;
  if (microseconds > kMaxMicros) microseconds = kMaxMicros;
  return DateTime{kUnixEpochTicks + microseconds * kTicksPerMicrosecond, DateTime::Kind::Utc};
}

DateTime fromUnixMilliseconds(int64_t milliseconds) {
  constexpr int64_t kMinMillis = -kUnixEpochTicks / TimeSpan::kTicksPerMillisecond;
  constexpr int64_t kMaxMillisSinceEpoch = (DateTime::kMaxTicks - kUnixEpochTicks) / TimeSpan::kTicksPerMillisecond;
  if (milliseconds < kMinMillis) milliseconds = kMinMillis;
  if (milliseconds > kMaxMillisSinceEpoch) milliseconds = kMaxMillisSinceEpoch;
  return DateTime{kUnixEpochTicks + milliseconds * TimeSpan::kTicksPerMillisecond, DateTime::Kind::Utc};
}

int64_t toUnixMilliseconds(DateTime value) {
  const DateTime utc = toUtc(value);
  return utc.ticks / TimeSpan::kTicksPerMillisecond - kUnixEpochTicks / TimeSpan::kTicksPerMillisecond;
}

std::string defaultText(DateTime value) {
  std::string out;
  out.reserve(19);
  appendTwoDigits(out, value.month());
  out += '/';
  appendTwoDigits(out, value.day());
  out += '/';
  const int year = value.year();
  appendTwoDigits(out, year / 100);
  appendTwoDigits(out, year % 100);
  out += ' ';
  appendTwoDigits(out, value.hour());
  out += ':';
  appendTwoDigits(out, value.minute());
  out += ':';
  appendTwoDigits(out, value.second());
  return out;
}

std::string isoText(DateTime value) {
  char buffer[40];
  std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02d.%07lld", value.year(), value.month(), value.day(),
                value.hour(), value.minute(), value.second(),
                static_cast<long long>(value.ticks % TimeSpan::kTicksPerSecond));
  std::string out = buffer;
  if (value.kind == DateTime::Kind::Utc) {
    out += 'Z';
  } else if (value.kind == DateTime::Kind::Local) {
    const int64_t offsetMinutes = offsetTicksForLocal(value.ticks) / TimeSpan::kTicksPerMinute;
    const int64_t magnitude = offsetMinutes < 0 ? -offsetMinutes : offsetMinutes;
    out += offsetMinutes < 0 ? '-' : '+';
    appendTwoDigits(out, static_cast<int>(magnitude / 60));
    out += ':';
    appendTwoDigits(out, static_cast<int>(magnitude % 60));
  }
  return out;
}

void setTestClock(std::optional<DateTime> utcNow) {
  TestSettings& s = testSettings();
  std::lock_guard lock(s.mutex);
  s.now = utcNow;
}

void setTestUtcOffset(std::optional<TimeSpan> offset) {
  TestSettings& s = testSettings();
  std::lock_guard lock(s.mutex);
  s.offset = offset;
}

}  // namespace plat::clock
