// All writes of the store, in arrival order, on one thread: whatever is waiting is committed as
// one transaction, so a burst of posts costs one commit and nobody waits behind a luckier thread.
// When the database cannot take writes (locked, full, unreachable) the writes fail at once for a
// short while instead of queueing up behind it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

class ChatBackend;

class WriteQueue {
public:
    using Job = std::function<void(ChatBackend&)>;
    // Called on the writer thread after each transaction with true when it committed, false when
    // it was rolled back (its jobs will be run again, or have failed).
    using AfterTransaction = std::function<void(bool committed)>;

    // `limit`: writes that may wait at once; more fail as unavailable.
    WriteQueue(ChatBackend& db, AfterTransaction after, std::size_t limit = 4096,
               std::chrono::milliseconds pause_after_unavailable = std::chrono::milliseconds(1000));
    ~WriteQueue();  // finishes every job already queued
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Runs `job` inside a transaction and returns once that transaction has committed. If the
    // batch fails, each of its jobs is run again alone, so only the job at fault throws; when the
    // database is unavailable every job of the batch throws DatabaseUnavailable, and so does
    // every write for the pause that follows. A job must leave no trace outside the database
    // until AfterTransaction reports a commit.
    void run(Job job);
    // The same without waiting: `done` is called on the writer thread with nothing once the job's
    // transaction has committed, else with the error. Throws DatabaseUnavailable at once (without
    // calling `done`) while the database is known to be unavailable or too many writes wait.
    // `done` must not wait for another write.
    using Done = std::function<void(std::exception_ptr)>;
    void submit(Job job, Done done);

private:
    struct Item {
        Job job;
        Done done;
    };

    void loop();
    void process(std::vector<Item>& batch);
    std::exception_ptr transaction(Item* first, Item* last);
    bool paused() const;

    ChatBackend& db_;
    AfterTransaction after_;
    std::size_t limit_;
    std::chrono::milliseconds pause_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Item> pending_;
    std::chrono::steady_clock::time_point unavailable_until_{};
    bool stopping_ = false;
    bool sleeping_ = false;  // the writer waits for work
    std::thread thread_;
};

}  // namespace qv
