// The HTTP core of a real quorvain-server process, spoken to over raw sockets: slow and idle
// connections, caps, pipelining, malformed requests and stopping with slow sockets open.
#include <gtest/gtest.h>

#include <csignal>
#include <thread>

#include "tests/server/raw_client.h"
#include "tests/server/server_process.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

using namespace std::chrono_literals;
using test::RawConnection;
using test::RawReply;

// Puts a real server process under awkward traffic through raw sockets, which can send half a
// request, several at once or nothing at all. The fixture supplies the common flags and a folder
// that outlives each server of a test, so a second process can reopen the first one's database.
// Nearly every test holds some connections in a bad state and uses fetch on fresh ones to show
// that others are still served. Time limits are set short where the test waits for them and very
// long where they must not interfere.
const std::string whole_target = "/apis/apichat.php?accion=recuperamsg&lang=34";

// Most callers share the default device, which works because the fixture turns the rate limit off.
std::string post_target(const std::string& text, const std::string& idtel = "dev-a") {
    return "/apis/apichat.php?accion=insertamsg&nombre=Kiko&mensaje=" + text + "&idtel=" + idtel +
           "&fecha=1700000000&lang=34";
}

// One request on a fresh connection; status 0 when no reply came.
RawReply fetch(int port, const std::string& target, const std::string& source = "") {
    RawConnection c(port, source);
    if (!c.send(test::get_request(target, true))) return {};
    const auto replies = test::split_replies(c.receive(5s));
    return replies.empty() ? RawReply{} : replies.front();
}

class HttpCoreTest : public testing::Test {
protected:
    // Two threads are far fewer than the connections opened below, so a server that tied up a
    // thread for each one would stop answering.
    std::vector<std::string> args(std::vector<std::string> extra) {
        std::vector<std::string> all = {"--db", dir_.file("chat.db"), "--quiet", "--rate", "0", "--threads", "2"};
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }
    test::TempDir dir_;
};

// Each slow connection sends one header byte every 100 ms, well inside any per-read time-out:
// only a deadline for the whole request cuts them, while fresh clients keep being answered.
TEST_F(HttpCoreTest, SlowHeaderConnectionsAreCutAtTheRequestDeadlineWhileOthersAreServed) {
    test::ServerProcess server(args({"--request-timeout-ms", "700"}));
    const std::string header = "GET /apis/apichat.php?accion=recuperamsg&lang=34 HTTP/1.1\r\nHost: 127.0.0.1\r\nX-Slow: ";
    std::vector<RawConnection> slow;
    // Spread over four source addresses, 16 connections each, and none of them the one the fresh
    // requests use.
    for (int i = 0; i < 64; ++i) slow.emplace_back(server.port(), "127.0.0." + std::to_string(2 + i % 4));
    std::vector<bool> cut(slow.size(), false);
    int answered = 0;
    const auto started = std::chrono::steady_clock::now();
    for (std::size_t tick = 0; std::chrono::steady_clock::now() - started < 2500ms; ++tick) {
        // One more byte for each open connection per tick. In 2.5 seconds that is about 25 bytes,
        // not even the whole request line, so no request is ever complete. A failed send marks the
        // connection as cut.
        for (std::size_t i = 0; i < slow.size(); ++i)
            if (!cut[i]) cut[i] = !slow[i].send(std::string(1, (header + std::string(100, 'x'))[tick % 150]));
        if (fetch(server.port(), post_target("ping" + std::to_string(tick))).status == 200) ++answered;
        std::this_thread::sleep_for(100ms);
    }
    // A send can still succeed just after the other side has closed, so connections not marked yet
    // are asked directly.
    for (std::size_t i = 0; i < slow.size(); ++i) EXPECT_TRUE(cut[i] || slow[i].closed_within(0ms)) << i;
    EXPECT_GE(answered, 15);  // every fresh request of the loop, give or take a slow machine
    EXPECT_EQ(fetch(server.port(), whole_target).status, 200);
}

