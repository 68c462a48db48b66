// The chat works out of the box: when the server setting points at this machine and nothing answers
// there, the game runs the chat server itself on loopback for as long as the engine lives.
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/system.h"

namespace qv {
class ChatServer;
class Engine;
}  // namespace qv

namespace game {

class LocalChatServer : public qv::System {
 public:
  LocalChatServer();
  ~LocalChatServer() override;  // stops the server: requests in progress finish first

  // The loopback port of a base address such as "http://127.0.0.1:8787/" or "http://localhost:9000/";
  // nothing for any other address (a remote server is never stood in for).
  static std::optional<int> loopbackPort(std::string_view base);
  // True when something accepts a TCP connection on 127.0.0.1 at `port` within `timeoutMs`.
  static bool answers(int port, int timeoutMs);

  // Starts the server on 127.0.0.1 at `port`, keeping its database at `dbPath` and its request log at
  // `logPath`. False, with the reason in `error`, when it cannot.
  bool start(int port, const std::string& dbPath, const std::string& logPath, std::string* error);
  int port() const;
  bool running() const;

  // A fresh server has an empty conversation, and the chat screen draws no input box until there is a
  // message: so an empty public conversation gets one welcome message. True when the conversation had one
  // already or the welcome went in.
  bool greetIfEmpty();

 private:
  std::unique_ptr<qv::ChatServer> server_;
};

// Called once at start-up, before the first scene: starts the in-process server when the engine's "server"
// setting is a loopback address and no server answers there. Logs what it did; returns the running server
// (owned by the engine as a system) or null when none was needed or it could not start.
LocalChatServer* ensureLocalChatServer(qv::Engine& engine);

}  // namespace game
