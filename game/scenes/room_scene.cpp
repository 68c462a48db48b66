// The room "ActionCheck": a pastel room lit from the front, the heroine "nirelle", the hearts "PartCorazones",
// the companion figure "totoro" (hidden until placed), the room's music (muted until the styling reads the
// stored setting), the status buttons, the name and coin labels, the games and shop panels, the overlay, the
// loading indicator and the controller "Interface".
//
// [SECTION] the room in 3D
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
#include "engine/physics/sphere_collider.h"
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
#include "game/assets/room_objects.h"
#include "game/assets/sounds.h"
#include "game/ui/animated_panel.h"
#include "game/ui/botonvibra.h"
#include "game/ui/controlboton.h"
#include "game/room/interface.h"
#include "game/room/interface_estilo.h"
#include "game/room/micro_control.h"
#include "game/room/pelota.h"
#include "game/room/width_placement.h"
#include "game/ui/pointer_listener.h"
#include "game/scenes/creature_room.h"
#include "game/scenes/companions.h"
#include "game/scenes/heroine_controls.h"
#include "game/scenes/shop_panel.h"
#include "game/scenes/styling_controls.h"
#include "game/ui/status_button.h"
#include "game/ui/theme.h"
#include "game/ui/ui_builders.h"

namespace game {
namespace {

using ui::button;
using ui::element;
using ui::label;
using ui::rounded;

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
  c.setBackgroundColor(theme::kWall);
  cam.transform().setPosition({-3.760941e-8f, 0.8f, 2.592596f});
  cam.transform().setEulerAngles({0.0f, 180.0f, 0.0f});  // looking back at the heroine, along -z

