// The chat works out of the box: when the server setting is the local default address and nothing answers
// there, the game runs the chat server itself on loopback for as long as the engine lives. Any other address,
// another loopback port too, is the player's own server and is never stood in for.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "game/chat/cuerpochat.h"

namespace qv {
class ChatServer;
class Engine;
}  // namespace qv

namespace game {

// An engine service (`engine.service<LocalChatServer>()`): idle until started.
class LocalChatServer {
 public:
  LocalChatServer();
  ~LocalChatServer();  // stops the server: requests in progress finish first

  // The loopback port of a base address such as "http://127.0.0.1:8787/" or "http://localhost:9000/";
  // nothing for any other address (a remote server is never stood in for).
  static std::optional<int> loopbackPort(std::string_view base);

  // Starts the server on 127.0.0.1 at `port`, keeping its database at `dbPath` and its request log at
  // `logPath`. False, with the reason in `error`, when it cannot.
  bool start(int port, const std::string& dbPath, const std::string& logPath, std::string* error);
  int port() const;
  bool running() const;

  // A fresh server has an empty conversation, and the chat screen draws no input box until there is a
  // message: so an empty public conversation gets one welcome message. True when the conversation had one
  // already or the welcome went in.
  bool greetIfEmpty(double utcSeconds);

 private:
  std::unique_ptr<qv::ChatServer> server_;
};

// Called once at start-up, before the first scene: starts the in-process server when the engine's "server"
// setting is `localDefault` (the chat's default address unless a test names another) and nothing answers
// there (asked of the platform). Logs what it did; returns the running server (the engine's service) or null
// when none was needed or it could not start.
LocalChatServer* ensureLocalChatServer(qv::Engine& engine, std::string_view localDefault = cuerpochat::kDefaultServer);

}  // namespace game
