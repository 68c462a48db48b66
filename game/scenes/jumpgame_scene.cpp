// The jump game: the heroine bounces from cloud to cloud up a sky that darkens as she climbs.
//
// [SECTION] look
// [SECTION] templates: platform, star, bird, far cloud
// [SECTION] the sky at the start
// [SECTION] the heroine
// [SECTION] the interface
// [SECTION] the scene
#include "game/scenes/jumpgame_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/camera.h"
#include "engine/render/primitives.h"
#include "engine/store/store.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/ads/ad_manager.h"
#include "game/ads/menu.h"
#include "game/assets/palette.h"
#include "game/assets/sounds.h"
#include "game/jump/game_control.h"
#include "game/jump/game_gui.h"
#include "game/jump/jump_art.h"
#include "game/jump/jump_keys.h"
#include "game/jump/jump_rules.h"
#include "game/jump/plataformamueve.h"
#include "game/jump/playermovement.h"
#include "game/room/room_keys.h"
#include "game/scenes/care_props.h"
#include "game/ui/theme.h"
#include "game/ui/ui_builders.h"

namespace game {
namespace {

namespace prim = qv::primitives;
using care::glow;
using care::solid;

// [SECTION] look

constexpr glm::vec4 kDaySky{0.56f, 0.78f, 0.98f, 1.0f};
constexpr glm::vec4 kCloud{1.0f, 0.98f, 1.0f, 1.0f};
constexpr glm::vec4 kCloudFar{0.80f, 0.89f, 1.0f, 1.0f};  // pale and flat: far behind the clouds she lands on
constexpr glm::vec4 kCloudPink{1.0f, 0.90f, 0.95f, 1.0f};
constexpr glm::vec4 kStar{1.0f, 0.88f, 0.35f, 1.0f};
constexpr glm::vec4 kBird{0.45f, 0.72f, 0.98f, 1.0f};
constexpr glm::vec4 kBelly{1.0f, 0.96f, 0.85f, 1.0f};
constexpr glm::vec4 kBeak{1.0f, 0.66f, 0.25f, 1.0f};
constexpr glm::vec4 kPillUi{1.0f, 1.0f, 1.0f, 0.85f};

constexpr float kThickness = 0.12f;    // a platform's collider, as the controller scales it
constexpr float kPuffHeight = 0.45f;   // how thick its cloud looks
constexpr float kSueloTop = -3.0f;     // where she stands before play
// The camera sits behind and below the rig: the rig follows her apex, and she may fall 10 below it before the
// game ends, so the view reaches from about 11 below the rig to 4 above it.
constexpr glm::vec3 kCameraOffset{0.0f, -3.5f, -4.0f};
constexpr float kFieldOfView = 52.0f;
constexpr float kHeroineScale = 1.25f;

// A cloud under a platform-shaped parent whose scale is (w, 0.12, 1): the cloud looks 0.45 thick and its top is
// the collider's top.
void puffUnder(qv::Scene& s, qv::GameObject& parent, unsigned seed, glm::vec4 colour) {
  float sy = kPuffHeight / kThickness;
  solid(s, "NubeForma", &parent, jump_art::cloudPuff(4, seed), colour, {0.0f, 0.5f - 0.5f * sy, 0.0f}, {},
        {1.08f, sy, 1.2f});
}

// [SECTION] templates: platform, star, bird, far cloud

qv::GameObject& platformTemplate(qv::Scene& s) {
  qv::GameObject& p = s.create("PlantillaPlataforma");
  p.add<qv::BoxCollider>(glm::vec3(1.0f));
  p.transform().setLocalScale({2.0f, kThickness, 1.0f});
  puffUnder(s, p, 7, kCloud);
  p.setActive(false);
  return p;
}

qv::GameObject& starTemplate(qv::Scene& s) {
  qv::GameObject& star = s.create("PlantillaEstrella");
  // Three across before the controller scales each copy down to 0.2 .. 0.5 of that.
  glow(s, "EstrellaForma", &star, jump_art::star(), kStar, {}, glm::vec3(3.0f));
  star.setActive(false);
  return star;
}

qv::GameObject& birdTemplate(qv::Scene& s) {
  qv::GameObject& b = s.create("PlantillaPajaro");
  // A round bird facing -x, the way it flies.
  solid(s, "Cuerpo", &b, prim::sphere(0.5f, 20, 14), kBird, {}, {}, {0.7f, 0.55f, 0.5f});
  solid(s, "Barriga", &b, prim::sphere(0.5f, 16, 10), kBelly, {-0.08f, -0.08f, -0.12f}, {}, {0.45f, 0.35f, 0.32f});
  solid(s, "Cabeza", &b, prim::sphere(0.5f, 16, 12), kBird, {-0.34f, 0.16f, 0.0f}, {}, glm::vec3(0.4f));
  solid(s, "Pico", &b, prim::cone(0.5f, 1.0f, 12), kBeak, {-0.57f, 0.14f, 0.0f}, {0, 0, 90}, {0.1f, 0.16f, 0.1f});
  glow(s, "Ojo", &b, prim::sphere(0.5f, 10, 8), theme::kInk, {-0.44f, 0.22f, -0.17f}, glm::vec3(0.07f));
  solid(s, "Cola", &b, prim::cone(0.5f, 1.0f, 10), kBird, {0.38f, 0.05f, 0.0f}, {0, 0, 70}, {0.2f, 0.3f, 0.1f});
  // The wings turn about their shoulder, so each wing's feathers hang off a pivot.
  for (auto [name, side] : {std::pair{GameControl::Obj::LeftWing, -1.0f}, std::pair{GameControl::Obj::RightWing, 1.0f}}) {
    qv::GameObject& pivot = s.create(std::string(name), &b);
    pivot.transform().setLocalPosition({0.0f, 0.12f, side * 0.2f});
    solid(s, "Pluma", &pivot, prim::sphere(0.5f, 14, 8), kBird, {0.05f, 0.18f, side * 0.05f}, {}, {0.32f, 0.4f, 0.08f});
  }
  b.setActive(false);
  return b;
}

qv::GameObject& farCloudTemplate(qv::Scene& s) {
  qv::GameObject& c = s.create("PlantillaNube");
  glow(s, "NubeForma", &c, jump_art::cloudPuff(5, 21), kCloudFar, {});
  c.setActive(false);
  return c;
}

// [SECTION] the sky at the start

// The cloud she stands on, and a soft bank of clouds below it and far behind.
qv::GameObject& startClouds(qv::Scene& s) {
  qv::GameObject& suelo = s.create("Suelo");
  suelo.transform().setPosition({0.0f, kSueloTop - kThickness * 0.5f, GameControl::kPlatformZ});
  suelo.transform().setLocalScale({6.0f, kThickness, 1.0f});
  suelo.add<qv::BoxCollider>(glm::vec3(1.0f));
  puffUnder(s, suelo, 3, kCloudPink);
  const glm::vec3 bank[] = {{-9, -6.5f, 16}, {-3, -7.0f, 17}, {3, -6.8f, 16}, {9, -6.4f, 17}, {14, -7.2f, 18},
                            {-14, -7.0f, 18}};
  for (size_t i = 0; i < std::size(bank); ++i)
    solid(s, "Banco" + std::to_string(i), nullptr, jump_art::cloudPuff(5, 40u + static_cast<unsigned>(i)), kCloud,
          bank[i], {}, {8.0f, 3.0f, 3.0f});
  const glm::vec3 far[] = {{-13, 4, 30}, {12, 7, 30}, {-5, 11, 32}, {16, -1, 31}};
  for (size_t i = 0; i < std::size(far); ++i)
    glow(s, "NubeLejos" + std::to_string(i), nullptr, jump_art::cloudPuff(5, 60u + static_cast<unsigned>(i)),
         kCloudFar, far[i], {7.0f, 3.0f, 3.0f});
  return suelo;
}

// [SECTION] the heroine

qv::GameObject& jumper(qv::Scene& s) {
  // In the hair and eye colours chosen in the room.
  HeroineLook look;
  const qv::Store& store = s.engine().store();
  if (store.has(keys::kPelo)) look.hairColour = store.getInt(keys::kPelo);
  if (store.has(keys::kOjos)) look.eyeColour = store.getInt(keys::kOjos);
  qv::GameObject& her = care::heroine(s, "Jugador", look);
  her.setTag(std::string(GameControl::kPlayerTag));
  her.transform().setPosition({0.0f, kSueloTop, GameControl::kPlatformZ});
  her.transform().setEulerAngles({0.0f, 180.0f, 0.0f});  // facing the camera
  her.transform().setLocalScale(glm::vec3(kHeroineScale));
  // Held until the countdown ends; only the sideways steering moves her across.
  auto& rb = her.add<qv::Rigidbody>(jump::kCharacterMass);
  rb.setKinematic(true);
  rb.setConstraints(qv::RigidbodyConstraints::FreezeRotation | qv::RigidbodyConstraints::FreezePositionZ);
  auto& move = her.add<Playermovement>();
  move.Salta = s.engine().service<Sounds>().byName(kJumpBoing);
  move.setEnabled(false);
  return her;
}

// [SECTION] the interface

struct Hud {
  qv::GameObject *inicio, *cuenta;
};

Hud hud(qv::Scene& s, GameControl& ctl, GameGUI& gui) {
  const UiTheme& theme = Palette::ui();
  qv::GameObject& c = care::canvas(s, "CanvasJuego");
  qv::GameObject& pill = ui::rounded(s, "MarcadorFondo", c, {0, 1}, {90, -34}, {150, 52}, kPillUi).gameObject();
  gui.Marcador = qv::Ref<qv::UiText>(&ui::label(s, "Marcador", pill, {0.5f, 0.5f}, {0, 0}, {140, 48}, "0", 32, theme.text));
  qv::Ref<GameGUI> g(&gui);
  ui::button(s, std::string(GameGUI::Msg::Salir), c, {1, 1}, {-62, -32}, {100, 46}, "Back", theme.button, 20, [g] {
    if (g) g->Salir();
  });

  // The start card: the best so far, how to steer, and the start button.
  // Beside her, so she shows standing on her cloud; whole on a 4:3 window, whose canvas is about 716 wide.
  qv::GameObject& inicio = ui::rounded(s, "Inicio", c, {0.5f, 0.5f}, {-195, 10}, {310, 250}, theme.panel).gameObject();
  ui::label(s, "Titulo", inicio, {0.5f, 1}, {0, -36}, {290, 50}, "Sky Jump", 36, theme.accent);
  gui.MejorInicio = qv::Ref<qv::UiText>(&ui::label(s, "MejorInicio", inicio, {0.5f, 1}, {0, -82}, {290, 36}, "Best: 0", 24, theme.text));
  ui::label(s, "Ayuda", inicio, {0.5f, 1}, {0, -120}, {290, 30}, "Tilt, or arrows / A D to steer", 16, theme.text, false);
  qv::Ref<GameControl> ref(&ctl);
  ui::button(s, "BtnPlay", inicio, {0.5f, 0}, {0, 48}, {180, 60}, "Play", theme.accentAlt, 28, [ref] {
    if (ref) ref->BotonPlay();
  });

  // The countdown over her head, in a pill that reads on any sky.
  qv::GameObject& cuenta = ui::rounded(s, "CuentaFondo", c, {0.5f, 0.5f}, {0, 160}, {150, 100}, kPillUi).gameObject();
  ui::label(s, "Cuenta", cuenta, {0.5f, 0.5f}, {0, 0}, {150, 100}, "3", 72, theme::kBerry);
  cuenta.setActive(false);

  // The end panel over a dark veil.
  qv::GameObject& top = care::canvas(s, "CanvasPaneles", 10);
  gui.PanelOscuro = qv::ObjectRef(&care::veil(s, "PanelOscuro", top, {0.05f, 0.05f, 0.15f, 0.55f}));
  qv::GameObject& fin = ui::rounded(s, "PanelFin", top, {0.5f, 0.5f}, {0, 0}, {400, 330}, theme.panel).gameObject();
  ui::label(s, "FinTitulo", fin, {0.5f, 1}, {0, -34}, {380, 44}, "She fell!", 32, theme.accent);
  ui::label(s, "ScoreTitulo", fin, {0.5f, 1}, {-80, -80}, {150, 30}, "Score", 20, theme.text, false);
  ui::label(s, "BestTitulo", fin, {0.5f, 1}, {80, -80}, {150, 30}, "Best", 20, theme.text, false);
  gui.ScorePan = qv::Ref<qv::UiText>(&ui::label(s, "ScorePan", fin, {0.5f, 1}, {-80, -115}, {150, 44}, "0", 36, theme.text));
  gui.BestScorePan = qv::Ref<qv::UiText>(&ui::label(s, "BestScorePan", fin, {0.5f, 1}, {80, -115}, {150, 44}, "0", 36, theme.text));
  gui.PagoPan = qv::Ref<qv::UiText>(&ui::label(s, "PagoPan", fin, {0.5f, 1}, {0, -158}, {380, 32}, "+0 coins", 22, theme.accentAlt));
  qv::GameObject& record = ui::label(s, "NewRecordTxt", fin, {0.5f, 1}, {0, -192}, {240, 34}, "New record!", 26, theme::kBerry).gameObject();
  record.transform().setLocalEulerAngles({0, 0, 4});
  gui.NewRecordTxt = qv::ObjectRef(&record);
  ui::button(s, std::string(GameGUI::Msg::Reinicia), fin, {0.5f, 0}, {-95, 80}, {170, 54}, "Play again", theme.accentAlt, 22, [g] {
    if (g) g->Reinicia();
  });
  ui::button(s, "SalirPanel", fin, {0.5f, 0}, {95, 80}, {170, 54}, "Room", theme.button, 22, [g] {
    if (g) g->Salir();
  });
  addVideoButton(s, fin, Menu::kMuestraVideo, {0.5f, 0}, {0, 28}, {250, 40}, "Watch a video: +150");
  gui.PanelFin = qv::ObjectRef(&fin);

  qv::GameObject& loading = s.create("Loading", &top);
  loading.add<qv::UiRect>().stretch();
  qv::GameObject& card = ui::rounded(s, "LoadingTarjeta", loading, {0.5f, 0.5f}, {0, 0}, {300, 100}, theme.panel).gameObject();
  ui::label(s, "LoadingTexto", card, {0.5f, 0.5f}, {0, 0}, {280, 60}, "Loading...", 30, theme.button);
  loading.setActive(false);
  gui.Loading = qv::ObjectRef(&loading);
  return {&inicio, &cuenta};
}

}  // namespace

// [SECTION] the scene

void buildJumpgame(qv::Scene& s) {
  Sounds& sounds = s.engine().service<Sounds>();
  qv::GameObject& rig = s.create(std::string(GameControl::Obj::Rig));
  rig.add<qv::AudioSource>();
  auto& ctl = rig.add<GameControl>();
  care::camera(s, kCameraOffset, {0, 0, 0}, kDaySky);
  qv::GameObject& cam = *require(s, "Main Camera");
  cam.transform().setParent(&rig.transform(), false);
  cam.get<qv::Camera>()->setFieldOfView(kFieldOfView);
  cam.get<qv::Camera>()->setFarClip(120.0f);
  cam.add<qv::AudioSource>();
  auto& gui = cam.add<GameGUI>();
  care::sun(s, {35, 20, 0}, {1.0f, 0.97f, 0.92f, 1}, 1.0f);  // from over the player's shoulder
  care::music(s, sounds.music(Music::Play));

  ctl.platformPrefab = qv::ObjectRef(&platformTemplate(s));
  ctl.Estrellas = qv::ObjectRef(&starTemplate(s));
  ctl.Pajaro = qv::ObjectRef(&birdTemplate(s));
  ctl.NubeFondo = qv::ObjectRef(&farCloudTemplate(s));
  ctl.Suelo = qv::ObjectRef(&startClouds(s));
  ctl.Secae = sounds.byName(kJumpFall);
  ctl.Ya = sounds.byName(kJumpStart);
  gui.Jugador = qv::ObjectRef(&jumper(s));
  Hud h = hud(s, ctl, gui);
  ctl.BtnPlay = qv::ObjectRef(h.inicio);
  ctl.CuentaPanel = qv::ObjectRef(h.cuenta);
  ctl.Cuenta = qv::Ref<qv::UiText>(ui::findBelow(*h.cuenta, "Cuenta")->get<qv::UiText>());
}

}  // namespace game