  qv::GameObject& sun = s.create("Directional Light");
  auto& l = sun.add<qv::Light>(qv::LightType::Directional);
  l.setColor({1.0f, 0.97f, 0.93f, 1.0f});
  l.setIntensity(1.1f);
  sun.transform().setEulerAngles({40.0f, 155.0f, 0.0f});
}

void room(qv::Scene& s) {
  qv::GameObject& wall = solid(s, "Pared", nullptr, qv::primitives::quad(1.0f), theme::kWall, {0, 1.6f, -1.4f}, {7, 4, 1});
  wall.transform().setEulerAngles({0, 180, 0});
  qv::GameObject& floor = solid(s, "Suelo", nullptr, qv::primitives::plane(1.0f, 4), theme::kFloor, {0, 0, 0}, {7, 1, 5});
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
  t.transform().setPosition({1.1f, 0.0f, -1.3f});  // in the back corner at her left, behind the creature
  t.get<qv::Rigidbody>()->setFreezeRotation(true);
  makeToy(t);
  t.setActive(false);
}

// The heroine's right foot "Pie" (a kinematic trigger on her shoe) and the room's ball, which it kicks away. The
// ball knocks on what it lands on and comes back to its place if a kick sends it out of the room.
void footAndBall(qv::Scene& s, qv::GameObject& her) {
  if (qv::Transform* shoe = her.transform().find("Hips/LegR/KneeR/ShoeR")) {
    qv::GameObject& foot = s.create(std::string(pelota::Obj::Foot), &shoe->gameObject());
    foot.transform().setLocalPosition({0.0f, -0.21f, 0.03f});  // the shoe hangs from her knee
    foot.add<qv::SphereCollider>(0.05f).setTrigger(true);
    foot.add<qv::Rigidbody>(1.0f).setKinematic(true);
  }
  qv::GameObject* ball = s.findIncludingInactive(RoomObjectNames::kObjects[3]);
  if (!ball) return;
  ball->add<qv::SphereCollider>(RoomObjectNames::kBallRadius, glm::vec3(0.0f, RoomObjectNames::kBallRadius, 0.0f));
  auto& body = ball->add<qv::Rigidbody>(1.0f);
  body.setDrag(0.6f);
  body.setAngularDrag(0.6f);
  ball->add<pelota>();
  makeToy(*ball);
}

// Plays from the start, silent: the styling unmutes it when the stored music setting is on.
void music(qv::Scene& s) {
  auto& src = s.create(std::string(MicroControl::Obj::Music)).add<qv::AudioSource>();
  src.setClip(s.engine().service<Sounds>().musicSoon(Music::Room));
  src.setLoop(true);
  src.setVolume(0.5f);
  src.setMute(true);
  src.setPlayOnAwake(true);
}

// [SECTION] the buttons' canvas

void labels(qv::Scene& s, qv::GameObject& canvas, Interface& ctl) {
  qv::GameObject& name = rounded(s, "NombrePanel", canvas, {0, 1}, {104, -30}, {188, 44}, theme::kPill).gameObject();
  ctl.Nombre = qv::Ref<qv::UiText>(&label(s, "Nombre", name, {0.5f, 0.5f}, {0, 0}, {180, 40}, "", 22, theme::ui().text));
  qv::GameObject& coins = rounded(s, "PuntosPanel", canvas, {1, 1}, {-206, -32}, {140, 44}, theme::kPill).gameObject();
  label(s, "Moneda", coins, {0, 0.5f}, {26, 1}, {36, 36}, "\u2605", 30, {0.80f, 0.45f, 0.0f, 1.0f});  // deep amber: it reads on the white pill
  ctl.tPuntos = qv::Ref<qv::UiText>(&label(s, "tPuntos", coins, {0.5f, 0.5f}, {14, 0}, {100, 40}, "0", 22, theme::ui().text));
}

void roomButtons(qv::Scene& s, qv::GameObject& canvas, qv::Ref<Interface> ctl) {
  button(s, "PulsaJuegos", canvas, {1, 0}, {-80, 150}, {130, 64}, "Games", theme::kLilac, 24, [ctl] {
    if (ctl) ctl->PulsaJuegos();
  });
  button(s, "PulsaBotonTienda", canvas, {1, 0}, {-80, 70}, {130, 64}, "Shop", theme::kPeach, 24, [ctl] {
    if (ctl) ctl->PulsaBotonTienda(true);
  });
  button(s, "Salir", canvas, {1, 1}, {-64, -32}, {104, 46}, "Exit", theme::ui().button, 20, [ctl] {
    if (ctl) ctl->Salir();
  });
  // Watch a video for coins: there only while the ad manager has one loaded. Left of the right-hand column
  // (Pose is 142 wide from the edge), so it stays clear of Pose on the shortest canvases (a banner up, 21:9).
  addVideoButton(s, canvas, Menu::kMuestraVideo, {1, 1}, {-216, -88}, {140, 46}, "Video +150");
}

qv::GameObject& gamesPanel(qv::Scene& s, qv::GameObject& canvas, qv::Ref<Interface> ctl) {
  // Right above the games button, which closes it again, and above the bath's value and level beside it; right
  // of the status values even at 4:3; low enough to clear the coins and the way out on the shortest canvas (385
  // units high at 21:9 with the banner up). It covers the heroine's pose buttons and, on short canvases, the
  // video button.
  // On narrow canvases, where the bath button heads the right-hand column, it opens low in the middle instead,
  // left of the games button and under the status values, which end at least 185 units up there.
  qv::GameObject& p = ui::animatedCard(s, std::string(kJuegosVis), canvas, {1, 0}, {-228, 254}, {440, 136});
  WidthPlacement::add(p, *canvas.get<qv::Canvas>(), kRoomWideFrom, {{1, 0}, {-366, 106}}, {{1, 0}, {-228, 254}});
  label(s, "JuegosTitulo", p, {0.5f, 1}, {0, -17}, {400, 26}, "Where to?", 22, theme::ui().button);
  using Handler = void (Interface::*)();
  struct Entry {
    const char* name;
    const char* caption;
    Handler handler;
    glm::vec4 colour;
  };
  const Entry entries[] = {
      {"CargaNivelCome", "Kitchen", &Interface::CargaNivelCome, theme::kPeach},
      {"CargaNivelDuerme", "Bedroom", &Interface::CargaNivelDuerme, theme::kLilac},
      {"CargaNivelRealidad", "Camera", &Interface::CargaNivelRealidad, theme::kSky},
      {"CargaNivelConecta", "Match 3", &Interface::CargaNivelConecta, theme::ui().accent},
      {"CargaNivelMemory", "Memory", &Interface::CargaNivelMemory, theme::ui().accent},
      {"CargaNivelJump", "Jump", &Interface::CargaNivelJump, theme::kSky},
      {"CargaNivel", "Sword", &Interface::CargaNivel, theme::ui().button},
      {"CargaNivelMusical", "Rhythm", &Interface::CargaNivelMusical, theme::kPeach},
  };
  for (size_t i = 0; i < std::size(entries); ++i) {
    const Entry& e = entries[i];
    float x = -159.0f + 106.0f * static_cast<float>(i % 4);
    float y = i < 4 ? 12.0f : -38.0f;
    Handler h = e.handler;
    button(s, e.name, p, {0.5f, 0.5f}, {x, y}, {96, 44}, e.caption, e.colour, 19, [ctl, h] {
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
  qv::GameObject& o = ui::canvas(s, std::string(kCanvasBotones)).gameObject();
  auto chime = s.engine().service<Sounds>().chime();
  ui::statusButton(s, o, std::string(Interface::Obj::BtnEstado), "Mood", -100, theme::ui().button, chime);
  ui::statusButton(s, o, std::string(Interface::Obj::BtnComida), "Food", -190, theme::kPeach, chime);
  ui::statusButton(s, o, std::string(Interface::Obj::BtnSuenyo), "Sleep", -280, theme::kLilac, chime);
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
  // Scaled by the height alone: the shop's tall card stays whole on a 21:9 window (halfway between width and
  // height, it ran off the top and the bottom at 2560x1080).
  qv::GameObject& o = ui::canvas(s, "CanvasPaneles", 1.0f, 10).gameObject();
  qv::GameObject& overlay = ui::fill(s, "PanelOscuro", o, {0.12f, 0.05f, 0.12f, 0.5f});
  overlay.setActive(false);
  // The shop's card; its rows and the shop itself are added by buildShopPanel. It opens and closes like the
  // games panel.
  qv::GameObject& shop = ui::animatedCard(s, std::string(kTiendaVis), o, {0.5f, 0.5f}, {0, 0}, {540, 440});
  label(s, "Tienda", shop, {0.5f, 1}, {0, -30}, {260, 44}, "Tienda", 32, theme::ui().button);
  button(s, "CierraTienda", shop, {1, 1}, {-44, -30}, {64, 44}, "X", theme::ui().button, 22, [ctl] {
    if (ctl) ctl->PulsaBotonTienda(false);
  });
  // Short of coins in the shop: the second watch-a-video button, under the list.
  addVideoButton(s, shop, Menu::kMuestraVideoMechero, {0.5f, 0}, {0, 30}, {250, 40}, "Watch a video: +150");
  qv::GameObject& loading = ui::fill(s, "Loading", o, {0.20f, 0.10f, 0.18f, 0.55f});
  qv::GameObject& card = rounded(s, "LoadingTarjeta", loading, {0.5f, 0.5f}, {0, 0}, {300, 100}, theme::ui().panel).gameObject();
  label(s, "LoadingTexto", card, {0.5f, 0.5f}, {0, 0}, {280, 60}, "Loading...", 30, theme::ui().button);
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
  buildShopPanel(s, *panels.shop, ctlObj);
  addHeroineControls(s);
  addStylingControls(s);
  paintShopPictures(s, ctlObj);
  addRoomCreature(s);
  // The games panel opens over the room's buttons, the creature's bath button among them, which is added to the
  // same canvas after it: moved to the canvas's end, it is drawn (and hit) last.
  buttons.games->transform().setParent(nullptr, false);
  buttons.games->transform().setParent(&buttons.canvas->transform(), false);
  footAndBall(s, her);
}

}  // namespace game
