// The bedroom.
//
// [SECTION] look
// [SECTION] the room in 3D
// [SECTION] the Z's over her
// [SECTION] the interface
// [SECTION] the scene
#include "game/scenes/habitacion_scene.h"

#include <cmath>
#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/primitives.h"
#include "engine/ui/ui_text.h"
#include "game/assets/care_sounds.h"
#include "game/assets/palette.h"
#include "game/assets/sounds.h"
#include "game/care/interface_habitacion.h"
#include "game/creature/bixoprincipal.h"
#include "game/creature/creature_model.h"
#include "game/scenes/care_props.h"
#include "game/scenes/companions.h"
#include "game/ui/ui_builders.h"

namespace game {
namespace {

namespace prim = qv::primitives;
using care::solid;

// [SECTION] look

constexpr glm::vec4 kNight{0.16f, 0.17f, 0.33f, 1.0f};
constexpr glm::vec4 kWall{0.36f, 0.38f, 0.62f, 1.0f};
constexpr glm::vec4 kFloor{0.42f, 0.34f, 0.40f, 1.0f};
constexpr glm::vec4 kWood{0.62f, 0.44f, 0.36f, 1.0f};
constexpr glm::vec4 kSheet{0.95f, 0.93f, 1.0f, 1.0f};
constexpr glm::vec4 kQuilt{0.78f, 0.62f, 0.92f, 1.0f};
constexpr glm::vec4 kLamp{1.0f, 0.86f, 0.55f, 1.0f};
constexpr glm::vec4 kPill{1.0f, 1.0f, 1.0f, 0.85f};
constexpr glm::vec4 kLilac{0.70f, 0.60f, 0.92f, 1.0f};

// The bed's mattress top, where she lies.
constexpr float kBedTop = 0.5f;

// [SECTION] the room in 3D

void bedroom(qv::Scene& s) {
  qv::GameObject& floor = solid(s, "Suelo", nullptr, prim::plane(1.0f, 4), kFloor, {0, 0, 0}, {}, {8, 1, 6});
  floor.add<qv::BoxCollider>(glm::vec3(1.0f, 0.02f, 1.0f), glm::vec3(0.0f, -0.01f, 0.0f));
  solid(s, "Pared", nullptr, prim::quad(1.0f), kWall, {0, 2.0f, -1.6f}, {0, 180, 0}, {8, 4, 1});
  solid(s, "Alfombra", nullptr, prim::cylinder(0.5f, 0.01f, 40), {0.55f, 0.45f, 0.70f, 1}, {0.9f, 0.006f, 0.5f}, {},
        {1.4f, 1, 1.0f});
  // The window with the moon and a few stars.
  solid(s, "MarcoVentana", nullptr, prim::quad(1.0f), {0.85f, 0.82f, 0.95f, 1}, {-0.95f, 1.50f, -1.59f}, {0, 180, 0}, {0.95f, 0.95f, 1});
  solid(s, "Ventana", nullptr, prim::quad(1.0f), {0.10f, 0.12f, 0.30f, 1}, {-0.95f, 1.50f, -1.585f}, {0, 180, 0}, {0.85f, 0.85f, 1});
  care::glow(s, "Luna", nullptr, prim::sphere(0.5f, 20, 12), {1.0f, 0.97f, 0.80f, 1}, {-0.75f, 1.70f, -1.58f}, {0.22f, 0.22f, 0.02f});
  care::glow(s, "LunaSombra", nullptr, prim::sphere(0.5f, 20, 12), {0.10f, 0.12f, 0.30f, 1}, {-0.70f, 1.74f, -1.575f},
             {0.2f, 0.2f, 0.02f});
  const glm::vec2 stars[] = {{-1.55f, 2.2f}, {-1.45f, 1.7f}, {-1.2f, 1.6f}, {-1.6f, 1.95f}};
  for (size_t i = 0; i < std::size(stars); ++i)
    care::glow(s, "Estrella" + std::to_string(i), nullptr, prim::sphere(0.5f, 6, 4), {1, 1, 0.85f, 1},
               {stars[i].x + 0.35f, stars[i].y - 0.4f, -1.575f}, glm::vec3(0.025f, 0.025f, 0.01f));
  // The bed along the wall: frame, mattress, pillow and a quilt over her legs.
  solid(s, "Cama", nullptr, prim::box({1.0f, 0.3f, 2.0f}), kWood, {0, 0.15f, -0.5f});
  solid(s, "Cabecero", nullptr, prim::box({1.05f, 0.9f, 0.08f}), kWood, {0, 0.45f, -1.5f});
  solid(s, "Colchon", nullptr, prim::box({0.95f, 0.2f, 1.95f}), kSheet, {0, 0.4f, -0.5f});
  solid(s, "Almohada", nullptr, prim::sphere(0.5f, 20, 10), kSheet, {0, kBedTop + 0.06f, -1.2f}, {}, {0.6f, 0.14f, 0.32f});
  solid(s, "Edredon", nullptr, prim::box({1.02f, 0.3f, 0.95f}), kQuilt, {0, kBedTop + 0.15f, 0.0f});
  solid(s, "EdredonBorde", nullptr, prim::box({1.04f, 0.32f, 0.08f}), {1.0f, 0.85f, 0.95f, 1}, {0, kBedTop + 0.15f, -0.48f});
  for (int i = 0; i < 3; ++i)
    solid(s, "Lunar" + std::to_string(i), nullptr, prim::cylinder(0.06f, 0.01f, 16), {1.0f, 0.85f, 0.95f, 1},
          {-0.3f + i * 0.3f, kBedTop + 0.305f, -0.15f + (i % 2) * 0.3f});
  // The bedside table with the night light: a warm lamp that glows, the only light but the moon's.
  solid(s, "Mesita", nullptr, prim::box({0.45f, 0.5f, 0.4f}), kWood, {0.85f, 0.25f, -1.2f});
  solid(s, "LamparaPie", nullptr, prim::cylinder(0.04f, 0.22f, 12), {0.9f, 0.9f, 0.95f, 1}, {0.85f, 0.61f, -1.2f});
  care::glow(s, "LamparaNoche", nullptr, prim::cone(0.16f, 0.2f, 20), kLamp, {0.85f, 0.78f, -1.2f});
  qv::GameObject& lamp = s.create("LuzNoche");
  lamp.transform().setPosition({0.75f, 0.95f, -0.9f});
  auto& l = lamp.add<qv::Light>(qv::LightType::Point);
  l.setColor(kLamp);
  l.setIntensity(1.4f);
  l.setRange(4.0f);
}

// [SECTION] the Z's over her

// Three Z's that rise from her, drift and fade, one after another.
class Zetas : public qv::Behaviour {
 public:
  std::vector<qv::Ref<qv::UiText>> letras;
  void update() override {
    float t = static_cast<float>(time().timeSinceLevelLoad);
    for (size_t i = 0; i < letras.size(); ++i) {
      qv::UiText* z = letras[i].get();
      if (!z) continue;
      float phase = std::fmod(t / 3.0f + static_cast<float>(i) / static_cast<float>(letras.size()), 1.0f);
      auto& tr = z->gameObject().transform();
      tr.setLocalPosition({20.0f * std::sin(phase * 6.28f) + 30.0f * phase, 90.0f * phase, 0});
      z->colour.a = phase < 0.2f ? phase * 5.0f : 1.0f - (phase - 0.2f) / 0.8f;
      float size = 0.7f + 0.6f * phase;
      tr.setLocalScale({size, size, 1});
    }
  }
};

// [SECTION] the interface

struct Ui {
  qv::GameObject* overlay;
};

Ui interfaceCanvas(qv::Scene& s, InterfaceHabitacion& ctl) {
  const UiTheme& theme = Palette::ui();
  qv::GameObject& c = care::canvas(s, "CanvasHabitacion");
  qv::GameObject& p = ui::rounded(s, "SuenioPanel", c, {0, 1}, {100, -32}, {170, 46}, kPill).gameObject();
  ui::label(s, "SuenioTitulo", p, {0, 0.5f}, {46, 0}, {80, 40}, "Sleep", 18, kLilac);
  ctl.dormir = qv::Ref<qv::UiText>(&ui::label(s, "dormir", p, {1, 0.5f}, {-40, 0}, {70, 40}, "50", 24, theme.text));
  qv::Ref<InterfaceHabitacion> ref(&ctl);
  ui::button(s, "BotonSalir", c, {1, 1}, {-62, -32}, {100, 46}, "Back", theme.button, 20, [ref] {
    if (ref) ref->BotonSalir();
  });
  // The Z's sit at her head, a little up and to the right of the middle of the screen.
  qv::GameObject& zs = ui::element(s, "Zetas", c, {0.5f, 0.5f}, {-30, 165}, {60, 60});
  auto& z = zs.add<Zetas>();
  for (int i = 0; i < 3; ++i)
    z.letras.emplace_back(&ui::label(s, "Z" + std::to_string(i), zs, {0.5f, 0.5f}, {0, 0}, {60, 60}, "Z", 34,
                                     {0.95f, 0.95f, 1.0f, 1.0f}));
  qv::GameObject& top = care::canvas(s, "CanvasPaneles", 10);
  return {&care::veil(s, "PanelOscuro", top, {0.05f, 0.03f, 0.10f, 0.6f})};
}

}  // namespace

// [SECTION] the scene

void buildHabitacion(qv::Scene& s) {
  Sounds& sounds = s.engine().service<Sounds>();
  care::camera(s, {1.55f, 1.75f, 1.55f}, {28, 215, 0}, kNight);
  care::sun(s, {50, 160, 0}, {0.55f, 0.60f, 0.95f, 1}, 0.55f);
  bedroom(s);

  // She lies on her back, head on the pillow, face up.
  qv::GameObject& her = care::heroine(s, "Chica");
  // Lying down turns her feet toward the foot of the bed and her head onto the pillow.
  her.transform().setPosition({0, kBedTop + 0.1f, 0.02f});
  her.transform().setEulerAngles({-90, 0, 0});
  her.transform().setLocalScale(glm::vec3(0.9f));
  her.setActive(false);  // the controller wakes her into her sleep

  qv::GameObject& corner = s.create("PosDragon2");
  corner.transform().setPosition({1.2f, 0.0f, 0.4f});
  qv::GameObject& dragon = addDragonCompanion(s, {0.95f, 0.0f, -0.45f}, 18.0f, &corner);
  // The creature asleep on the quilt at the foot of the bed, turned to the camera.
  bixoprincipal& pet = buildCareCreature(s, bixoprincipal::Obj::Bedroom, {0.2f, kBedTop + 0.3f, 0.22f}, 0.32f);
  pet.transform().setEulerAngles({0.0f, 40.0f, 0.0f});
  care::music(s, care_sounds::lullaby(sounds));

  qv::GameObject& ctlObj = s.create(std::string(InterfaceHabitacion::Obj::Controller));
  ctlObj.add<qv::AudioSource>();
  auto& ctl = ctlObj.add<InterfaceHabitacion>();
  ctl.Beep = sounds.click();
  ctl.Chica = qv::ObjectRef(&her);
  ctl.Dragon = qv::ObjectRef(&dragon);
  ctl.PanelOscuro = qv::ObjectRef(interfaceCanvas(s, ctl).overlay);
}

}  // namespace game
