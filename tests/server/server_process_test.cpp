// A real quorvain-server process on 127.0.0.1, spoken to with the game client's request layouts.
#include <gtest/gtest.h>

#include <httplib.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <thread>

#include "server/text_rules.h"
#include "tests/server/server_process.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

// Runs a spawned server over HTTP and checks its replies, the stored conversation, the log file
// and what survives a restart. Each test starts a ServerProcess with the fixture's args(), points
// one or more ChatClients at its port, and compares the JSON that comes back. The fixture's
// directory holds the database and the log, so a second server started in the same test continues
// on the first one's data. Log checks come after stop(), which waits for the process to end.
struct Reply {
    int status = 0;  // 0: no answer
    std::string body;
    std::string retry_after;
};

// Builds requests exactly as the game's chat routines lay them out.
class ChatClient {
public:
    // idtel goes into the request target as it stands, unlike nick and text, so it must hold only
    // characters that are legal in a URL: no spaces, '&' or '#'.
    ChatClient(int port, std::string idtel) : http_("127.0.0.1", port), idtel_(std::move(idtel)) {
        http_.set_url_encode(false);  // the game encodes typed text itself and sends the rest verbatim
        http_.set_keep_alive(true);
    }

    // The target must already be encoded. A transport failure gives a default Reply, so status 0
    // cannot be confused with an HTTP status; retry_after is empty when the header is absent.
    Reply get(const std::string& target) {
        const auto result = http_.Get(target.c_str());
        if (!result) return {};
        return {result->status, result->body, result->get_header_value("Retry-After")};
    }

    Reply announce(const std::string& nick, int online) {
        return get("/apis/apichat.php?accion=insertacliente&lang=34&nombre=" + url_encode_typed(nick) +
                   "&idtel=" + idtel_ + "&fecha=1700000000&online=" + std::to_string(online) + "&lat=0&lon=0");
    }

    Reply post(const std::string& nick, const std::string& text) {
        return get("/apis/apichat.php?accion=insertamsg&nombre=" + url_encode_typed(nick) +
                   "&mensaje=" + url_encode_typed(text) + "&idtel=" + idtel_ + "&fecha=1700000000&lang=34");
    }

    nlohmann::json whole() { return parse(get("/apis/apichat.php?accion=recuperamsg&lang=34")); }

    // The poll with the since-point of the newest message held.
    nlohmann::json poll(const nlohmann::json& newest) {
        // With no message held, both parameters are still sent, but empty. The server sends fecha
        // and ID as JSON strings; get<std::string>() would throw on numbers.
        const std::string fecha = newest.is_null() ? "" : newest["fecha"].get<std::string>();
        const std::string id = newest.is_null() ? "" : newest["ID"].get<std::string>();
        return parse(get("/apis/apichat.php?accion=recuperamsg&fecha=" + fecha + "&ultid=" + id + "&lang=34"));
    }

    nlohmann::json players() { return parse(get("/apis/apichat.php?accion=recuperaclientes&lang=34")); }

private:
    // The status check does not end the test, and parsing runs with exceptions off: a body that is
    // not JSON becomes a discarded value, so the test fails on its expectations and not on a parse
    // exception.
    static nlohmann::json parse(const Reply& reply) {
        EXPECT_EQ(reply.status, 200) << reply.body;
        return nlohmann::json::parse(reply.body, nullptr, false);
    }

    httplib::Client http_;
    std::string idtel_;
};

std::vector<std::string> texts(const nlohmann::json& list) {
    std::vector<std::string> out;
    for (const auto& entry : list) out.push_back(url_decode(entry.at("msg").get<std::string>()));
    return out;
}

class ServerProcessTest : public testing::Test {
protected:
    // Each call within a test names the same database and log, which is what lets a restarted
    // server find the earlier messages.
    std::vector<std::string> args(std::vector<std::string> extra = {}) {
        std::vector<std::string> all = {"--db", db(), "--log", dir_.file("server.log"), "--threads", "2"};
        all.insert(all.end(), extra.begin(), extra.end());
        return all;
    }
    std::string db() const { return dir_.file("chat.db"); }
    std::string log_text() const {
        std::ifstream in(dir_.file("server.log"));
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }

