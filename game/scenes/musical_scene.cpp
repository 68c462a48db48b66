// The dance floor.
//
// [SECTION] look
// [SECTION] the stage in 3D
// [SECTION] the beat button
// [SECTION] the interface
// [SECTION] the scene
#include "game/scenes/musical_scene.h"

#include <cmath>
#include <string>

#include "engine/animation/animation.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/assets/sounds.h"
#include "game/assets/textures.h"
#include "game/ads/ad_manager.h"
#include "game/ads/menu.h"
#include "game/musical/bailarina.h"
#include "game/musical/ia_boton_musica.h"
#include "game/musical/musical_art.h"
#include "game/musical/salabaile.h"
#include "game/scenes/care_props.h"
#include "game/ui/animated_panel.h"
#include "game/ui/theme.h"
#include "game/ui/ui_builders.h"

namespace game {
namespace {

namespace prim = qv::primitives;
namespace art = musical_art;
using care::solid;

// [SECTION] look

constexpr glm::vec4 kNight{0.13f, 0.08f, 0.22f, 1.0f};
constexpr glm::vec4 kWall{0.26f, 0.16f, 0.40f, 1.0f};
constexpr glm::vec4 kFloor{0.20f, 0.13f, 0.30f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.80f, 0.30f, 1.0f};
constexpr glm::vec4 kSilver{0.86f, 0.88f, 0.96f, 1.0f};
constexpr glm::vec4 kPill{1.0f, 1.0f, 1.0f, 0.88f};
constexpr glm::vec4 kBeams[] = {{1.0f, 0.55f, 0.80f, 0.16f}, {0.55f, 0.75f, 1.0f, 0.16f}, {1.0f, 0.90f, 0.50f, 0.16f}};

constexpr float kStageRadius = 2.1f;
constexpr float kStageTop = 0.12f;

// The beat buttons' field: a button's place is drawn 300 wide and 600 high; on the landscape screen that field
// spreads over 600 x 300 canvas units from just above the bottom edge.
constexpr glm::vec2 kCampo{2.0f, 0.5f};
constexpr float kZonaBottom = 62.0f;
constexpr float kButtonSize = 88.0f;

// [SECTION] the stage in 3D

// The disco ball turns, the beams over the stage swing slowly to and fro, out of step with each other.
class Focos : public qv::Behaviour {
 public:
  qv::ObjectRef bola;
  std::vector<qv::ObjectRef> haces;
  void update() override {
    float t = static_cast<float>(time().timeSinceLevelLoad);
    if (qv::GameObject* b = bola.get()) b->transform().setLocalEulerAngles({0, t * 40.0f, 0});
    for (size_t i = 0; i < haces.size(); ++i)
      if (qv::GameObject* h = haces[i].get()) {
        float phase = t * 1.1f + static_cast<float>(i) * 2.1f;
        h->transform().setLocalEulerAngles({10.0f * std::sin(phase * 0.7f), 0, 18.0f * std::sin(phase)});
      }
  }
};

qv::GameObject& textured(qv::Scene& s, const std::string& name, std::shared_ptr<qv::Mesh> mesh, std::string_view texture,
                         glm::vec3 pos, glm::vec3 euler, glm::vec3 scale, glm::vec2 tiling = {1, 1}) {
  qv::GameObject& o = solid(s, name, nullptr, std::move(mesh), glm::vec4(1.0f), pos, euler, scale);
  auto* r = o.get<qv::MeshRenderer>();
  if (const auto& m = r ? r->sharedMaterial() : nullptr) {
    m->setMainTexture(s.engine().service<Textures>().byName(texture));
    m->setMainTextureScale(tiling);
  }
  return o;
}

void stage(qv::Scene& s) {
  solid(s, "Suelo", nullptr, prim::plane(1.0f, 4), kFloor, {0, 0, 1.0f}, {}, {14, 1, 10});
  solid(s, "Pared", nullptr, prim::quad(1.0f), kWall, {0, 2.5f, 3.2f}, {}, {14, 5, 1});
  // The round stage with its glowing tiles and a gold rim.
  textured(s, "Escenario", prim::cylinder(1.0f, 1.0f, 48), art::kSuelo, {0, kStageTop * 0.5f, 0.6f}, {},
           {kStageRadius, kStageTop, kStageRadius}, {3, 3});
  solid(s, "EscenarioBorde", nullptr, prim::torus(kStageRadius, 0.035f, 64, 8), kGold, {0, kStageTop, 0.6f});
  // Curtains at both sides, pulled back, and a pelmet along the top.
  for (int side : {-1, 1}) {
    std::string n = side < 0 ? "TelonIzq" : "TelonDer";
    textured(s, n, prim::box({1.0f, 1.0f, 1.0f}), art::kTelon, {side * 2.55f, 2.0f, 2.6f}, {0, 0, side * -3.0f},
             {1.1f, 4.2f, 0.15f}, {1, 1});
    solid(s, n + "Cordon", nullptr, prim::torus(0.18f, 0.03f, 24, 8), kGold, {side * 2.2f, 1.25f, 2.45f}, {90, 0, 0});
  }
  textured(s, "Bambalina", prim::box({1.0f, 1.0f, 1.0f}), art::kTelon, {0, 3.55f, 2.55f}, {}, {6.4f, 0.7f, 0.2f}, {3, 1});
  // Two speakers and a row of little footlights along the front.
  for (int side : {-1, 1}) {
    std::string n = side < 0 ? "AltavozIzq" : "AltavozDer";
    qv::GameObject& spk = solid(s, n, nullptr, prim::box({0.55f, 0.9f, 0.45f}), {0.16f, 0.14f, 0.22f, 1}, {side * 1.85f, 0.45f, 1.9f});
    solid(s, n + "Cono", &spk, prim::cylinder(0.16f, 0.04f, 24), {0.45f, 0.42f, 0.55f, 1}, {0, 0.12f, -0.23f}, {90, 0, 0});
    solid(s, n + "Tweeter", &spk, prim::cylinder(0.07f, 0.04f, 20), {0.45f, 0.42f, 0.55f, 1}, {0, -0.24f, -0.23f}, {90, 0, 0});
  }
  const glm::vec4 bulbs[] = {{1, 0.6f, 0.8f, 1}, {0.6f, 0.8f, 1, 1}, {1, 0.92f, 0.55f, 1}};
  for (int i = 0; i < 9; ++i) {
    float a = glm::radians(-150.0f + i * 15.0f);
    care::glow(s, "Candileja" + std::to_string(i), nullptr, prim::sphere(0.05f, 10, 6), bulbs[i % 3],
               {std::sin(a) * kStageRadius * 1.02f + 0.0f, kStageTop + 0.04f, 0.6f + std::cos(a) * kStageRadius * 1.02f});
  }
}

// The disco ball, its beams and the lights: a soft key light from the front and the stage light over her.
qv::Light& lights(qv::Scene& s) {
  care::sun(s, {40, 160, 0}, {0.85f, 0.80f, 1.0f, 1}, 0.6f);
  qv::GameObject& rig = s.create("Focos");
  auto& focos = rig.add<Focos>();
  qv::GameObject& ball = solid(s, "BolaDisco", nullptr, prim::sphere(0.24f, 14, 10), kSilver, {-1.5f, 1.7f, 1.9f});
  solid(s, "BolaCable", nullptr, prim::cylinder(0.01f, 1.2f, 6), {0.3f, 0.3f, 0.35f, 1}, {-1.5f, 2.5f, 1.9f});
  focos.bola = qv::ObjectRef(&ball);
  for (int i = 0; i < 3; ++i) {
    qv::GameObject& pivot = s.create("Haz" + std::to_string(i));
    pivot.transform().setPosition({(i - 1) * 1.7f, 3.6f, 1.8f});
    auto m = qv::Material::create("Haz" + std::to_string(i), qv::ShaderKind::Transparent);
    m->setColor(kBeams[i]);
    qv::GameObject& cone = s.create("HazCono" + std::to_string(i), &pivot);
    cone.add<qv::MeshRenderer>(prim::cone(0.5f, 3.4f, 24), m);
    cone.transform().setLocalPosition({0, -1.7f, 0});  // the tip at the pivot, widening toward the floor
    focos.haces.emplace_back(&pivot);
  }
  qv::GameObject& luz = s.create("LuzEscenario");
  luz.transform().setPosition({0, 2.1f, -0.5f});
  auto& l = luz.add<qv::Light>(qv::LightType::Point);
  l.setColor({1.0f, 0.78f, 0.90f, 1});  // warm pink: a flash tints the whole stage as well as lighting it
  l.setIntensity(salabaile::kGlow);
  l.setRange(8.0f);
  return l;
}

// [SECTION] the beat button

// The template the controller copies on each beat, hidden: its own object carries the sound source and the
// behaviour; "Panel" the pop-in and hide clips; "Anillo" the closing ring; "Imagen" the picture a tap lands on.
qv::GameObject& botonPulsa(qv::Scene& s, qv::GameObject& zona) {
  Sounds& sounds = s.engine().service<Sounds>();
  qv::GameObject& b = ui::element(s, "BotonPulsa", zona, {0.5f, 0.0f}, {0, 0}, {kButtonSize, kButtonSize});
  b.add<qv::AudioSource>();
  auto& ia = b.add<IABotonMusica>();
  for (std::string_view pic : art::kBadges) ia.spr.emplace_back(pic);
  ia.beep = sounds.byName(art::kAcierto);
  ia.beep2 = sounds.byName(art::kFallo);
  ia.campo = kCampo;
  qv::GameObject& panel = ui::element(s, std::string(IABotonMusica::Obj::Panel), b, {0.5f, 0.5f}, {0, 0}, {kButtonSize, kButtonSize});
  AnimatedPanel::addStandardClips(panel.add<qv::Animation>(), 0.22f, 0.3f);
  qv::GameObject& ring = ui::element(s, std::string(IABotonMusica::Obj::Anillo), panel, {0.5f, 0.5f}, {0, 0},
                                     {kButtonSize, kButtonSize});
  ring.add<qv::UiImage>(std::string(art::kAnillo), kGold).raycastTarget = false;
  ring.transform().setLocalScale({1.0f + IABotonMusica::kRingReach, 1.0f + IABotonMusica::kRingReach, 1.0f});
  qv::GameObject& pic = ui::element(s, std::string(IABotonMusica::Obj::Imagen), panel, {0.5f, 0.5f}, {0, 0},
                                    {kButtonSize * 0.8f, kButtonSize * 0.8f});
  pic.add<qv::UiImage>(std::string(art::kNota));
  pic.add<qv::UiButton>().onClick.add([](qv::UiButton& tapped) { pulsaBotonMusica(tapped.gameObject()); });
  b.setActive(false);
  return b;
}

// [SECTION] the interface

struct Ui {
  qv::GameObject* zona;
  qv::GameObject* boton;
  qv::UiText* puntos;
  qv::GameObject* fin;
  qv::UiText* ganadas;
  qv::UiText* total;
  qv::GameObject* loading;
};

Ui interfaceCanvas(qv::Scene& s, salabaile& ctl) {
  const UiTheme& theme = Palette::ui();
  qv::Ref<salabaile> ref(&ctl);
  auto salir = [ref] {
    if (ref) ref->PulsaSalir();
  };
  qv::GameObject& c = care::canvas(s, "CanvasBaile");
  qv::GameObject& pill = ui::rounded(s, "PuntosPanel", c, {0, 1}, {100, -32}, {170, 46}, kPill).gameObject();
  ui::label(s, "PuntosTitulo", pill, {0, 0.5f}, {46, 0}, {80, 40}, "Score", 18, theme::kBerry);
  qv::UiText& puntos = ui::label(s, "CartelPuntos", pill, {1, 0.5f}, {-40, 0}, {70, 40}, "0", 24, theme.text);
  ui::button(s, std::string(salabaile::Msg::PulsaSalir), c, {1, 1}, {-62, -32}, {100, 46}, "Back", theme.button, 20, salir);
  // Under the score and the way out: in one row with them it ran into the score at 4:3.
  ui::label(s, "Ayuda", c, {0.5f, 1}, {0, -78}, {420, 30}, "Tap each button before its ring closes!", 17,
            {1, 1, 1, 0.92f});
  qv::GameObject& zona = ui::element(s, "ZonaBotones", c, {0.5f, 0.0f}, {0, kZonaBottom}, {0, 0});
  qv::GameObject& boton = botonPulsa(s, zona);

  qv::GameObject& top = care::canvas(s, "CanvasPaneles", 10);
  qv::GameObject& fin = ui::rounded(s, "Mensajefin", top, {0.5f, 0.5f}, {0, 10}, {360, 230}, theme.panel).gameObject();
  ui::label(s, "FinTitulo", fin, {0.5f, 1}, {0, -36}, {330, 40}, "What a dance!", 30, theme::kBerry);
  // The coins won in a deep amber: the stage's gold read at 1.4:1 on the cream card (and was turned to plain ink).
  const glm::vec4 amber{0.72f, 0.39f, 0.0f, 1.0f};
  qv::UiText& ganadas = ui::label(s, "MonedasGanadas", fin, {0.5f, 0.5f}, {-20, 12}, {160, 60}, "+0", 46, amber);
  ui::label(s, "MonedasSigno", fin, {0.5f, 0.5f}, {60, 12}, {40, 60}, "\u2605", 40, amber);
  ui::label(s, "MonedasTitulo", fin, {0.5f, 0.5f}, {-30, -34}, {120, 30}, "Coins", 18, theme.text);
  qv::UiText& total = ui::label(s, "MonedasTotal", fin, {0.5f, 0.5f}, {40, -34}, {100, 30}, "0", 20, theme.text);
  ui::button(s, "SalirFin", fin, {0.5f, 0}, {-82, 36}, {150, 46}, "Back", theme.button, 20, salir);
  addVideoButton(s, fin, Menu::kMuestraVideo, {0.5f, 0}, {82, 36}, {150, 46}, "Video +150");
  fin.setActive(false);
  qv::GameObject& loading = s.create("PanelLoading", &top);
  loading.add<qv::UiRect>().stretch();
  loading.add<qv::UiImage>("", theme::kVeil);
  qv::GameObject& card = ui::rounded(s, "LoadingTarjeta", loading, {0.5f, 0.5f}, {0, 0}, {300, 100}, theme.panel).gameObject();
  ui::label(s, "LoadingTexto", card, {0.5f, 0.5f}, {0, 0}, {280, 60}, "Loading...", 30, theme.button);
  loading.setActive(false);
  return {&zona, &boton, &puntos, &fin, &ganadas, &total, &loading};
}

}  // namespace

// [SECTION] the scene

void buildMusical(qv::Scene& s) {
  Sounds& sounds = s.engine().service<Sounds>();
  care::camera(s, {0, 1.1f, -2.9f}, {5, 0, 0}, kNight);
  stage(s);
  qv::Light& luz = lights(s);

  // She faces the camera from the middle of the stage; her face controller forwards the beats to "Interface".
  qv::GameObject& her = care::heroine(s, "chicabaile");
  her.transform().setPosition({0, kStageTop, 0.6f});
  her.transform().setEulerAngles({0, 180, 0});
  her.add<bailarina>();
  care::music(s, sounds.byName(art::kMusica));

  qv::GameObject& ctlObj = s.create(std::string(salabaile::Obj::Controller));
  ctlObj.add<qv::AudioSource>();
  auto& ctl = ctlObj.add<salabaile>();
  ctl.luz = qv::Ref<qv::Light>(&luz);
  ctl.Monedas = sounds.byName(art::kMonedas);
  Ui u = interfaceCanvas(s, ctl);
  ctl.Zona = qv::ObjectRef(u.zona);
  ctl.BotonPulsa = qv::ObjectRef(u.boton);
  ctl.CartelPuntos = qv::Ref<qv::UiText>(u.puntos);
  ctl.Mensajefin = qv::ObjectRef(u.fin);
  ctl.MonedasGanadas = qv::Ref<qv::UiText>(u.ganadas);
  ctl.MonedasTotal = qv::Ref<qv::UiText>(u.total);
  ctl.PanelLoading = qv::ObjectRef(u.loading);
}

}  // namespace game
