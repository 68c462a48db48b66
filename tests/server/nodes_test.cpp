// Two quorvain-server processes on one PostgreSQL database, as behind one address: what is posted
// on one shows on the other, in one order on both, and a node killed with -9 loses no answered post.
#include <gtest/gtest.h>

#include <atomic>
#include <csignal>
#include <mutex>
#include <set>
#include <thread>

#include "tests/server/postgres_server.h"
#include "tests/server/raw_client.h"
#include "tests/server/server_process.h"

namespace qv {
namespace {

using namespace std::chrono_literals;
using test::RawConnection;
using test::RawReply;

// Checks that two server processes sharing one PostgreSQL database act as one chat, over real
// HTTP. The fixture makes a fresh database for each test and gives its URL to each process it
// starts, so that database is what joins them. A request is a target built by post or by hand,
// sent by fetch on a connection of its own, and texts reads the messages back out of the body.
// News of a commit takes a moment to cross over, so the tests retry or sleep before they read from
// the other node.
const std::string chat = "/apis/apichat.php?accion=";
const std::string whole_target = chat + "recuperamsg&lang=34";

// A connection that fails, or a reply without a complete header, gives status 0 instead of an
// exception, which the kill test relies on. Asking for a close lets receive end when the server
// hangs up, not after the full 10 s.
RawReply fetch(int port, const std::string& target) {
    RawConnection c(port);
    if (!c.send(test::get_request(target, true))) return {};
    const auto replies = test::split_replies(c.receive(10s));
    return replies.empty() ? RawReply{} : replies.front();
}

// The text goes into the URL as it is, so callers pass it already encoded, as in "come+talk".
std::string post(const std::string& text, const std::string& idtel) {
    return chat + "insertamsg&nombre=Kiko&mensaje=" + text + "&idtel=" + idtel + "&fecha=1700000000&lang=34";
}

// The "msg" values of a reply, in order.
std::vector<std::string> texts(const std::string& body) {
    std::vector<std::string> out;
    const std::string mark = "\"msg\":\"";
    for (auto at = body.find(mark); at != std::string::npos; at = body.find(mark, at + 1)) {
        const auto start = at + mark.size();
        // The value ends at the next quote and is not unescaped, which is enough for the plain
        // texts posted here.
        out.push_back(body.substr(start, body.find('"', start) - start));
    }
    return out;
}

class TwoNodesTest : public testing::Test {
protected:
    void SetUp() override {
        std::string why;
        auto* server = test::PostgresServer::get(&why);
        // Skipping in SetUp also keeps the test body from running, so no process starts without a
        // database.
        if (!server) GTEST_SKIP() << "PostgreSQL could not be started, so the tests of several nodes do not run: " << why;
        url_ = server->fresh_database();
        ASSERT_FALSE(url_.empty()) << "CREATE DATABASE failed";
    }
    std::vector<std::string> args() {
        // The tests post dozens of messages at full speed and then compare whole conversations, so
        // neither a posting rate nor a short history may interfere.
        return {"--db", url_, "--quiet", "--threads", "2", "--rate", "0", "--history", "10000"};
    }
    std::string url_;
};

TEST_F(TwoNodesTest, APostOnOneNodeShowsInThePollOfTheOtherAndBothKeepOneOrder) {
    test::ServerProcess a(args()), b(args());
    ASSERT_EQ(fetch(a.port(), post("first", "dev-a")).status, 200);
    // B hears of A's commit within milliseconds; the game's next poll comes 8 s later.
    RawReply held;
    for (int i = 0; i < 100 && texts(held.body).empty(); ++i) {
        if (i > 0) std::this_thread::sleep_for(10ms);
        held = fetch(b.port(), whole_target);  // B's client holds "first"
    }
    EXPECT_EQ(texts(held.body), std::vector<std::string>{"first"});

    const auto newest = [](const std::string& body, const std::string& key) {
        const std::string mark = "\"" + key + "\":\"";
        // The last occurrence belongs to the newest entry, since a conversation is listed oldest
        // first. The key must be present in the body.
        const auto at = body.rfind(mark) + mark.size();
        return body.substr(at, body.find('"', at) - at);
    };
    const std::string poll = chat + "recuperamsg&fecha=" + newest(held.body, "fecha") + "&ultid=" +
                             newest(held.body, "ID") + "&lang=34";
    ASSERT_EQ(fetch(a.port(), post("second", "dev-a")).status, 200);
    std::this_thread::sleep_for(300ms);  // far less than the game's 8 s between polls
    EXPECT_EQ(texts(fetch(b.port(), poll).body), std::vector<std::string>{"second"});

    // Posts to both at once: both nodes answer the same conversation, in the same order.
    std::vector<std::thread> posters;
    for (int node = 0; node < 2; ++node)
        posters.emplace_back([&, node] {
            const int port = node == 0 ? a.port() : b.port();
            for (int i = 0; i < 30; ++i)
                EXPECT_EQ(fetch(port, post("n" + std::to_string(node) + "m" + std::to_string(i), "dev-" +
                                                                                                      std::to_string(node)))
                              .status,
                          200);
        });
    for (auto& t : posters) t.join();
    std::this_thread::sleep_for(300ms);
    const auto on_a = texts(fetch(a.port(), whole_target).body);
    const auto on_b = texts(fetch(b.port(), whole_target).body);
    // "first" and "second" plus 30 posts to each of two nodes make 62. The set shows that none is
    // doubled, and comparing the vectors shows the same order on both.
    EXPECT_EQ(on_a.size(), 62u);
    EXPECT_TRUE(std::set<std::string>(on_a.begin(), on_a.end()).size() == 62u);
    EXPECT_EQ(on_a, on_b);
}

TEST_F(TwoNodesTest, PresenceAndInvitationsAnnouncedOnOneNodeShowOnTheOther) {
    test::ServerProcess a(args()), b(args());
    // The invited device is unknown when A takes this post. A shows it publicly only after
    // learning of the announcement made on B.
    ASSERT_EQ(fetch(a.port(), post("come+talk", "dev-a") + "&destino=dev-late").status, 200);
    ASSERT_EQ(fetch(b.port(), chat + "insertacliente&lang=34&nombre=Late&idtel=dev-late&fecha=1&online=1").status,
              200);
    std::this_thread::sleep_for(300ms);
    EXPECT_NE(fetch(a.port(), chat + "recuperaclientes&lang=34").body.find("dev-late"), std::string::npos);
    EXPECT_EQ(texts(fetch(a.port(), whole_target).body), std::vector<std::string>{"come+talk"});
}

TEST_F(TwoNodesTest, KillingEitherNodeWithSigkillLosesNoAnsweredPost) {
    for (const int victim : {0, 1}) {
        SCOPED_TRACE(victim);
        auto a = std::make_unique<test::ServerProcess>(args());
        auto b = std::make_unique<test::ServerProcess>(args());
        // The posters use these copied numbers, so they never touch the process objects while one
        // is being stopped.
        const int ports[2] = {a->port(), b->port()};
        std::mutex mutex;
        std::set<std::string> answered;
        std::atomic<bool> stop{false};
        std::vector<std::thread> posters;
        for (int node = 0; node < 2; ++node)
            posters.emplace_back([&, node] {
                for (int i = 0; !stop; ++i) {
                    // Both rounds use the same database, so the victim's number keeps one round's
                    // texts apart from the other's.
                    const std::string text = "v" + std::to_string(victim) + "n" + std::to_string(node) + "m" +
                                             std::to_string(i);
                    // Only a 200 is a promise. A post cut off by the kill may or may not be
                    // stored, and the test demands neither.
                    if (fetch(ports[node], post(text, "dev-" + std::to_string(node))).status == 200) {
                        std::lock_guard lock(mutex);
                        answered.insert(text);
                    }
                }
            });
        std::this_thread::sleep_for(400ms);
        (victim == 0 ? a : b)->stop(SIGKILL);
        std::this_thread::sleep_for(200ms);
        stop = true;
        for (auto& t : posters) t.join();
        auto& survivor = victim == 0 ? b : a;
        std::this_thread::sleep_for(300ms);
        test::ServerProcess fresh(args());  // a node started afterwards reads it all from the database
        for (const int port : {survivor->port(), fresh.port()}) {
            std::set<std::string> held;
            for (const auto& t : texts(fetch(port, whole_target).body)) held.insert(t);
            for (const auto& text : answered) EXPECT_EQ(held.count(text), 1u) << text << " on port " << port;
        }
        // Without this, a run in which hardly any post was answered would pass with nothing
        // checked.
        EXPECT_GT(answered.size(), 10u);
    }
}

}  // namespace
}  // namespace qv
