// Two headless clients talking through a real chat server on loopback, and the in-process fallback.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include "engine/platform/loopback_probe.h"
#include "engine/web/curl_transport.h"
#include "game/chat/local_chat_server.h"
#include "server/chat_server.h"
#include "tests/game/chat/chat_world.h"

namespace game::test {
namespace {

// A port nobody listens on (just released by the kernel).
int freePort() {
  // The zeroed address asks for port 0, so the kernel picks an unused port at bind, and
  // getsockname then tells which one it was. Closing the socket releases the port for the test to
  // use.
  int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
  // getsockname reads this length as the size of the buffer before writing the real one back, so
  // it must be set first.
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  ::close(fd);
  // The port is stored in network byte order.
  return ntohs(a.sin_port);
}

// Runs one chat server for the length of a test, with its database and request log in a temporary
// directory. The directory is declared before the server, so it is created first and destroyed
// after it.
struct RealServer {
  RealServer() {
    qv::ServerSettings s;
    // Port 0 leaves the choice to the system, so base() must ask the server for the port and is
    // useful only after a successful start.
    s.port = 0;
    s.db_path = (dir.path() / "chat.sqlite").string();
    s.log_path = (dir.path() / "requests.log").string();
    std::string error;
    started = server.start(s, &error);
    // A fatal assertion cannot be used in a constructor, so the outcome is also kept in started
    // for the test to assert.
    EXPECT_TRUE(started) << error;
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(server.port()) + "/"; }
  qv::test::TempDir dir;
  qv::ChatServer server;
  bool started = false;
};

// Each client is a whole world with its own device id and store. With a real transport the world's
// fake is null and its sent() log stays empty, so tests look at the chat and the engine log
// instead.
std::unique_ptr<ChatWorld> client(const std::string& device, const std::string& base) {
  ChatWorldOptions o;
  o.deviceId = device;
  o.server = base;
  auto w = std::make_unique<ChatWorld>(o, std::make_unique<qv::CurlTransport>());
  w->loadChat();
  return w;
}

// Steps both worlds together, letting every reply in before the virtual clock moves on.
void runBoth(ChatWorld& a, ChatWorld& b, double seconds) {
  // 3.5 seconds make 210 frames; the search loop further down passes 1.0 / 60 to advance a single
  // frame.
  for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
    a.step();
    b.step();
    a.settle();
    b.settle();
  }
}

TEST(ChatThroughARealServer, OnePostsTheOtherShowsItWithinOnePoll) {
  RealServer srv;
  ASSERT_TRUE(srv.started);
  auto ana = client("device-ana", srv.base());
  auto bo = client("device-bo", srv.base());
  ana->enter("Ana Li");
  bo->enter("Bo");
  runBoth(*ana, *bo, 3.5);  // both past their first tick: conversation and player list fetched
  ASSERT_TRUE(bo->chat->objeto.has_value());
  EXPECT_EQ(bo->chat->contalincli, 2) << "both players are in the list";

  ana->chat->Mensaje = "hola Bo! ¿qué tal? :)";
  ana->chat->SubeMensaje();
  ana->settle();  // the post's reply ...
  ana->step();
  ana->settle();  // ... and the poll right after it
  ana->step();
  ASSERT_EQ(ana->chat->contalin, 1) << "the sender sees its own message after its own poll";
  EXPECT_EQ(ana->chat->objeto->value(0, "idtel"), "device-ana");

  // The limit is counted on the virtual clock: one 8-second poll and half a second to spare.
  double posted = bo->sinceStart();
  bool shown = false;
  while (!shown && bo->sinceStart() < posted + 8.5) {
    runBoth(*ana, *bo, 1.0 / 60);
    shown = bo->gui->drawList().findText("hola Bo! ¿qué tal? :)") != nullptr;
  }
  EXPECT_TRUE(shown) << "within one 8-second poll";
  const qv::GuiDrawCommand* header = nullptr;
  // The header puts a time before the name, and a real server sets that time, so only the ending
  // can be matched.
  for (const auto& c : bo->gui->drawList().commands)
    if (c.kind == qv::GuiDrawKind::Text && c.text.ends_with(" Ana Li")) header = &c;
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->colour, glm::vec4(0, 0, 0, 1)) << "someone else's message: black header";

