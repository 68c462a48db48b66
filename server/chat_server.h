// The chat and creature server as an object: the executable runs one, and the game starts one on
// loopback when no server answers at the default address.
#pragma once

#include <memory>
#include <string>

#include "server/server_settings.h"

namespace qv {

class ChatServer {
public:
    ChatServer();
    ~ChatServer();  // stops the server if it runs
    ChatServer(const ChatServer&) = delete;
    ChatServer& operator=(const ChatServer&) = delete;

    // Opens the database, binds the port and serves on background threads. Returns false with
    // the reason in `error` when it cannot (bad settings, database, port taken, already running).
    bool start(const ServerSettings& settings, std::string* error = nullptr);
    // The port it listens on (useful with port 0), or 0 when not running.
    int port() const;
    bool running() const;
    // Finishes the requests in progress, then closes the database. Safe to call twice.
    void stop();

private:
    struct Running;
    std::unique_ptr<Running> running_;
};

}  // namespace qv
