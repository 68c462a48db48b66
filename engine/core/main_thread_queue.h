// Work handed to the main thread from other threads (advert callbacks, device threads), run at one fixed point
// of the frame: after input has been sampled, before the start steps (step 3 of the frame order in engine.h).
#pragma once
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

namespace qv {

class MainThreadQueue {
 public:
  using Work = std::function<void()>;

  // Any thread. The work runs on the main thread in the next frame that is not paused, in posting order.
  void post(Work work);

  // Main thread, once a frame: runs what was posted before the drain began. Work posted while draining (also by
  // the work itself) waits for the next frame, so a callback that re-posts itself cannot hold a frame hostage.
  // When a piece of work throws, the work not yet run stays queued in order and the exception goes on.
  size_t drain();

  size_t pending() const;
  // Drops everything queued without running it (the engine is going away).
  void clear();

 private:
  mutable std::mutex mutex_;
  std::deque<Work> work_;
};

}  // namespace qv
