// Dates as the match-three profile keeps them: ticks of 100 ns since 0001-01-01 00:00:00 and a kind
// (unspecified, UTC, local), with the packed 64-bit form the stored profile uses, and the wall clock.
#pragma once
#include <cstdint>
#include <functional>
#include <string>

namespace qv {
class Platform;
}

namespace game {

enum class DateKind : uint8_t { Unspecified = 0, Utc = 1, Local = 2 };

struct DateTime {
  static constexpr int64_t kTicksPerSecond = 10'000'000;
  static constexpr int64_t kTicksPerDay = 86'400 * kTicksPerSecond;
  static constexpr int64_t kMaxTicks = 3'155'378'975'999'999'999;  // 9999-12-31 23:59:59.9999999
  static constexpr int64_t kUnixEpochTicks = 621'355'968'000'000'000;

  int64_t ticks = 0;  // local ticks for a Local date
  DateKind kind = DateKind::Unspecified;

  static DateTime make(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                       DateKind kind = DateKind::Unspecified);
  void parts(int& year, int& month, int& day, int& hour, int& minute, int& second) const;
  DateTime plusSeconds(int64_t s) const { return {ticks + s * kTicksPerSecond, kind}; }
  int64_t secondsUntil(const DateTime& later) const { return (later.ticks - ticks) / kTicksPerSecond; }
  std::string text() const;       // "2026-12-25 10:30:00"
  std::string shortDate() const;  // "2026-12-25"
  friend bool operator==(const DateTime&, const DateTime&) = default;
};

// The clock the profile reads: the UTC time now and the local offset in force at a moment. Tests and
// headless runs set it; by default it is the machine's clock and time zone.
struct WallClock {
  std::function<int64_t()> utcNowTicks;
  std::function<int64_t(int64_t utcTicks)> offsetAtUtc;  // local minus UTC, in ticks

  // The platform's wall clock (the machine's in a window; the virtual one, --epoch and `clock`, headless). The
  // platform must outlive the clock: it does, as the engine's services go before it.
  static WallClock of(qv::Platform& platform);
  static WallClock fixed(DateTime utcNow, int64_t offsetSeconds);
  DateTime nowUtc() const { return {utcNowTicks(), DateKind::Utc}; }
  DateTime nowLocal() const {
    int64_t u = utcNowTicks();
    return {u + offsetAtUtc(u), DateKind::Local};
  }
  // The offset for a local time: the offset at the UTC instant it names (found in two steps, which is right
  // away from the hour a clock change repeats or skips).
  int64_t offsetAtLocal(int64_t localTicks) const;
};

// The packed form: the low 62 bits hold the ticks, the top two the kind (bit 62 UTC, bit 63 local). A local
// time is packed as its UTC instant (wrapping below zero by 2^62) and unpacked back to local time.
int64_t packDate(const DateTime& d, const WallClock& clock);
DateTime unpackDate(int64_t packed, const WallClock& clock);

}  // namespace game
