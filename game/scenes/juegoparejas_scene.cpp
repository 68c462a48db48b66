// The memory game.
//
// [SECTION] look
// [SECTION] the garden
// [SECTION] the cards
// [SECTION] the game manager and its HUD skin
// [SECTION] the scene
#include "game/scenes/juegoparejas_scene.h"

#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/assets/companion_figures.h"
#include "game/assets/sounds.h"
#include "game/assets/textures.h"
#include "game/ads/ad_manager.h"
#include "game/ads/menu.h"
#include "game/pairs/ficha.h"
#include "game/pairs/gamemanager.h"
#include "game/pairs/pairs_art.h"
#include "game/scenes/care_props.h"
#include "game/ui/theme.h"

namespace game {
namespace {

namespace prim = qv::primitives;
using care::solid;

// [SECTION] look

constexpr glm::vec4 kSky{0.72f, 0.88f, 1.0f, 1.0f};
constexpr glm::vec4 kGrass{0.62f, 0.84f, 0.52f, 1.0f};
constexpr glm::vec4 kHedge{0.42f, 0.70f, 0.42f, 1.0f};
constexpr glm::vec4 kTrunk{0.62f, 0.44f, 0.30f, 1.0f};
constexpr glm::vec4 kCardEdge{0.98f, 0.94f, 0.88f, 1.0f};

// The cards lie in five columns and four rows, 1 wide and 1.3 deep, at rest height 0; the cloth is below
// the height a turned card dips to.
constexpr int kColumns = 5;
constexpr float kCardWidth = 1.0f, kCardDepth = 1.3f, kCardThickness = 0.04f;
constexpr float kStepX = 1.25f, kStepZ = 1.6f;
constexpr glm::vec3 kGridCentre{-1.0f, 0.0f, 0.0f};
constexpr float kGround = -0.22f;

// [SECTION] the garden

void garden(qv::Scene& s, Textures& textures) {
  solid(s, "Cesped", nullptr, prim::plane(1.0f, 4), kGrass, {0, kGround - 0.01f, 0}, {}, {40, 1, 30});
  // The cloth the cards lie on: a tap on it is a tap on the background.
  qv::GameObject& cloth = s.create(std::string(gamemanager::Obj::Fondo));
  cloth.transform().setPosition({kGridCentre.x, kGround, kGridCentre.z});
  auto mat = qv::Material::create("mantel", qv::ShaderKind::Toon);
  mat->setMainTexture(textures.byName(pairs_art::kTable));
  mat->setMainTextureScale({3.5f, 3.0f});
  cloth.add<qv::MeshRenderer>(prim::box({7.2f, 0.02f, 7.4f}), mat);
  cloth.add<qv::BoxCollider>(glm::vec3(7.2f, 0.02f, 7.4f));
  // A hedge and a tree behind, flowers in the grass, a basket by her feet.
  for (int i = 0; i < 9; ++i) {
    float x = -9.0f + static_cast<float>(i) * 2.3f;
    solid(s, "Seto" + std::to_string(i), nullptr, prim::sphere(1.0f, 20, 12), i % 2 ? kHedge : shade(kHedge, 1.1f),
          {x, 0.3f, 6.8f + (i % 3) * 0.3f}, {}, {1.5f, 1.1f, 1.0f});
  }
  solid(s, "Tronco", nullptr, prim::cylinder(0.28f, 3.0f, 16), kTrunk, {6.5f, 1.3f, 6.0f});
  solid(s, "Copa", nullptr, prim::sphere(1.7f, 24, 16), {0.50f, 0.76f, 0.46f, 1}, {6.5f, 3.6f, 6.0f});
  const glm::vec4 petals[] = {{1.0f, 0.75f, 0.85f, 1}, {1.0f, 1.0f, 1.0f, 1}, {1.0f, 0.88f, 0.45f, 1}, {0.78f, 0.70f, 1.0f, 1}};
  const glm::vec3 spots[] = {{-6.2f, 0, -2.5f}, {-5.6f, 0, 3.6f}, {4.9f, 0, -3.2f}, {6.4f, 0, 1.5f}, {-6.8f, 0, 0.8f},
                             {3.2f, 0, 4.6f},   {-3.5f, 0, 4.8f}, {6.0f, 0, -1.0f}};
  for (size_t i = 0; i < std::size(spots); ++i) {
    glm::vec3 p = spots[i] + glm::vec3(0, kGround + 0.08f, 0);
    solid(s, "Flor" + std::to_string(i), nullptr, prim::sphere(0.14f, 12, 8), petals[i % 4], p, {}, {1, 0.5f, 1});
    solid(s, "FlorCentro" + std::to_string(i), nullptr, prim::sphere(0.06f, 10, 6), {1.0f, 0.80f, 0.25f, 1},
          p + glm::vec3(0, 0.05f, 0));
  }
  solid(s, "Cesta", nullptr, prim::cylinder(0.45f, 0.5f, 20), {0.85f, 0.64f, 0.40f, 1}, {4.6f, kGround + 0.25f, -2.2f});
  solid(s, "CestaAsa", nullptr, prim::torus(0.38f, 0.05f, 24, 8), {0.72f, 0.52f, 0.32f, 1}, {4.6f, kGround + 0.5f, -2.2f},
        {0, 0, 90});
}

// [SECTION] the cards

// Card n (1..20): a thin body hit while it lies face down, its face "Plane" as its first child (hit while face
// up) and its back under it. Laid face up here; the card turns itself face down when it starts.
void card(qv::Scene& s, int n, const std::shared_ptr<qv::Material>& back, const std::shared_ptr<qv::Material>& edge) {
  int i = n - 1;
  glm::vec3 at = kGridCentre + glm::vec3((static_cast<float>(i % kColumns) - 2.0f) * kStepX, 0.0f,
                                         (1.5f - static_cast<float>(i / kColumns)) * kStepZ);
  qv::GameObject& c = s.create(std::string(gamemanager::Obj::CardPrefix) + std::to_string(n));
  c.transform().setPosition(at);
  c.add<qv::MeshRenderer>(prim::box({kCardWidth, kCardThickness, kCardDepth}), edge);
  c.add<qv::BoxCollider>(glm::vec3(kCardWidth, kCardThickness, kCardDepth));
  float skin = kCardThickness * 0.5f + 0.003f;
  qv::GameObject& face = s.create(std::string(ficha::Obj::Face), &c);
  face.transform().setLocalPosition({0, skin, 0});
  face.transform().setLocalEulerAngles({0, 180, 0});  // the card lies face up turned half round: so does its face
  face.transform().setLocalScale({kCardWidth * 0.96f, 1, kCardDepth * 0.96f});
  face.add<qv::MeshRenderer>(prim::plane(1.0f, 1));
  face.add<qv::BoxCollider>(glm::vec3(1.0f, 0.004f, 1.0f));
  qv::GameObject& backSide = s.create("Dorso", &c);
  backSide.transform().setLocalPosition({0, -skin, 0});
  backSide.transform().setLocalEulerAngles({180, 0, 0});
  backSide.transform().setLocalScale({kCardWidth * 0.96f, 1, kCardDepth * 0.96f});
  backSide.add<qv::MeshRenderer>(prim::plane(1.0f, 1), back);
  c.add<ficha>();
}

void cards(qv::Scene& s, Textures& textures) {
  auto back = qv::Material::create("dorso", qv::ShaderKind::Toon);
  back->setMainTexture(textures.byName(pairs_art::kBack));
  auto edge = qv::Material::create("canto", qv::ShaderKind::Toon);
  edge->setColor(kCardEdge);
  for (int n = 1; n <= gamemanager::kCards; ++n) card(s, n, back, edge);
}

// [SECTION] the game manager and its HUD skin

void skin(qv::GuiSkin& skin) {
  skin.label.normal.background.clear();
  skin.label.normal.backgroundColor = glm::vec4(0.0f);
  skin.label.alignment = qv::TextAnchor::MiddleCenter;
  skin.label.bold = true;
  skin.label.padding = {};
  skin.label.wordWrap = false;
  skin.button.normal.background.clear();
  // A deep rose: white reads on it at the large text's 3:1, hovered too (the lighter pink stayed under 2.7:1).
  skin.button.normal.backgroundColor = theme::kBerry;
  skin.button.normal.textColor = {1, 1, 1, 1};
  skin.button.hover = qv::GuiStyleState{{1, 1, 1, 1}, "", shade(theme::kBerry, 1.06f)};
  skin.button.active = qv::GuiStyleState{{1, 1, 1, 1}, "", shade(theme::kBerry, 0.85f)};
  skin.button.alignment = qv::TextAnchor::MiddleCenter;
  skin.button.bold = true;
  skin.button.cornerRadius = 14;
}

gamemanager& manager(qv::Scene& s, Textures& textures, Sounds& sounds, qv::GameObject& her, qv::GameObject& cat) {
  qv::GameObject& o = s.create(std::string(gamemanager::Obj::Controller));
  o.add<qv::AudioSource>();
  auto& gm = o.add<gamemanager>();
  gm.SPulsa = sounds.byName(pairs_art::kTap);
  gm.SError = sounds.byName(pairs_art::kMiss);
  gm.SPareja = sounds.byName(pairs_art::kPair);
  gm.SGanada = sounds.byName(pairs_art::kWin);
  gm.SMonedas = sounds.byName(pairs_art::kCoins);
  gm.MarcadorTxt = std::string(pairs_art::kScoreBox);
  skin(gm.Marcador);
  gm.anim = qv::Ref<qv::Animator>(her.get<qv::Animator>());
  gm.Gato = qv::ObjectRef(&cat);
  for (int k = 0; k < pairs_art::kFaces; ++k) {
    std::string_view name = pairs_art::kFaceNames[static_cast<size_t>(k)];
    auto m = qv::Material::create(std::string(name.substr(pairs_art::kPrefix.size())), qv::ShaderKind::Toon);
    m->setMainTexture(textures.byName(name));
    gm.CaraFicha[static_cast<size_t>(k)] = m;
  }
  return gm;
}

}  // namespace

// [SECTION] the scene

void buildJuegoparejas(qv::Scene& s) {
  Textures& textures = s.engine().service<Textures>();
  Sounds& sounds = s.engine().service<Sounds>();
  qv::GameObject& cam = s.create("Main Camera");
  cam.setTag(qv::Camera::kMainCameraTag);
  auto& c = cam.add<qv::Camera>();
  c.setFieldOfView(34.0f);
  c.setClearFlags(qv::CameraClear::SolidColor);
  c.setBackgroundColor(kSky);
  cam.transform().setPosition({-0.2f, 9.6f, -10.4f});
  cam.transform().setEulerAngles({44.0f, 0.0f, 0.0f});
  care::sun(s, {40, 20, 0}, {1.0f, 0.98f, 0.93f, 1}, 1.1f);  // from behind the camera, on her face
  garden(s, textures);
  cards(s, textures);

  qv::GameObject& her = care::heroine(s, "Heroina");
  her.transform().setPosition({3.7f, kGround, 1.2f});
  her.transform().setEulerAngles({0, 205, 0});
  her.transform().setLocalScale(glm::vec3(1.8f));

  // "Gato" walks at card height; its figure stands on the grass below.
  qv::GameObject& cat = s.create("Gato");
  cat.transform().setPosition({5.4f, 0.0f, -0.4f});
  cat.transform().setEulerAngles({0, 225, 0});
  qv::GameObject& figure = buildGatito(s);
  figure.transform().setParent(&cat.transform(), false);
  figure.transform().setLocalPosition({0, kGround, 0});
  figure.transform().setLocalScale(glm::vec3(3.2f));

  auto& music = s.create(std::string(gamemanager::Obj::Music)).add<qv::AudioSource>();
  music.setClip(sounds.music(Music::Play));
  music.setLoop(true);
  music.setVolume(0.5f);
  music.setPlayOnAwake(true);
  gamemanager& gm = manager(s, textures, sounds, her, cat);
  // The end screen's watch-a-video button, in the top corner clear of its score, "Play" and "Exit" (which reach
  // down to the bottom of a 4:3 window); shown when the board ends.
  qv::GameObject& fin = care::canvas(s, std::string(gamemanager::Obj::EndPanel), 5);
  addVideoButton(s, fin, Menu::kMuestraVideo, {1, 1}, {-100, -36}, {170, 46}, "Video +150");
  fin.setActive(false);
  gm.PanelFin = qv::ObjectRef(&fin);
}

}  // namespace game
