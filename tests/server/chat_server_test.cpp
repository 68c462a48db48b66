// The server the game starts in-process: start on a free loopback port, serve, stop, start again.
#include <gtest/gtest.h>

#include <httplib.h>

#include "server/chat_server.h"
#include "tests/support/temp_dir.h"

namespace qv {
namespace {

// Runs the chat server inside the test process and talks to it over real HTTP on the loopback
// address. Each test starts from these settings, with its database in a temporary folder, and
// changes the one field it is about. Replies are flattened to a single string, so one comparison
// covers both status and body.
ServerSettings loopback(const test::TempDir& dir) {
    ServerSettings s;
    s.port = 0;
    s.threads = 4;
    s.db_path = dir.file("chat.db");
    s.log_requests = false;
    return s;
}

std::string get(int port, const std::string& target) {
    httplib::Client client("127.0.0.1", port);
    // Targets go out exactly as written, so they must already be encoded.
    client.set_url_encode(false);
    const auto result = client.Get(target.c_str());
    return result ? std::to_string(result->status) + " " + result->body : "no answer";
}

TEST(ChatServer, ServesOnAFreePortAndKeepsMessagesAcrossARestart) {
    test::TempDir dir;
    ChatServer server;
    ASSERT_TRUE(server.start(loopback(dir)));
    ASSERT_GT(server.port(), 0);
    EXPECT_EQ(get(server.port(), "/apis/apichat.php?accion=insertamsg&nombre=Kiko&mensaje=hola&idtel=d1&lang=34"),
              "200 ok: message 1 stored");
    server.stop();
    EXPECT_FALSE(server.running());
    EXPECT_EQ(server.port(), 0);
    server.stop();  // a second stop is harmless

    ASSERT_TRUE(server.start(loopback(dir)));
    // The port is asked for again, since port 0 lets each start pick a different one.
    const std::string reply = get(server.port(), "/apis/apichat.php?accion=recuperamsg&lang=34");
    EXPECT_NE(reply.find("\"msg\":\"hola\""), std::string::npos) << reply;
}

TEST(ChatServer, StartFailsWithAReasonAndLeavesNothingRunning) {
    test::TempDir dir;
    ChatServer first;
    ASSERT_TRUE(first.start(loopback(dir)));
    std::string error;
    EXPECT_FALSE(first.start(loopback(dir), &error));
    EXPECT_EQ(error, "the server is already running");

    // One object goes through all the failures below, so each failed start must leave it able to
    // try again and give the next reason.
    ChatServer second;
    ServerSettings taken = loopback(dir);
    taken.port = first.port();
    EXPECT_FALSE(second.start(taken, &error));
    EXPECT_EQ(error, "cannot listen on 127.0.0.1:" + std::to_string(first.port()));
    EXPECT_FALSE(second.running());

    ServerSettings bad = loopback(dir);
    bad.history_limit = 0;
    EXPECT_FALSE(second.start(bad, &error));
    EXPECT_EQ(error, "history limit must be between 1 and 10000");

    ServerSettings no_db = loopback(dir);
    no_db.db_path = dir.file("missing-folder/chat.db");
    EXPECT_FALSE(second.start(no_db, &error));
    // Only the start of the text is compared; what follows the path is left open.
    EXPECT_EQ(error.rfind("cannot start: cannot open " + no_db.db_path, 0), 0u) << error;

    ServerSettings no_log = loopback(dir);
    no_log.log_path = dir.file("chat.db/server.log");  // under the database, a plain file
    EXPECT_FALSE(second.start(no_log, &error));
    EXPECT_EQ(error.rfind("cannot start: ", 0), 0u) << error;
}

TEST(ChatServer, StopRightAfterStartDoesNotHang) {
    test::TempDir dir;
    for (int i = 0; i < 20; ++i) {
        // No stop() here: the destructor has to end a server that has barely begun.
        ChatServer server;
        ASSERT_TRUE(server.start(loopback(dir)));
    }
}

}  // namespace
}  // namespace qv
