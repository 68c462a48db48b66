// The wall clock the creature's life clock reads: seconds since 1970-01-01 00:00 UTC.
//
// One small engine service, so that tests can set the time and move it on (two days away) without touching the
// machine's clock. By default it reads the system clock.
#pragma once
#include <chrono>
#include <functional>

namespace qv {
class Engine;
}

namespace game {

class WallClock {
 public:
  // Seconds since 1970-01-01 00:00 UTC, with fractions.
  double now() const { return (source ? source() : system()) + offset; }
  static double system() {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
  }
  std::function<double()> source;  // empty: the system clock
  double offset = 0.0;             // added to the source (a test's "two days later")
};

double wallSeconds(qv::Engine& engine);

}  // namespace game
