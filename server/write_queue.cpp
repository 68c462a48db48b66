// The writer thread, and callers committing in its place: take everything queued, begin, run the
// jobs, commit.
#include "server/write_queue.h"
#include "server/thread_name.h"

#include "server/chat_backend.h"

#include <algorithm>
#include <memory>

namespace qv {

namespace {
// Bounds how long the first job of a batch waits for the last one.
constexpr std::size_t max_batch = 256;
// Once another process held the database's lock, the writer thread takes every write this long.
constexpr auto writer_only_after_busy = std::chrono::milliseconds(5);
// A caller's commit that took longer than this (the disk is slow to take the log's pages) leaves
// the writes to the writer thread for a while, so the caller's other work does not wait again.
constexpr auto slow_commit = std::chrono::milliseconds(10);
constexpr auto writer_only_after_slow = std::chrono::seconds(1);

bool is_unavailable(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const DatabaseUnavailable&) {
        return true;
    } catch (...) {
        return false;
    }
}
}  // namespace

WriteQueue::WriteQueue(ChatBackend& db, AfterTransaction after, std::size_t limit,
                       std::chrono::milliseconds pause_after_unavailable)
    : db_(db), after_(std::move(after)), limit_(limit), pause_(pause_after_unavailable), thread_([this] {
          name_this_thread("qv-writer");
          loop();
      }) {}

WriteQueue::~WriteQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WriteQueue::allow_callers(bool allowed) {
    std::lock_guard lock(mutex_);
    callers_allowed_ = allowed;
}

thread_local WriteQueue::Local WriteQueue::local_;

bool WriteQueue::paused() const { return std::chrono::steady_clock::now() < unavailable_until_; }

void WriteQueue::run(Job job) {
    auto committed = std::make_shared<std::promise<void>>();
    std::future<void> done = committed->get_future();
    submit(std::move(job), [committed](std::exception_ptr error) {
        error ? committed->set_exception(error) : committed->set_value();
    });
    done.get();
}

void WriteQueue::submit(Job job, Done done) {
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        if (paused()) throw DatabaseUnavailable("the database is unavailable");
        if (pending_.size() >= limit_) throw DatabaseUnavailable("too many writes waiting");
        pending_.push_back({std::move(job), std::move(done)});
        wake = sleeping_;  // a busy writer takes it with the next batch: no wake-up needed
    }
    if (wake) wake_.notify_one();
}

void WriteQueue::submit_here(Job job, Done done, const Defer& defer) {
    bool here = false;
    bool wake = false;
    {
        std::lock_guard lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        if (now < unavailable_until_) throw DatabaseUnavailable("the database is unavailable");
        if (pending_.size() + held_here_ >= limit_) throw DatabaseUnavailable("too many writes waiting");
        here = callers_allowed_ && now >= writer_only_until_ && (local_.owner == nullptr || local_.owner == this);
        if (here) {
            ++held_here_;
        } else {
            pending_.push_back({std::move(job), std::move(done)});
            wake = sleeping_;
        }
    }
    if (here && local_.owner == nullptr) {
        if (defer([this] { commit_here(); })) {
            local_.owner = this;
        } else {
            std::lock_guard lock(mutex_);
            --held_here_;
            pending_.push_back({std::move(job), std::move(done)});
            wake = sleeping_;
            here = false;
        }
    }
    if (here) local_.items.push_back({std::move(job), std::move(done)});
    if (wake) wake_.notify_one();
}

