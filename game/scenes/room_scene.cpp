// The room "ActionCheck": a pastel room lit from the front, the heroine "nirelle" with her body collider and
// idle and running states, the hearts, the companion figure "totoro" (hidden until placed), the status buttons,
// the name and coin labels, the games and shop panels, the overlay, the loading indicator and "Interface".
//
// [SECTION] look: colours and sounds
// [SECTION] the room in 3D
// [SECTION] the heroine
// [SECTION] retained-UI helpers
// [SECTION] the buttons' canvas
// [SECTION] the panels' canvas
// [SECTION] the scene
#include "game/scenes/room_scene.h"

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/primitives.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/room/animated_panel.h"
#include "game/room/botonvibra.h"
#include "game/room/controlboton.h"
#include "game/room/interface.h"
#include "game/room/pointer_listener.h"

namespace game {
namespace {

// [SECTION] look: colours and sounds

constexpr glm::vec4 kInk{0.33f, 0.17f, 0.30f, 1.0f};
constexpr glm::vec4 kWall{0.99f, 0.86f, 0.88f, 1.0f};
constexpr glm::vec4 kFloor{0.93f, 0.78f, 0.66f, 1.0f};
constexpr glm::vec4 kCard{1.0f, 0.98f, 0.99f, 0.96f};
constexpr glm::vec4 kPill{1.0f, 1.0f, 1.0f, 0.85f};
constexpr glm::vec4 kPink{0.95f, 0.50f, 0.67f, 1.0f};
constexpr glm::vec4 kLilac{0.64f, 0.54f, 0.90f, 1.0f};
constexpr glm::vec4 kMint{0.38f, 0.76f, 0.68f, 1.0f};
constexpr glm::vec4 kPeach{0.98f, 0.66f, 0.48f, 1.0f};
constexpr glm::vec4 kSky{0.49f, 0.70f, 0.95f, 1.0f};
constexpr glm::vec4 kGold{1.0f, 0.80f, 0.25f, 1.0f};
constexpr glm::vec4 kRing{0.93f, 0.25f, 0.33f, 0.9f};

// A sum of decaying partials gliding from one pitch to another: clicks, chimes, the farewell and the sigh.
std::shared_ptr<qv::AudioClip> glide(const std::string& name, double from, double to, double seconds, double decay,
                                     double volume = 0.3) {
  constexpr int kRate = 44100;
  const size_t n = static_cast<size_t>(seconds * kRate);
  std::vector<float> pcm(n);
  double phase = 0.0;
  for (size_t i = 0; i < n; ++i) {
    double t = static_cast<double>(i) / static_cast<double>(n);
    phase += 2.0 * std::numbers::pi * (from + (to - from) * t) / kRate;
    double env = std::min(1.0, t * 30.0) * std::exp(-t * decay);
    pcm[i] = static_cast<float>(volume * env * (std::sin(phase) + 0.25 * std::sin(2.0 * phase)));
  }
  return qv::AudioClip::fromPcm(name, std::move(pcm), 1, kRate);
}

// "Bye-bye": two falling notes.
std::shared_ptr<qv::AudioClip> farewell() {
  auto a = glide("adios_a", 784.0, 740.0, 0.22, 3.0)->copySamples();
  auto b = glide("adios_b", 587.0, 523.0, 0.40, 2.5)->copySamples();
  a.insert(a.end(), 2205, 0.0f);
  a.insert(a.end(), b.begin(), b.end());
  return qv::AudioClip::fromPcm("adios", std::move(a), 1, 44100);
}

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
  qv::GameObject& window = solid(s, "Ventana", nullptr, qv::primitives::quad(1.0f), {0.78f, 0.90f, 1.0f, 1},
                                 {0.95f, 1.55f, -1.38f}, {0.8f, 0.9f, 1});
  window.transform().setEulerAngles({0, 180, 0});
}

qv::GameObject& hearts(qv::Scene& s) {
  qv::GameObject& o = s.create("PartCorazones");
  qv::ParticleSettings p;
  p.duration = 1.0f;
  p.looping = true;
  p.startLifetime = {0.9f, 1.4f};
  p.startSpeed = {0.25f, 0.55f};
  p.startSize = {0.05f, 0.09f};
  p.startColor = {1.0f, 0.42f, 0.62f, 1.0f};
  p.startColorMax = {1.0f, 0.70f, 0.82f, 1.0f};
  p.endTint = {1.0f, 1.0f, 1.0f, 0.0f};
  p.endSizeScale = 0.6f;
  p.gravityModifier = -0.04f;  // hearts float up
  p.rateOverTime = 14.0f;
  p.maxParticles = 64;
  p.space = qv::SimulationSpace::World;
  p.shape = qv::EmitterShape::Sphere;
  p.shapeRadius = 0.06f;
  p.emissionEnabled = false;
  o.add<qv::ParticleEmitter>(p);
  o.transform().setPosition({0.0f, 1.0f, 0.3f});
  return o;
}

// The companion figure, shown by the styling once placed; the room lets it be tossed by a tap.
void totoro(qv::Scene& s) {
  qv::GameObject& t = s.create("totoro");
  t.transform().setPosition({0.62f, 0.25f, 0.35f});
  t.add<qv::SphereCollider>(0.18f);
  auto& body = t.add<qv::Rigidbody>(0.5f);
  body.setFreezeRotation(true);
  const glm::vec4 fur{0.62f, 0.63f, 0.68f, 1.0f};
  solid(s, "totoroCuerpo", &t, qv::primitives::sphere(0.5f, 20, 14), fur, {0, 0, 0}, {0.36f, 0.40f, 0.34f});
  solid(s, "totoroPanza", &t, qv::primitives::sphere(0.5f, 16, 12), {0.96f, 0.93f, 0.86f, 1}, {0, -0.03f, 0.09f},
        {0.24f, 0.26f, 0.2f});
  solid(s, "totoroOrejaI", &t, qv::primitives::cone(0.5f, 1.0f, 12), fur, {-0.09f, 0.22f, 0}, {0.07f, 0.12f, 0.07f});
  solid(s, "totoroOrejaD", &t, qv::primitives::cone(0.5f, 1.0f, 12), fur, {0.09f, 0.22f, 0}, {0.07f, 0.12f, 0.07f});
  t.setActive(false);
}

// [SECTION] the heroine

using qv::Curve;

std::shared_ptr<qv::AnimationClip> loopClip(const std::string& name, float seconds, float bob, float sway) {
  auto clip = std::make_shared<qv::AnimationClip>(name, seconds, qv::WrapMode::Loop);
  clip->setCurve("Character1_Reference", "localPosition.y",
                 Curve({{0, 0, 0, 0}, {seconds / 2, bob, 0, 0}, {seconds, 0, 0, 0}}));
  clip->setCurve("Character1_Reference", "localEulerAngles.z",
                 Curve({{0, -sway, 0, 0}, {seconds / 2, sway, 0, 0}, {seconds, -sway, 0, 0}}));
  return clip;
}

std::shared_ptr<qv::AnimationClip> runClip() {
  auto clip = loopClip("RUN00_F", 0.36f, 0.06f, 2.0f);
  clip->setCurve("Character1_Reference", "localEulerAngles.x", Curve::constant(0, 0.36f, 12.0f));
  return clip;
}

std::shared_ptr<qv::AnimationClip> jumpClip() {
  auto clip = std::make_shared<qv::AnimationClip>("JUMP01", 0.8f, qv::WrapMode::Once);
  clip->setCurve("Character1_Reference", "localPosition.y", Curve({{0, 0, 0, 0}, {0.4f, 0.35f, 0, 0}, {0.8f, 0, 0, 0}}));
  return clip;
}

std::shared_ptr<qv::AnimatorController> heroineStates() {
  auto c = std::make_shared<qv::AnimatorController>();
  qv::AnimatorLayer& base = c->layer(0);
  base.addState("WAIT00", loopClip("WAIT00", 2.4f, 0.012f, 1.2f));
  base.addState("WAIT01", loopClip("WAIT01", 2.0f, 0.02f, 2.5f));
  base.addState("WAIT02", loopClip("WAIT02", 0.7f, 0.05f, 3.0f));  // the happy pose
  base.addState("WAIT03", loopClip("WAIT03", 3.0f, 0.015f, 0.8f));
  base.addState("RUN00_F", runClip());
  base.addState("JUMP01", jumpClip());
  base.setDefaultState("WAIT03");
  return c;
}

// A simple stand-in model with the names the room relies on; the heroine's own model takes its place.
qv::GameObject& heroine(qv::Scene& s) {
  qv::GameObject& root = s.create("nirelle");
  root.add<qv::Animator>(heroineStates());
  qv::GameObject& body = s.create("Character1_Reference", &root);
  body.add<qv::CapsuleCollider>(0.27f, 1.5f, qv::CapsuleCollider::Axis::Y, glm::vec3(0.0f, 0.75f, 0.0f));
  const glm::vec4 skin{1.0f, 0.87f, 0.80f, 1.0f};
  const glm::vec4 hair{0.55f, 0.33f, 0.62f, 1.0f};
  const glm::vec4 dress{0.98f, 0.60f, 0.74f, 1.0f};
  namespace P = qv::primitives;
  solid(s, "PiernaI", &body, P::capsule(0.5f, 2.0f, 12, 4), skin, {-0.07f, 0.28f, 0}, {0.08f, 0.26f, 0.08f});
  solid(s, "PiernaD", &body, P::capsule(0.5f, 2.0f, 12, 4), skin, {0.07f, 0.28f, 0}, {0.08f, 0.26f, 0.08f});
  solid(s, "ZapatoI", &body, P::sphere(0.5f, 12, 8), {0.45f, 0.25f, 0.40f, 1}, {-0.07f, 0.04f, 0.03f}, {0.1f, 0.07f, 0.14f});
  solid(s, "ZapatoD", &body, P::sphere(0.5f, 12, 8), {0.45f, 0.25f, 0.40f, 1}, {0.07f, 0.04f, 0.03f}, {0.1f, 0.07f, 0.14f});
  solid(s, "Vestido", &body, P::lathe({{0.30f, 0.46f}, {0.22f, 0.70f}, {0.13f, 0.95f}, {0.10f, 1.06f}}, 32), dress,
        {0, 0, 0});
  solid(s, "BrazoI", &body, P::capsule(0.5f, 2.0f, 12, 4), skin, {-0.17f, 0.83f, 0}, {0.06f, 0.19f, 0.06f})
      .transform().setLocalEulerAngles({0, 0, -12});
  solid(s, "BrazoD", &body, P::capsule(0.5f, 2.0f, 12, 4), skin, {0.17f, 0.83f, 0}, {0.06f, 0.19f, 0.06f})
      .transform().setLocalEulerAngles({0, 0, 12});
  qv::GameObject& head = solid(s, "Cabeza", &body, P::sphere(0.5f, 28, 20), skin, {0, 1.28f, 0}, {0.34f, 0.33f, 0.32f});
  solid(s, "Pelo", &head, P::sphere(0.5f, 28, 20), hair, {0, 0.10f, -0.06f}, {1.08f, 1.0f, 1.02f});
  solid(s, "Flequillo", &head, P::sphere(0.5f, 20, 12), hair, {0, 0.30f, 0.30f}, {0.95f, 0.35f, 0.4f});
  solid(s, "ColetaI", &head, P::capsule(0.5f, 2.0f, 12, 4), hair, {-0.56f, -0.25f, -0.05f}, {0.2f, 0.42f, 0.2f});
  solid(s, "ColetaD", &head, P::capsule(0.5f, 2.0f, 12, 4), hair, {0.56f, -0.25f, -0.05f}, {0.2f, 0.42f, 0.2f});
  const glm::vec4 iris{0.30f, 0.45f, 0.85f, 1.0f};
  solid(s, "OjoI", &head, P::sphere(0.5f, 16, 12), iris, {-0.17f, -0.02f, 0.45f}, {0.14f, 0.2f, 0.06f});
  solid(s, "OjoD", &head, P::sphere(0.5f, 16, 12), iris, {0.17f, -0.02f, 0.45f}, {0.14f, 0.2f, 0.06f});
  solid(s, "BrilloI", &head, P::sphere(0.5f, 8, 6), glm::vec4(1.0f), {-0.14f, 0.03f, 0.48f}, {0.05f, 0.05f, 0.02f});
  solid(s, "BrilloD", &head, P::sphere(0.5f, 8, 6), glm::vec4(1.0f), {0.20f, 0.03f, 0.48f}, {0.05f, 0.05f, 0.02f});
  solid(s, "Mejillas", &head, P::sphere(0.5f, 12, 8), {1.0f, 0.62f, 0.68f, 1}, {0, -0.2f, 0.43f}, {0.62f, 0.07f, 0.04f});
  solid(s, "Boca", &head, P::sphere(0.5f, 10, 6), {0.85f, 0.35f, 0.45f, 1}, {0, -0.27f, 0.47f}, {0.08f, 0.03f, 0.02f});
  return root;
}

// [SECTION] retained-UI helpers

qv::GameObject& element(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                        glm::vec2 pos, glm::vec2 size) {
  qv::GameObject& o = s.create(name, &parent);
  o.add<qv::UiRect>().place(anchor, pos, size);
  return o;
}

qv::UiImage& rounded(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                     glm::vec2 size, glm::vec4 colour) {
  auto& img = element(s, name, parent, anchor, pos, size).add<qv::UiImage>("", colour);
  img.frame = "rounded";
  return img;
}

qv::UiText& label(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                  glm::vec2 size, const std::string& words, int fontSize, glm::vec4 colour, bool bold = true) {
  auto& t = element(s, name, parent, anchor, pos, size).add<qv::UiText>(words, fontSize);
  t.colour = colour;
  t.bold = bold;
  t.alignment = qv::TextAnchor::MiddleCenter;
  t.raycastTarget = false;
  return t;
}

template <class F>
qv::UiButton& button(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor, glm::vec2 pos,
                     glm::vec2 size, const std::string& caption, glm::vec4 colour, int fontSize, F handler) {
  qv::GameObject& o = element(s, name, parent, anchor, pos, size);
  o.add<qv::UiImage>("", colour).frame = "rounded";
  auto& b = o.add<qv::UiButton>();
  b.onClick.add(handler);
  o.add<PointerListener>();
  label(s, name + "Sombra", o, {0.5f, 0.5f}, {1.5f, -1.5f}, size, caption, fontSize, {0, 0, 0, 0.18f});
  label(s, name + "Texto", o, {0.5f, 0.5f}, {0, 0}, size, caption, fontSize, glm::vec4(1.0f));
  return b;
}

qv::GameObject& veil(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec4 colour) {
  qv::GameObject& o = s.create(name, &parent);
  o.add<qv::UiRect>().stretch();
  o.add<qv::UiImage>("", colour);
  return o;
}

qv::GameObject& animatedCard(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 anchor,
                             glm::vec2 pos, glm::vec2 size) {
  qv::GameObject& o = rounded(s, name, parent, anchor, pos, size, kCard).gameObject();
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
  qv::UiText& value = label(s, "Info", o, {1, 0.5f}, {52, 0}, {90, 44}, "", 28, kInk);
  value.alignment = qv::TextAnchor::MiddleLeft;
  label(s, name + "Texto", o, {0.5f, 0.5f}, {0, 0}, {82, 40}, caption, 19, glm::vec4(1.0f));
}

void labels(qv::Scene& s, qv::GameObject& canvas, Interface& ctl) {
  qv::GameObject& name = rounded(s, "NombrePanel", canvas, {0.5f, 1}, {-90, -30}, {210, 44}, kPill).gameObject();
  ctl.Nombre = qv::Ref<qv::UiText>(&label(s, "Nombre", name, {0.5f, 0.5f}, {0, 0}, {200, 40}, "", 22, kInk));
  qv::GameObject& coins = rounded(s, "PuntosPanel", canvas, {0.5f, 1}, {110, -30}, {150, 44}, kPill).gameObject();
  rounded(s, "Moneda", coins, {0, 0.5f}, {24, 0}, {30, 30}, kGold).raycastTarget = false;
  ctl.tPuntos = qv::Ref<qv::UiText>(&label(s, "tPuntos", coins, {0.5f, 0.5f}, {14, 0}, {110, 40}, "0", 22, kInk));
}

void roomButtons(qv::Scene& s, qv::GameObject& canvas, qv::Ref<Interface> ctl) {
  button(s, "PulsaJuegos", canvas, {1, 0}, {-80, 150}, {130, 64}, "Games", kLilac, 24, [ctl] {
    if (ctl) ctl->PulsaJuegos();
  });
  button(s, "PulsaBotonTienda", canvas, {1, 0}, {-80, 70}, {130, 64}, "Shop", kPeach, 24, [ctl] {
    if (ctl) ctl->PulsaBotonTienda(true);
  });
  button(s, "Salir", canvas, {1, 1}, {-64, -32}, {104, 46}, "Exit", kPink, 20, [ctl] {
    if (ctl) ctl->Salir();
  });
}

qv::GameObject& gamesPanel(qv::Scene& s, qv::GameObject& canvas, qv::Ref<Interface> ctl) {
  qv::GameObject& p = animatedCard(s, "JuegosVis", canvas, {0.5f, 0}, {-30, 150}, {470, 230});
  label(s, "JuegosTitulo", p, {0.5f, 1}, {0, -26}, {400, 36}, "Where to?", 26, kPink);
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
      {"CargaNivelConecta", "Match 3", &Interface::CargaNivelConecta, kMint},
      {"CargaNivelMemory", "Memory", &Interface::CargaNivelMemory, kMint},
      {"CargaNivelJump", "Jump", &Interface::CargaNivelJump, kSky},
      {"CargaNivel", "Sword", &Interface::CargaNivel, kPink},
      {"CargaNivelMusical", "Rhythm", &Interface::CargaNivelMusical, kPeach},
  };
  for (size_t i = 0; i < std::size(entries); ++i) {
    const Entry& e = entries[i];
    float x = -165.0f + 110.0f * static_cast<float>(i % 4);
    float y = i < 4 ? 10.0f : -62.0f;
    Handler h = e.handler;
    button(s, e.name, p, {0.5f, 0.5f}, {x, y}, {100, 60}, e.caption, e.colour, 19, [ctl, h] {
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
  qv::GameObject& o = s.create("CanvasBotones");
  auto& c = o.add<qv::Canvas>();
  c.referenceResolution = {800.0f, 480.0f};
  c.matchWidthOrHeight = 0.5f;
  auto chime = glide("vibra", 1568.0, 2093.0, 0.35, 5.0, 0.25);
  statusButton(s, o, "BtnEstado", "Mood", -70, kPink, chime);
  statusButton(s, o, "BtnComida", "Food", -170, kPeach, chime);
  statusButton(s, o, "BtnSuenyo", "Sleep", -270, kLilac, chime);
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
  qv::GameObject& shop = animatedCard(s, "TiendaVis", o, {0.5f, 0.5f}, {0, 0}, {520, 400});
  label(s, "Tienda", shop, {0.5f, 1}, {0, -30}, {400, 44}, "Tienda", 32, kPink);
  rounded(s, "Lista", shop, {0.5f, 0.5f}, {0, -10}, {470, 270}, {0.97f, 0.92f, 0.96f, 1.0f}).raycastTarget = false;
  button(s, "CierraTienda", shop, {1, 1}, {-44, -30}, {64, 44}, "X", kPink, 22, [ctl] {
    if (ctl) ctl->PulsaBotonTienda(false);
  });
  qv::GameObject& loading = veil(s, "Loading", o, {0.20f, 0.10f, 0.18f, 0.55f});
  qv::GameObject& card = rounded(s, "LoadingTarjeta", loading, {0.5f, 0.5f}, {0, 0}, {300, 100}, kCard).gameObject();
  label(s, "LoadingTexto", card, {0.5f, 0.5f}, {0, 0}, {280, 60}, "Loading...", 30, kPink);
  loading.setActive(false);
  return {&overlay, &shop, &loading};
}

// [SECTION] the scene

}  // namespace

void buildActionCheck(qv::Scene& s) {
  cameraAndLight(s);
  room(s);
  qv::GameObject& her = heroine(s);
  hearts(s);
  totoro(s);
  s.create("microgameobject");

  qv::GameObject& ctlObj = s.create("Interface");
  ctlObj.add<qv::AudioSource>();
  Interface& ctl = ctlObj.add<Interface>();
  ctl.Beep = glide("beep", 880.0, 1320.0, 0.1, 6.0);
  ctl.Adios = farewell();
  ctl.Relax = glide("relax", 660.0, 330.0, 0.9, 2.0, 0.22);
  ctl.Heroina = qv::ObjectRef(&her);
  ctl.Estilo = std::make_unique<RoomStyling>();
  qv::Ref<Interface> ref(&ctl);

  ButtonsCanvas buttons = buttonsCanvas(s, ctl, ref);
  PanelsCanvas panels = panelsCanvas(s, ref);
  ctl.CanvasBotones = qv::ObjectRef(buttons.canvas);
  ctl.JuegosVis = qv::ObjectRef(buttons.games);
  ctl.PanelOscuro = qv::ObjectRef(panels.overlay);
  ctl.TiendaVis = qv::ObjectRef(panels.shop);
  ctl.Loading = qv::ObjectRef(panels.loading);
}

}  // namespace game
