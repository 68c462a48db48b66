// The forest glade and the starlit terrace. Both put a painted backdrop far behind the heroine (the room's
// camera sees about 3.4 m of height there), a floor out to it, and a few toon props on each side so that the
// middle, where she stands, stays clear.
//
// [SECTION] shared pieces
// [SECTION] the forest glade
// [SECTION] the starlit terrace
#include "game/assets/room_settings.h"

#include <cmath>
#include <string>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/primitives.h"
#include "game/assets/mesh_builder.h"
#include "game/assets/palette.h"
#include "game/assets/shapes.h"
#include "game/assets/textures.h"

namespace game {

namespace {

// [SECTION] shared pieces

constexpr float kPi = 3.14159265358979f;

// Sets up one static prop under the parent set. The materials list goes by sub-mesh number, so its
// order must match the numbers the mesh function gave its parts: a toadstool's {stem, cap, spots}
// dresses 0, 1 and 2. The turn is in degrees about the upright axis.
qv::GameObject& prop(qv::Scene& s, const std::string& name, qv::GameObject& parent, const MeshBuilder& b,
                     std::vector<std::shared_ptr<qv::Material>> materials, glm::vec3 at, float turn = 0.0f) {
  qv::GameObject& o = s.create(name, &parent);
  o.add<qv::MeshRenderer>(b.build(name)).setSharedMaterials(std::move(materials));
  o.transform().setLocalPosition(at);
  o.transform().setLocalEulerAngles({0.0f, turn, 0.0f});
  return o;
}

// The painted backdrop and a floor reaching it, with the collider the companions stand on.
void backdropAndFloor(qv::Scene& s, qv::GameObject& set, const std::string& prefix, int background,
                      std::shared_ptr<qv::Material> floorMaterial) {
  Textures& t = s.engine().service<Textures>();
  qv::GameObject& back = s.create(prefix + "Fondo", &set);
  back.add<qv::MeshRenderer>(qv::primitives::quad(1.0f), unlitMaterial(prefix + "Fondo", qv::colors::white, t.background(background)));
  // The 4.3 high picture is centred at y 1.2, so it runs from about -0.95 to 3.35 and its lower
  // edge is hidden beneath the floor.
  back.transform().setLocalPosition({0.0f, 1.2f, -2.6f});
  back.transform().setLocalScale({8.6f, 4.3f, 1.0f});
  back.transform().setLocalEulerAngles({0.0f, 180.0f, 0.0f});  // the quad faces -z; turn it to the camera
  qv::GameObject& floor = s.create(prefix + "Suelo", &set);
  floor.add<qv::MeshRenderer>(qv::primitives::plane(1.0f, 8), std::move(floorMaterial));
  floor.transform().setLocalPosition({0.0f, 0.0f, -0.3f});
  // With a depth of 5.6 about z -0.3 the floor runs from -3.1 to 2.5, which carries it past the
  // backdrop at -2.6 and leaves no gap at the foot of the picture.
  floor.transform().setLocalScale({8.6f, 1.0f, 5.6f});
  // The box is in the floor's local units, so the scale above stretches it to the visible 8.6 by
  // 5.6. It is 0.02 thick with its middle at -0.01, which puts its top exactly at y 0, where the
  // props stand.
  floor.add<qv::BoxCollider>(glm::vec3(1.0f, 0.02f, 1.0f), glm::vec3(0.0f, -0.01f, 0.0f));
}

std::shared_ptr<qv::Material> tiledFloor(qv::Scene& s, const std::string& name, int background, glm::vec2 tiles) {
  Textures& t = s.engine().service<Textures>();
  auto m = toonMaterial(name, qv::colors::white, t.floor(background));
  m->setTexture("_BumpMap", t.floorNormal(background));
  m->setMainTextureScale(tiles);
  return m;
}

// Settings shared by the fireflies and the terrace's twinkles; a set varies just the rate, the
// size range and the two colours that each mote's start colour lies between.
qv::ParticleSettings drifting(float rate, glm::vec2 size, qv::Color low, qv::Color high) {
  qv::ParticleSettings p;
  p.duration = 2.0f;
  p.looping = true;
  p.playOnAwake = true;
  p.startLifetime = {2.5f, 4.5f};
  p.startSpeed = {0.03f, 0.12f};
  p.startSize = {size.x, size.y};
  p.startColor = low;
  p.startColorMax = high;
  // The tint ends at zero alpha, so a mote fades away at the end of its life instead of popping
  // out.
  p.endTint = qv::Color(1.0f, 1.0f, 1.0f, 0.0f);
  // Slightly negative gravity makes the motes float upward.
  p.gravityModifier = -0.002f;
  // Room to spare for both callers: 10 a second living at most 4.5 seconds gives about 45 at once,
  // so the cap doesn't cut the stream short.
  p.maxParticles = 60;
  p.rateOverTime = rate;
  p.shape = qv::EmitterShape::Box;
  // Kept at 1 because glints() stretches the emitter's object by its half size; another value here
  // would multiply that extent.
  p.shapeRadius = 1.0f;
  return p;
}

// A box of slowly drifting glints, scaled out over the set.
void glints(qv::Scene& s, qv::GameObject& set, const std::string& name, const qv::ParticleSettings& p,
            glm::vec3 centre, glm::vec3 halfSize) {
  qv::GameObject& o = s.create(name, &set);
  o.transform().setLocalPosition(centre);
  o.transform().setLocalScale(halfSize);
  auto& e = o.add<qv::ParticleEmitter>(p);
  e.setSharedMaterial(spriteMaterial(name, s.engine().service<Textures>().sparkle()));
  e.setSortingOrder(5);
}

// [SECTION] the forest glade

// A round leafy tree: a tapering trunk and a canopy of overlapping balls in two greens.
MeshBuilder leafyTree(float size) {
  // Sub-mesh 0 is the trunk, 1 and 2 are the two greens of the canopy.
  MeshBuilder b(3);
  // The profile is pairs of radius and height from the ground up, here narrowing from 0.14 to
  // 0.05.
  b.add(*qv::primitives::lathe({{0.14f, 0.0f}, {0.1f, 0.25f}, {0.08f, 1.0f}, {0.05f, 1.3f}}, 14), place({}, {}, glm::vec3(size)));
  // Each entry is a ball's centre in xyz and its radius in w, for a tree of size 1.
  const glm::vec4 balls[] = {{0, 1.45f, 0, 0.5f},     {-0.36f, 1.25f, 0.08f, 0.36f}, {0.38f, 1.3f, 0.05f, 0.38f},
                             {0.1f, 1.78f, -0.05f, 0.36f}, {-0.15f, 1.15f, 0.3f, 0.28f}, {0.22f, 1.12f, 0.28f, 0.26f}};
  for (size_t i = 0; i < std::size(balls); ++i) {
    glm::vec3 c = glm::vec3(balls[i]) * size;
    float r = balls[i].w * size;
    // Balls 1 and 4 take the second green and the other four the first.
    b.add(*shapes::ellipsoid(glm::vec3(r, r * 0.9f, r), 16, 12), place(c), i % 3 == 1 ? 2 : 1);
  }
  return b;
}

// A little pine: a trunk under three stacked cones.
MeshBuilder pine(float size) {
  MeshBuilder b(2);
  // The cylinder is centred on its own middle, so a trunk 0.4 high is lifted by 0.2 to stand on
  // the ground.
  b.add(*qv::primitives::cylinder(0.06f, 0.4f, 10), place(glm::vec3(0, 0.2f, 0) * size, {}, glm::vec3(size)));
  for (int k = 0; k < 3; ++k) {
    // Each cone is smaller than the one below: at size 1 the radii are 0.42, 0.32 and 0.22, placed
    // at heights 0.55, 0.85 and 1.15.
    float r = (0.42f - 0.1f * k) * size, h = (0.6f - 0.08f * k) * size;
    b.add(*qv::primitives::cone(r, h, 18), place(glm::vec3(0, (0.55f + 0.3f * k) * size, 0)), 1);
  }
  return b;
}

// A toadstool: a cream stem and a red cap with white spots.
MeshBuilder toadstool(float size) {
  MeshBuilder b(3);
  b.add(*qv::primitives::lathe({{0.05f, 0.0f}, {0.045f, 0.08f}, {0.035f, 0.16f}, {0.03f, 0.2f}}, 12), place({}, {}, glm::vec3(size)));
  // The cap is a flattened sphere around a point just under the stem's top at 0.2. Cells whose
  // middle lies at or below latitude -12 are left out, so it is open underneath.
  shapes::sphereGrid(b, 1, [size](glm::vec3 d) { return glm::vec3(0, 0.19f, 0) * size + d * glm::vec3(0.13f, 0.1f, 0.13f) * size; },
                     18, 10, [](float, float lat) { return lat > -12.0f; });
  for (int i = 0; i < 7; ++i) {
    // Seven steps of 51.4 degrees go once round the cap, alternating between a high and a low
    // ring. As seven is odd, the last spot and the first are both on the high ring.
    float lon = 51.4f * i, lat = i % 2 ? 28.0f : 52.0f;
    glm::vec3 d = shapes::direction(lon, lat);
    b.add(*shapes::ellipsoid(glm::vec3(0.022f, 0.012f, 0.022f) * size, 8, 6),
          place(glm::vec3(0, 0.19f, 0) * size + d * glm::vec3(0.13f, 0.1f, 0.13f) * size), 2);
  }
  return b;
}

// Four overlapping balls that alternate between the two greens. The three lower ones dip a little
// below the ground, the largest by about 0.03 at size 1, so the bush looks rooted and not balanced
// on a point.
MeshBuilder bush(float size) {
  MeshBuilder b(2);
  const glm::vec4 balls[] = {{0, 0.16f, 0, 0.22f}, {-0.2f, 0.12f, 0.04f, 0.16f}, {0.21f, 0.11f, 0.02f, 0.17f}, {0.05f, 0.27f, -0.04f, 0.14f}};
  for (size_t i = 0; i < std::size(balls); ++i) {
    float r = balls[i].w * size;
    b.add(*shapes::ellipsoid(glm::vec3(r, r * 0.85f, r), 14, 10), place(glm::vec3(balls[i]) * size), static_cast<int>(i % 2));
  }
  return b;
}

// Flowers set around a flattened ring sized to lie over a bush of the same size. Nothing here is
// random: the seed is just a starting angle in radians, so equal arguments give the same flowers.
MeshBuilder blossoms(float size, int count, uint32_t seed) {
  MeshBuilder b(2);
  for (int i = 0; i < count; ++i) {
    float a = 2.0f * kPi * (static_cast<float>(i) / count) + static_cast<float>(seed);
    // The height rises and falls three times around the ring, and the shift in z brings most of
    // the ring to the front of the bush, from -0.04 to 0.2 at size 1.
    glm::vec3 c(std::cos(a) * 0.2f * size, (0.26f + 0.05f * std::sin(a * 3.0f)) * size, std::sin(a) * 0.12f * size + 0.08f * size);
    for (int k = 0; k < 5; ++k) {
      // Five petals 72 degrees apart in the xy plane, so the flower faces the camera.
      float pa = 2.0f * kPi * k / 5.0f;
      b.add(*shapes::ellipsoid(glm::vec3(0.018f, 0.018f, 0.008f) * size, 8, 6), place(c + glm::vec3(std::cos(pa), std::sin(pa), 0) * 0.02f * size));
    }
    b.add(*shapes::ellipsoid(glm::vec3(0.012f) * size, 6, 4), place(c + glm::vec3(0, 0, 0.006f)), 1);
  }
  return b;
}

}  // namespace

// Makes the root first, since everything else is its child and is placed relative to it. Materials
// are made once and shared by the props that use them.
qv::GameObject& buildForestSetting(qv::Scene& s) {
  qv::GameObject& set = s.create(RoomSettingNames::kForest);
  backdropAndFloor(s, set, "Bosque", RoomSettingNames::kForestBackground,
                   tiledFloor(s, "BosqueSuelo", RoomSettingNames::kForestBackground, {5.0f, 3.0f}));
  auto bark = toonMaterial("BosqueCorteza", rgb(150, 104, 76));
  auto leaf = toonMaterial("BosqueHojas", rgb(104, 186, 110));
  auto leafLight = toonMaterial("BosqueHojasClaras", rgb(150, 214, 120));
  auto needles = toonMaterial("BosquePino", rgb(64, 150, 112));
  prop(s, "ArbolIzq", set, leafyTree(1.15f), {bark, leaf, leafLight}, {-1.95f, 0.0f, -1.5f}, 20.0f);
  // The two greens are swapped against the left tree, so the same mesh function gives a tree of
  // another look.
  prop(s, "ArbolDer", set, leafyTree(1.25f), {bark, leafLight, leaf}, {2.05f, 0.0f, -1.7f}, -35.0f);
  prop(s, "ArbolFondo", set, leafyTree(0.8f), {bark, leaf, leafLight}, {-0.95f, 0.0f, -2.3f}, 60.0f);
  prop(s, "PinoIzq", set, pine(1.1f), {bark, needles}, {-1.35f, 0.0f, -1.9f});
  prop(s, "PinoDer", set, pine(0.95f), {bark, needles}, {1.2f, 0.0f, -2.2f});
  auto stem = toonMaterial("BosqueSeta", rgb(255, 244, 222));
  auto cap = toonMaterial("BosqueSombrerillo", rgb(236, 80, 90));
  auto spots = toonMaterial("BosqueMotas", rgb(255, 255, 255));
  prop(s, "SetaIzq", set, toadstool(1.5f), {stem, cap, spots}, {-0.72f, 0.0f, -0.45f}, 15.0f);
  prop(s, "SetaDer", set, toadstool(1.1f), {stem, cap, spots}, {0.78f, 0.0f, -0.8f}, -20.0f);
  prop(s, "SetaChica", set, toadstool(0.8f), {stem, cap, spots}, {-0.95f, 0.0f, -0.75f});
  prop(s, "ArbustoIzq", set, bush(1.3f), {leaf, leafLight}, {-0.45f, 0.0f, -1.7f});
  prop(s, "ArbustoDer", set, bush(1.5f), {leafLight, leaf}, {1.05f, 0.0f, -1.25f});
  // Has the position and size of the left bush, and the right-hand flowers those of the right
  // bush; move or resize each pair together or the flowers will hang in the air.
  prop(s, "FloresIzq", set, blossoms(1.3f, 5, 1), {toonMaterial("BosquePetalos", rgb(255, 190, 210)), toonMaterial("BosqueCentros", rgb(255, 220, 110))},
       {-0.45f, 0.0f, -1.7f});
  prop(s, "FloresDer", set, blossoms(1.5f, 6, 2), {toonMaterial("BosquePetalosB", rgb(255, 255, 255)), toonMaterial("BosqueCentrosB", rgb(255, 220, 110))},
       {1.05f, 0.0f, -1.25f});
  glints(s, set, "Luciernagas", drifting(8.0f, {0.03f, 0.06f}, rgb(230, 255, 150), rgb(255, 250, 200)),
         {0.0f, 1.0f, -1.2f}, {2.2f, 0.8f, 0.8f});
  // Switched off at the root, so a single flag hides or shows the whole set.
  set.setActive(false);
  return set;
}

// [SECTION] the starlit terrace

namespace {

// A low railing across the back: round posts under a rail.
MeshBuilder railing(float width) {
  MeshBuilder b(1);
  // Rounds down to whole gaps: 6.4 / 0.45 gives 14 gaps and so 15 posts, about 0.457 apart, with
  // one at each end. The width must be at least 0.45, because the number of gaps is also the
  // divisor below.
  int posts = static_cast<int>(width / 0.45f);
  for (int i = 0; i <= posts; ++i) {
    float x = -width * 0.5f + width * i / posts;
    b.add(*qv::primitives::lathe({{0.035f, 0.0f}, {0.05f, 0.06f}, {0.03f, 0.2f}, {0.045f, 0.35f}, {0.03f, 0.5f}, {0.04f, 0.56f}}, 12),
          place({x, 0, 0}));
  }
  // The rail spans heights 0.555 to 0.605, so it just swallows the post tops at 0.56.
  b.add(*qv::primitives::box({width + 0.1f, 0.05f, 0.1f}), place({0, 0.58f, 0}));
  b.add(*qv::primitives::box({width, 0.03f, 0.05f}), place({0, 0.12f, 0}));
  return b;
}

// A paper lantern on a post: a dark post and hook, the glowing round paper, and a cap and tassel.
MeshBuilder lantern() {
  MeshBuilder b(3);
  b.add(*qv::primitives::cylinder(0.025f, 1.2f, 10), place({0, 0.6f, 0}));
  b.add(*qv::primitives::box({0.28f, 0.025f, 0.025f}), place({0.12f, 1.18f, 0}));
  // The paper hangs 0.24 to the side of the post at height 0.92; the point lights in
  // buildStarlightSetting are placed by these two numbers.
  b.add(*shapes::ellipsoid({0.13f, 0.15f, 0.13f}, 18, 12), place({0.24f, 0.92f, 0}), 1);
  b.add(*qv::primitives::cylinder(0.07f, 0.03f, 14), place({0.24f, 1.08f, 0}), 2);
  b.add(*qv::primitives::cylinder(0.07f, 0.03f, 14), place({0.24f, 0.76f, 0}), 2);
  b.add(*qv::primitives::cylinder(0.006f, 0.1f, 6), place({0.24f, 1.13f, 0}));
  // Turned over so that the tassel's point hangs down.
  b.add(*qv::primitives::cone(0.025f, 0.08f, 8), place({0.24f, 0.7f, 0}, {180, 0, 0}), 2);
  return b;
}

// A five-pointed star hanging on a thread from above the picture.
MeshBuilder hangingStar(float size, float thread) {
  MeshBuilder b(2);
  std::vector<glm::vec2> outline;
  for (int k = 0; k < 10; ++k) {
    // Starts at 90 degrees, so the first tip points straight up, and steps by 36 degrees,
    // alternating tips at full size with notches at 0.45 of it.
    float a = kPi * 0.5f + kPi * k / 5.0f;
    float r = (k % 2 ? 0.45f : 1.0f) * size;
    outline.push_back({std::cos(a) * r, std::sin(a) * r});
  }
  b.add(*qv::primitives::extrude(outline, size * 0.35f), place({}), 1);
  // The thread begins at the upper tip and runs upward. With a length of 2 even the lowest star's
  // thread ends at about 3.5, above the backdrop's top edge.
  b.add(*qv::primitives::cylinder(0.004f, thread, 5), place({0, size + thread * 0.5f, 0}));
  return b;
}

void lanternLight(qv::Scene& s, qv::GameObject& set, const std::string& name, glm::vec3 at) {
  qv::GameObject& o = s.create(name, &set);
  o.transform().setLocalPosition(at);
  auto& l = o.add<qv::Light>(qv::LightType::Point);
  l.setColor(rgb(255, 206, 140));
  l.setIntensity(1.2f);
  l.setRange(1.6f);
}

}  // namespace

qv::GameObject& buildStarlightSetting(qv::Scene& s) {
  qv::GameObject& set = s.create(RoomSettingNames::kStarlight);
  backdropAndFloor(s, set, "Estrellas", RoomSettingNames::kStarlightBackground,
                   tiledFloor(s, "EstrellasSuelo", RoomSettingNames::kStarlightBackground, {6.0f, 4.0f}));
  auto stone = toonMaterial("EstrellasBaranda", rgb(226, 214, 246));
  // Stands in front of the backdrop at -2.6 and behind the lanterns.
  prop(s, "Baranda", set, railing(6.4f), {stone}, {0.0f, 0.0f, -1.75f});
  auto post = toonMaterial("EstrellasPoste", rgb(92, 70, 110));
  // Unlit, so the paper keeps its full glow whatever light falls on it.
  auto paper = unlitMaterial("EstrellasFarol", rgb(255, 218, 150));
  auto cap = toonMaterial("EstrellasRemate", rgb(214, 70, 96));
  prop(s, "FarolIzq", set, lantern(), {post, paper, cap}, {-1.25f, 0.0f, -0.95f});
  // The half turn swings the arm towards -x, so both lanterns hang towards the middle.
  prop(s, "FarolDer", set, lantern(), {post, paper, cap}, {1.3f, 0.0f, -1.05f}, 180.0f);
  // Inside the paper ball: -1.25 + 0.24 = -1.01. The right lantern is turned round, so its light
  // is at 1.3 - 0.24 = 1.06. Moving a lantern means moving its light too.
  lanternLight(s, set, "LuzFarolIzq", {-1.01f, 0.92f, -0.95f});
  lanternLight(s, set, "LuzFarolDer", {1.06f, 0.92f, -1.05f});
  auto thread = unlitMaterial("EstrellasHilo", rgb(250, 240, 255));
  auto gold = unlitMaterial("EstrellasOro", rgb(255, 224, 120));
  // Position in xyz and star size in w.
  const glm::vec4 stars[] = {{-1.5f, 1.75f, -1.9f, 0.11f}, {-0.75f, 2.0f, -2.1f, 0.08f}, {0.85f, 1.95f, -2.0f, 0.1f},
                             {1.6f, 1.6f, -1.8f, 0.12f},   {-2.1f, 1.45f, -2.2f, 0.09f}};
  // The stars are turned from -20 to 20 degrees in steps of 10, so they don't all face the same
  // way.
  for (size_t i = 0; i < std::size(stars); ++i)
    prop(s, "EstrellaColgante" + std::to_string(i), set, hangingStar(stars[i].w, 2.0f), {thread, gold},
         glm::vec3(stars[i]), 10.0f * static_cast<float>(i) - 20.0f);
  glints(s, set, "Destellos", drifting(10.0f, {0.04f, 0.08f}, rgb(255, 230, 250), rgb(210, 220, 255)),
         {0.0f, 1.4f, -1.6f}, {2.4f, 0.9f, 0.6f});
  set.setActive(false);
  return set;
}

}  // namespace game
