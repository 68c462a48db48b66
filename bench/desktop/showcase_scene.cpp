// The showcase scene.
//
// [SECTION] textures
// [SECTION] behaviours
// [SECTION] 3D parts
// [SECTION] interface
// [SECTION] the scene
#include "bench/desktop/showcase_scene.h"

#include <cmath>
#include <numbers>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/gui/gui.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/render/render_texture.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"

namespace qv::showcase {
namespace {

// [SECTION] textures

std::shared_ptr<Texture> floorTexture() {
  Image img(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Integer division groups pixels into 16-pixel squares, four a side, and the parity of their
      // sum picks the colour: (16, 0) gives 1 and the darker one, (16, 16) gives 2 and the
      // lighter. Four is even, so the pattern still alternates across the seam when the texture
      // repeats.
      bool a = ((x / 16) + (y / 16)) % 2 == 0;
      img.setPixel(x, y, a ? Rgba8(250, 228, 214, 255) : Rgba8(238, 206, 196, 255));
    }
  auto t = std::make_shared<Texture>("floor", std::move(img));
  t->setFilter(TextureFilter::Trilinear);
  return t;
}

std::shared_ptr<Texture> starTexture() {
  constexpr int kSide = 64;
  Image img(kSide, kSide, {255, 255, 255, 0});
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      // Maps pixel centres to -1..1 around the middle of the image: column 0 becomes 0.5 / 32 - 1
      // = -0.984 and column 63 becomes 0.984, so the star is symmetric.
      glm::vec2 d = (glm::vec2(x, y) + 0.5f) / (kSide * 0.5f) - 1.0f;
      float a = std::atan2(d.y, d.x), r = glm::length(d);
      // The outline's radius as a function of the angle. |cos(2.5a)| repeats every 72 degrees,
      // which makes five points; the cube narrows them. The radius runs from 0.55 in the notches
      // to 0.95 at the tips, so the star stays inside the image.
      float edge = 0.55f + 0.4f * std::pow(std::abs(std::cos(a * 2.5f)), 3.0f);
      // Softens the edge over 1/12 of the half-width, about 2.7 pixels: 0.05 inside the outline
      // gives alpha 0.6, and anything outside it gives 0.
      float alpha = std::clamp((edge - r) * 12.0f, 0.0f, 1.0f);
      img.setPixel(x, y, {255, 236, 130, toByte(alpha)});
    }
  return std::make_shared<Texture>("star", std::move(img));
}

std::shared_ptr<Material> toon(const char* name, Color c) {
  auto m = Material::create(name);
  m->setColor(c);
  return m;
}

// [SECTION] behaviours

// Sways the figure, squashes the creature's blend shape, bobs the star and pulses the hearts.
class Showcase : public Behaviour {
 public:
  // effects() fills star and hearts, and build() fills figure and creature. Each is resolved again
  // every frame, so a reference that yields null only skips its own animation.
  ObjectRef figure, creature, star, hearts;
  void update() override {
    float t = time().time;
    if (GameObject* f = figure.get()) f->transform().setLocalEulerAngles({0.0f, 20.0f * std::sin(t * 0.8f), 0.0f});
    // The weight swings between 0 and 100. Index 0 is the "Squash" shape, the first one creature()
    // adds to the mesh; a shape added before it would be animated instead.
    if (GameObject* c = creature.get())
      if (auto* s = c->get<SkinnedMeshRenderer>()) s->setBlendShapeWeight(size_t{0}, 50.0f + 50.0f * std::sin(t * 3.0f));
    // Sets the whole position, not just the height, which is why effects() gives the star none;
    // move it here. The height runs from 2.05 to 2.35.
    if (GameObject* s = star.get()) s->transform().setLocalPosition({-1.6f, 2.2f + 0.15f * std::sin(t * 2.0f), 0.5f});
    // Emits for three seconds of every four: at t = 6.5 the remainder is 2.5 and hearts flow, at
    // 7.2 it is 3.2 and they stop. The pause is shorter than the 1.5 s minimum lifetime, so the
    // last hearts are still fading when emission resumes.
    if (GameObject* h = hearts.get())
      if (auto* e = h->get<ParticleEmitter>()) e->setEmission(std::fmod(t, 4.0f) < 3.0f);
  }
};

// A small immediate-mode GUI panel, as the developer tools draw them.
class GuiPanel : public Behaviour {
 public:
  void onGui() override {
    Gui* gui = engine().system<Gui>();
    if (!gui) return;
    gui->box({16, 80, 220, 96}, "GUI");
    gui->label({32, 108, 200, 24}, "Frame " + std::to_string(time().frameCount));
    gui->button({32, 136, 188, 30}, "A GUI button");
  }
};

// [SECTION] 3D parts

GameObject& part(Scene& s, const char* name, GameObject* parent, std::shared_ptr<Mesh> mesh,
                 std::shared_ptr<Material> m, glm::vec3 pos, glm::vec3 scale = glm::vec3(1.0f)) {
  // The position and scale are relative to the parent, so parts of the figure and the creature
  // move with their root, while the room's pieces pass a null parent and are placed in scene
  // coordinates.
  GameObject& o = s.create(name, parent);
  o.transform().setLocalPosition(pos);
  o.transform().setLocalScale(scale);
  o.add<MeshRenderer>(std::move(mesh), std::move(m));
  return o;
}

GameObject& figure(Scene& s) {
  GameObject& root = s.create("Figure");
  // The root stands at floor height on the figure's axis, so turning it, as Showcase does, swings
  // every part together.
  root.transform().setLocalPosition({0.4f, 0.0f, 0.0f});
  auto skin = toon("Skin", {1.0f, 0.86f, 0.78f, 1});
  auto dress = toon("Dress", {0.96f, 0.55f, 0.72f, 1});
  auto hair = toon("Hair", {0.55f, 0.42f, 0.86f, 1});
  auto eye = toon("Eye", {0.2f, 0.16f, 0.3f, 1});
  part(s, "Dress", &root, primitives::cone(0.5f, 1.1f, 32), dress, {0, 0.75f, 0});
  part(s, "Body", &root, primitives::capsule(0.2f, 0.7f), dress, {0, 1.25f, 0});
  part(s, "Head", &root, primitives::sphere(0.5f, 32, 20), skin, {0, 1.85f, 0}, glm::vec3(0.62f));
  part(s, "HairBack", &root, primitives::sphere(0.5f, 32, 20), hair, {0, 1.92f, 0.06f}, {0.7f, 0.66f, 0.66f});
  part(s, "Fringe", &root, primitives::sphere(0.5f, 24, 12), hair, {0, 2.05f, -0.16f}, {0.6f, 0.25f, 0.32f});
  // One offset places both sides of the body: 0.11 for the eyes, 0.11 * 2.6 = 0.286 for the arms
  // and 0.11 * 3.4 = 0.374 for the tails. The eyes have negative z because the main camera looks
  // from that side.
  for (float x : {-0.11f, 0.11f}) {
    part(s, "Eye", &root, primitives::sphere(0.5f, 16, 10), eye, {x, 1.85f, -0.29f}, {0.07f, 0.1f, 0.04f});
    part(s, "Arm", &root, primitives::capsule(0.06f, 0.6f), skin, {x * 2.6f, 1.2f, 0}, glm::vec3(1.0f));
    part(s, "Tail", &root, primitives::sphere(0.5f, 16, 12), hair, {x * 3.4f, 1.7f, 0.12f}, {0.18f, 0.5f, 0.18f});
  }
  return root;
}

GameObject& creature(Scene& s) {
  std::shared_ptr<Mesh> body = primitives::sphere(0.5f, 32, 20);
  std::vector<glm::vec3> squash(body->vertexCount());
  for (size_t i = 0; i < squash.size(); ++i) {
    glm::vec3 p = body->positions()[i];
    // These are offsets from the rest position, not positions. At full weight the body widens by a
    // quarter while its top, y = 0.5, moves by -0.3 to 0.2 and its bottom, y = -0.5, moves by 0.15
    // - 0.15 = 0, so the creature flattens without leaving the floor.
    squash[i] = {p.x * 0.25f, -p.y * 0.3f - 0.15f, p.z * 0.25f};
  }
  body->addBlendShape("Squash", squash);
  GameObject& c = s.create("Creature");
  // The height follows from the scale: a radius of 0.5 times 0.8 is 0.4, which rests the body on
  // the floor. Change the two together.
  c.transform().setLocalPosition({-1.3f, 0.4f, -0.6f});
  c.transform().setLocalScale(glm::vec3(0.8f));
  c.add<SkinnedMeshRenderer>(body, toon("Fur", {0.55f, 0.82f, 0.78f, 1}));
  auto ear = toon("Ear", {0.45f, 0.72f, 0.7f, 1});
  for (float x : {-0.22f, 0.22f})
    part(s, "Ear", &c, primitives::cone(0.12f, 0.3f, 16), ear, {x, 0.5f, 0}, glm::vec3(1.0f));
  auto eye = toon("CreatureEye", {0.15f, 0.12f, 0.2f, 1});
  for (float x : {-0.14f, 0.14f})
    part(s, "CreatureEye", &c, primitives::sphere(0.5f, 12, 8), eye, {x, 0.08f, -0.45f}, glm::vec3(0.1f));
  return c;
}

void room(Scene& s) {
  auto floorMat = Material::create("Floor");
  floorMat->setMainTexture(floorTexture());
  // Four repeats of the four-square texture give 16 squares along each side of the floor.
  floorMat->setMainTextureScale({4, 4});
  floorMat->setFloat("_OutlineWidth", 0.0f);
  part(s, "Floor", nullptr, primitives::plane(10.0f, 4), floorMat, {0, 0, 0});
  auto wall = toon("Wall", {0.78f, 0.86f, 0.98f, 1});
  wall->setFloat("_OutlineWidth", 0.0f);
  part(s, "Wall", nullptr, primitives::box({10, 5, 0.2f}), wall, {0, 2.5f, 2.5f});
  auto wood = toon("Wood", {0.86f, 0.66f, 0.5f, 1});
  part(s, "TableTop", nullptr, primitives::cylinder(0.6f, 0.08f, 40), wood, {1.9f, 0.75f, 0.4f});
  part(s, "TableLeg", nullptr, primitives::cylinder(0.08f, 0.75f, 16), wood, {1.9f, 0.37f, 0.4f});
  // The table top's upper face is at 0.75 + 0.04 = 0.79 and the ball's scaled radius is 0.5 * 0.4
  // = 0.2, hence the centre at 0.99.
  part(s, "Ball", nullptr, primitives::sphere(0.5f, 32, 20), toon("Ball", {1.0f, 0.8f, 0.35f, 1}), {1.9f, 0.99f, 0.4f},
       glm::vec3(0.4f));
  part(s, "Ring", nullptr, primitives::torus(0.4f, 0.1f), toon("Ring", {0.62f, 0.5f, 0.95f, 1}), {-2.4f, 0.1f, 0.6f});
}

void lights(Scene& s) {
  GameObject& sun = s.create("Sun");
  sun.transform().setLocalEulerAngles({50.0f, -30.0f, 0.0f});
  auto& l = sun.add<Light>(LightType::Directional);
  l.setColor({1.0f, 0.96f, 0.9f, 1});
  l.setIntensity(0.65f);
  GameObject& lamp = s.create("Lamp");
  lamp.transform().setLocalPosition({-1.8f, 1.6f, -1.2f});
  auto& p = lamp.add<Light>(LightType::Point);
  p.setColor({1.0f, 0.55f, 0.75f, 1});
  p.setIntensity(0.9f);
  p.setRange(4.0f);
  GameObject& spot = s.create("Spot");
  spot.transform().setLocalPosition({2.0f, 3.5f, -0.6f});
  // Aimed at the table top, and done after the position is set because the direction is worked out
  // from where the light stands. The target is about 2.9 units away, well within the range of 6.
  spot.transform().lookAt({1.9f, 0.8f, 0.4f});
  auto& sp = spot.add<Light>(LightType::Spot);
  sp.setColor({0.7f, 0.85f, 1.0f, 1});
  sp.setIntensity(1.5f);
  sp.setRange(6.0f);
  sp.setSpotAngle(40.0f);
}

void effects(Scene& s, Showcase& show) {
  GameObject& star = s.create("Star");
  star.add<SpriteRenderer>(Sprite::fromTexture(starTexture(), 64.0f));
  show.star = ObjectRef(&star);
  GameObject& hearts = s.create("Hearts");
  hearts.transform().setLocalPosition({0.4f, 2.3f, 0.0f});
  // Tips the emitter so that its cone points upwards and the hearts rise from above the head.
  hearts.transform().setLocalEulerAngles({-90.0f, 0.0f, 0.0f});
  ParticleSettings ps;
  ps.startLifetime = {1.5f, 2.2f};
  ps.startSpeed = {0.5f, 0.9f};
  ps.startSize = {0.12f, 0.22f};
  ps.startColor = {1.0f, 0.55f, 0.75f, 0.9f};
  ps.startColorMax = {1.0f, 0.8f, 0.9f, 0.9f};
  // Alpha 0 at the end of life makes the hearts fade out instead of vanishing abruptly.
  ps.endTint = {1, 1, 1, 0};
  ps.rateOverTime = 24.0f;
  ps.shapeAngle = 30.0f;
  ps.shapeRadius = 0.2f;
  hearts.add<ParticleEmitter>(ps);
  show.hearts = ObjectRef(&hearts);
  // The mirror: a camera behind the figure draws into a 400x300 texture shown on a frame on the wall.
  auto picture = RenderTexture::create("MirrorPicture", 400, 300);
  GameObject& eye = s.create("MirrorCamera");
  // Stands between the figure and the wall, in front of the mirror, and looks away from it, so the
  // picture shows the figure's back and never contains the mirror itself.
  eye.transform().setLocalPosition({0.4f, 1.6f, 2.2f});
  eye.transform().lookAt({0.4f, 1.4f, 0.0f});
  auto& cam = eye.add<Camera>();
  cam.setTargetTexture(picture);
  cam.setClearFlags(CameraClear::SolidColor);
  cam.setBackgroundColor({0.95f, 0.9f, 1.0f, 1});
  cam.setDepth(-1.0f);
  // Unlit, because the picture already holds a lit scene and the room's lights would shade it a
  // second time.
  auto glass = Material::create("Mirror", ShaderKind::Unlit);
  glass->setMainTexture(picture);
  GameObject& frame = part(s, "MirrorFrame", nullptr, primitives::box({1.5f, 1.15f, 0.05f}),
                           toon("Frame", {0.95f, 0.85f, 0.6f, 1}), {-2.3f, 2.3f, 2.37f});
  // The frame's front face is 0.025 from its centre, so -0.03 puts the picture just ahead of it.
  // The 1.33 by 1 size keeps the 400 by 300 proportions of the texture.
  GameObject& mirror = part(s, "Mirror", &frame, primitives::quad(1.0f), glass, {0, 0, -0.03f}, {1.33f, 1.0f, 1.0f});
  (void)mirror;
}

// [SECTION] interface

GameObject& ui(Scene& s, GameObject& canvas, const char* name, glm::vec2 anchor, glm::vec2 pos, glm::vec2 size) {
  GameObject& o = s.create(name, &canvas);
  // The position is an offset from the anchor with y upwards: items on the top edge use a negative
  // y and those on the bottom edge a positive one.
  o.add<UiRect>().place(anchor, pos, size);
  return o;
}

void interface(Scene& s) {
  GameObject& canvas = s.create("Canvas");
  auto& c = canvas.add<Canvas>();
  c.referenceResolution = {1280, 720};
  c.matchWidthOrHeight = 0.5f;
  auto& bar = ui(s, canvas, "TopBar", {0.5f, 1.0f}, {0, -44}, {1240, 72}).add<UiImage>("", glm::vec4(1, 0.97f, 0.99f, 0.95f));
  bar.frame = "rounded";
  struct Need {
    const char* name;
    float x, value;
    glm::vec4 colour;
  };
  for (Need n : {Need{"Mood", -430, 0.8f, {0.96f, 0.5f, 0.67f, 1}}, Need{"Sleep", -170, 0.55f, {0.6f, 0.5f, 0.92f, 1}},
                 Need{"Food", 90, 0.3f, {0.4f, 0.78f, 0.66f, 1}}}) {
    // The text's box ends at x - 15 and its bar starts at x - 5, so right-aligned text sits beside
    // the bar with a gap of 10 whatever the length of the name.
    auto& t = ui(s, canvas, n.name, {0.5f, 1.0f}, {n.x - 70, -44}, {110, 40}).add<UiText>(n.name, 22);
    t.bold = true;
    t.colour = {0.35f, 0.2f, 0.33f, 1};
    t.alignment = TextAnchor::MiddleRight;
    auto& slider = ui(s, canvas, (std::string(n.name) + "Bar").c_str(), {0.5f, 1.0f}, {n.x + 60, -44}, {130, 18})
                       .add<UiSlider>();
    slider.setValue(n.value);
    slider.fillColour = n.colour;
    slider.trackColour = {0.9f, 0.86f, 0.92f, 1};
  }
  auto& hello = ui(s, canvas, "Hello", {0.5f, 1.0f}, {440, -44}, {300, 40}).add<UiText>("Hello · Привет · こんにちは", 22);
  hello.colour = {0.45f, 0.3f, 0.55f, 1};
  hello.alignment = TextAnchor::MiddleCenter;
  struct Btn {
    const char* caption;
    float x;
    glm::vec4 colour;
  };
  for (Btn b : {Btn{"Feed", -260, {0.4f, 0.78f, 0.66f, 1}}, Btn{"Play", 0, {0.96f, 0.5f, 0.67f, 1}},
                Btn{"Sleep", 260, {0.6f, 0.5f, 0.92f, 1}}}) {
    GameObject& o = ui(s, canvas, b.caption, {0.5f, 0.0f}, {b.x, 64}, {220, 72});
    o.add<UiImage>("", b.colour).frame = "rounded";
    o.add<UiButton>();
    GameObject& label = s.create(std::string(b.caption) + "Label", &o);
    label.add<UiRect>().stretch();
    auto& t = label.add<UiText>(b.caption, 32);
    t.bold = true;
    t.alignment = TextAnchor::MiddleCenter;
    // The label covers the whole button, so it must not take pointer hits, or presses would land
    // on the text and not on the button beneath.
    t.raycastTarget = false;
  }
  GameObject& field = ui(s, canvas, "Name", {1.0f, 0.0f}, {-170, 150}, {280, 56});
  field.add<UiImage>("", glm::vec4(1, 1, 1, 1)).frame = "rounded";
  auto& f = field.add<UiInputField>();
  f.placeholder = "Your name";
  f.fontSize = 24;
}

}  // namespace

// [SECTION] the scene

void build(Scene& s) {
  // The render settings are skipped when the engine has no render system; the objects below are
  // created either way.
  if (auto* render = s.engine().system<RenderSystem>()) {
    render->settings().ambientColor = {0.42f, 0.4f, 0.48f, 1};
    render->settings().skyHorizon = {1.0f, 0.9f, 0.93f, 1};
    render->settings().skyTop = {0.62f, 0.72f, 0.98f, 1};
  }
  GameObject& eye = s.create("Main Camera");
  eye.setTag(Camera::kMainCameraTag);
  eye.transform().setLocalPosition({0.0f, 2.0f, -5.2f});
  eye.transform().lookAt({0.0f, 1.2f, 0.5f});
  auto& cam = eye.add<Camera>();
  cam.setFieldOfView(50.0f);
  room(s);
  lights(s);
  // Created before effects(), which stores its star and hearts references in it.
  auto& show = s.create("Showcase").add<Showcase>();
  show.figure = ObjectRef(&figure(s));
  show.creature = ObjectRef(&creature(s));
  effects(s, show);
  interface(s);
  s.create("GuiPanel").add<GuiPanel>();
}

}  // namespace qv::showcase
