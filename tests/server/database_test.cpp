// A real quorvain-server process while its database is locked by another process: fetches keep
// answering from memory, posts are refused at once without using up the player's allowance, and
// nothing answered is lost.
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <csignal>
#include <cstdio>
#include <thread>

#include "tests/server/raw_client.h"
#include "tests/server/server_process.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

using namespace std::chrono_literals;
using test::RawConnection;
using test::RawReply;

// Starts real server processes and, from the test's own process, locks or reads the SQLite file
// they use. The tests on locking and on a full disk share one pattern: note each text that was
// answered 200, cause trouble, start a new process on the same file and look for every noted text.
// The others check that a second server cannot share the file, and which address is stored for a
// player. Requests are built as plain targets and sent by fetch, one connection each.
const std::string chat = "/apis/apichat.php?accion=";

// Returns an empty reply when sending fails or nothing comes back in time, so a status check fails
// in the ordinary way instead of crashing the test.
RawReply fetch(int port, const std::string& target) {
    RawConnection c(port);
    if (!c.send(test::get_request(target, true))) return {};
    const auto replies = test::split_replies(c.receive(10s));
    return replies.empty() ? RawReply{} : replies.front();
}

// Only builds the target, fetch sends it. The text goes in as it is and must need no encoding.
std::string post(const std::string& text, const std::string& idtel) {
    return chat + "insertamsg&nombre=Kiko&mensaje=" + text + "&idtel=" + idtel + "&fecha=1700000000&lang=34";
}

// Cuts a string value out of the JSON without parsing it: in {"ID":"7"} the key ID gives 7. It
// ends at the next quote, so it suits ids and dates but not text with escaped quotes. With `last`
// it reads the final entry of the list, otherwise the first; a missing key gives an empty string.
std::string field(const std::string& body, const std::string& key, bool last) {
    const std::string mark = "\"" + key + "\":\"";
    const auto at = last ? body.rfind(mark) : body.find(mark);
    if (at == std::string::npos) return {};
    const auto start = at + mark.size();
    return body.substr(start, body.find('"', start) - start);
}

// Holds the database's write lock from this (other) process, as a long maintenance transaction
// or a stuck writer would: no other connection can write until it is released.
class DatabaseLock {
public:
    explicit DatabaseLock(const std::string& path) {
        sqlite3_open(path.c_str(), &db_);
        // IMMEDIATE takes the write lock here and now; a plain BEGIN would wait for the first
        // write.
        exec("BEGIN IMMEDIATE");
        // A real write inside the transaction, undone by the ROLLBACK in release().
        exec("CREATE TABLE IF NOT EXISTS held_by_test(x)");
    }
    ~DatabaseLock() { release(); }
    // May be called twice: the test releases by hand, and the destructor then finds db_ null and
    // does nothing.
    void release() {
        if (!db_) return;
        exec("ROLLBACK");
        sqlite3_close(db_);
        db_ = nullptr;
    }
    bool held() const { return ok_; }

private:
    // The call stands before `&& ok_`, so each statement still runs after an earlier one failed,
    // while a single failure keeps ok_ false for good.
    void exec(const char* sql) { ok_ = sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK && ok_; }
    sqlite3* db_ = nullptr;
    bool ok_ = true;
};

