// The write queue with a caller committing its own writes: one transaction for all the writes a
// caller queued before its commit, on its own thread, and the writer thread taking over whenever
// the caller would have to wait for the database.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <atomic>
#include <future>
#include <mutex>
#include <stdexcept>
#include <thread>

#include "server/chat_store.h"
#include "server/sqlite_backend.h"
#include "server/write_queue.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

using namespace std::chrono_literals;

// Stands in for an event loop: keeps what is deferred until the test runs it.
struct Deferred {
    std::vector<std::function<void()>> later;
    bool accept = true;

    WriteQueue::Defer defer() {
        return [this](std::function<void()> fn) {
            if (!accept) return false;
            later.push_back(std::move(fn));
            return true;
        };
    }
    void run() {
        auto now = std::move(later);
        later.clear();
        for (auto& fn : now) fn();
    }
};

// What became of one write: its error (empty when it committed) and the thread that heard it.
struct Outcome {
    std::promise<std::exception_ptr> error;
    std::future<std::exception_ptr> heard = error.get_future();
    std::thread::id thread;

    WriteQueue::Done done() {
        return [this](std::exception_ptr e) {
            thread = std::this_thread::get_id();
            error.set_value(e);
        };
    }
    bool answered() { return heard.wait_for(0s) == std::future_status::ready; }
    std::exception_ptr wait() { return heard.wait_for(10s) == std::future_status::ready ? heard.get() : nullptr; }
};

NewMessage message(const std::string& text) {
    NewMessage m;
    m.nombre = "Kiko";
    m.msg = text;
    m.idtel = "d1";
    return m;
}

WriteQueue::Job insert(const std::string& text) {
    return [text](ChatBackend& db) { db.insert_message(message(text), system_now()); };
}

template <class E>
bool holds(const std::exception_ptr& error) {
    try {
        if (error) std::rethrow_exception(error);
    } catch (const E&) {
        return true;
    } catch (...) {
    }
    return false;
}

class WriteQueueTest : public ::testing::Test {
protected:
    test::TempDir dir;
    std::string path = dir.file("chat.db");
    SqliteBackend db{path, false};
    std::atomic<int> commits{0}, rollbacks{0};
    WriteQueue queue{db, [this](bool committed) { ++(committed ? commits : rollbacks); }, 4096, 300ms};
    Deferred loop;

    void SetUp() override { queue.allow_callers(true); }
};

TEST_F(WriteQueueTest, ACallerCommitsEverythingItQueuedInOneTransactionOnItsOwnThread) {
    Outcome a, b, bad, c;
    queue.submit_here(insert("one"), a.done(), loop.defer());
    queue.submit_here(insert("two"), b.done(), loop.defer());
    queue.submit_here([](ChatBackend&) { throw std::runtime_error("at fault"); }, bad.done(), loop.defer());
    queue.submit_here(insert("three"), c.done(), loop.defer());
    ASSERT_EQ(loop.later.size(), 1u) << "one commit for everything queued before it runs";
    EXPECT_FALSE(a.answered());
    EXPECT_EQ(db.message_count(), 0);

    loop.run();
    for (Outcome* ok : {&a, &b, &c}) {
        ASSERT_TRUE(ok->answered());
        EXPECT_EQ(ok->wait(), nullptr);
        EXPECT_EQ(ok->thread, std::this_thread::get_id());
    }
    ASSERT_TRUE(bad.answered());
    EXPECT_TRUE(holds<std::runtime_error>(bad.wait())) << "only the job at fault fails";
    EXPECT_EQ(db.message_count(), 3);
    EXPECT_EQ(db.all_after(0, 10).back().msg, "three");

    // The next round gets a commit of its own.
    Outcome d;
    queue.submit_here(insert("four"), d.done(), loop.defer());
    ASSERT_EQ(loop.later.size(), 1u);
    loop.run();
    EXPECT_EQ(d.wait(), nullptr);
    EXPECT_EQ(db.message_count(), 4);
}

