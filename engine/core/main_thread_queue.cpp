// The main thread's queue of work posted from other threads.
#include "engine/core/main_thread_queue.h"

#include <utility>

namespace qv {

void MainThreadQueue::post(Work work) {
  if (!work) return;
  std::lock_guard lock(mutex_);
  work_.push_back(std::move(work));
}

size_t MainThreadQueue::drain() {
  Batch batch = take();
  return run(batch);
}

MainThreadQueue::Batch MainThreadQueue::take() {
  Batch batch;
  std::lock_guard lock(mutex_);
  batch.swap(work_);
  return batch;
}

size_t MainThreadQueue::run(Batch& batch) {
  size_t ran = 0;
  while (!batch.empty()) {
    Work work = std::move(batch.front());
    batch.pop_front();
    try {
      work();
    } catch (...) {
      // Put back what has not run, ahead of anything posted meanwhile, so nothing is lost or reordered.
      std::lock_guard lock(mutex_);
      for (auto it = batch.rbegin(); it != batch.rend(); ++it) work_.push_front(std::move(*it));
      batch.clear();
      throw;
    }
    ++ran;
  }
  return ran;
}

size_t MainThreadQueue::pending() const {
  std::lock_guard lock(mutex_);
  return work_.size();
}

void MainThreadQueue::clear() {
  std::deque<Work> dropped;
  {
    std::lock_guard lock(mutex_);
    dropped.swap(work_);
  }
  // Destroyed outside the lock: a captured object's destructor may post.
}

}  // namespace qv