    // Outlives the ServerProcess objects, which are local to the test bodies, so no server is
    // still running on these files when the directory object is destroyed.
    test::TempDir dir_;
};

TEST_F(ServerProcessTest, PostFetchAndPollRoundTrip) {
    test::ServerProcess server(args());
    ChatClient fox(server.port(), "dev-fox");
    ChatClient owl(server.port(), "dev-owl");
    EXPECT_EQ(fox.announce("Red Fox", 1).body, "ok: player online");
    EXPECT_EQ(owl.announce("Ni\xc3\xb1o", 1).status, 200);
    EXPECT_EQ(owl.poll(nullptr), nlohmann::json::array());  // first poll: empty fecha and ultid

    EXPECT_EQ(fox.post("Red Fox", "hola!").body, "ok: message 1 stored");
    const auto conversation = owl.whole();
    ASSERT_EQ(conversation.size(), 1u);
    // Names and texts come back still encoded, with a space as '+' and lowercase hex digits;
    // texts() decodes them where the encoding is not the point.
    EXPECT_EQ(conversation[0]["nombre"], "Red+Fox");
    EXPECT_EQ(conversation[0]["msg"], "hola%21");
    EXPECT_EQ(conversation[0]["idtel"], "dev-fox");
    EXPECT_EQ(conversation[0]["ID"], "1");

    // The since-point: nothing new, then exactly what came after it, then nothing again.
    EXPECT_EQ(owl.poll(conversation.back()), nlohmann::json::array());
    fox.post("Red Fox", "two");
    owl.post("Ni\xc3\xb1o", "three \xf0\x9f\x98\x80");
    // Polls from the old since-point, so owl also gets back the message it has just posted itself.
    const auto fresh = owl.poll(conversation.back());
    EXPECT_EQ(texts(fresh), (std::vector<std::string>{"two", "three \xf0\x9f\x98\x80"}));
    EXPECT_EQ(fresh[1]["nombre"], "Ni%c3%b1o");
    EXPECT_EQ(owl.poll(fresh.back()), nlohmann::json::array());

    const auto players = fox.players();
    ASSERT_EQ(players.size(), 2u);
    fox.announce("Red Fox", 0);
    EXPECT_EQ(fox.players(), (nlohmann::json::array({{{"nombre", "Ni%c3%b1o"}, {"idtel", "dev-owl"}}})));
}

TEST_F(ServerProcessTest, CapsAndInvalidUtf8AreRefusedWithAReason) {
    test::ServerProcess server(args());
    ChatClient client(server.port(), "dev-a");
    EXPECT_EQ(client.post("Kiko", std::string(200, 'x')).status, 200);
    const Reply too_long = client.post("Kiko", std::string(201, 'x'));
    EXPECT_EQ(too_long.status, 400);
    EXPECT_EQ(too_long.body, "bad request: mensaje is longer than 200 characters");
    EXPECT_EQ(client.post(std::string(33, 'k'), "hi").body, "bad request: nombre is longer than 32 characters");
    EXPECT_EQ(ChatClient(server.port(), std::string(129, 'd')).post("Kiko", "hi").body,
              "bad request: idtel is longer than 128 characters");

    // In order: a byte that never occurs in UTF-8, a two-byte sequence cut short, an overlong form
    // of '/', an encoded surrogate (U+D800), and a continuation byte with no lead byte.
    for (const std::string bad : {"\xff", "caf\xc3", "\xc0\xaf", "\xed\xa0\x80", "ok\x80"}) {
        const Reply reply = client.post("Kiko", bad);
        EXPECT_EQ(reply.status, 400) << url_encode_typed(bad);
        EXPECT_EQ(reply.body, "bad request: mensaje is not valid UTF-8");
    }
    EXPECT_EQ(client.post("\xfe", "hi").body, "bad request: nombre is not valid UTF-8");
    // Only the post of exactly 200 characters is there: the refused ones left nothing behind.
    EXPECT_EQ(texts(client.whole()), (std::vector<std::string>{std::string(200, 'x')}));
}

