// Work handed to the main thread from other threads (advert callbacks, device threads), run at one fixed point
// of the frame: what was posted before the frame began runs after input has been sampled, before the start
// steps (step 1 of the frame order in engine.h).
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

  // Main thread: runs what was posted before the call. Work posted while it runs (also by the work itself)
  // waits for the next drain, so a callback that re-posts itself cannot hold a frame hostage. When a piece of
  // work throws, the work not yet run goes back to the front of the queue, in order, and the exception goes on.
  size_t drain();

  // The frame loop's two halves of a drain: takes what has been posted so far, then runs it later in the
  // frame. Whatever another thread posts in between waits for the next frame, so which frame a piece of work
  // runs in never depends on how the threads happened to interleave.
  using Batch = std::deque<Work>;
  Batch take();
  size_t run(Batch& batch);

  size_t pending() const;
  // Drops everything queued without running it (the engine is going away).
  void clear();

 private:
  mutable std::mutex mutex_;
  std::deque<Work> work_;
};

}  // namespace qv
