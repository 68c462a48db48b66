// All writes of the store, in arrival order, on one thread: whatever is waiting is committed as
// one transaction, so a burst of posts costs one commit and nobody waits behind a luckier thread.
// When the database cannot take writes (locked, full, unreachable) the writes fail at once for a
// short while instead of queueing up behind it.
//
// With a database on this machine a caller that can spare a transaction's time (an event loop,
// between two rounds of events) may commit what waits itself instead of waking the writer thread:
// whoever finds the queue idle commits everything queued, its own writes and the others', and the
// writer thread only takes over while the database is busy, so nobody ever waits for its lock.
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
    // Lets callers commit themselves (see submit_here); only for a backend whose begin_now() is real.
    void allow_callers(bool allowed);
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
    // Runs `later` on the calling thread after the work ready now; false when this thread cannot.
    using Defer = std::function<bool(std::function<void()>)>;
    // As submit, for a caller that can commit itself a moment later: unless the writer thread
    // should take it (callers not allowed, the database busy of late, `defer` refusing), the job
    // waits on this thread for a commit_here() that `defer` schedules, one for all the jobs this
    // thread submits before it runs; `done` is then called on this thread. Throws as submit.
    void submit_here(Job job, Done done, const Defer& defer);

private:
    struct Item {
        Job job;
        Done done;
    };

    // The jobs a thread submitted for its own commit.
    struct Local {
        const WriteQueue* owner = nullptr;  // its commit_here() is scheduled
        std::vector<Item> items;
    };
    static thread_local Local local_;

    void loop();
    // Commits this thread's jobs, unless the writer thread is at work (it may be waiting for the
    // lock) or the database is busy: then the writer thread takes them. Waits only for another
    // caller's transaction, which never waits for the lock.
    void commit_here();
    void take(std::vector<Item>& batch);  // with mutex_ held
    std::vector<std::exception_ptr> process(std::vector<Item>& batch, bool begun);
    static void finish(std::vector<Item>& batch, const std::vector<std::exception_ptr>& outcome);
    enum class Begin { wait, now, done };  // begin() waiting for the lock, begin_now(), begun already
    std::exception_ptr transaction(Item* first, Item* last, Begin how);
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
    bool busy_ = false;      // a transaction runs (on the writer thread or a caller's)
    std::size_t held_here_ = 0;  // jobs waiting in callers' own batches
    std::mutex callers_mutex_;   // one caller's transaction at a time
    bool callers_allowed_ = false;
    std::chrono::steady_clock::time_point writer_only_until_{};  // the database was busy of late
    std::thread thread_;
};

}  // namespace qv