TEST_F(HttpCoreTest, IdleKeptConnectionsCloseAtTheIdleLimitAndSilentOnesAtTheRequestDeadline) {
    // All 300 connections come from one address, hence the raised cap. The two time limits differ
    // so that each kind of connection is closed by its own.
    test::ServerProcess server(args({"--keepalive-timeout", "1", "--request-timeout-ms", "400", "--max-per-address",
                                     "1000"}));
    std::vector<RawConnection> kept;
    for (int i = 0; i < 300; ++i) {
        kept.emplace_back(server.port());
        ASSERT_TRUE(kept.back().send(test::get_request(whole_target)));
        // Waits for one reply only: the connection stays open, so reading until its end would use
        // up the full 2 seconds.
        ASSERT_EQ(test::split_replies(kept.back().receive(2s, 1)).size(), 1u);  // answered and kept open
    }
    // Sends nothing at all, so the 400 ms request deadline applies to it and not the idle limit.
    RawConnection silent(server.port());
    const auto fresh = fetch(server.port(), whole_target);  // 300 idle connections do not delay it
    EXPECT_EQ(fresh.status, 200);
    EXPECT_TRUE(silent.closed_within(1500ms));
    for (auto& c : kept) EXPECT_TRUE(c.closed_within(2500ms));
}

struct CapCase {
    const char* name;
    std::vector<std::string> flags;
    std::string other_source;  // a connection from here is served (or not) while the cap is reached
    int other_status;
};

TEST_F(HttpCoreTest, ConnectionCapsRefuseWithRetryAfterAndFreeTheirPlace) {
    // The held connections use up the cap of 3. With the cap per address another source still gets
    // 200; with the global cap it is refused as well.
    const CapCase cases[] = {
        {"per address", {"--max-per-address", "3"}, "127.0.0.9", 200},
        {"global", {"--max-connections", "3"}, "127.0.0.9", 503},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        test::ServerProcess server(args(c.flags));
        std::vector<RawConnection> held;
        for (int i = 0; i < 3; ++i) {
            held.emplace_back(server.port());
            ASSERT_TRUE(held.back().send(test::get_request(whole_target)));
            // Reading the reply proves that the server has taken this connection in before the
            // next one is opened, so the cap is surely reached after three.
            ASSERT_EQ(test::split_replies(held.back().receive(2s, 1)).size(), 1u);
        }
        const RawReply over = fetch(server.port(), whole_target);
        EXPECT_EQ(over.status, 503);
        EXPECT_NE(over.head.find("Retry-After: "), std::string::npos) << over.head;
        EXPECT_EQ(fetch(server.port(), whole_target, c.other_source).status, c.other_status);
        held.pop_back();
        int status = 0;
        // Up to 100 tries, 20 ms apart, which gives the server about 2 seconds.
        for (int i = 0; i < 100 && status != 200; ++i) {  // until the server has seen the close
            status = fetch(server.port(), whole_target).status;
            if (status != 200) std::this_thread::sleep_for(20ms);
        }
        EXPECT_EQ(status, 200);
    }
}

// A post goes to the database and the fetch after it is answered from memory: the fetch must
// still wait for the post, and every reply comes back in the order of the requests.
TEST_F(HttpCoreTest, PipelinedRequestsAreAnsweredInOrder) {
    test::ServerProcess server(args({}));
    RawConnection c(server.port());
    // All five requests leave in a single send. Only the last asks for a close, which also lets
    // the receive below end without waiting out its time.
    ASSERT_TRUE(c.send(test::get_request(post_target("one")) + test::get_request(whole_target) +
                       test::get_request("/nowhere") + test::get_request(post_target("two")) +
                       test::get_request(whole_target, true)));
    const auto replies = test::split_replies(c.receive(5s));
    ASSERT_EQ(replies.size(), 5u);
    std::vector<int> codes;
    for (const auto& r : replies) codes.push_back(r.status);
    // The unknown path gets its 404 in place and does not end the connection.
    EXPECT_EQ(codes, (std::vector<int>{200, 200, 404, 200, 200}));
    EXPECT_EQ(replies[0].body, "ok: message 1 stored");
    EXPECT_NE(replies[1].body.find("\"msg\":\"one\""), std::string::npos);
    // The second post was already sent when this fetch was answered, so its text here would mean
    // it had overtaken the fetch.
    EXPECT_EQ(replies[1].body.find("\"msg\":\"two\""), std::string::npos);
    EXPECT_EQ(replies[3].body, "ok: message 2 stored");
    EXPECT_NE(replies[4].body.find("\"msg\":\"two\""), std::string::npos);
    EXPECT_NE(replies[4].head.find("Connection: close"), std::string::npos);
    EXPECT_TRUE(c.closed_within(1s));
}