TEST_F(ServerProcessTest, SqlInjectionTextsAreStoredAndReturnedLiterally) {
    test::ServerProcess server(args({"--rate", "0"}));
    // The entry with %27%3B also checks that decoding happens once: its percent signs are typed
    // text and must come back as percent signs, not as a quote and a semicolon.
    const std::vector<std::string> nasty = {
        "'; DROP TABLE messages; --",
        "\" OR \"1\"=\"1",
        "Robert'); DELETE FROM players WHERE ('1'='1",
        "1; UPDATE messages SET msg='pwned'",
        "' UNION SELECT idtel, nombre FROM players --",
        "%27%3B DROP TABLE messages",
        "\\'; \\\"; \\\\",
        "NULL",
    };
    ChatClient client(server.port(), "x'OR'1'='1");
    client.announce("'; DROP TABLE players; --", 1);
    for (const auto& text : nasty) ASSERT_EQ(client.post("Bobby' --", text).status, 200) << text;

    const auto list = client.whole();
    EXPECT_EQ(texts(list), nasty);
    for (const auto& entry : list) {
        EXPECT_EQ(url_decode(entry["nombre"].get<std::string>()), "Bobby' --");
        EXPECT_EQ(entry["idtel"], "x'OR'1'='1");
    }
    const auto players = client.players();
    ASSERT_EQ(players.size(), 1u);
    EXPECT_EQ(url_decode(players[0]["nombre"].get<std::string>()), "'; DROP TABLE players; --");
}

TEST_F(ServerProcessTest, PostingTooFastGets429WithRetryAfter) {
    // Six posts a minute is one every 10 seconds, and the burst of 2 is used up by the first two
    // posts. The third therefore has to wait almost the full 10 seconds; the lower bound of 9
    // leaves room for the time the requests take.
    test::ServerProcess server(args({"--rate", "6", "--burst", "2"}));
    ChatClient client(server.port(), "dev-a");
    EXPECT_EQ(client.post("Kiko", "1").status, 200);
    EXPECT_EQ(client.post("Kiko", "2").status, 200);
    const Reply refused = client.post("Kiko", "3");
    EXPECT_EQ(refused.status, 429);
    // A missing header gives 0 here, which fails the lower bound.
    const int retry_after = std::atoi(refused.retry_after.c_str());
    EXPECT_GE(retry_after, 9);
    EXPECT_LE(retry_after, 10);
    // The allowance is counted per player: another idtel from the same address can still post.
    EXPECT_EQ(ChatClient(server.port(), "dev-b").post("Lulu", "other player").status, 200);
    EXPECT_EQ(texts(client.whole()), (std::vector<std::string>{"1", "2", "other player"}));
}

TEST_F(ServerProcessTest, EightClientsPostingAtOnceLoseNothing) {
    constexpr int clients = 8, posts = 500;
    // The history limit must stay above the 8 * 500 = 4000 messages posted, because whole() is
    // expected to return them all.
    test::ServerProcess server(args({"--rate", "0", "--history", "10000", "--quiet"}));
    // Sized before the threads start and not resized after, with each thread appending only to its
    // own ids[c], so no lock is needed.
    std::vector<std::vector<std::int64_t>> ids(clients);
    std::vector<std::thread> threads;
    for (int c = 0; c < clients; ++c) {
        threads.emplace_back([&, c] {
            ChatClient client(server.port(), "dev-" + std::to_string(c));
            for (int i = 0; i < posts; ++i) {
                const Reply reply = client.post("Player " + std::to_string(c), std::to_string(c) + ":" + std::to_string(i));
                // "ok: message N stored"
                ids[c].push_back(reply.status == 200 ? std::atoll(reply.body.c_str() + 12) : -1);
            }
        });
    }
    for (auto& t : threads) t.join();

    std::set<std::int64_t> distinct;
    for (const auto& per_client : ids) {
        EXPECT_TRUE(std::is_sorted(per_client.begin(), per_client.end()));  // one client's posts stay in order
        distinct.insert(per_client.begin(), per_client.end());
    }
    // Catches an ID given out twice, which is_sorted lets through. Failed posts shrink the set
    // too, since they share the value -1: three failures would leave 3998.
    EXPECT_EQ(distinct.size(), std::size_t(clients * posts));
    EXPECT_EQ(distinct.count(-1), 0u);

    const auto list = ChatClient(server.port(), "reader").whole();
    ASSERT_EQ(list.size(), std::size_t(clients * posts));
    std::set<std::string> seen;
    std::int64_t previous = 0;
    for (const auto& entry : list) {
        const std::int64_t id = std::stoll(entry["ID"].get<std::string>());
        EXPECT_GT(id, previous);
        previous = id;
        seen.insert(url_decode(entry["msg"].get<std::string>()));
    }
    // With the list size fixed at 4000, finding each of the 4000 different texts also means that
    // none was stored twice.
    for (int c = 0; c < clients; ++c)
        for (int i = 0; i < posts; ++i) EXPECT_EQ(seen.count(std::to_string(c) + ":" + std::to_string(i)), 1u);
}

