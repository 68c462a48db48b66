// The kitchen.
//
// [SECTION] look
// [SECTION] the kitchen in 3D
// [SECTION] the foods
// [SECTION] the interface
// [SECTION] the scene
#include "game/scenes/cocina_scene.h"

#include <string>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/primitives.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/assets/care_sounds.h"
#include "game/assets/palette.h"
#include "game/assets/sounds.h"
#include "game/care/bandejacocina.h"
#include "game/care/bocacollider.h"
#include "game/care/foods.h"
#include "game/care/interfacecocina.h"
#include "game/care/objetoinfla.h"
#include "game/ui/botonvibra.h"
#include "game/room/face_update.h"
#include "game/creature/bixoprincipal.h"
#include "game/creature/creature_model.h"
#include "game/scenes/care_props.h"
#include "game/ui/ui_builders.h"

namespace game {
namespace {

namespace prim = qv::primitives;
using care::solid;

// [SECTION] look

constexpr glm::vec4 kWall{1.00f, 0.94f, 0.82f, 1.0f};
constexpr glm::vec4 kTile{0.80f, 0.92f, 0.88f, 1.0f};
constexpr glm::vec4 kFloor{0.86f, 0.72f, 0.58f, 1.0f};
constexpr glm::vec4 kWood{0.80f, 0.58f, 0.40f, 1.0f};
constexpr glm::vec4 kCounter{0.98f, 0.97f, 0.95f, 1.0f};
constexpr glm::vec4 kMint{0.55f, 0.82f, 0.74f, 1.0f};
constexpr glm::vec4 kPill{1.0f, 1.0f, 1.0f, 0.9f};
constexpr glm::vec4 kPeach{0.98f, 0.68f, 0.50f, 1.0f};
constexpr glm::vec4 kBuy{0.96f, 0.55f, 0.60f, 1.0f};

// The foods sit this far apart on the tray; the middle one starts in front of her.
constexpr float kSpacing = 0.6f;
constexpr float kTrayHeight = 0.8f;
constexpr float kTrayDepth = 0.3f;
constexpr float kHeroineDepth = 2.15f;  // her mouth at z = 2, where a flying food turns to chewing

// [SECTION] the kitchen in 3D

void kitchen(qv::Scene& s) {
  solid(s, "Suelo", nullptr, prim::plane(1.0f, 4), kFloor, {0, 0, 1.5f}, {}, {9, 1, 7});
  solid(s, "Pared", nullptr, prim::quad(1.0f), kWall, {0, 2.0f, 3.3f}, {}, {9, 4, 1});
  // A band of tiles behind the cooker and a window on the garden. The top of the view belongs to the pills,
  // the way out and the hint: the window, the fridge and the shelf stay below them.
  solid(s, "Azulejos", nullptr, prim::quad(1.0f), kTile, {0, 1.25f, 3.29f}, {}, {9, 0.9f, 1});
  for (int i = -6; i <= 6; ++i)
    solid(s, "Junta" + std::to_string(i + 6), nullptr, prim::quad(1.0f), {0.95f, 0.98f, 0.97f, 1}, {i * 0.35f, 1.25f, 3.28f},
          {}, {0.015f, 0.9f, 1});
  solid(s, "MarcoVentana", nullptr, prim::quad(1.0f), {1, 1, 1, 1}, {-1.05f, 1.15f, 3.28f}, {}, {1.0f, 0.62f, 1});
  solid(s, "Ventana", nullptr, prim::quad(1.0f), {0.70f, 0.88f, 1.0f, 1}, {-1.05f, 1.15f, 3.27f}, {}, {0.88f, 0.52f, 1});
  solid(s, "Arbol", nullptr, prim::sphere(0.5f, 16, 10), {0.55f, 0.80f, 0.50f, 1}, {-1.25f, 1.01f, 3.262f}, {}, {0.45f, 0.30f, 0.01f});
  // The fridge at the left, shelves with jars at the right, a hanging lamp.
  solid(s, "Nevera", nullptr, prim::box({0.8f, 1.55f, 0.7f}), {0.85f, 0.93f, 1.0f, 1}, {-2.3f, 0.775f, 2.9f});
  solid(s, "NeveraAsa", nullptr, prim::box({0.05f, 0.4f, 0.05f}), {0.6f, 0.65f, 0.75f, 1}, {-1.98f, 1.0f, 2.53f});
  solid(s, "NeveraJunta", nullptr, prim::box({0.8f, 0.02f, 0.02f}), {0.6f, 0.7f, 0.8f, 1}, {-2.3f, 1.08f, 2.54f});
  solid(s, "Estante", nullptr, prim::box({1.1f, 0.05f, 0.3f}), kWood, {1.7f, 1.2f, 3.15f});
  const glm::vec4 jars[] = {{0.98f, 0.75f, 0.35f, 1}, {0.90f, 0.45f, 0.50f, 1}, {0.60f, 0.78f, 0.95f, 1}};
  for (int i = 0; i < 3; ++i) {
    solid(s, "Tarro" + std::to_string(i), nullptr, prim::cylinder(0.09f, 0.22f, 16), jars[i], {1.35f + i * 0.33f, 1.34f, 3.12f});
    solid(s, "Tapa" + std::to_string(i), nullptr, prim::cylinder(0.095f, 0.04f, 16), kWood, {1.35f + i * 0.33f, 1.47f, 3.12f});
  }
  solid(s, "Lampara", nullptr, prim::cone(0.22f, 0.18f, 20), kPeach, {0.6f, 2.55f, 1.6f});
  solid(s, "LamparaCable", nullptr, prim::cylinder(0.01f, 0.8f, 6), {0.3f, 0.3f, 0.3f, 1}, {0.6f, 3.0f, 1.6f});
  // The counter the tray rests on, in front of her.
  solid(s, "Mesa", nullptr, prim::box({9.0f, 0.06f, 0.9f}), kCounter, {0, kTrayHeight - 0.05f, kTrayDepth + 0.1f});
  solid(s, "MesaFrente", nullptr, prim::box({9.0f, 0.75f, 0.05f}), kMint, {0, kTrayHeight - 0.45f, kTrayDepth - 0.33f});
}

// [SECTION] the foods

// Each food is a few toon solids under its object, about 0.2 units across, standing on the tray.
void foodModel(qv::Scene& s, qv::GameObject& f, std::string_view key) {
  auto part = [&](const char* n, std::shared_ptr<qv::Mesh> m, glm::vec4 c, glm::vec3 p, glm::vec3 e = glm::vec3(0.0f),
                  glm::vec3 sc = glm::vec3(1.0f)) { solid(s, std::string(key) + n, &f, std::move(m), c, p, e, sc); };
  const glm::vec4 plate{1.0f, 1.0f, 1.0f, 1}, cream{1.0f, 0.97f, 0.90f, 1}, berry{0.92f, 0.22f, 0.30f, 1};
  if (key == keys::kLeche.name) {
    part("Carton", prim::box({0.14f, 0.2f, 0.14f}), {1, 1, 1, 1}, {0, 0.1f, 0});
    part("Banda", prim::box({0.145f, 0.07f, 0.145f}), {0.35f, 0.60f, 0.95f, 1}, {0, 0.09f, 0});
    part("Tejado", prim::box({0.1f, 0.1f, 0.14f}), {1, 1, 1, 1}, {0, 0.2f, 0}, {0, 0, 45});
    part("Vaca", prim::sphere(0.025f, 10, 6), {0.2f, 0.2f, 0.25f, 1}, {0.035f, 0.15f, 0.072f});
  } else if (key == keys::kGalletas.name) {
    part("Plato", prim::cylinder(0.12f, 0.015f, 24), plate, {0, 0.008f, 0});
    for (int i = 0; i < 3; ++i) {
      part(("Galleta" + std::to_string(i)).c_str(), prim::cylinder(0.08f, 0.028f, 20), {0.86f, 0.62f, 0.34f, 1},
           {i * 0.01f - 0.01f, 0.03f + i * 0.03f, 0}, {0, 0, i * 4.0f - 4.0f});
      for (int k = 0; k < 3; ++k)
        part(("Chip" + std::to_string(i * 3 + k)).c_str(), prim::sphere(0.012f, 8, 5), {0.35f, 0.20f, 0.12f, 1},
             {-0.03f + k * 0.03f, 0.045f + i * 0.03f, (k % 2 ? 0.03f : -0.03f)});
    }
  } else if (key == keys::kCrema.name) {
    part("Plato", prim::cylinder(0.12f, 0.015f, 24), plate, {0, 0.008f, 0});
    part("Flan", prim::lathe({{0.09f, 0.0f}, {0.075f, 0.1f}, {0.0f, 0.1f}}, 24, true), {0.99f, 0.86f, 0.45f, 1}, {0, 0.015f, 0});
    part("Caramelo", prim::cylinder(0.074f, 0.02f, 24), {0.70f, 0.38f, 0.15f, 1}, {0, 0.118f, 0});
  } else if (key == keys::kDonuts.name) {
    part("Masa", prim::torus(0.065f, 0.035f, 24, 12), {0.90f, 0.66f, 0.38f, 1}, {0, 0.05f, 0}, {70, 0, 0});
    part("Glaseado", prim::torus(0.065f, 0.03f, 24, 12), {1.0f, 0.55f, 0.75f, 1}, {0, 0.055f, 0.012f}, {70, 0, 0});
    for (int k = 0; k < 5; ++k)
      part(("Fideo" + std::to_string(k)).c_str(), prim::box({0.02f, 0.006f, 0.006f}), k % 2 ? glm::vec4(1, 1, 0.5f, 1) : glm::vec4(0.5f, 0.8f, 1, 1),
           {glm::cos(k * 1.26f) * 0.065f, 0.05f + glm::sin(k * 1.26f) * 0.06f, 0.045f}, {0, 0, k * 40.0f});
  } else if (key == keys::kCake.name) {
    part("Plato", prim::cylinder(0.12f, 0.015f, 24), plate, {0, 0.008f, 0});
    part("Bizcocho", prim::cylinder(0.09f, 0.07f, 24), {0.98f, 0.86f, 0.62f, 1}, {0, 0.05f, 0});
    part("Relleno", prim::cylinder(0.092f, 0.015f, 24), berry, {0, 0.06f, 0});
    part("Nata", prim::cylinder(0.093f, 0.035f, 24), cream, {0, 0.1f, 0});
    part("Fresa", prim::sphere(0.028f, 12, 8), berry, {0, 0.14f, 0});
    part("Hoja", prim::cone(0.012f, 0.02f, 8), {0.35f, 0.70f, 0.35f, 1}, {0, 0.168f, 0});
  } else if (key == keys::kSandwich.name) {
    part("PanAbajo", prim::box({0.17f, 0.03f, 0.13f}), {0.96f, 0.84f, 0.62f, 1}, {0, 0.02f, 0});
    part("Lechuga", prim::box({0.18f, 0.012f, 0.14f}), {0.50f, 0.82f, 0.40f, 1}, {0, 0.04f, 0});
    part("Queso", prim::box({0.16f, 0.012f, 0.12f}), {1.0f, 0.85f, 0.35f, 1}, {0.01f, 0.052f, 0}, {0, 8, 0});
    part("Jamon", prim::box({0.165f, 0.015f, 0.125f}), {0.96f, 0.60f, 0.62f, 1}, {0, 0.066f, 0});
    part("PanArriba", prim::box({0.17f, 0.03f, 0.13f}), {0.96f, 0.84f, 0.62f, 1}, {0, 0.09f, 0});
    part("Palillo", prim::cylinder(0.004f, 0.09f, 6), {0.85f, 0.7f, 0.5f, 1}, {0, 0.13f, 0});
  } else {  // the burger
    part("PanAbajo", prim::cylinder(0.085f, 0.035f, 24), {0.93f, 0.66f, 0.34f, 1}, {0, 0.02f, 0});
    part("Carne", prim::cylinder(0.09f, 0.03f, 24), {0.45f, 0.26f, 0.16f, 1}, {0, 0.05f, 0});
    part("Queso", prim::box({0.15f, 0.008f, 0.15f}), {1.0f, 0.82f, 0.25f, 1}, {0, 0.068f, 0}, {0, 45, 0});
    part("Lechuga", prim::cylinder(0.095f, 0.01f, 16), {0.45f, 0.80f, 0.35f, 1}, {0, 0.078f, 0});
    part("PanArriba", prim::sphere(0.09f, 20, 10), {0.93f, 0.66f, 0.34f, 1}, {0, 0.09f, 0}, {}, {1, 0.6f, 1});
    for (int k = 0; k < 4; ++k)
      part(("Sesamo" + std::to_string(k)).c_str(), prim::sphere(0.006f, 6, 4), cream,
           {-0.03f + k * 0.02f, 0.14f - (k % 2) * 0.005f, -0.03f + (k % 3) * 0.02f});
  }
}

// A food on the tray: its model, the collider taps find it by, its sound source, its stock label on a small
// canvas floating above it, and its behaviour. Turned to face the camera, so its own forward (-z) points at her.
void food(qv::Scene& s, qv::GameObject& tray, const Food& f, float x, Sounds& sounds) {
  qv::GameObject& o = s.create(std::string(f.key.name), &tray);
  o.transform().setLocalPosition({x, 0.02f, 0});
  o.transform().setLocalEulerAngles({0, 180, 0});
  foodModel(s, o, f.key.name);
  o.add<qv::BoxCollider>(glm::vec3(0.24f, 0.26f, 0.24f), glm::vec3(0, 0.12f, 0));
  o.add<qv::AudioSource>();
  auto& food = o.add<objetoinfla>();
  food.Lanza = sounds.whoosh();
  food.NoJambre = care_sounds::nope(sounds);

  qv::GameObject& lienzo = s.create("Lienzo", &o);
  auto& c = lienzo.add<qv::Canvas>();
  c.renderMode = qv::CanvasRenderMode::World;
  lienzo.add<qv::UiRect>().sizeDelta = {44, 30};
  // Low on the tray's front edge, in front of the food: on the screen it sits on the tray and the counter, which
  // hide her below her waist; above the food it sat on her dress.
  lienzo.transform().setLocalPosition({0, 0.06f, 0.26f});
  lienzo.transform().setLocalScale(glm::vec3(0.0028f));
  lienzo.transform().setLocalEulerAngles({0, 180, 0});
  qv::UiImage& back = ui::rounded(s, "Fondo", lienzo, {0.5f, 0.5f}, {0, 0}, {44, 30}, kPill);
  back.raycastTarget = false;
  food.Info = qv::Ref<qv::UiText>(&ui::label(s, "Info", lienzo, {0.5f, 0.5f}, {0, 0}, {44, 30}, "1", 22,
                                             Palette::ui().text));
  food.Lienzo = qv::ObjectRef(&lienzo);
}

qv::GameObject& tray(qv::Scene& s) {
  qv::GameObject& t = s.create("Bandeja");
  t.transform().setPosition({0, kTrayHeight, kTrayDepth});
  t.add<bandejacocina>();
  float half = kSpacing * 3.0f + 0.35f;
  solid(s, "BandejaTabla", &t, prim::box({2 * half, 0.025f, 0.42f}), kWood, {0, 0.0f, 0});
  solid(s, "BandejaBordeA", &t, prim::box({2 * half, 0.05f, 0.025f}), shade(kWood, 0.85f), {0, 0.02f, -0.2f});
  solid(s, "BandejaBordeB", &t, prim::box({2 * half, 0.05f, 0.025f}), shade(kWood, 0.85f), {0, 0.02f, 0.2f});
  Sounds& sounds = s.engine().service<Sounds>();
  for (size_t i = 0; i < kFoods.size(); ++i) food(s, t, kFoods[i], (static_cast<float>(i) - 3.0f) * kSpacing, sounds);
  return t;
}

// [SECTION] the interface

struct Ui {
  qv::GameObject* overlay;
  qv::GameObject* loading;
};

qv::UiText& pill(qv::Scene& s, qv::GameObject& canvas, const std::string& name, const std::string& caption,
                 glm::vec2 anchor, glm::vec2 pos, glm::vec4 accent) {
  qv::GameObject& p = ui::rounded(s, name + "Panel", canvas, anchor, pos, {170, 46}, kPill).gameObject();
  ui::label(s, name + "Titulo", p, {0, 0.5f}, {44, 0}, {80, 40}, caption, 18, accent);
  qv::UiText& value = ui::label(s, name, p, {1, 0.5f}, {-40, 0}, {70, 40}, "0", 24, Palette::ui().text);
  return value;
}

Ui interfaceCanvas(qv::Scene& s, interfacecocina& ctl) {
  const UiTheme& theme = Palette::ui();
  qv::GameObject& c = care::canvas(s, "CanvasCocina");
  ctl.ComidaInfo = qv::Ref<qv::UiText>(&pill(s, c, "ComidaInfo", "Food", {0, 1}, {100, -32}, kPeach));
  ctl.ComidaInfo->gameObject().add<botonvibra>().setEnabled(false);
  ctl.MonedasInfo = qv::Ref<qv::UiText>(&pill(s, c, "MonedasInfo", "\u2605", {1, 1}, {-210, -32}, {1.0f, 0.70f, 0.18f, 1}));
  qv::Ref<interfacecocina> ref(&ctl);
  ui::button(s, "BotonSalir", c, {1, 1}, {-62, -32}, {100, 46}, "Back", theme.button, 20, [ref] {
    if (ref) ref->BotonSalir();
  });
  ui::label(s, "Ayuda", c, {0.5f, 1}, {0, -80}, {520, 30}, "Slide the tray, tap the food in front of her", 17,
            shade(theme.text, 1.0f), false);
  // The buy buttons, one per food, with its price.
  using Buy = void (interfacecocina::*)();
  const Buy buys[] = {&interfacecocina::CompraLeche, &interfacecocina::CompraGalletas, &interfacecocina::CompraCrema,
                      &interfacecocina::CompraDonuts, &interfacecocina::CompraCake,    &interfacecocina::CompraSandw,
                      &interfacecocina::CompraBurguer};
  const std::string_view names[] = {interfacecocina::Msg::CompraLeche, interfacecocina::Msg::CompraGalletas,
                                    interfacecocina::Msg::CompraCrema, interfacecocina::Msg::CompraDonuts,
                                    interfacecocina::Msg::CompraCake,  interfacecocina::Msg::CompraSandw,
                                    interfacecocina::Msg::CompraBurguer};
  const std::string_view foods[] = {keys::kLeche, keys::kGalletas, keys::kCrema, keys::kDonuts,
                                    keys::kCake,  keys::kSandwich, keys::kBurguer};
  for (size_t i = 0; i < std::size(buys); ++i) {
    Food f = foodNamed(foods[i]);
    Buy b = buys[i];
    // The name over the price: at 4:3 "Sandwich 450" on one line is wider than its button.
    std::string caption = std::string(f.caption) + "\n\u2605 " + std::to_string(f.price);
    // Seven in a row 700 units wide: the canvas is about 716 wide at 4:3, where 110 apart ran off both edges.
    ui::button(s, std::string(names[i]), c, {0.5f, 0}, {(static_cast<float>(i) - 3.0f) * 100.0f, 32}, {96, 46}, caption,
               i % 2 ? kBuy : kPeach, 14, [ref, b] {
                 if (ref) (ref.get()->*b)();
               });
  }
  qv::GameObject& top = care::canvas(s, "CanvasPaneles", 10);
  qv::GameObject& overlay = care::veil(s, "PanelOscuro", top, {0.12f, 0.05f, 0.12f, 0.5f});
  qv::GameObject& loading = s.create("Loading", &top);
  loading.add<qv::UiRect>().stretch();
  qv::GameObject& card = ui::rounded(s, "LoadingTarjeta", loading, {0.5f, 0.5f}, {0, 0}, {300, 100}, theme.panel).gameObject();
  ui::label(s, "LoadingTexto", card, {0.5f, 0.5f}, {0, 0}, {280, 60}, "Loading...", 30, theme.button);
  return {&overlay, &loading};
}

}  // namespace

// [SECTION] the scene

void buildCocina(qv::Scene& s) {
  Sounds& sounds = s.engine().service<Sounds>();
  care::camera(s, {0, 1.45f, -1.95f}, {9, 0, 0}, kWall);
  care::sun(s, {35, 20, 0}, {1.0f, 0.97f, 0.92f, 1}, 1.1f);
  kitchen(s);

  qv::GameObject& her = care::heroine(s, std::string(interfacecocina::Obj::Heroine));
  her.transform().setPosition({0, 0, kHeroineDepth});
  her.transform().setEulerAngles({0, 180, 0});
  if (qv::GameObject* head = ui::findBelow(her, "Head")) {
    qv::GameObject& mouth = s.create("Boca", head);
    mouth.transform().setLocalPosition({0, -0.05f, 0.12f});
    mouth.add<qv::SphereCollider>(0.05f).setTrigger(true);
    mouth.add<bocacollider>();
  }
  auto& noise = s.create(std::string(FaceUpdate::Obj::ChewingNoise)).add<qv::AudioSource>();
  noise.setClip(care_sounds::crunch(sounds));
  noise.setLoop(true);
  noise.setMute(true);
  noise.setPlayOnAwake(true);
  tray(s);
  // The creature watches from the counter's end at her left hand (+x, the screen's right), behind the tray.
  bixoprincipal& pet = buildCareCreature(s, bixoprincipal::Obj::Kitchen, {0.95f, kTrayHeight - 0.02f, 0.72f}, 0.34f);
  pet.transform().setEulerAngles({0.0f, 200.0f, 0.0f});  // facing the camera, a little toward her
  care::music(s, sounds.music(Music::Play));

  qv::GameObject& ctlObj = s.create(std::string(interfacecocina::Obj::Controller));
  ctlObj.add<qv::AudioSource>();
  auto& ctl = ctlObj.add<interfacecocina>();
  ctl.Beep = sounds.click();
  ctl.CerrarMenu = sounds.pop();
  ctl.CompraFail = care_sounds::buzz(sounds);
  ctl.CompraOk = care_sounds::cash(sounds);
  ctl.Comida100 = care_sounds::full(sounds);
  Ui u = interfaceCanvas(s, ctl);
  ctl.PanelOscuro = qv::ObjectRef(u.overlay);
  ctl.Loading = qv::ObjectRef(u.loading);
}

}  // namespace game
