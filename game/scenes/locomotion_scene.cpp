// The sword game.
//
// [SECTION] look
// [SECTION] the graveyard
// [SECTION] the sword
// [SECTION] the zombie
// [SECTION] the heroine
// [SECTION] the controls, the start card and the HUD's skin
// [SECTION] the scene
#include "game/scenes/locomotion_scene.h"

#include <cmath>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/store/store.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "game/assets/heroine_clips_sword.h"
#include "game/assets/models.h"
#include "game/assets/sounds.h"
#include "game/assets/textures.h"
#include "game/scenes/care_props.h"
#include "game/state/store_keys.h"
#include "game/sword/armaplayer.h"
#include "game/sword/camina_zombie.h"
#include "game/sword/chanentrena.h"
#include "game/sword/enemigos_manager.h"
#include "game/sword/joystick.h"
#include "game/sword/luzespada.h"
#include "game/sword/mueve_heroina.h"
#include "game/sword/mueve_zombie.h"
#include "game/sword/rotaespada.h"
#include "game/sword/sigue_camara.h"
#include "game/sword/sword_library.h"
#include "game/ui/theme.h"
#include "game/ui/ui_builders.h"

namespace game {
namespace {

namespace prim = qv::primitives;
using care::glow;
using care::solid;

// [SECTION] look

constexpr glm::vec4 kNight{0.07f, 0.07f, 0.20f, 1.0f};
constexpr glm::vec4 kGrass{0.22f, 0.36f, 0.42f, 1.0f};
constexpr glm::vec4 kPath{0.42f, 0.40f, 0.52f, 1.0f};
constexpr glm::vec4 kStone{0.66f, 0.66f, 0.80f, 1.0f};
constexpr glm::vec4 kFence{0.30f, 0.28f, 0.42f, 1.0f};
constexpr glm::vec4 kTrunk{0.30f, 0.24f, 0.34f, 1.0f};
constexpr glm::vec4 kPumpkin{1.0f, 0.58f, 0.22f, 1.0f};

constexpr float kFenceRadius = 8.6f;
// The four spawn points: each an open coffin standing at a corner of the yard, facing the middle.
constexpr glm::vec2 kSpawns[] = {{-5.5f, 5.5f}, {5.5f, 5.5f}, {5.5f, -5.0f}, {-5.5f, -5.0f}};

// [SECTION] the graveyard

// The models' pieces under `parent`, from the built-in model `name` (art/<name>.py).
void model(qv::Scene& s, std::string_view name, qv::GameObject& parent) { builtInModel(name)->instantiate(s, &parent); }

// A coffin "Ataud" (the sword clonks on it): its model and a collider. `open` stands it up with the lid swung
// aside on its hinge, where zombies climb out; shut, it lies on its back.
qv::GameObject& coffin(qv::Scene& s, glm::vec3 at, float yaw, bool open) {
  qv::GameObject& c = s.create(std::string(armaplayer::Obj::Coffin));
  c.transform().setPosition(at);
  c.transform().setEulerAngles({open ? 0.0f : -90.0f, yaw, 0});
  model(s, "ataud", c);
  if (qv::Transform* lid = c.transform().find("Tapa"); lid && open) {
    lid->setLocalPosition(lid->localPosition() + glm::vec3(0.42f, 0, 0.3f));
    lid->setLocalEulerAngles({0, 60, 0});
  }
  c.add<qv::BoxCollider>(glm::vec3(0.8f, 1.7f, 0.45f), glm::vec3(0, 0.85f, 0));
  return c;
}

qv::GameObject& tombstone(qv::Scene& s, int i, glm::vec3 at, float yaw) {
  qv::GameObject& t = s.create("Lapida" + std::to_string(i));
  t.transform().setPosition(at);
  t.transform().setEulerAngles({0, yaw, (i % 3 - 1) * 6.0f});
  const std::string n = t.name();
  solid(s, n + "Piedra", &t, prim::box({0.7f, 0.8f, 0.18f}), kStone, {0, 0.4f, 0});
  solid(s, n + "Arco", &t, prim::cylinder(0.35f, 0.18f, 24), kStone, {0, 0.8f, 0}, {90, 0, 0});
  // A smiling face carved in: two dots and a curve, so the yard looks friendly.
  solid(s, n + "OjoL", &t, prim::sphere(0.04f, 8, 6), shade(kStone, 0.55f), {-0.12f, 0.72f, -0.09f});
  solid(s, n + "OjoR", &t, prim::sphere(0.04f, 8, 6), shade(kStone, 0.55f), {0.12f, 0.72f, -0.09f});
  solid(s, n + "Boca", &t, prim::torus(0.1f, 0.02f, 16, 6), shade(kStone, 0.55f), {0, 0.58f, -0.09f}, {90, 0, 0},
        {1, 1, 0.5f});
  t.add<qv::BoxCollider>(glm::vec3(0.7f, 1.15f, 0.2f), glm::vec3(0, 0.58f, 0));
  return t;
}

void tree(qv::Scene& s, int i, glm::vec3 at) {
  qv::GameObject& t = s.create("Arbol" + std::to_string(i));
  t.transform().setPosition(at);
  t.transform().setEulerAngles({0, i * 47.0f, 0});
  const std::string n = t.name();
  solid(s, n + "Tronco", &t, prim::cylinder(0.16f, 2.2f, 10), kTrunk, {0, 1.1f, 0});
  solid(s, n + "Rama0", &t, prim::cylinder(0.06f, 1.0f, 8), kTrunk, {0.3f, 1.8f, 0}, {0, 0, -50});
  solid(s, n + "Rama1", &t, prim::cylinder(0.05f, 0.8f, 8), kTrunk, {-0.25f, 2.0f, 0.1f}, {20, 0, 45});
  solid(s, n + "Rama2", &t, prim::cylinder(0.04f, 0.6f, 8), kTrunk, {0.05f, 2.3f, -0.2f}, {-40, 0, 0});
  t.add<qv::CapsuleCollider>(0.2f, 2.2f, qv::CapsuleCollider::Axis::Y, glm::vec3(0, 1.1f, 0));
}

// A jack-o'-lantern with a glowing grin. Its glow is unlit colour, not a light: every light is paid for by every
// pixel on a software rasteriser, and the sword's two flicker anyway.
void pumpkin(qv::Scene& s, int i, glm::vec3 at) {
  qv::GameObject& p = s.create("Calabaza" + std::to_string(i));
  p.transform().setPosition(at);
  p.transform().setEulerAngles({0, std::atan2(-at.x, -at.z) * 57.29578f, 0});
  const std::string n = p.name();
  solid(s, n + "Cuerpo", &p, prim::sphere(0.3f, 18, 12), kPumpkin, {0, 0.25f, 0}, {}, {1.15f, 0.85f, 1.0f});
  solid(s, n + "Tallo", &p, prim::cylinder(0.04f, 0.14f, 8), {0.35f, 0.55f, 0.3f, 1}, {0, 0.52f, 0});
  glow(s, n + "OjoL", &p, prim::cone(0.06f, 0.02f, 3), {1.0f, 0.92f, 0.4f, 1}, {-0.1f, 0.32f, 0.3f});
  glow(s, n + "OjoR", &p, prim::cone(0.06f, 0.02f, 3), {1.0f, 0.92f, 0.4f, 1}, {0.1f, 0.32f, 0.3f});
  glow(s, n + "Boca", &p, prim::box({0.22f, 0.05f, 0.02f}), {1.0f, 0.92f, 0.4f, 1}, {0, 0.18f, 0.3f});
}

void graveyard(qv::Scene& s) {
  qv::GameObject& ground = solid(s, "Suelo", nullptr, prim::plane(1.0f, 8), kGrass, {0, 0, 0}, {}, {26, 1, 26});
  ground.add<qv::BoxCollider>(glm::vec3(1.0f, 0.2f, 1.0f), glm::vec3(0, -0.1f, 0));
  solid(s, "Camino", nullptr, prim::plane(1.0f, 2), kPath, {0, 0.01f, 0}, {}, {1.6f, 1, 15});
  solid(s, "Plaza", nullptr, prim::cylinder(2.0f, 0.02f, 32), kPath, {0, 0.01f, 0.5f});
  // The fence round the yard: posts with a rail, and a gate at the back.
  for (int i = 0; i < 44; ++i) {
    float a = static_cast<float>(i) / 44.0f * 6.2831853f;
    glm::vec3 at{std::sin(a) * kFenceRadius, 0.45f, std::cos(a) * kFenceRadius};
    solid(s, "Valla" + std::to_string(i), nullptr, prim::box({0.12f, 0.9f, 0.12f}), kFence, at);
    solid(s, "VallaPunta" + std::to_string(i), nullptr, prim::cone(0.09f, 0.18f, 4), kFence, at + glm::vec3(0, 0.54f, 0));
  }
  solid(s, "Baranda", nullptr, prim::torus(kFenceRadius, 0.04f, 88, 6), kFence, {0, 0.7f, 0});
  const glm::vec3 stones[] = {{-2.6f, 0, 3.2f}, {2.7f, 0, 3.0f}, {-3.2f, 0, -1.5f}, {3.4f, 0, -1.0f},
                              {-1.5f, 0, 6.6f}, {1.6f, 0, 6.8f}, {-6.5f, 0, 1.0f}, {6.6f, 0, 0.8f}};
  for (int i = 0; i < 8; ++i) tombstone(s, i, stones[i], 180.0f + (i % 2 ? 8.0f : -8.0f));
  const glm::vec3 trees[] = {{-7.2f, 0, 3.6f}, {7.0f, 0, -3.2f}, {-3.0f, 0, 7.6f}, {4.0f, 0, 7.3f}};
  for (int i = 0; i < 4; ++i) tree(s, i, trees[i]);
  const glm::vec3 pumpkins[] = {{-1.4f, 0, -2.0f}, {1.5f, 0, -2.2f}, {-4.2f, 0, 4.0f}, {4.4f, 0, 3.8f}, {0, 0, 5.2f}};
  for (int i = 0; i < 5; ++i) pumpkin(s, i, pumpkins[i]);
  // Coffins lying about, and one standing open at each spawn point.
  coffin(s, {-3.8f, 0.22f, 0.4f}, 20, false);
  coffin(s, {3.9f, 0.22f, 0.8f}, -30, false);
  for (glm::vec2 p : kSpawns) {
    glm::vec2 out = glm::normalize(p) * 1.0f;
    coffin(s, {p.x + out.x, 0, p.y + out.y}, std::atan2(-p.x, -p.y) * 57.29578f, true);
  }
  // The moon and the starry sky, far off behind the yard.
  qv::GameObject& sky = s.create("Cielo");
  auto skyMat = qv::Material::create("Cielo", qv::ShaderKind::Unlit);
  skyMat->setMainTexture(s.engine().service<Textures>().byName(SwordArt::kCielo));
  sky.add<qv::MeshRenderer>(prim::quad(1.0f), skyMat);
  sky.transform().setPosition({0, 8, 26});
  sky.transform().setLocalScale({80, 34, 1});
  qv::GameObject& moon = s.create("Luna");
  auto moonMat = qv::Material::create("Luna", qv::ShaderKind::Transparent);
  moonMat->setMainTexture(s.engine().service<Textures>().byName(SwordArt::kLuna));
  moon.add<qv::MeshRenderer>(prim::quad(1.0f), moonMat);
  moon.transform().setPosition({-7, 11, 25});
  moon.transform().setLocalScale({6, 6, 1});
}

// [SECTION] the sword

qv::Light& swordLight(qv::Scene& s, qv::GameObject& at, const std::string& n, float range) {
  qv::GameObject& l = s.create(n + "Luz", &at);
  l.transform().setLocalPosition({0, 0.45f, 0});
  auto& light = l.add<qv::Light>(qv::LightType::Point);
  light.setColor({0.55f, 0.85f, 1.0f, 1});
  light.setIntensity(luzespada::kMin);
  light.setRange(range);
  l.add<luzespada>();
  return light;
}

// The sword lying in the yard, "Espada": it spins about its own z axis, which is turned to point up, and
// glows; her trigger picks it up.
void pickup(qv::Scene& s) {
  qv::GameObject& e = s.create(std::string(chanentrena::Obj::Pickup));
  e.transform().setPosition({0, 0.45f, 2.6f});
  e.transform().setEulerAngles({-90, 0, 0});
  e.add<qv::BoxCollider>(glm::vec3(0.5f, 0.5f, 1.0f), glm::vec3(0, 0, 0.3f)).setTrigger(true);
  e.add<rotaespada>();
  qv::GameObject& modelo = s.create("EspadaModelo", &e);
  modelo.transform().setLocalEulerAngles({90, 0, 0});
  modelo.transform().setLocalPosition({0, 0, 0.1f});
  modelo.transform().setLocalScale(glm::vec3(1.8f));
  model(s, "espada", modelo);
  swordLight(s, modelo, "Espada", 2.5f);
  glow(s, "EspadaBrillo", &e, prim::torus(0.35f, 0.02f, 32, 6), {0.6f, 0.9f, 1.0f, 1}, {0, 0, -0.3f}, {1, 1, 1})
      .transform().setLocalEulerAngles({90, 0, 0});
}

// The sword in her right hand, hidden until she picks the other up. It is a body of its own (kinematic, moved
// by her hand) so that what its trigger meets is told to the sword, not to her.
qv::GameObject& handSword(qv::Scene& s, qv::GameObject& her, Sounds& sounds) {
  qv::GameObject* hand = ui::findBelow(her, "SocketManoR");
  qv::GameObject& e = s.create("EspadaPlayer", hand ? hand : &her);
  // Held forward and a little up: the hand's rest frame is the body's, so +y turned 70 degrees about x.
  e.transform().setLocalEulerAngles({70, 0, 0});
  e.transform().setLocalScale(glm::vec3(1.1f));
  model(s, "espada", e);
  swordLight(s, e, "EspadaPlayer", 2.0f);
  e.add<qv::Rigidbody>().setKinematic(true);
  e.add<qv::BoxCollider>(glm::vec3(0.16f, 0.66f, 0.16f), glm::vec3(0, 0.42f, 0)).setTrigger(true);
  e.add<qv::AudioSource>();
  e.add<armaplayer>().Golpe = sounds.byName(SwordSounds::kGolpe);
  e.setActive(false);
  return e;
}

// [SECTION] the zombie

using Points = std::initializer_list<std::pair<float, float>>;

qv::Curve smooth(Points pts) {
  qv::Curve c = qv::Curve::linear(pts);
  c.setSmoothTangents();
  return c;
}

// The clips, on the parts below the zombie: "walk" a wobbly shuffle, "attack" a lunge with both arms,
// "gethit" a bonk backwards, "die" a happy spin.
void zombieClips(qv::Animation& a) {
  auto walk = std::make_shared<qv::AnimationClip>("walk", 0.8f);
  walk->setLooping(true);
  walk->setCurve("Cuerpo", "localEulerAngles.z", smooth({{0, -7}, {0.4f, 7}, {0.8f, -7}}));
  walk->setCurve("Cuerpo", "localPosition.y", smooth({{0, 0.55f}, {0.2f, 0.6f}, {0.4f, 0.55f}, {0.6f, 0.6f}, {0.8f, 0.55f}}));
  walk->setCurve("PiernaL", "localEulerAngles.x", smooth({{0, -22}, {0.4f, 22}, {0.8f, -22}}));
  walk->setCurve("PiernaR", "localEulerAngles.x", smooth({{0, 22}, {0.4f, -22}, {0.8f, 22}}));
  walk->setCurve("Cuerpo/BrazoL", "localEulerAngles.x", smooth({{0, -4}, {0.4f, 6}, {0.8f, -4}}));
  walk->setCurve("Cuerpo/BrazoR", "localEulerAngles.x", smooth({{0, 6}, {0.4f, -4}, {0.8f, 6}}));
  walk->setCurve("Cuerpo/Cabeza", "localEulerAngles.z", smooth({{0, 8}, {0.4f, -8}, {0.8f, 8}}));
  auto attack = std::make_shared<qv::AnimationClip>("attack", 0.5f);
  attack->setCurve("Cuerpo", "localPosition.z", smooth({{0, 0}, {0.2f, 0.35f}, {0.5f, 0}}));
  attack->setCurve("Cuerpo", "localPosition.y", smooth({{0, 0.55f}, {0.5f, 0.55f}}));
  attack->setCurve("Cuerpo/BrazoL", "localEulerAngles.x", smooth({{0, 0}, {0.1f, -45}, {0.25f, 25}, {0.5f, 0}}));
  attack->setCurve("Cuerpo/BrazoR", "localEulerAngles.x", smooth({{0, 0}, {0.1f, -45}, {0.25f, 25}, {0.5f, 0}}));
  attack->setCurve("Cuerpo/Cabeza", "localEulerAngles.x", smooth({{0, 0}, {0.2f, 12}, {0.5f, 0}}));
  auto gethit = std::make_shared<qv::AnimationClip>("gethit", 0.45f);
  gethit->setCurve("Cuerpo", "localEulerAngles.x", smooth({{0, 0}, {0.1f, -24}, {0.45f, 0}}));
  gethit->setCurve("Cuerpo", "localPosition.y", smooth({{0, 0.55f}, {0.45f, 0.55f}}));
  gethit->setCurve("Cuerpo/Cabeza", "localEulerAngles.z", smooth({{0, 0}, {0.1f, 18}, {0.22f, -14}, {0.34f, 8}, {0.45f, 0}}));
  gethit->setCurve("Cuerpo/Cabeza", "localScale.y", smooth({{0, 1}, {0.08f, 0.8f}, {0.2f, 1.1f}, {0.45f, 1}}));
  auto die = std::make_shared<qv::AnimationClip>("die", 1.0f);
  die->setCurve("Cuerpo", "localEulerAngles.y", smooth({{0, 0}, {1.0f, 720}}));
  die->setCurve("Cuerpo", "localPosition.y", smooth({{0, 0.55f}, {1.0f, 0.55f}}));
  die->setCurve("Cuerpo/BrazoL", "localEulerAngles.x", smooth({{0, 0}, {0.3f, -120}, {1.0f, -120}}));
  die->setCurve("Cuerpo/BrazoR", "localEulerAngles.x", smooth({{0, 0}, {0.3f, -120}, {1.0f, -120}}));
  for (auto& c : {walk, attack, gethit, die}) a.addClip(c);
  a.setDefaultClip("walk");
  a.setPlayAutomatically(true);
}

}  // namespace

qv::GameObject* makeZombie(qv::Scene& s) {
  Sounds& sounds = s.engine().service<Sounds>();
  qv::GameObject& z = s.create("Zombie");
  z.setTag(std::string(armaplayer::Obj::EnemyTag));
  model(s, "zombie", z);
  // Its right mitten is its weapon: a trigger the heroine's sensor meets when a swing reaches her.
  if (qv::GameObject* hand = ui::findBelow(z, "BrazoRMano")) {
    qv::GameObject& w = s.create("Arma", hand);
    w.transform().setLocalPosition({0, 0, 0.52f});
    w.setTag(std::string(MueveZombie::kArmaTag));
    w.add<qv::SphereCollider>(0.2f).setTrigger(true);
  }
  auto& body = z.add<qv::Rigidbody>(20.0f);
  body.setFreezeRotation(true);
  body.setDrag(1.0f);
  // No friction: its shuffle sets its speed, and a push slides it back until the shuffle wins again.
  z.add<qv::CapsuleCollider>(0.35f, 1.5f, qv::CapsuleCollider::Axis::Y, glm::vec3(0, 0.75f, 0)).setFriction(0.0f);
  z.add<qv::AudioSource>();
  zombieClips(z.add<qv::Animation>());
  auto& mz = z.add<MueveZombie>();
  mz.SAtaque = sounds.byName(SwordSounds::kAtaque);
  mz.sMuere = sounds.byName(SwordSounds::kMuere);
  z.add<CaminaZombie>();
  return &z;
}

namespace {

// [SECTION] the heroine

qv::GameObject& heroine(qv::Scene& s, Sounds& sounds) {
  qv::GameObject& her = care::heroine(s, std::string(chanentrena::Obj::Heroine));
  her.transform().setPosition({0, 0, -1.0f});
  // Her room colliders (the poke and the stroke) would join her body here: the capsule below is her.
  for (qv::Collider* c : {static_cast<qv::Collider*>(her.get<qv::BoxCollider>()),
                          static_cast<qv::Collider*>(ui::findBelow(her, "Character1_Reference")
                                                         ? ui::findBelow(her, "Character1_Reference")->get<qv::CapsuleCollider>()
                                                         : nullptr)})
    if (c) c->setEnabled(false);
  auto& body = her.add<qv::Rigidbody>(1.0f);
  body.setFreezeRotation(true);
  her.add<qv::CapsuleCollider>(0.28f, 1.45f, qv::CapsuleCollider::Axis::Y, glm::vec3(0, 0.73f, 0)).setFriction(0.0f);
  // Her trigger: a little wider than her body, so a zombie's reach and the pickup find it first.
  qv::GameObject& sensor = s.create("Sensor", &her);
  sensor.add<qv::CapsuleCollider>(0.42f, 1.5f, qv::CapsuleCollider::Axis::Y, glm::vec3(0, 0.75f, 0)).setTrigger(true);

  auto& ctl = her.add<chanentrena>();
  ctl.CogeEspada = sounds.byName(SwordSounds::kCogeEspada);
  ctl.Queja = sounds.byName(SwordSounds::kQueja);
  ctl.progressBarFull = std::string(SwordArt::kBarra);
  if (auto* a = her.get<qv::Animator>(); a && a->controller()) {
    const qv::AnimatorLayer& base = a->controller()->layer(0);
    int attack = base.stateIndex(SwordStates::kAttack);
    if (attack >= 0) ctl.animations.push_back(base.states()[static_cast<size_t>(attack)].clip);
  }
  ctl.EspadaPlayer = qv::ObjectRef(&handSword(s, her, sounds));
  her.add<MueveHeroina>();
  return her;
}

// [SECTION] the controls, the start card and the HUD's skin

qv::GuiSkin marcador() {
  qv::GuiSkin skin;
  skin.label.normal.textColor = {1.0f, 0.97f, 0.86f, 1.0f};
  skin.label.alignment = qv::TextAnchor::MiddleCenter;
  skin.label.bold = true;
  skin.box.normal = {{1, 1, 1, 1}, "", {0.16f, 0.10f, 0.28f, 0.45f}};
  skin.box.alignment = qv::TextAnchor::MiddleCenter;
  skin.box.bold = true;
  skin.box.cornerRadius = 6.0f;
  qv::GuiStyle flash(std::string(chanentrena::kFlashStyle));
  flash.normal = {{1, 1, 1, 0}, "", {1.0f, 0.25f, 0.30f, 0.45f}};
  skin.add(flash);
  return skin;
}

struct Controls {
  qv::GameObject* mandos;
  qv::GameObject* inicio;
  qv::GameObject* loading;
  Joystick* stick;
};

Controls controls(qv::Scene& s, chanentrena& ctl, MueveHeroina& mover) {
  const UiTheme& theme = theme::ui();
  qv::GameObject& mandos = ui::canvas(s, "Mandos").gameObject();
  // The stick, bottom left.
  qv::GameObject& pad = ui::pinned(s, "Palanca", mandos, {0, 0}, {24, 24}, {150, 150});
  pad.add<qv::UiImage>(std::string(SwordArt::kPalanca), glm::vec4(1.0f));
  qv::GameObject& knob = ui::element(s, "PalancaPomo", pad, {0.5f, 0.5f}, {0, 0}, {64, 64});
  knob.add<qv::UiImage>(std::string(SwordArt::kPomo), glm::vec4(1.0f)).raycastTarget = false;
  auto& stick = pad.add<Joystick>();
  stick.Pomo = qv::Ref<qv::UiRect>(knob.get<qv::UiRect>());
  qv::Ref<chanentrena> ref(&ctl);
  ui::button(s, std::string(chanentrena::Msg::Ataca1), mandos, {1, 0}, {-90, 80}, {110, 110}, "Attack", theme::kBerry, 22,
             [ref] { if (ref) ref->Ataca1(); });
  ui::button(s, std::string(chanentrena::Msg::Salta), mandos, {1, 0}, {-215, 60}, {90, 90}, "Jump", theme::kSky, 20,
             [ref] { if (ref) ref->Salta(); });
  ui::button(s, std::string(chanentrena::Msg::Salir), mandos, {1, 1}, {-62, -32}, {100, 46}, "Back", theme.button, 20,
             [ref] { if (ref) ref->Salir(); });
  (void)mover;

  // The start card: what to do, the coins so far, and the button that starts the clock.
  qv::GameObject& top = ui::canvas(s, "CanvasInicio", 0.5f, 5).gameObject();
  qv::GameObject& inicio = s.create("Inicio", &top);
  inicio.add<qv::UiRect>().stretch();
  inicio.add<qv::UiImage>("", glm::vec4(0.05f, 0.04f, 0.14f, 0.55f));
  qv::GameObject& card = ui::rounded(s, "InicioTarjeta", inicio, {0.5f, 0.5f}, {0, 0}, {470, 300}, theme::kLavenderPanel).gameObject();
  ui::label(s, "InicioTitulo", card, {0.5f, 1}, {0, -40}, {440, 50}, "Zombie graveyard!", 32, theme::kViolet);
  ui::label(s, "InicioAyuda", card, {0.5f, 1}, {0, -92}, {440, 60},
            "Pick up the glowing sword, then bonk the zombies:\n1 coin a hit, 30 a zombie. Five minutes!", 16, theme::kInk, false);
  int coins = s.engine().store().getInt(keys::kPuntos);
  ui::label(s, "InicioMonedas", card, {0.5f, 1}, {0, -145}, {440, 30}, "Coins: " + std::to_string(coins), 20, theme::kPlum);
  ui::label(s, "InicioTeclas", card, {0.5f, 1}, {0, -180}, {440, 28}, "WASD or arrows walk, Space jumps, J attacks", 14,
            theme::kInkSoft, false);
  ui::button(s, std::string(chanentrena::Msg::Jugar), card, {0.5f, 0}, {0, 50}, {180, 56}, "Play", theme::kMintDeep, 26,
             [ref] { if (ref) ref->Jugar(); });

  qv::GameObject& loading = s.create("Loading", &top);
  loading.add<qv::UiRect>().stretch();
  qv::GameObject& lcard = ui::rounded(s, "LoadingTarjeta", loading, {0.5f, 0.5f}, {0, 0}, {300, 100}, theme.panel).gameObject();
  ui::label(s, "LoadingTexto", lcard, {0.5f, 0.5f}, {0, 0}, {280, 60}, "Loading...", 30, theme.button);
  return {&mandos, &inicio, &loading, &stick};
}

}  // namespace

// [SECTION] the scene

void buildLocomotion(qv::Scene& s) {
  Sounds& sounds = s.engine().service<Sounds>();
  if (auto* render = s.engine().system<qv::RenderSystem>()) render->settings().ambientColor = {0.36f, 0.38f, 0.58f, 1.0f};
  care::camera(s, {0, 5.2f, -7.8f}, {30, 0, 0}, kNight);
  care::sun(s, {50, -30, 0}, {0.70f, 0.76f, 1.0f, 1}, 0.8f);
  graveyard(s);
  pickup(s);

  qv::GameObject& her = heroine(s, sounds);
  auto& ctl = *her.get<chanentrena>();
  auto& mover = *her.get<MueveHeroina>();
  qv::GameObject* cam = require(s, "Main Camera");
  if (cam) {
    auto& follow = cam->add<SigueCamara>();
    follow.Objetivo = qv::ObjectRef(&her);
    mover.Camara = qv::ObjectRef(cam);
  }

  qv::GameObject& spawner = s.create("EnemigosManager");
  auto& em = spawner.add<EnemigosManager>();
  em.enemy = makeZombie;
  for (int i = 0; i < 4; ++i) {
    qv::GameObject& p = s.create("SpawnPoint" + std::to_string(i));
    p.transform().setPosition({kSpawns[i].x, 0.05f, kSpawns[i].y});
    p.transform().setEulerAngles({0, std::atan2(-kSpawns[i].x, -kSpawns[i].y) * 57.29578f, 0});
    em.spawnPoints.emplace_back(&p);
  }

  auto& music = s.create(std::string(chanentrena::Obj::Music)).add<qv::AudioSource>();
  music.setClip(sounds.byName(SwordSounds::kMusica));
  music.setLoop(true);
  music.setVolume(0.5f);
  music.setPlayOnAwake(true);

  Controls c = controls(s, ctl, mover);
  ctl.Marcador = marcador();
  ctl.Mandos = qv::ObjectRef(c.mandos);
  ctl.Inicio = qv::ObjectRef(c.inicio);
  ctl.loading = qv::ObjectRef(c.loading);
  mover.Palanca = qv::Ref<Joystick>(c.stick);
}

}  // namespace game
