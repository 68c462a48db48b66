// Days to civil dates by the era arithmetic (400-year cycles of 146097 days), exact for days
// before 1970 too.
#include "engine/core/wall_clock.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace qv {

namespace {

int64_t floorDiv(int64_t a, int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

}  // namespace

LocalTime civilTime(int64_t utcSeconds, int utcOffsetSeconds) {
  // Clamped to about ±300 million years, so that the year fits an int and nothing below overflows.
  constexpr int64_t kLimit = INT64_C(10000000000000000);
  int64_t local = utcSeconds;
  if (local > kLimit) local = kLimit;
  if (local < -kLimit) local = -kLimit;
  local += utcOffsetSeconds;

  int64_t days = floorDiv(local, 86400);
  int64_t secondOfDay = local - days * 86400;
  LocalTime t;
  t.utcOffset = utcOffsetSeconds;
  t.hour = static_cast<int>(secondOfDay / 3600);
  t.minute = static_cast<int>(secondOfDay / 60 % 60);
  t.second = static_cast<int>(secondOfDay % 60);
  t.weekday = static_cast<int>((days + 4) - floorDiv(days + 4, 7) * 7);

  int64_t z = days + 719468;  // days since 0000-03-01
  int64_t era = floorDiv(z, 146097);
  int64_t dayOfEra = z - era * 146097;
  int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  int64_t mp = (5 * dayOfYear + 2) / 153;  // March is 0
  t.day = static_cast<int>(dayOfYear - (153 * mp + 2) / 5 + 1);
  t.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  t.year = static_cast<int>(yearOfEra + era * 400 + (t.month <= 2 ? 1 : 0));
  return t;
}

int64_t wholeSeconds(double seconds) {
  if (!std::isfinite(seconds)) return 0;
  return static_cast<int64_t>(std::floor(std::clamp(seconds, -1e16, 1e16)));
}

std::string formatLocalTime(const LocalTime& t) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d", t.year, t.month, t.day, t.hour, t.minute, t.second);
  return buf;
}

}  // namespace qv
