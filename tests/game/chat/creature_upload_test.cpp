// The creature upload request: 21 parameters in order, absent keys, and the encoded name on the wire.
#include <gtest/gtest.h>

#include <memory>

#include "engine/web/fake_transport.h"
#include "engine/web/web.h"
#include "game/chat/creature_upload.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

// Sends one upload the way the creature controller will: stored values, its own needs, the base setting.
class Uploader : public qv::Behaviour {
 public:
  void start() override { startRoutine(send()); }

 private:
  qv::Routine send() {
    CreatureUpload u = CreatureUpload::fromStore(engine().store(), engine().platform().deviceId());
    u.estado = 80;
    u.suenio = 70;
    u.suciedad = -5;
    u.comida = 100;
    co_await engine().system<qv::Web>()->get(u.url(engine().settings().get("server")));
  }
};

struct UploadWorld {
  UploadWorld() {
    auto t = std::make_unique<qv::FakeTransport>();
    fake = t.get();
    w.engine.addSystem(std::make_unique<qv::Web>(w.engine, std::move(t)));
    w.engine.settings().set("server", "http://chat.test/");
  }
  std::string upload() {
    w.load("room", [](qv::Scene& s) { s.create("criatura").add<Uploader>(); });
    w.step();
    return fake->requests().empty() ? std::string() : fake->requests().back();
  }
  qv::test::TestWorld w;
  qv::FakeTransport* fake = nullptr;
};

TEST(CreatureUpload, FreshStoreSendsZerosAndEmptyTexts) {
  UploadWorld u;
  EXPECT_EQ(u.upload(),
            "http://chat.test/apis/criatura.php?accion=grabajugador&cliente=test-device&nombre=&nacimiento=0"
            "&colorojo=&colorpiel=&sepojos=0&tamojos=0&aspecto=0&forma=0&piel=0&boca=0&estado=80&suenio=70"
            "&suciedad=-5&comida=100&monedas=0&fondo=0&fondoactual=0&props=0&propactual=0&facebookid=");
}

TEST(CreatureUpload, StoredValuesAndTheEncodedName) {
  UploadWorld u;
  qv::Store& s = *u.w.store;
  s.setString("Nombre", "Río Azul");
  s.setString("nombre", "chat nick, not sent");
  s.setInt("Nacimiento", 1699999999);
  s.setString("ColorOjo", "RGBA(0.100, 0.200, 0.300, 1.000)");
  s.setString("ColorPiel", "RGBA(1.000, 0.500, 0.250, 1.000)");
  for (const char* k : {"SepOjos", "TamOjos", "Aspecto", "Forma", "Piel", "Boca"}) s.setInt(k, 3);
  s.setInt("Monedas", -2);
  s.setInt("Fondo", 4);
  s.setInt("FondoActual", 5);
  s.setInt("Props", 6);
  s.setInt("PropActual", 7);
  s.setString("FaceBookId", "fb id&x");
  s.setInt("Estado", 11);  // the stored need is not what goes out: the creature's own value is
  EXPECT_EQ(u.upload(),
            "http://chat.test/apis/criatura.php?accion=grabajugador&cliente=test-device&nombre=R%c3%ado+Azul"
            "&nacimiento=1699999999&colorojo=RGBA(0.100%2c+0.200%2c+0.300%2c+1.000)"
            "&colorpiel=RGBA(1.000%2c+0.500%2c+0.250%2c+1.000)&sepojos=3&tamojos=3&aspecto=3&forma=3&piel=3"
            "&boca=3&estado=80&suenio=70&suciedad=-5&comida=100&monedas=-2&fondo=4&fondoactual=5&props=6"
            "&propactual=7&facebookid=fb+id%26x");  // encoded: a stored "&" cannot add a parameter
}

}  // namespace
}  // namespace game
