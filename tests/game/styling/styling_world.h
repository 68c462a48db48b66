// A small room for the styling controller: "Interface" with the room controller and its styling, a camera,
// a heroine stand-in that counts happy reactions, plain objects for every hair piece, fringe, worn item,
// companion, setting and room object, and texture lists whose entries are told apart by name. The number of
// hair pieces and the length of each list are the test's to choose; objects start as the real room has them.
#pragma once
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/headless_audio_backend.h"
#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/texture.h"
#include "game/room/interface.h"
#include "game/room/interface_estilo.h"
#include "tests/support/test_world.h"

namespace game::test {

// Counts the happy reactions the heroine is asked for.
class HappyRecorder : public qv::Behaviour {
 public:
  explicit HappyRecorder(int& count) : count_(&count) {}
  const qv::MessageTable& messages() const override {
    static const auto table = qv::MessageTable::make<HappyRecorder>({{"PonFeliz", &HappyRecorder::PonFeliz}});
    return table;
  }
  void PonFeliz() { ++*count_; }

 private:
  int* count_;
};

struct StylingOptions {
  int pieces = 6;
  size_t hairColours = 6, eyeColours = 6, skinTones = 3, backgrounds = 13, dresses = 5;
};

class StylingWorld {
 public:
  using Setup = std::function<void(StylingWorld&)>;

  explicit StylingWorld(StylingOptions o = {}) : options(o) {
    qv::Engine& e = w.engine;
    e.addSystem(std::make_unique<qv::RenderSystem>(e));
    e.addSystem(std::make_unique<qv::AudioSystem>(e, std::make_unique<qv::HeadlessAudioBackend>()));
  }

  // Builds and loads the room; `setup` runs once everything exists, before the first awake and start (the
  // place to give objects and fields the state the scene would give them).
  void load(Setup setup = {}) {
    w.load("estilo", [this, setup](qv::Scene& s) {
      build(s);
      if (setup) setup(*this);
    });
  }

  // --- looking ---
  qv::GameObject& obj(const std::string& name) {
    qv::GameObject* o = w.engine.scene()->findIncludingInactive(name);
    if (!o) throw std::runtime_error("no object " + name);
    return *o;
  }
  bool shown(const std::string& name) { return obj(name).activeSelf(); }
  void setShown(const std::string& name, bool on) { obj(name).setActive(on); }
  // The hair pieces as a row of 1 (shown) and 0, piece 0 first.
  std::string pieces() {
    std::string out;
    for (int i = 0; i < options.pieces; ++i) out += shown("Peluca" + std::to_string(i)) ? '1' : '0';
    return out;
  }
  void setPieces(const std::string& row) {
    for (int i = 0; i < options.pieces; ++i) setShown("Peluca" + std::to_string(i), row[static_cast<size_t>(i)] == '1');
  }
  bool fringes() { return shown("Flequillo0") && shown("Flequillo1"); }
  bool fringesHidden() { return !shown("Flequillo0") && !shown("Flequillo1"); }
  // The name of a material's texture ("" when none).
  static std::string texture(const std::shared_ptr<qv::Material>& m, const char* property = qv::Material::kMainTex) {
    const auto& t = m->texture(property);
    return t ? t->name() : "";
  }
  size_t clicks() { return obj("Interface").get<qv::AudioSource>()->oneShotsPlaying(); }
  qv::Camera& camera() { return *qv::Camera::main(w.engine); }
  qv::AudioSource& music() { return *obj("MusicaFondo").get<qv::AudioSource>(); }
  qv::Store& store() { return *w.store; }
  std::vector<std::string> logLines() { return w.engine.log().drain(); }
  bool logged(const std::string& part) {
    for (const std::string& l : logLines())
      if (l.find(part) != std::string::npos) return true;
    return false;
  }

  StylingOptions options;
  qv::test::TestWorld w;
  Interface* room = nullptr;
  InterfaceEstilo* estilo = nullptr;
  int happy = 0;  // "PonFeliz" messages the heroine heard