void WriteQueue::commit_here() {
    std::vector<Item> batch;
    batch.swap(local_.items);
    local_.owner = nullptr;
    if (batch.empty()) return;
    std::vector<std::exception_ptr> outcome;
    {
        std::unique_lock callers(callers_mutex_);
        bool refuse = false;
        {
            std::lock_guard lock(mutex_);
            held_here_ -= batch.size();
            if (paused()) {
                refuse = true;
            } else if (busy_ || !pending_.empty() || std::chrono::steady_clock::now() < writer_only_until_) {
                // The writer thread is at work or has some waiting (which may take long, as a
                // prune): these join its next batch.
                pending_.insert(pending_.end(), std::make_move_iterator(batch.begin()),
                                std::make_move_iterator(batch.end()));
                batch.clear();
            } else {
                busy_ = true;
            }
        }
        if (batch.empty()) {
            wake_.notify_one();  // the writer thread takes them after what it is at
            return;
        }
        if (refuse) {
            outcome.assign(batch.size(), std::make_exception_ptr(DatabaseUnavailable("the database is unavailable")));
        } else {
            bool begun = false;
            try {
                begun = db_.begin_now();
            } catch (...) {
                outcome.assign(batch.size(), std::current_exception());
                std::lock_guard lock(mutex_);
                if (is_unavailable(outcome.front())) unavailable_until_ = std::chrono::steady_clock::now() + pause_;
            }
            if (outcome.empty() && !begun) {
                // Another process holds the lock: the writer thread, which may wait for it a
                // little, takes these jobs first and every write for a while.
                {
                    std::lock_guard lock(mutex_);
                    pending_.insert(pending_.begin(), std::make_move_iterator(batch.begin()),
                                    std::make_move_iterator(batch.end()));
                    busy_ = false;
                    writer_only_until_ = std::chrono::steady_clock::now() + writer_only_after_busy;
                }
                wake_.notify_one();
                return;
            }
            const auto started = std::chrono::steady_clock::now();
            if (outcome.empty()) outcome = process(batch, true);
            const auto finished = std::chrono::steady_clock::now();
            bool wake = false;
            {
                std::lock_guard lock(mutex_);
                busy_ = false;
                if (finished - started > slow_commit)
                    writer_only_until_ = std::max(writer_only_until_, finished + writer_only_after_slow);
                wake = !pending_.empty();
            }
            if (wake) wake_.notify_one();
        }
    }
    finish(batch, outcome);
}

// With mutex_ held.
void WriteQueue::take(std::vector<Item>& batch) {
    if (pending_.size() <= max_batch) {
        batch.swap(pending_);
    } else {
        batch.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.begin() + max_batch));
        pending_.erase(pending_.begin(), pending_.begin() + max_batch);
    }
}

void WriteQueue::loop() {
    std::vector<Item> batch;
    std::vector<std::exception_ptr> outcome;
    for (;;) {
        bool refuse = false;
        {
            std::unique_lock lock(mutex_);
            busy_ = false;
            sleeping_ = true;
            wake_.wait(lock, [this] { return !busy_ && (stopping_ || !pending_.empty()); });
            sleeping_ = false;
            if (pending_.empty()) return;  // stopping, and nothing left to write
            busy_ = true;
            take(batch);
            refuse = paused();
        }
        if (refuse)
            outcome.assign(batch.size(), std::make_exception_ptr(DatabaseUnavailable("the database is unavailable")));
        else
            outcome = process(batch, false);
        finish(batch, outcome);
        batch.clear();
    }
}

void WriteQueue::finish(std::vector<Item>& batch, const std::vector<std::exception_ptr>& outcome) {
    for (std::size_t i = 0; i < batch.size(); ++i) batch[i].done(outcome[i]);
}

// `begun`: the first transaction has begun already, on a caller's thread. Jobs run again alone
// after a failed batch begin there without waiting, and fail as unavailable when they cannot.
std::vector<std::exception_ptr> WriteQueue::process(std::vector<Item>& batch, bool begun) {
    Item* first = batch.data();
    Item* last = first + batch.size();
    const auto error = transaction(first, last, begun ? Begin::done : Begin::wait);
    if (error && is_unavailable(error)) {
        std::lock_guard lock(mutex_);
        unavailable_until_ = std::chrono::steady_clock::now() + pause_;
    }
    if (error == nullptr || batch.size() == 1 || is_unavailable(error))
        return std::vector<std::exception_ptr>(batch.size(), error);
    std::vector<std::exception_ptr> outcome;
    outcome.reserve(batch.size());
    for (Item* item = first; item != last; ++item)
        outcome.push_back(transaction(item, item + 1, begun ? Begin::now : Begin::wait));
    return outcome;
}

std::exception_ptr WriteQueue::transaction(Item* first, Item* last, Begin how) {
    if (how == Begin::now) {
        try {
            if (!db_.begin_now()) return std::make_exception_ptr(DatabaseUnavailable("the database is busy"));
        } catch (...) {
            return std::current_exception();
        }
    }
    try {
        if (how == Begin::wait) db_.begin();
        for (Item* item = first; item != last; ++item) item->job(db_);
        db_.commit();
    } catch (...) {
        const auto error = std::current_exception();
        db_.rollback();
        after_(false);
        return error;
    }
    after_(true);
    return nullptr;
}

}  // namespace qv
