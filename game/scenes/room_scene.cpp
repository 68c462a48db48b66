// The room "ActionCheck": a pastel room lit from the front, the heroine "nirelle", the hearts "PartCorazones",
// the companion figure "totoro" (hidden until placed), the room's music (muted until the styling reads the
// stored setting), the status buttons, the name and coin labels, the games and shop panels, the overlay, the
// loading indicator and the controller "Interface".
//
// [SECTION] look: colours and sounds
// [SECTION] the room in 3D
// [SECTION] retained-UI helpers
// [SECTION] the buttons' canvas
// [SECTION] the panels' canvas
// [SECTION] the scene
#include "game/scenes/room_scene.h"

#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/ads/ad_manager.h"
#include "game/ads/menu.h"
#include "game/assets/companion_figures.h"
#include "game/assets/heart_particles.h"
#include "game/assets/heroine_model.h"
#include "game/assets/palette.h"
#include "game/assets/sounds.h"
#include "game/room/animated_panel.h"
#include "game/room/botonvibra.h"
#include "game/room/controlboton.h"
#include "game/room/interface.h"
#include "game/room/interface_estilo.h"
#include "game/room/micro_control.h"
#include "game/room/pointer_listener.h"
#include "game/scenes/heroine_controls.h"
#include "game/scenes/styling_controls.h"
#include "game/scenes/ui_builders.h"