 private:
  static InterfaceEstilo::TextureList textures(const std::string& prefix, size_t n) {
    InterfaceEstilo::TextureList out;
    for (size_t i = 0; i < n; ++i) out.push_back(qv::Texture::solid(prefix + std::to_string(i), qv::colors::white));
    return out;
  }
  static std::shared_ptr<qv::Material> material(const std::string& name) {
    auto m = qv::Material::create(name);
    m->setMainTexture(qv::Texture::solid(name + "/scene", qv::colors::white));
    return m;
  }
  qv::ObjectRef object(qv::Scene& s, const std::string& name, bool shownAtStart) {
    qv::GameObject& o = s.create(name);
    o.setActive(shownAtStart);
    return qv::ObjectRef(&o);
  }
  InterfaceEstilo::ObjectList objects(qv::Scene& s, const std::string& prefix, int first, int n, bool shownAtStart) {
    InterfaceEstilo::ObjectList out;
    for (int i = 0; i < n; ++i) out.push_back(object(s, prefix + std::to_string(first + i), shownAtStart));
    return out;
  }

  void build(qv::Scene& s) {
    qv::GameObject& cam = s.create("Main Camera");
    cam.setTag(qv::Camera::kMainCameraTag);
    cam.add<qv::Camera>().setFieldOfView(Interface::kFieldOfView);
    s.create("nirelle").add<HappyRecorder>(happy);
    s.create("MusicaFondo").add<qv::AudioSource>().setMute(true);
    qv::GameObject& ctl = s.create("Interface");
    ctl.add<qv::AudioSource>();
    room = &ctl.add<Interface>();
    room->Beep = qv::AudioClip::silence("click", 4410, 1, 44100);
    room->Estilo = std::make_unique<InterfaceEstilo::Enlace>();
    estilo = &ctl.add<InterfaceEstilo>();
    lists(s);
  }

  void lists(qv::Scene& s) {
    InterfaceEstilo& e = *estilo;
    const StylingOptions& o = options;
    e.Pelo = material("Pelo");
    e.ColorPelo = textures("hair", o.hairColours);
    e.OjoIzq = material("OjoIzq");
    e.OjoDer = material("OjoDer");
    e.ColorIzq = textures("left", o.eyeColours);
    e.ColorDer = textures("right", o.eyeColours);
    // The long style, as the model starts.
    e.Pelucas = objects(s, "Peluca", 0, o.pieces, true);
    e.Flequillos = objects(s, "Flequillo", 0, 2, true);
    e.PanelColores = object(s, "PanelColores", false);
    e.panelPelos = object(s, "panelPelos", false);
    e.Piel = material("Piel");
    e.Rostro = material("Rostro");
    e.Cejas = material("Cejas");
    e.TexturasPiel = textures("skin", o.skinTones);
    e.TexturasRostro = textures("face", o.skinTones);
    e.TexturasCejas = textures("brows", o.skinTones);
    e.Fondo = material("Fondo");
    e.Suelo = material("Suelo");
    e.FondoTxt = textures("background", o.backgrounds);
    e.SueloTxt = textures("floor", o.backgrounds);
    e.AlfaSuelo = textures("bump", o.backgrounds);
    e.PaisajesObj = {object(s, "Habitacion", true), object(s, "PaisajeBosque", false),
                     object(s, "PaisajeEstrellas", false)};
    e.Ropa = material("Ropa");
    e.TexturasRopa = textures("dress", o.dresses);
    e.Gafas = objects(s, "Gafas", 1, 3, false);
    e.Sombreros = objects(s, "Sombrero", 1, 4, false);
    e.Lazo = object(s, "Lazo", false);
    e.Falda = object(s, "Falda", true);
    e.Chaquet = object(s, "Chaquet", false);
    e.Arco = object(s, "Arco", false);
    e.Espada = object(s, "Espada", false);
    e.Espada2 = object(s, "Espada2", false);
    e.Orejas = object(s, "Orejas", false);
    e.Mascara = object(s, "Mascara", false);
    e.MascaraBio = object(s, "MascaraBio", false);
    e.totoro = object(s, "totoro", false);
    e.dragon = object(s, "dragon", false);
    e.gatito = object(s, "gatito", false);
    e.Objetos = objects(s, "Objeto", 0, 5, true);
  }
};

}  // namespace game::test
