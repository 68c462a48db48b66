// A few threads for requests that must wait (for the database), fed by a bounded queue: when the
// queue is full a request is refused at once instead of waiting behind the others.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

class WorkPool {
public:
    WorkPool(int threads, std::size_t queue_limit);
    ~WorkPool();  // runs what is queued, then joins
    WorkPool(const WorkPool&) = delete;
    WorkPool& operator=(const WorkPool&) = delete;

    // False, without running `job`, when the queue is full or the pool is stopping.
    bool try_submit(std::function<void()> job);
    void stop();

private:
    void loop();

    std::size_t queue_limit_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<std::function<void()>> jobs_;
    bool stopping_ = false;
    std::vector<std::thread> threads_;
};

}  // namespace qv