TEST_F(ServerProcessTest, SigtermStopsCleanlyAndARestartKeepsEveryMessage) {
    nlohmann::json before;
    {
        test::ServerProcess server(args({"--rate", "0"}));
        ChatClient client(server.port(), "dev-a");
        for (int i = 0; i < 50; ++i) ASSERT_EQ(client.post("Kiko", "message " + std::to_string(i)).status, 200);
        before = client.whole();
        EXPECT_EQ(server.stop(SIGTERM), 0);
    }
    EXPECT_FALSE(std::filesystem::exists(db() + "-wal"));  // the last connection closed and checkpointed
    EXPECT_NE(log_text().find("stopped"), std::string::npos);

    test::ServerProcess again(args({"--rate", "0"}));
    ChatClient client(again.port(), "dev-b");
    EXPECT_EQ(client.whole(), before);
    // Numbering goes on from the 50 messages in the database instead of starting again at 1.
    EXPECT_EQ(client.post("Lulu", "after the restart").body, "ok: message 51 stored");
    EXPECT_EQ(again.stop(SIGINT), 0);
}

TEST_F(ServerProcessTest, AKilledServerLosesNoAnsweredPost) {
    nlohmann::json before;
    {
        test::ServerProcess server(args({"--rate", "0"}));
        ChatClient client(server.port(), "dev-a");
        for (int i = 0; i < 50; ++i) ASSERT_EQ(client.post("Kiko", "message " + std::to_string(i)).status, 200);
        before = client.whole();
        // 128 + 9 = 137 shows that the signal ended the process and that it had not exited earlier
        // by itself.
        EXPECT_EQ(server.stop(SIGKILL), 128 + SIGKILL);
    }
    test::ServerProcess again(args());
    // SIGKILL cannot be caught, so the server had no chance to write anything on its way out; what
    // comes back was already handed to the operating system before the kill.
    EXPECT_EQ(ChatClient(again.port(), "dev-b").whole(), before);
}

TEST_F(ServerProcessTest, LogsOneLinePerRequestWithoutTheTexts) {
    {
        test::ServerProcess server(args());
        ChatClient client(server.port(), "dev-secret-id");
        client.post("Nick Secret", "the words nobody logs");
        client.whole();
        client.get("/apis/apichat.php?accion=insertamsg&nombre=a&mensaje=%ff&idtel=d");
        server.stop(SIGTERM);
    }
    const std::string log = log_text();
    // The space after the status makes the search match it as a whole field.
    EXPECT_NE(log.find("GET /apis/apichat.php insertamsg 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("GET /apis/apichat.php recuperamsg 200 "), std::string::npos) << log;
    EXPECT_NE(log.find("GET /apis/apichat.php insertamsg 400 "), std::string::npos) << log;
    // The search is case-sensitive, so "Secret" covers the nick and "secret-id" the idtel;
    // "nobody" stands for the message text.
    for (const char* secret : {"nobody", "Secret", "secret-id", "Nick"}) EXPECT_EQ(log.find(secret), std::string::npos) << secret;
}

}  // namespace
}  // namespace qv