  // Leaving marks the player offline on the server.
  ana->chat->Sale();
  ana->settle();
  EXPECT_TRUE(ana->engine.log().contains("Resultado de la consulta web: ok: player offline"));
}

TEST(LocalChatServer, ReadsOnlyLoopbackAddresses) {
  struct Case {
    const char* base;
    std::optional<int> port;
  } cases[] = {
      {"http://127.0.0.1:8787/", 8787}, {"http://localhost:9000/", 9000}, {"http://127.0.0.1/", 80},
      {"https://127.0.0.1:8787/", {}},  {"http://example.org:8787/", {}}, {"http://127.0.0.1:8787/x/", {}},
      {"http://127.0.0.1:0/", {}},      {"http://127.0.0.1:99999/", {}},  {"http://127.0.0.1:87a/", {}},
      {"", {}},
  };
  for (const Case& c : cases) EXPECT_EQ(LocalChatServer::loopbackPort(c.base), c.port) << c.base;
}

// The test names its own free port as the local default, so that it never takes the shared one.
TEST(LocalChatServer, StartsWhenNothingAnswersAndServesTheChat) {
  int port = freePort();
  // Precondition for the rest: if something already answered here, ensureLocalChatServer would
  // return null, as the second call below shows.
  ASSERT_FALSE(qv::loopbackAnswers(port, 200));
  ChatWorldOptions o;
  o.server = "http://127.0.0.1:" + std::to_string(port) + "/";
  ChatWorld w(o, std::make_unique<qv::CurlTransport>());
  // The same address is both the configured server and the local default, which is the match
  // needed for a server to be started.
  LocalChatServer* local = ensureLocalChatServer(w.engine, o.server);
  ASSERT_NE(local, nullptr);
  EXPECT_EQ(local, w.engine.findService<LocalChatServer>());
  EXPECT_TRUE(local->running());
  EXPECT_EQ(local->port(), port);
  EXPECT_TRUE(w.engine.platform().localPortAnswers(port, 500));
  EXPECT_EQ(ensureLocalChatServer(w.engine, o.server), nullptr) << "a server answers now: no second one";

  EXPECT_TRUE(local->greetIfEmpty(1700000000.0));  // already greeted: no second welcome

  w.loadChat();
  w.enter("Solo");
  w.settle();
  w.step();
  EXPECT_TRUE(w.engine.log().contains("Resultado de la consulta web: ok: player online"));
  // Runs past the first tick at three seconds, letting replies in after each frame so that real
  // network time does not use up virtual time.
  while (w.sinceStart() < 3.5) {
    w.step();
    w.settle();
  }
  EXPECT_EQ(w.chat->contalin, 1) << "a fresh server greets, so the chat screen and its input box show";
  EXPECT_NE(w.gui->drawList().findText("Welcome to the chat! Say hello :)"), nullptr);
  // Nothing has been tapped, so no text box has the focus.
  EXPECT_EQ(w.gui->drawList().count(qv::GuiDrawKind::Caret), 0u);
}

// Only the local default is stood in for: another loopback port is the player's own server, even when nothing
// answers there.
TEST(LocalChatServer, ServesOnlyTheLocalDefaultAddress) {
  const int port = freePort(), other = freePort();
  const std::string local = "http://127.0.0.1:" + std::to_string(port) + "/";
  struct Case {
    std::string server;
    std::string localDefault;
  } cases[] = {
      {"http://127.0.0.1:9/", cuerpochat::kDefaultServer},
      {"http://127.0.0.1:" + std::to_string(other) + "/", local},
      {"http://localhost:" + std::to_string(port) + "/", local},
  };
  for (const Case& c : cases) {
    ChatWorldOptions o;
    o.server = c.server;
    ChatWorld w(o);
    EXPECT_EQ(ensureLocalChatServer(w.engine, c.localDefault), nullptr) << c.server;
    EXPECT_EQ(w.engine.findService<LocalChatServer>(), nullptr) << c.server;
  }
  EXPECT_FALSE(qv::loopbackAnswers(port, 100)) << "nothing was started on the local default's port meanwhile";
}

TEST(LocalChatServer, NeverStandsInForARemoteServer) {
  ChatWorldOptions o;
  o.server = "http://chat.example.org/";
  ChatWorld w(o);
  EXPECT_EQ(ensureLocalChatServer(w.engine), nullptr);
}

}  // namespace
}  // namespace game::test
