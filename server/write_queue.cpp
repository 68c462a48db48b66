// The writer thread: take everything queued, begin, run the jobs, commit.
#include "server/write_queue.h"

#include "server/chat_backend.h"

#include <memory>

namespace qv {

namespace {
// Bounds how long the first job of a batch waits for the last one.
constexpr std::size_t max_batch = 256;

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
    : db_(db), after_(std::move(after)), limit_(limit), pause_(pause_after_unavailable), thread_([this] { loop(); }) {}

WriteQueue::~WriteQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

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

void WriteQueue::loop() {
    std::vector<Item> batch;
    for (;;) {
        bool refuse = false;
        {
            std::unique_lock lock(mutex_);
            sleeping_ = true;
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            sleeping_ = false;
            if (pending_.empty()) return;  // stopping, and nothing left to write
            if (pending_.size() <= max_batch) {
                batch.swap(pending_);
            } else {
                batch.assign(std::make_move_iterator(pending_.begin()),
                             std::make_move_iterator(pending_.begin() + max_batch));
                pending_.erase(pending_.begin(), pending_.begin() + max_batch);
            }
            refuse = paused();
        }
        if (refuse) {
            const auto error = std::make_exception_ptr(DatabaseUnavailable("the database is unavailable"));
            for (auto& item : batch) item.done(error);
        } else {
            process(batch);
        }
        batch.clear();
    }
}

void WriteQueue::process(std::vector<Item>& batch) {
    Item* first = batch.data();
    Item* last = first + batch.size();
    const auto error = transaction(first, last);
    if (error && is_unavailable(error)) {
        {
            std::lock_guard lock(mutex_);
            unavailable_until_ = std::chrono::steady_clock::now() + pause_;
        }
        for (Item* item = first; item != last; ++item) item->done(error);
        return;
    }
    if (error == nullptr || batch.size() == 1) {
        for (Item* item = first; item != last; ++item) item->done(error);
        return;
    }
    for (Item* item = first; item != last; ++item) item->done(transaction(item, item + 1));
}

std::exception_ptr WriteQueue::transaction(Item* first, Item* last) {
    try {
        db_.begin();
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