TEST(DatabaseLockTest, FetchesAnswerFromMemoryAndPostsFailFastWithoutUsingTheAllowance) {
    test::TempDir dir;
    const std::string db = dir.file("chat.db");
    // Five posts will exceed the history of 3, and the burst of 2 is what the refused posts must
    // not use up.
    const std::vector<std::string> args = {"--db", db, "--quiet", "--threads", "2", "--rate", "6", "--burst", "2",
                                           "--history", "3"};
    std::vector<std::string> answered;
    {
        test::ServerProcess server(args);
        for (int i = 0; i < 5; ++i) {
            const std::string text = "before" + std::to_string(i);
            // A different device for each post, so none of them runs into the allowance.
            ASSERT_EQ(fetch(server.port(), post(text, "dev-" + std::to_string(i))).status, 200);
            answered.push_back(text);
        }
        ASSERT_EQ(fetch(server.port(), chat + "insertacliente&lang=34&nombre=Kiko&idtel=dev-k&online=1").status, 200);
        const RawReply whole_before = fetch(server.port(), chat + "recuperamsg&lang=34");
        // Asks for what came after the first listed message; the one below asks from the last
        // message on, which has to give an empty list.
        const std::string since_first = chat + "recuperamsg&fecha=" + field(whole_before.body, "fecha", false) +
                                        "&ultid=" + field(whole_before.body, "ID", false) + "&lang=34";
        const std::string since_newest = chat + "recuperamsg&fecha=" + field(whole_before.body, "fecha", true) +
                                         "&ultid=" + field(whole_before.body, "ID", true) + "&lang=34";
        // Taken before the lock, so that replies under the lock can be compared byte for byte.
        const RawReply behind_before = fetch(server.port(), since_first);

        DatabaseLock lock(db);
        ASSERT_TRUE(lock.held());
        const auto locked_until = std::chrono::steady_clock::now() + 3s;
        int refused = 0;
        while (std::chrono::steady_clock::now() < locked_until) {
            EXPECT_EQ(fetch(server.port(), chat + "recuperamsg&lang=34").body, whole_before.body);
            EXPECT_EQ(fetch(server.port(), since_newest).body, "[]");
            EXPECT_EQ(fetch(server.port(), since_first).body, behind_before.body);
            EXPECT_NE(fetch(server.port(), chat + "recuperaclientes&lang=34").body.find("dev-k"), std::string::npos);
            // Timed around the whole exchange, connection included.
            const auto asked = std::chrono::steady_clock::now();
            const RawReply refusal = fetch(server.port(), post("during", "dev-x"));
            EXPECT_LT(std::chrono::steady_clock::now() - asked, 1s);  // not a busy wait of seconds
            EXPECT_EQ(refusal.status, 503);
            EXPECT_NE(refusal.head.find("Retry-After: "), std::string::npos);
            ++refused;
            std::this_thread::sleep_for(100ms);
        }
        EXPECT_GE(refused, 5);  // far more than the burst of 2 that dev-x is allowed
        lock.release();

        int status = 0;
        // At most 50 tries with 100 ms between them, so a server that never recovers fails the
        // test instead of hanging it.
        for (int i = 0; i < 50 && status != 200; ++i) {  // until the pause after the last failure is over
            status = fetch(server.port(), post("after", "dev-x")).status;
            if (status != 200) std::this_thread::sleep_for(100ms);
        }
        EXPECT_EQ(status, 200);
        // dev-x has now posted twice in a row, its full burst. Had the refusals been charged to
        // it, this post would be the one to suffer.
        EXPECT_EQ(fetch(server.port(), post("after2", "dev-x")).status, 200);  // the burst is whole
        answered.push_back("after");
        answered.push_back("after2");
        EXPECT_EQ(server.stop(SIGTERM), 0);
    }
    // A history of 100 lists every stored message, also those that had already dropped out of the
    // 3 kept before.
    test::ServerProcess again({"--db", db, "--quiet", "--history", "100"});
    const RawReply all = fetch(again.port(), chat + "recuperamsg&lang=34");
    for (const auto& text : answered) EXPECT_NE(all.body.find("\"msg\":\"" + text + "\""), std::string::npos) << text;
    // A refused post must not turn up later either: the sender was told it failed.
    EXPECT_EQ(all.body.find("\"msg\":\"during\""), std::string::npos);
}

TEST(DatabaseLockTest, ASecondServerOnTheSameFileRefusesToStart) {
    test::TempDir dir;
    test::ServerProcess first({"--db", dir.file("chat.db"), "--quiet"});
    // The constructor throws when the process does not come up, so the refusal arrives here as an
    // exception.
    EXPECT_THROW(test::ServerProcess second({"--db", dir.file("chat.db"), "--quiet"}), std::runtime_error);
    EXPECT_EQ(fetch(first.port(), chat + "recuperamsg&lang=34").status, 200);
}

// Reads the file directly, which is why the caller stops the server first. Without a row the
// result is "?", which equals none of the expected addresses.
std::string stored_address(const std::string& db, const std::string& idtel) {
    sqlite3* c = nullptr;
    sqlite3_open(db.c_str(), &c);
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(c, "SELECT address FROM players WHERE idtel = ?1", -1, &st, nullptr);
    sqlite3_bind_text(st, 1, idtel.c_str(), -1, SQLITE_TRANSIENT);
    // The text belongs to the statement, so it is copied into the string before the finalize
    // below.
    std::string out = sqlite3_step(st) == SQLITE_ROW ? reinterpret_cast<const char*>(sqlite3_column_text(st, 0)) : "?";
    sqlite3_finalize(st);
    sqlite3_close(c);
    return out;
}

