// The in-process chat server on loopback, used when no server answers at the local default address.
#include "game/chat/local_chat_server.h"

#include <charconv>

#include <httplib.h>

#include "engine/core/engine.h"
#include "game/chat/chat_requests.h"
#include "game/chat/cuerpochat.h"
#include "server/chat_server.h"

namespace game {

LocalChatServer::LocalChatServer() = default;
LocalChatServer::~LocalChatServer() = default;

std::optional<int> LocalChatServer::loopbackPort(std::string_view base) {
  constexpr std::string_view kScheme = "http://";
  if (!base.starts_with(kScheme)) return std::nullopt;
  base.remove_prefix(kScheme.size());
  size_t slash = base.find('/');
  if (slash == std::string_view::npos || slash + 1 != base.size()) return std::nullopt;
  std::string_view hostPort = base.substr(0, slash);
  size_t colon = hostPort.find(':');
  std::string_view host = hostPort.substr(0, colon);
  if (host != "127.0.0.1" && host != "localhost") return std::nullopt;
  if (colon == std::string_view::npos) return 80;
  std::string_view digits = hostPort.substr(colon + 1);
  int port = 0;
  auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), port);
  if (ec != std::errc() || end != digits.data() + digits.size() || port < 1 || port > 65535) return std::nullopt;
  return port;
}

bool LocalChatServer::start(int port, const std::string& dbPath, const std::string& logPath, std::string* error) {
  qv::ServerSettings settings;
  settings.bind = "127.0.0.1";
  settings.port = port;
  settings.db_path = dbPath;
  settings.threads = 8;  // one player's game: a handful of short polls at a time
  settings.log_path = logPath;
  server_ = std::make_unique<qv::ChatServer>();
  if (server_->start(settings, error)) return true;
  server_.reset();
  return false;
}

bool LocalChatServer::greetIfEmpty(double utcSeconds) {
  if (!running()) return false;
  httplib::Client client("127.0.0.1", port());
  client.set_connection_timeout(2);
  client.set_read_timeout(2);
  client.set_url_encode(false);  // the requests are encoded already, as the game sends them
  std::string base = "/";
  auto whole = client.Get(ChatRequests::recuperaMsg(base, "", 10));
  if (!whole || whole->status != 200) return false;
  if (whole->body != "[]") return true;
  int32_t now = ChatRequests::sendTime(utcSeconds);
  auto posted = client.Get(ChatRequests::insertaMsg(base, "Quorvain", "Welcome to the chat! Say hello :)",
                                                    "quorvain-welcome", now, "", 10));
  return posted && posted->status == 200;
}

int LocalChatServer::port() const { return server_ ? server_->port() : 0; }

bool LocalChatServer::running() const { return server_ && server_->running(); }

LocalChatServer* ensureLocalChatServer(qv::Engine& engine, std::string_view localDefault) {
  std::string base = engine.settings().get("server", cuerpochat::kDefaultServer);
  if (base != localDefault) return nullptr;  // the player's own server, on this machine or not
  std::optional<int> port = LocalChatServer::loopbackPort(base);
  if (!port || engine.platform().localPortAnswers(*port, 300)) return nullptr;
  if (LocalChatServer* running = engine.findService<LocalChatServer>(); running && running->running())
    return nullptr;
  std::error_code ec;
  std::filesystem::create_directories(engine.platform().dataDir(), ec);
  std::filesystem::create_directories(engine.platform().stateDir(), ec);
  LocalChatServer* local = &engine.service<LocalChatServer>();
  std::string error;
  std::string db = (engine.platform().dataDir() / "chat-server.sqlite").string();
  std::string log = (engine.platform().stateDir() / "chat-server.log").string();
  if (!local->start(*port, db, log, &error)) {
    engine.log().line("chat: no server answers at " + base + " and the local one could not start: " + error);
    return nullptr;
  }
  engine.log().line("chat: no server answered at " + base + "; serving it in-process on 127.0.0.1:" +
                    std::to_string(local->port()));
  if (!local->greetIfEmpty(engine.platform().wallClock()))
    engine.log().line("chat: the local server did not take the welcome message");
  return local;
}

}  // namespace game