TEST_F(HttpCoreTest, MalformedAndOversizedRequestsGetAReasonAndAClose) {
    struct Case {
        const char* name;
        std::string bytes;
        int status;
    };
    // The huge body declares 100000 bytes but sends 70000, so the 413 has to come before the body
    // is complete.
    const Case cases[] = {
        {"garbage", "HELLO THERE\r\n\r\n", 400},
        {"bad version", "GET / HTTP/7\r\n\r\n", 400},
        {"huge header", "GET / HTTP/1.1\r\nHost: x\r\nX-Big: " + std::string(9000, 'b') + "\r\n\r\n", 431},
        {"huge body", "GET / HTTP/1.1\r\nHost: x\r\nContent-Length: 100000\r\n\r\n" + std::string(70000, 'b'), 413},
    };
    test::ServerProcess server(args({}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new connection for each case, since the server closes the one it refuses; the process
        // stays the same, and the last check shows it still serves.
        RawConnection raw(server.port());
        raw.send(c.bytes);
        const auto replies = test::split_replies(raw.receive(3s, 1));
        ASSERT_EQ(replies.size(), 1u);
        EXPECT_EQ(replies[0].status, c.status);
        EXPECT_NE(replies[0].head.find("Connection: close"), std::string::npos);
    }
    EXPECT_EQ(fetch(server.port(), whole_target).status, 200);
}

TEST_F(HttpCoreTest, SigtermWithSlowAndIdleSocketsOpenExitsWithinTwoSecondsKeepingEveryAnsweredPost) {
    std::vector<std::string> answered;
    {
        // Both limits lie far beyond the length of the test, so only the stop can end the open
        // connections.
        test::ServerProcess server(args({"--request-timeout-ms", "60000", "--keepalive-timeout", "600"}));
        std::vector<RawConnection> open;
        for (int i = 0; i < 64; ++i) {
            open.emplace_back(server.port(), "127.0.0." + std::to_string(2 + i % 4));
            open.back().send("GET /apis/apichat.php?accion=recuperamsg HTTP/1.1\r\nHo");  // and never more
        }
        // These send a whole request, never read the reply and stay open.
        for (int i = 0; i < 64; ++i) {
            open.emplace_back(server.port(), "127.0.0.7");
            open.back().send(test::get_request(whole_target));
        }
        for (int i = 0; i < 40; ++i) {
            const std::string text = "kept" + std::to_string(i);
            if (fetch(server.port(), post_target(text)).status == 200) answered.push_back(text);
        }
        const auto before = std::chrono::steady_clock::now();
        EXPECT_EQ(server.stop(SIGTERM), 0);
        EXPECT_LT(std::chrono::steady_clock::now() - before, 2s);
    }
    // Also proves that the 128 open sockets did not keep a single post from being answered.
    ASSERT_EQ(answered.size(), 40u);
    // Uses the same folder, so it lists what the first process left in the database.
    test::ServerProcess again(args({}));
    const RawReply all = fetch(again.port(), whole_target);
    for (const auto& text : answered) EXPECT_NE(all.body.find("\"msg\":\"" + text + "\""), std::string::npos) << text;
}

}  // namespace
}  // namespace qv
