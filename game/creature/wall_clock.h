// The wall clock the creature's life clock reads: seconds since 1970-01-01 00:00 UTC.
//
// It is the platform's wall clock (the machine's on the desktop; the virtual one, from `--epoch` and moved by
// the `clock` verb, headless). A test may put its own source in this engine service.
#pragma once
#include <functional>

namespace qv {
class Engine;
}

namespace game {

struct CreatureClock {
  std::function<double()> source;  // empty: the platform's wall clock
};

double wallSeconds(qv::Engine& engine);

}  // namespace game
