// Calendar dates and times of day from UTC seconds, with no dependence on the process's time zone.
#pragma once
#include <cstdint>
#include <string>

namespace qv {

struct LocalTime {
  int year = 1970;
  int month = 1;      // 1..12
  int day = 1;        // 1..31
  int hour = 0;       // 0..23
  int minute = 0;
  int second = 0;
  int weekday = 4;    // 0 is Sunday (1970-01-01 was a Thursday)
  int utcOffset = 0;  // seconds east of UTC
};

// The date and time `utcOffsetSeconds` east of UTC at `utcSeconds` since 1970-01-01 00:00 UTC (proleptic
// Gregorian calendar; seconds beyond about ±300 million years are clamped).
LocalTime civilTime(int64_t utcSeconds, int utcOffsetSeconds = 0);
// Whole seconds (rounded down) of a clock reading, clamped to about ±300 million years; 0 for NaN or infinity.
int64_t wholeSeconds(double seconds);
// "2023-11-14 22:13:20".
std::string formatLocalTime(const LocalTime& t);

}  // namespace qv