namespace game {
namespace {

using ui::button;
using ui::element;
using ui::label;
using ui::rounded;

// [SECTION] look: colours and sounds

// The game's pastel theme, with a few room colours of its own.
const UiTheme& theme() { return Palette::ui(); }
constexpr glm::vec4 kWall{0.99f, 0.88f, 0.89f, 1.0f};
constexpr glm::vec4 kFloor{0.93f, 0.80f, 0.68f, 1.0f};
constexpr glm::vec4 kPill{1.0f, 1.0f, 1.0f, 0.88f};
constexpr glm::vec4 kLilac{0.70f, 0.60f, 0.92f, 1.0f};
constexpr glm::vec4 kSky{0.52f, 0.72f, 0.96f, 1.0f};
constexpr glm::vec4 kPeach{0.98f, 0.68f, 0.50f, 1.0f};
constexpr glm::vec4 kRing{0.93f, 0.25f, 0.33f, 0.9f};

// [SECTION] the room in 3D

std::shared_ptr<qv::Material> toon(const std::string& name, glm::vec4 colour) {
  auto m = qv::Material::create(name, qv::ShaderKind::Toon);
  m->setColor(colour);
  return m;
}

qv::GameObject& solid(qv::Scene& s, const std::string& name, qv::GameObject* parent, std::shared_ptr<qv::Mesh> mesh,
                      glm::vec4 colour, glm::vec3 pos, glm::vec3 scale = glm::vec3(1.0f)) {
  qv::GameObject& o = s.create(name, parent);
  o.add<qv::MeshRenderer>(std::move(mesh), toon(name, colour));
  o.transform().setLocalPosition(pos);
  o.transform().setLocalScale(scale);
  return o;
}

void cameraAndLight(qv::Scene& s) {
  qv::GameObject& cam = s.create("Main Camera");
  cam.setTag(qv::Camera::kMainCameraTag);
  auto& c = cam.add<qv::Camera>();
  c.setFieldOfView(Interface::kFieldOfView);
  c.setClearFlags(qv::CameraClear::SolidColor);
  c.setBackgroundColor(kWall);
  cam.transform().setPosition({-3.760941e-8f, 0.8f, 2.592596f});
  cam.transform().setEulerAngles({0.0f, 180.0f, 0.0f});  // looking back at the heroine, along -z

  qv::GameObject& sun = s.create("Directional Light");
  auto& l = sun.add<qv::Light>(qv::LightType::Directional);
  l.setColor({1.0f, 0.97f, 0.93f, 1.0f});
  l.setIntensity(1.1f);
  sun.transform().setEulerAngles({40.0f, 155.0f, 0.0f});
}

void room(qv::Scene& s) {
  qv::GameObject& wall = solid(s, "Pared", nullptr, qv::primitives::quad(1.0f), kWall, {0, 1.6f, -1.4f}, {7, 4, 1});
  wall.transform().setEulerAngles({0, 180, 0});
  qv::GameObject& floor = solid(s, "Suelo", nullptr, qv::primitives::plane(1.0f, 4), kFloor, {0, 0, 0}, {7, 1, 5});
  floor.add<qv::BoxCollider>(glm::vec3(1.0f, 0.02f, 1.0f), glm::vec3(0.0f, -0.01f, 0.0f));
  // A rug and a window make the wall read as a room.
  solid(s, "Alfombra", nullptr, qv::primitives::cylinder(0.5f, 0.01f, 48), {0.80f, 0.72f, 0.95f, 1}, {0, 0.006f, 0.1f},
        {2.2f, 1, 1.3f});
  auto pane = [&s](const std::string& name, glm::vec4 colour, glm::vec3 pos, glm::vec3 size) {
    solid(s, name, nullptr, qv::primitives::quad(1.0f), colour, pos, size).transform().setEulerAngles({0, 180, 0});
  };
  const glm::vec4 frame{1.0f, 0.98f, 0.95f, 1.0f};
  pane("MarcoVentana", frame, {0.95f, 1.55f, -1.39f}, {0.9f, 1.0f, 1});
  pane("Ventana", {0.74f, 0.88f, 1.0f, 1}, {0.95f, 1.55f, -1.385f}, {0.8f, 0.9f, 1});
  pane("CruzVentanaV", frame, {0.95f, 1.55f, -1.38f}, {0.04f, 0.9f, 1});
  pane("CruzVentanaH", frame, {0.95f, 1.55f, -1.38f}, {0.8f, 0.04f, 1});
}

// The companion figure, shown by the styling once placed; a tap on it tosses it up.
void companion(qv::Scene& s) {
  qv::GameObject& t = buildTotoro(s, CompanionOptions{.rigidbody = true});
  t.transform().setPosition({0.62f, 0.0f, 0.35f});
  t.get<qv::Rigidbody>()->setFreezeRotation(true);
  t.setActive(false);
}

// Plays from the start, silent: the styling unmutes it when the stored music setting is on.
void music(qv::Scene& s) {
  auto& src = s.create(std::string(MicroControl::Obj::Music)).add<qv::AudioSource>();
  src.setClip(s.engine().service<Sounds>().music(Music::Room));
  src.setLoop(true);
  src.setVolume(0.5f);
  src.setMute(true);
  src.setPlayOnAwake(true);
}

// [SECTION] retained-UI helpers

qv::GameObject& veil(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec4 colour) {
  qv::GameObject& o = s.create(name, &parent);
  o.add<qv::UiRect>().stretch();
  o.add<qv::UiImage>("", colour);
  return o;
}

qv::GameObject& animatedCard(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                             glm::vec2 pos, glm::vec2 size) {
  qv::GameObject& o = rounded(s, name, parent, anchor, pos, size, theme().panel).gameObject();
  AnimatedPanel::addStandardClips(o.add<qv::Animation>());
  o.add<AnimatedPanel>();
  o.setActive(false);
  return o;
}

// [SECTION] the buttons' canvas

// A status button: the label "Info" (first child, the value), the caption, and the ring "Aro" drawn behind.
void statusButton(qv::Scene& s, qv::GameObject& canvas, const std::string& name, const std::string& caption,
                  float y, glm::vec4 colour, const std::shared_ptr<qv::AudioClip>& chime) {
  qv::UiImage& ring = rounded(s, "Aro" + name.substr(3), canvas, {0, 1}, {62, y}, {98, 98}, kRing);
  ring.raycastTarget = false;
  qv::GameObject& o = element(s, name, canvas, {0, 1}, {62, y}, {82, 82});
  o.add<qv::UiImage>("", colour).frame = "rounded";
  auto& b = o.add<qv::UiButton>();
  o.add<qv::AudioSource>();
  auto& info = o.add<controlboton>();
  info.Aro = qv::Ref<qv::UiImage>(&ring);
  info.SonidoVibra = chime;
  o.add<botonvibra>().setEnabled(false);
  qv::Ref<controlboton> ref(&info);
  b.onClick.add([ref] {
    if (ref) ref->BotonPulsado();
  });
  qv::UiText& value = label(s, "Info", o, {1, 0.5f}, {52, 0}, {90, 44}, "", 28, theme().text);
  value.alignment = qv::TextAnchor::MiddleLeft;
  label(s, name + "Texto", o, {0.5f, 0.5f}, {0, 0}, {82, 40}, caption, 19, glm::vec4(1.0f));
}

void labels(qv::Scene& s, qv::GameObject& canvas, Interface& ctl) {
  qv::GameObject& name = rounded(s, "NombrePanel", canvas, {0, 1}, {104, -30}, {188, 44}, kPill).gameObject();
  ctl.Nombre = qv::Ref<qv::UiText>(&label(s, "Nombre", name, {0.5f, 0.5f}, {0, 0}, {180, 40}, "", 22, theme().text));
  qv::GameObject& coins = rounded(s, "PuntosPanel", canvas, {1, 1}, {-206, -32}, {140, 44}, kPill).gameObject();
  label(s, "Moneda", coins, {0, 0.5f}, {26, 1}, {36, 36}, "\u2605", 30, {1.0f, 0.70f, 0.18f, 1.0f});
  ctl.tPuntos = qv::Ref<qv::UiText>(&label(s, "tPuntos", coins, {0.5f, 0.5f}, {14, 0}, {100, 40}, "0", 22, theme().text));
}

void roomButtons(qv::Scene& s, qv::GameObject& canvas, qv::Ref<Interface> ctl) {
  button(s, "PulsaJuegos", canvas, {1, 0}, {-80, 150}, {130, 64}, "Games", kLilac, 24, [ctl] {
    if (ctl) ctl->PulsaJuegos();
  });
  button(s, "PulsaBotonTienda", canvas, {1, 0}, {-80, 70}, {130, 64}, "Shop", kPeach, 24, [ctl] {
    if (ctl) ctl->PulsaBotonTienda(true);
  });
  button(s, "Salir", canvas, {1, 1}, {-64, -32}, {104, 46}, "Exit", theme().button, 20, [ctl] {
    if (ctl) ctl->Salir();
  });
  // Watch a video for coins: there only while the ad manager has one loaded.
  addVideoButton(s, canvas, Menu::kMuestraVideo, {1, 1}, {-206, -88}, {140, 46}, "Video +150");
}

qv::GameObject& gamesPanel(qv::Scene& s, qv::GameObject& canvas, qv::Ref<Interface> ctl) {
  qv::GameObject& p = animatedCard(s, std::string(kJuegosVis), canvas, {1, 0}, {-375, 136}, {440, 196});
  label(s, "JuegosTitulo", p, {0.5f, 1}, {0, -24}, {400, 34}, "Where to?", 26, theme().button);
  using Handler = void (Interface::*)();
  struct Entry {
    const char* name;
    const char* caption;
    Handler handler;
    glm::vec4 colour;
  };
  const Entry entries[] = {
      {"CargaNivelCome", "Kitchen", &Interface::CargaNivelCome, kPeach},
      {"CargaNivelDuerme", "Bedroom", &Interface::CargaNivelDuerme, kLilac},
      {"CargaNivelRealidad", "Camera", &Interface::CargaNivelRealidad, kSky},
      {"CargaNivelConecta", "Match 3", &Interface::CargaNivelConecta, theme().accent},
      {"CargaNivelMemory", "Memory", &Interface::CargaNivelMemory, theme().accent},
      {"CargaNivelJump", "Jump", &Interface::CargaNivelJump, kSky},
      {"CargaNivel", "Sword", &Interface::CargaNivel, theme().button},
      {"CargaNivelMusical", "Rhythm", &Interface::CargaNivelMusical, kPeach},
  };
  for (size_t i = 0; i < std::size(entries); ++i) {
    const Entry& e = entries[i];
    float x = -159.0f + 106.0f * static_cast<float>(i % 4);
    float y = i < 4 ? 10.0f : -56.0f;
    Handler h = e.handler;
    button(s, e.name, p, {0.5f, 0.5f}, {x, y}, {96, 56}, e.caption, e.colour, 19, [ctl, h] {
      if (ctl) (ctl.get()->*h)();
    });
  }
  return p;
}

struct ButtonsCanvas {
  qv::GameObject* canvas;
  qv::GameObject* games;
};

ButtonsCanvas buttonsCanvas(qv::Scene& s, Interface& ctl, qv::Ref<Interface> ref) {
  qv::GameObject& o = s.create(std::string(kCanvasBotones));
  auto& c = o.add<qv::Canvas>();
  c.referenceResolution = {800.0f, 480.0f};
  c.matchWidthOrHeight = 0.5f;
  auto chime = s.engine().service<Sounds>().chime();
  statusButton(s, o, std::string(Interface::Obj::BtnEstado), "Mood", -100, theme().button, chime);
  statusButton(s, o, std::string(Interface::Obj::BtnComida), "Food", -190, kPeach, chime);
  statusButton(s, o, std::string(Interface::Obj::BtnSuenyo), "Sleep", -280, kLilac, chime);
  labels(s, o, ctl);
  roomButtons(s, o, ref);
  return {&o, &gamesPanel(s, o, ref)};
}

// [SECTION] the panels' canvas

struct PanelsCanvas {
  qv::GameObject* overlay;
  qv::GameObject* shop;
  qv::GameObject* loading;
};

PanelsCanvas panelsCanvas(qv::Scene& s, qv::Ref<Interface> ctl) {
  qv::GameObject& o = s.create("CanvasPaneles");
  auto& c = o.add<qv::Canvas>();
  c.referenceResolution = {800.0f, 480.0f};
  c.matchWidthOrHeight = 0.5f;
  c.sortOrder = 10;
  qv::GameObject& overlay = veil(s, "PanelOscuro", o, {0.12f, 0.05f, 0.12f, 0.5f});
  overlay.setActive(false);
  // The shop's rows go into "Lista"; the panel opens and closes like the games panel.
  qv::GameObject& shop = animatedCard(s, std::string(kTiendaVis), o, {0.5f, 0.5f}, {0, 0}, {520, 400});
  label(s, "Tienda", shop, {0.5f, 1}, {0, -30}, {400, 44}, "Tienda", 32, theme().button);
  qv::UiImage& list = rounded(s, "Lista", shop, {0.5f, 0.5f}, {0, -10}, {470, 270}, {0.97f, 0.92f, 0.96f, 1.0f});
  list.raycastTarget = false;
  label(s, "ListaAviso", list.gameObject(), {0.5f, 0.5f}, {0, 0}, {420, 40}, "New things are on their way!", 22,
        {0.70f, 0.55f, 0.68f, 1.0f}, false);
  button(s, "CierraTienda", shop, {1, 1}, {-44, -30}, {64, 44}, "X", theme().button, 22, [ctl] {
    if (ctl) ctl->PulsaBotonTienda(false);
  });
  // Short of coins in the shop: the second watch-a-video button, under the list.
  addVideoButton(s, shop, Menu::kMuestraVideoMechero, {0.5f, 0}, {0, 28}, {250, 40}, "Watch a video: +150");
  qv::GameObject& loading = veil(s, "Loading", o, {0.20f, 0.10f, 0.18f, 0.55f});
  qv::GameObject& card = rounded(s, "LoadingTarjeta", loading, {0.5f, 0.5f}, {0, 0}, {300, 100}, theme().panel).gameObject();
  label(s, "LoadingTexto", card, {0.5f, 0.5f}, {0, 0}, {280, 60}, "Loading...", 30, theme().button);
  loading.setActive(false);
  return {&overlay, &shop, &loading};
}

// [SECTION] the scene

}  // namespace

void buildActionCheck(qv::Scene& s) {
  cameraAndLight(s);
  room(s);
  qv::GameObject& her = buildHeroine(s);
  buildHearts(s);
  companion(s);
  s.create(std::string(Interface::Obj::Micro));
  music(s);

  qv::GameObject& ctlObj = s.create(std::string(Interface::Obj::Controller));
  ctlObj.add<qv::AudioSource>();
  Interface& ctl = ctlObj.add<Interface>();
  Sounds& sounds = s.engine().service<Sounds>();
  ctl.Beep = sounds.click();
  ctl.Adios = sounds.adios();
  ctl.Relax = sounds.relax();
  ctl.Heroina = qv::ObjectRef(&her);
  ctl.Estilo = std::make_unique<InterfaceEstilo::Enlace>();
  qv::Ref<Interface> ref(&ctl);

  ButtonsCanvas buttons = buttonsCanvas(s, ctl, ref);
  PanelsCanvas panels = panelsCanvas(s, ref);
  ctl.CanvasBotones = qv::ObjectRef(buttons.canvas);
  ctl.JuegosVis = qv::ObjectRef(buttons.games);
  ctl.PanelOscuro = qv::ObjectRef(panels.overlay);
  ctl.TiendaVis = qv::ObjectRef(panels.shop);
  ctl.Loading = qv::ObjectRef(panels.loading);
  addHeroineControls(s);
  addStylingControls(s);
}

}  // namespace game
