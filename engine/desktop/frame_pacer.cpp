// Frame cap.
#include "engine/desktop/frame_pacer.h"

namespace qv {

void FramePacer::frameShown() {
  if (interval_ <= 0) {
    next_ = -1.0;
    return;
  }
  double now = clock_();
  if (next_ < 0 || now - next_ > interval_) {
    // First frame, or far behind (a stall, a breakpoint): start counting slots from now rather than rushing.
    next_ = now + interval_;
    return;
  }
  if (now < next_) {
    sleep_(next_ - now);
    slept_ += next_ - now;
  }
  next_ += interval_;
}

}  // namespace qv