// The address that keeps a polling player listed: behind a trusted proxy the one it forwarded,
// from anyone else the peer's own (a client cannot pass for another address).
// A disk that fills up while players post: the refused posts get 503 with Retry-After (not a 500,
// not a success), fetches keep answering, and every post that was answered 200 is there after a
// restart with room to write again.
TEST(FullDiskTest, PostsAreRefusedWithRetryAfterAndEveryAnsweredPostSurvives) {
    test::TempDir dir;
    const std::string db = dir.file("chat.db");
    std::vector<std::string> answered;
    // Makes each post large enough to fill the space soon: 192 * 1024 / 180 is about 1092, well
    // under the 4000 tries of the loop.
    const std::string padding(180, 'x');
    {
        // The second argument limits the space the process can write to. A rate of 0 lifts the
        // allowance, since five devices share all these posts.
        test::ServerProcess server({"--db", db, "--quiet", "--rate", "0", "--history", "5000"}, 192 * 1024);
        int refused = 0;
        for (int i = 0; i < 4000 && refused < 3; ++i) {
            const std::string text = "m" + std::to_string(i) + padding;
            const RawReply reply = fetch(server.port(), post(text, "dev-" + std::to_string(i % 5)));
            if (reply.status == 200) {
                answered.push_back(text);
                continue;
            }
            ASSERT_EQ(reply.status, 503) << "post " << i << ": " << reply.head;
            EXPECT_NE(reply.head.find("Retry-After: "), std::string::npos);
            ++refused;
            const RawReply list = fetch(server.port(), chat + "recuperamsg&lang=34");
            EXPECT_EQ(list.status, 200);
            // The list still holds the newest answered post, so a failed write has not disturbed
            // what is served from memory.
            EXPECT_NE(list.body.find("\"msg\":\"" + answered.back() + "\""), std::string::npos);
            std::this_thread::sleep_for(1100ms);  // past the pause after a failure: the next post tries again
        }
        ASSERT_EQ(refused, 3) << "the disk never filled after " << answered.size() << " posts";
        ASSERT_GT(answered.size(), 10u);
        std::printf("answered %zu posts before the disk filled\n", answered.size());
        // Killed, with no chance to write anything on the way out: what is found below was on disk
        // when it was answered.
        server.stop(SIGKILL);
    }
    // Started without the limit, so there is room to write again.
    test::ServerProcess again({"--db", db, "--quiet", "--history", "5000"});
    const RawReply all = fetch(again.port(), chat + "recuperamsg&lang=34");
    ASSERT_EQ(all.status, 200);
    int missing = 0;
    // Counts the lost texts and reports one number, where a check for each text could print
    // thousands of lines.
    for (const auto& text : answered) missing += all.body.find("\"msg\":\"" + text + "\"") == std::string::npos;
    EXPECT_EQ(missing, 0) << "of " << answered.size() << " answered posts";
    EXPECT_EQ(fetch(again.port(), post("room+again", "dev-1")).status, 200);
}

TEST(PlayerAddress, ForwardedForIsBelievedOnlyFromATrustedProxy) {
    struct Case {
        const char* name;
        std::vector<std::string> flags;
        std::string expected;
    };
    // The connection itself comes from the loopback address in all three cases; only the first
    // names it as the trusted proxy. The expected value there is the last entry of the header, the
    // one the nearest proxy adds, because earlier entries may have been written by the client.
    const Case cases[] = {
        {"trusted", {"--trusted-proxy", "127.0.0.1"}, "198.51.100.7"},
        {"not trusted", {"--trusted-proxy", "127.0.0.9"}, "127.0.0.1"},
        {"no proxy", {}, "127.0.0.1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        std::vector<std::string> args = {"--db", dir.file("chat.db"), "--quiet"};
        args.insert(args.end(), c.flags.begin(), c.flags.end());
        test::ServerProcess server(args);
        RawConnection raw(server.port());
        raw.send("GET " + chat + "insertacliente&lang=34&nombre=Kiko&idtel=dev-k&online=1 HTTP/1.1\r\nHost: x\r\n"
                 "X-Forwarded-For: 203.0.113.1, 198.51.100.7\r\nConnection: close\r\n\r\n");
        const auto replies = test::split_replies(raw.receive(5s));
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].status, 200);
        // Stopped before the file is read, so the player's row has been written by then.
        EXPECT_EQ(server.stop(SIGTERM), 0);
        EXPECT_EQ(stored_address(dir.file("chat.db"), "dev-k"), c.expected);
    }
}

}  // namespace
}  // namespace qv