TEST_F(WriteQueueTest, WhileAnotherProcessHoldsTheLockTheCallerHandsItsWritesToTheWriterThread) {
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &other), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);

    Outcome held;
    queue.submit_here(insert("held"), held.done(), loop.defer());
    loop.run();
    // The writer thread waits a little for the lock, then gives up: the caller never waited.
    EXPECT_TRUE(holds<DatabaseUnavailable>(held.wait()));
    EXPECT_NE(held.thread, std::this_thread::get_id());
    EXPECT_THROW(queue.submit_here(insert("refused"), Outcome().done(), loop.defer()), DatabaseUnavailable);
    EXPECT_TRUE(loop.later.empty());

    ASSERT_EQ(sqlite3_exec(other, "COMMIT", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(other);
    std::this_thread::sleep_for(400ms);  // past the pause, and past the writer thread's turn
    Outcome free;
    queue.submit_here(insert("free"), free.done(), loop.defer());
    loop.run();
    EXPECT_EQ(free.wait(), nullptr);
    EXPECT_EQ(free.thread, std::this_thread::get_id()) << "the caller commits again once the lock is free";
    EXPECT_EQ(db.message_count(), 1);
}

TEST_F(WriteQueueTest, TheWriterThreadCommitsWhenCallersMayNotOrCannotDefer) {
    struct Case {
        const char* name;
        bool allowed, defer_accepts;
    };
    for (const Case& c : {Case{"callers not allowed", false, true}, Case{"defer refuses", true, false}}) {
        SCOPED_TRACE(c.name);
        queue.allow_callers(c.allowed);
        loop.accept = c.defer_accepts;
        Outcome o;
        queue.submit_here(insert(c.name), o.done(), loop.defer());
        EXPECT_TRUE(loop.later.empty());
        EXPECT_EQ(o.wait(), nullptr);
        EXPECT_NE(o.thread, std::this_thread::get_id());
    }
    EXPECT_EQ(db.message_count(), 2);
}

TEST_F(WriteQueueTest, WhileTheWriterThreadIsAtWorkACallersWritesJoinItsNextBatch) {
    std::promise<void> release;
    std::promise<void> started;
    Outcome slow, own;
    queue.submit(
        [&, go = release.get_future().share()](ChatBackend& db) {
            started.set_value();
            go.wait();
            db.insert_message(message("slow"), system_now());
        },
        slow.done());
    started.get_future().wait();
    queue.submit_here(insert("own"), own.done(), loop.defer());
    loop.run();  // must not begin a second transaction on the writer's connection
    EXPECT_FALSE(own.answered());
    release.set_value();
    EXPECT_EQ(slow.wait(), nullptr);
    EXPECT_EQ(own.wait(), nullptr);
    EXPECT_NE(own.thread, std::this_thread::get_id());
    const auto all = db.all_after(0, 10);
    ASSERT_EQ(all.size(), 2u);
    EXPECT_EQ(all[0].msg, "slow");
    EXPECT_EQ(all[1].msg, "own");
}

// A commit that waits for the disk (or the network) would hold an event loop up: those stores
// keep every post on the writer thread.
TEST(ChatStoreCommits, PostsAreCommittedByTheCallerOnlyWhenCommitsDoNotWaitForTheDisk) {
    for (const bool sync_full : {false, true}) {
        SCOPED_TRACE(sync_full ? "synchronous full" : "normal");
        test::TempDir dir;
        ChatStore store(dir.file("chat.db"), sync_full);
        Deferred loop;
        store.commit_posts_on_caller(loop.defer());
        std::promise<std::thread::id> stored;
        store.add_message_async(message("hola"), system_now(), [&](std::exception_ptr error, const StoredMessage& m) {
            EXPECT_EQ(error, nullptr);
            EXPECT_EQ(m.msg, "hola");
            stored.set_value(std::this_thread::get_id());
        });
        EXPECT_EQ(loop.later.size(), sync_full ? 0u : 1u);
        loop.run();
        auto heard = stored.get_future();
        ASSERT_EQ(heard.wait_for(10s), std::future_status::ready);
        EXPECT_EQ(heard.get() == std::this_thread::get_id(), !sync_full);
        const auto held = store.newest("", 10);
        ASSERT_TRUE(held && held->size() == 1u) << "memory shows the post once it committed";
    }
}

}  // namespace
}  // namespace qv
