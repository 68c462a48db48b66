// The writer thread: take everything queued, BEGIN IMMEDIATE, run the jobs, COMMIT.
#include "server/write_queue.h"

#include "server/sqlite_connection.h"

namespace qv {

namespace {
// Bounds how long the first job of a batch waits for the last one.
constexpr std::size_t max_batch = 256;
}

WriteQueue::WriteQueue(SqliteConnection& db, AfterTransaction after)
    : db_(db), after_(std::move(after)), thread_([this] { loop(); }) {}

WriteQueue::~WriteQueue() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    wake_.notify_one();
    thread_.join();
}

void WriteQueue::run(Job job) {
    std::future<void> done;
    {
        std::lock_guard lock(mutex_);
        pending_.push_back({std::move(job), {}});
        done = pending_.back().done.get_future();
    }
    wake_.notify_one();
    done.get();
}

void WriteQueue::loop() {
    std::vector<Item> batch;
    for (;;) {
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !pending_.empty(); });
            if (pending_.empty()) return;  // stopping, and nothing left to write
            const std::size_t count = std::min(pending_.size(), max_batch);
            batch.assign(std::make_move_iterator(pending_.begin()), std::make_move_iterator(pending_.begin() + count));
            pending_.erase(pending_.begin(), pending_.begin() + count);
        }
        process(batch);
        batch.clear();
    }
}

void WriteQueue::process(std::vector<Item>& batch) {
    Item* first = batch.data();
    Item* last = first + batch.size();
    const auto error = transaction(first, last);
    if (error == nullptr || batch.size() == 1) {
        for (Item* item = first; item != last; ++item) error ? item->done.set_exception(error) : item->done.set_value();
        return;
    }
    for (Item* item = first; item != last; ++item) {
        if (const auto error = transaction(item, item + 1))
            item->done.set_exception(error);
        else
            item->done.set_value();
    }
}

std::exception_ptr WriteQueue::transaction(Item* first, Item* last) {
    try {
        db_.exec("BEGIN IMMEDIATE");
        for (Item* item = first; item != last; ++item) item->job(db_);
        db_.exec("COMMIT");
    } catch (...) {
        const auto error = std::current_exception();
        try {
            db_.exec("ROLLBACK");
        } catch (const SqliteError&) {
            // SQLite may have rolled back already
        }
        after_(false);
        return error;
    }
    after_(true);
    return nullptr;
}

}  // namespace qv
