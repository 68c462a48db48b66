// Civil dates to days and back (proleptic Gregorian calendar), the packed form, and the clocks.
#include "game/match3/date_time.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/platform.h"

namespace game {

namespace {

constexpr int64_t kTwo62 = int64_t{1} << 62;
constexpr uint64_t kLocalBit = uint64_t{1} << 63;
constexpr uint64_t kUtcBit = uint64_t{1} << 62;

// Days from 0001-01-01 to year-month-day.
int64_t daysFromCivil(int y, int m, int d) {
  // Years are counted from March, which puts the leap day last. January and February therefore
  // belong to the year before, and the comparison subtracts 1 for them.
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  // Day within the March-based year: 1 March gives 0, and 1 January, as month 10, gives (1530 + 2)
  // / 5 = 306. The 306 subtracted below thus makes 0001-01-01 day 0.
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 306;  // days since 0000-03-01, moved to 0001-01-01
}

// Undoes daysFromCivil step by step: the 400-year era of 146097 days, the year in it, the day of
// that year, then month and day.
void civilFromDays(int64_t z, int& y, int& m, int& d) {
  z += 306;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  // The corrections take out the leap days before dividing by 365, so the last day of a leap year
  // doesn't spill into the next.
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  y = static_cast<int>(yoe + era * 400 + (m <= 2));
}

}  // namespace

DateTime DateTime::make(int year, int month, int day, int hour, int minute, int second, DateKind kind) {
  int64_t days = daysFromCivil(year, month, day) - daysFromCivil(1, 1, 1);
  return {days * kTicksPerDay + ((hour * 60 + minute) * 60 + second) * kTicksPerSecond, kind};
}

void DateTime::parts(int& year, int& month, int& day, int& hour, int& minute, int& second) const {
  // Fractions of a second are cut off, not rounded.
  int64_t days = ticks / kTicksPerDay, rest = (ticks % kTicksPerDay) / kTicksPerSecond;
  civilFromDays(days + daysFromCivil(1, 1, 1), year, month, day);
  hour = static_cast<int>(rest / 3600);
  minute = static_cast<int>(rest / 60 % 60);
  second = static_cast<int>(rest % 60);
}

std::string DateTime::text() const {
  int y, mo, d, h, mi, s;
  parts(y, mo, d, h, mi, s);
  char buf[32];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", y, mo, d, h, mi, s);
  return buf;
}

std::string DateTime::shortDate() const { return text().substr(0, 10); }

WallClock WallClock::of(qv::Platform& platform) {
  WallClock c;
  c.utcNowTicks = [&platform] {
    // Microseconds, as a double holds them exactly for any date the game shows; clamped into the calendar.
    double us = std::floor(platform.wallClock() * 1e6);
    // A tick is 100 ns, hence ten per microsecond. A reading that isn't finite counts as the Unix
    // epoch.
    double ticks = static_cast<double>(DateTime::kUnixEpochTicks) + (std::isfinite(us) ? us : 0.0) * 10.0;
    return static_cast<int64_t>(std::clamp(ticks, 0.0, static_cast<double>(DateTime::kMaxTicks)));
  };
  c.offsetAtUtc = [&platform](int64_t utcTicks) -> int64_t {
    double seconds = static_cast<double>((utcTicks - DateTime::kUnixEpochTicks) / DateTime::kTicksPerSecond);
    return static_cast<int64_t>(platform.utcOffsetAt(seconds)) * DateTime::kTicksPerSecond;
  };
  return c;
}

WallClock WallClock::fixed(DateTime utcNow, int64_t offsetSeconds) {
  WallClock c;
  c.utcNowTicks = [utcNow] { return utcNow.ticks; };
  c.offsetAtUtc = [offsetSeconds](int64_t) { return offsetSeconds * DateTime::kTicksPerSecond; };
  return c;
}

int64_t WallClock::offsetAtLocal(int64_t localTicks) const {
  // The lookup wants a UTC instant but only local time is known, so local time stands in for it
  // first. At two hours ahead, 12:00 local gives a guess of 2 h, and the second lookup asks for
  // 10:00 UTC.
  int64_t guess = offsetAtUtc(localTicks);
  return offsetAtUtc(localTicks - guess);
}

int64_t packDate(const DateTime& d, const WallClock& clock) {
  // The low 62 bits hold the ticks and the top two the kind: none set for unspecified, bit 62 for
  // UTC, bit 63 for local.
  int64_t ticks = d.ticks & (kTwo62 - 1);
  switch (d.kind) {
    case DateKind::Unspecified: return ticks;
    case DateKind::Utc: return static_cast<int64_t>(static_cast<uint64_t>(ticks) | kUtcBit);
    case DateKind::Local: {
      // Local times are stored as their UTC instant, so unpacking under another offset yields the
      // same moment in that local time.
      int64_t utc = d.ticks - clock.offsetAtLocal(d.ticks);
      // Just after the first date, a zone ahead of UTC gives a negative instant. Wrapped by 2^62
      // it lies far above the largest date, which is how unpackDate recognises it.
      if (utc < 0) utc += kTwo62;
      return static_cast<int64_t>(static_cast<uint64_t>(utc & (kTwo62 - 1)) | kLocalBit);
    }
  }
  return ticks;
}

DateTime unpackDate(int64_t packed, const WallClock& clock) {
  uint64_t bits = static_cast<uint64_t>(packed);
  int64_t ticks = static_cast<int64_t>(bits & static_cast<uint64_t>(kTwo62 - 1));
  if (bits & kLocalBit) {
    // A UTC instant that wrapped below zero comes back above the largest date; unwrap it first.
    int64_t utc = ticks > DateTime::kMaxTicks ? ticks - kTwo62 : ticks;
    int64_t local = utc + clock.offsetAtUtc(utc);
    // Adding the offset can step outside the calendar at either end, so the result is held to its
    // limits.
    if (local < 0) local = 0;
    if (local > DateTime::kMaxTicks) local = DateTime::kMaxTicks;
    return {local, DateKind::Local};
  }
  if (bits & kUtcBit) return {ticks, DateKind::Utc};
  return {ticks, DateKind::Unspecified};
}

}  // namespace game
