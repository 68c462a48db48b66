// The cloud save from the room's creature to a recording HTTP server on 127.0.0.1: one request, the 21
// parameters in their order with the creature's own needs, the reply in the log and the notice the player sees.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/web/curl_transport.h"
#include "engine/web/web.h"
#include "game/creature/bixoprincipal.h"
#include "game/creature/wall_clock.h"
#include "tests/game/state/spine_world.h"

namespace game::test {
namespace {

// Runs a real HTTP server on its own thread beside the game world and checks what a cloud save
// sends and how its outcome is shown. The handler records each raw request target and answers with
// a fixed text, while the test thread steps frames through pump until the creature reports a
// result. The recorded targets are shared by both threads and touched only under the mutex.
// ResultadoNube is 0 until the reply is in, then 1 for success or -1 for failure.
class RecordingServer {
 public:
  RecordingServer() {
    server_.Get("/apis/criatura.php", [this](const httplib::Request& req, httplib::Response& res) {
      std::lock_guard<std::mutex> lock(mutex_);
      // The undecoded target is kept, because parsed parameters would hide their order and
      // escaping.
      targets_.push_back(req.target);
      res.set_content("grabado", "text/plain");
    });
    // Binding comes before the thread starts, so port_ is already known when base() is asked for.
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
  }
  ~RecordingServer() {
    // Stopping makes listen_after_bind return; without it the join would wait forever.
    server_.stop();
    thread_.join();
  }
  std::string base() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }
  std::vector<std::string> targets() {
    std::lock_guard<std::mutex> lock(mutex_);
    return targets_;
  }

 private:
  httplib::Server server_;
  int port_ = -1;
  std::thread thread_;
  std::mutex mutex_;
  std::vector<std::string> targets_;
};

template <class Pred>
bool pump(SpineWorld& w, Pred done) {
  // Measured in real time, because the transfer takes real time however many frames are stepped.
  // The 20 seconds exceed the 5 second total timeout, so a failed request can still report its
  // result.
  auto guard = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > guard) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
    w.step();
  }
  return true;
}

qv::WebSettings quick() {
  qv::WebSettings s;
  s.connectTimeout = 2.0;
  s.totalTimeout = 5.0;
  return s;
}

TEST(CreatureCloudSave, OneRequestWithTheTwentyOneValuesInOrderAndTheReplyLogged) {
  RecordingServer server;
  SpineWorld w;
  w.w.engine.addSystem(std::make_unique<qv::Web>(w.w.engine, std::make_unique<qv::CurlTransport>(), quick()));
  w.w.engine.settings().set("server", server.base());
  w.w.engine.service<CreatureClock>().source = [] { return 1.8e9; };
  qv::Store& s = *w.w.store;
  // Accents, spaces and the & and = in FaceBookId exercise the escaping: í becomes %c3%ad, a space
  // becomes +, and an unescaped & would split the value in two.
  s.setString("Nombre", "Río Azul");
  s.setString("ColorOjo", "RGBA(0.100, 0.200, 0.300, 1.000)");
  s.setString("ColorPiel", "RGBA(0.900, 0.800, 0.700, 1.000)");
  s.setInt("SepOjos", -3);
  s.setInt("TamOjos", 99);
  s.setInt("Aspecto", 101);
  s.setInt("Forma", 2);
  s.setInt("Piel", 4);
  s.setInt("Boca", 3);
  s.setInt("Monedas", 7);
  s.setInt("Fondo", 2);
  s.setString("FaceBookId", "fb id&x=1");
  s.setInt("Suciedad", 40);
  w.enterRoom();
  auto& c = w.get<bixoprincipal>("criatura");
  // Magic lifts the needs to 100, then Suciedad is set to 77, so the stored 40 cannot pass for the
  // value sent.
  c.RecibeMagia();  // needs that differ from the stored ones: the upload carries the creature's own
  c.Suciedad = 77;
  w.click("BtnBanyo");
  w.click("GrabaEnNube");
  EXPECT_EQ(s.getInt("Suciedad"), 77) << "stored before the upload";
  ASSERT_TRUE(pump(w, [&] { return c.ResultadoNube != 0; }));
  auto sent = server.targets();
  ASSERT_EQ(sent.size(), 1u);
  // The order is part of the check: accion comes first and twenty-one values follow. The birth is
  // the test's clock, as none was stored.
  EXPECT_EQ(sent[0],
            "/apis/criatura.php?accion=grabajugador&cliente=test-device&nombre=R%c3%ado+Azul&nacimiento=1800000000"
            "&colorojo=RGBA(0.100%2c+0.200%2c+0.300%2c+1.000)&colorpiel=RGBA(0.900%2c+0.800%2c+0.700%2c+1.000)"
            "&sepojos=-3&tamojos=99&aspecto=101&forma=2&piel=4&boca=3&estado=100&suenio=100&suciedad=77&comida=100"
            "&monedas=7&fondo=2&fondoactual=0&props=0&propactual=0&facebookid=fb+id%26x%3d1");
  EXPECT_EQ(c.ResultadoNube, 1);
  EXPECT_TRUE(w.w.engine.log().contains("Resultado de la consulta web: grabado"));
  EXPECT_EQ(w.text("NubeAviso"), "Saved to the cloud");
  // The notice clears itself within 3.2 seconds of game time.
  w.run(3.2);
  EXPECT_EQ(w.text("NubeAviso"), "");
}

TEST(CreatureCloudSave, NoServerLeavesTheStateAndSaysSo) {
  SpineWorld w;
  w.w.engine.addSystem(std::make_unique<qv::Web>(w.w.engine, std::make_unique<qv::CurlTransport>(), quick()));
  // No server is expected to listen on this local port, so the connection fails.
  w.w.engine.settings().set("server", "http://127.0.0.1:9/");
  w.enterRoom();
  auto& c = w.get<bixoprincipal>("criatura");
  int enfermo = c.Enfermo();
  c.SubN();
  ASSERT_TRUE(pump(w, [&] { return c.ResultadoNube != 0; }));
  EXPECT_EQ(c.ResultadoNube, -1);
  EXPECT_EQ(c.Enfermo(), enfermo);
  EXPECT_FALSE(w.w.store->has("Suciedad")) << "SubN stores nothing";
  EXPECT_EQ(w.text("NubeAviso"), "Could not reach the cloud");
}

}  // namespace
}  // namespace game::test
