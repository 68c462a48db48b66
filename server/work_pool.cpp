// The pool's threads take jobs in arrival order.
#include "server/work_pool.h"
#include "server/thread_name.h"

namespace qv {

// Starts at least one thread, each running loop(), which takes jobs that try_submit() queued. The
// mutex guards the queue and the stop flag, and stop() must not be called from a job, as a thread
// cannot join itself.
WorkPool::WorkPool(int threads, std::size_t queue_limit) : queue_limit_(queue_limit) {
    for (int i = 0; i < std::max(1, threads); ++i) threads_.emplace_back([this] {
            name_this_thread("qv-worker");
            loop();
        });
}

WorkPool::~WorkPool() { stop(); }

bool WorkPool::try_submit(std::function<void()> job) {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ || jobs_.size() >= queue_limit_) return false;
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
    return true;
}

void WorkPool::stop() {
    {
        std::lock_guard lock(mutex_);
        if (stopping_ && threads_.empty()) return;
        stopping_ = true;
    }
    wake_.notify_all();
    for (auto& t : threads_) t.join();
    threads_.clear();
}

void WorkPool::loop() {
    for (;;) {
        std::function<void()> job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
            // Empty here means stopping; while jobs remain, stopping threads keep taking them.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so other threads can submit and take jobs meanwhile. An exception
        // escaping the job would terminate the process.
        job();
    }
}

}  // namespace qv
