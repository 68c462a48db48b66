// All writes of the store, in arrival order, on one thread: whatever is waiting is committed as
// one transaction, so a burst of posts costs one commit and nobody waits behind a luckier thread.
#pragma once

#include <condition_variable>
#include <exception>
#include <functional>
#include <future>
#include <mutex>
#include <thread>
#include <vector>

namespace qv {

class SqliteConnection;

class WriteQueue {
public:
    using Job = std::function<void(SqliteConnection&)>;
    // Called on the writer thread after each transaction with true when it committed, false when
    // it was rolled back (its jobs will be run again, or have failed).
    using AfterTransaction = std::function<void(bool committed)>;

    WriteQueue(SqliteConnection& db, AfterTransaction after);
    ~WriteQueue();  // finishes every job already queued
    WriteQueue(const WriteQueue&) = delete;
    WriteQueue& operator=(const WriteQueue&) = delete;

    // Runs `job` inside a transaction and returns once that transaction has committed. If the
    // batch fails, each of its jobs is run again alone, so only the job at fault throws.
    // A job must leave no trace outside the database until AfterTransaction reports a commit.
    void run(Job job);

private:
    struct Item {
        Job job;
        std::promise<void> done;
    };

    void loop();
    void process(std::vector<Item>& batch);
    std::exception_ptr transaction(Item* first, Item* last);

    SqliteConnection& db_;
    AfterTransaction after_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::vector<Item> pending_;
    bool stopping_ = false;
    std::thread thread_;
};

}  // namespace qv
