// The companions, each from a handful of ellipsoids, cones, strands and one extruded wing outline.
#include "game/assets/companion_figures.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/primitives.h"
#include "game/assets/heroine_parts.h"
#include "game/assets/mesh_builder.h"
#include "game/assets/palette.h"
#include "game/assets/shapes.h"

namespace game {

namespace {

// Shiny black eyes with a white glint, looking forward.
void eyes(MeshBuilder& b, int sub, glm::vec3 centre, float spread, float radius) {
  // Uses two neighbouring sub-meshes, sub for the eye and sub + 1 for the glint, so the caller's
  // material list must hold them in that order.
  for (float side : {-1.0f, 1.0f}) {
    glm::vec3 p = centre + glm::vec3(side * spread, 0, 0);
    b.add(*shapes::ellipsoid(glm::vec3(radius, radius * 1.2f, radius * 0.6f), 12, 8), place(p), sub);
    // The glint shifts to -x on both eyes rather than mirroring, as if one light lit them. For
    // radius 0.022 it reaches 0.0187 forward against the eye's 0.0132, so it shows in front.
    b.add(*shapes::ellipsoid(glm::vec3(radius * 0.35f), 8, 6), place(p + glm::vec3(-radius * 0.3f, radius * 0.4f, radius * 0.5f)),
          sub + 1);
  }
}

qv::GameObject& finish(qv::Scene& s, const char* name, MeshBuilder& b, std::vector<std::shared_ptr<qv::Material>> mats,
                       float radius, glm::vec3 centre, const CompanionOptions& o) {
  // The root itself carries no mesh: the figure is a child, while the collider and the optional
  // body sit on the root.
  qv::GameObject& root = s.create(name);
  auto outline = o.outlines ? outlineMaterial() : nullptr;
  // buildDragon() looks this child up by its name, so the suffix must match there. The materials
  // go by position, one for each sub-mesh index.
  addPart(s, std::string(name) + "_figura", root, {0, 0, 0}, b.build(name), std::move(mats), outline, 0.006f);
  // The callers pass a centre as high as the radius, 0.19, 0.22 or 0.16, so each sphere just
  // touches y = 0 and a rigid body starts neither sunk nor floating.
  root.add<qv::SphereCollider>(radius, centre);
  if (o.rigidbody) root.add<qv::Rigidbody>(1.0f);
  return root;
}

}  // namespace

qv::GameObject& buildTotoro(qv::Scene& s, const CompanionOptions& o) {
  // Sub-meshes: fur, belly, eye, glint, nose.
  MeshBuilder b(5);
  // Centre height and vertical radius are both 0.19, so the body rests on y = 0.
  b.add(*shapes::ellipsoid({0.16f, 0.19f, 0.15f}), place({0, 0.19f, 0}));
  // The belly reaches z = 0.16 where the fur ends at about 0.15, just enough to show as a patch.
  b.add(*shapes::ellipsoid({0.115f, 0.13f, 0.06f}), place({0, 0.16f, 0.1f}), 1);
  for (float side : {-1.0f, 1.0f}) {
    // Multiplying both the offset and the angle by side makes the pair mirror images.
    b.add(*shapes::ellipsoid({0.03f, 0.075f, 0.025f}), place({side * 0.075f, 0.38f, 0}, {0, 0, -side * 12.0f}));
    b.add(*shapes::ellipsoid({0.035f, 0.06f, 0.03f}), place({side * 0.15f, 0.17f, 0.03f}, {0, 0, side * 25.0f}));
    b.add(*shapes::ellipsoid({0.05f, 0.025f, 0.06f}), place({side * 0.07f, 0.02f, 0.05f}));
  }
  eyes(b, 2, {0, 0.28f, 0.13f}, 0.055f, 0.022f);
  b.add(*shapes::ellipsoid({0.018f, 0.011f, 0.01f}), place({0, 0.255f, 0.148f}), 4);
  return finish(s, "totoro", b,
                {toonMaterial("totoro_pelo", rgb(176, 170, 204)), toonMaterial("totoro_barriga", rgb(250, 244, 226)),
                 unlitMaterial("totoro_ojos", rgb(40, 30, 40)), unlitMaterial("totoro_brillo", qv::colors::white),
                 unlitMaterial("totoro_nariz", rgb(80, 60, 80))},
                0.19f, {0, 0.19f, 0}, o);
}

qv::GameObject& buildDragon(qv::Scene& s, const CompanionOptions& o) {
  // Sub-meshes: scales, belly, eye, glint, horns, wings. The tail and the wings are parts of their own
  // ("Cola", "AlaL", "AlaR" under the figure), pivoting where they join the body, so clips can swing them.
  MeshBuilder b(6);
  b.add(*shapes::ellipsoid({0.11f, 0.13f, 0.12f}), place({0, 0.14f, 0}));
  b.add(*shapes::ellipsoid({0.08f, 0.1f, 0.05f}), place({0, 0.13f, 0.08f}), 1);
  b.add(*shapes::ellipsoid({0.12f, 0.11f, 0.11f}), place({0, 0.33f, 0.02f}));
  b.add(*shapes::ellipsoid({0.07f, 0.05f, 0.06f}), place({0, 0.3f, 0.11f}));
  for (float side : {-1.0f, 1.0f}) {
    b.add(*qv::primitives::cone(0.022f, 0.07f, 10), place({side * 0.06f, 0.45f, -0.01f}, {-15, 0, -side * 20.0f}), 4);
    b.add(*shapes::ellipsoid({0.03f, 0.045f, 0.03f}), place({side * 0.08f, 0.02f, 0.04f}));
  }
  eyes(b, 2, {0, 0.36f, 0.1f}, 0.055f, 0.024f);
  // Kept in variables because the separate tail and wings reuse these two materials after the body
  // is built.
  auto scales = toonMaterial("dragon_escamas", rgb(120, 206, 130));
  auto wings = toonMaterial("dragon_alas", rgb(150, 200, 250));
  qv::GameObject& root = finish(s, "dragon", b,
                                {scales, toonMaterial("dragon_barriga", rgb(255, 232, 150)),
                                 unlitMaterial("dragon_ojos", rgb(30, 40, 30)), unlitMaterial("dragon_brillo", qv::colors::white),
                                 toonMaterial("dragon_cuernos", rgb(255, 236, 200)), wings},
                                0.22f, {0, 0.22f, 0}, o);
  // The moving parts hang under the figure, not the root, so that clips can address them there;
  // the root stands in if the child is not found.
  qv::Transform* part = root.transform().find("dragon_figura");
  qv::GameObject* figure = part ? &part->gameObject() : &root;
  auto outline = o.outlines ? outlineMaterial() : nullptr;

  // The joint lies inside the body ellipsoid, so the tail's start stays hidden as it swings.
  const glm::vec3 tailRoot{0, 0.1f, -0.08f};
  shapes::Strand tail;
  // The path is relative to tailRoot and starts at zero, which puts the part's origin, and so its
  // pivot, at the joint.
  tail.path = {glm::vec3(0), glm::vec3(0.05f, -0.04f, -0.12f), glm::vec3(0.14f, -0.02f, -0.18f), glm::vec3(0.2f, 0.04f, -0.16f)};
  // A point given in the figure's space, moved into the tail's own by taking off the joint: (0,
  // 0.2, 0.08).
  tail.centre = glm::vec3(0, 0.3f, 0) - tailRoot;
  tail.width = 0.07f;
  tail.thickness = 0.07f;
  tail.rootScale = 1.0f;
  tail.widest = 0.05f;
  MeshBuilder t(1);
  shapes::strand(t, 0, tail);
  addPart(s, "Cola", *figure, tailRoot, t.build("dragon_cola"), {scales}, outline, 0.006f);

  // The outline starts at (0, 0), the hinge, and spreads toward +x. Shifting it would move the
  // point the wings flap about.
  const std::vector<glm::vec2> wing = {{0, 0}, {0.16f, 0.1f}, {0.2f, 0.02f}, {0.15f, -0.02f}, {0.1f, -0.06f}, {0.05f, -0.05f}};
  auto wingMesh = qv::primitives::extrude(wing, 0.012f);
  for (float side : {-1.0f, 1.0f}) {
    MeshBuilder w(1);
    // A scale of -1 in x turns the shared outline into the left wing, and the angle changes sign
    // with it so that both sweep the same way.
    w.add(*wingMesh, place(glm::vec3(0), {0, side * -30.0f, 0}, {side, 1.0f, 1.0f}));
    addPart(s, side < 0 ? "AlaL" : "AlaR", *figure, {side * 0.06f, 0.2f, -0.08f}, w.build(side < 0 ? "dragon_ala_l" : "dragon_ala_r"),
            {wings}, outline, 0.006f);
  }
  return root;
}

qv::GameObject& buildGatito(qv::Scene& s, const CompanionOptions& o) {
  // Sub-meshes: fur, white muzzle and paws, eye, glint, pink nose and ears.
  MeshBuilder b(5);
  b.add(*shapes::ellipsoid({0.08f, 0.08f, 0.12f}), place({0, 0.1f, -0.02f}));
  b.add(*shapes::ellipsoid({0.1f, 0.09f, 0.09f}), place({0, 0.22f, 0.07f}));
  b.add(*shapes::ellipsoid({0.05f, 0.035f, 0.03f}), place({0, 0.19f, 0.145f}), 1);
  for (float side : {-1.0f, 1.0f}) {
    b.add(*qv::primitives::cone(0.035f, 0.07f, 12), place({side * 0.055f, 0.31f, 0.06f}, {0, 0, -side * 18.0f}));
    // The pink inner ear shares the tilt of the fur cone but sits 0.012 further forward; centred
    // on it, the smaller cone would be buried.
    b.add(*qv::primitives::cone(0.02f, 0.045f, 10), place({side * 0.055f, 0.305f, 0.072f}, {0, 0, -side * 18.0f}), 4);
    b.add(*shapes::ellipsoid({0.028f, 0.03f, 0.035f}), place({side * 0.045f, 0.02f, 0.07f}), 1);
  }
  shapes::Strand tail;
  // This tail goes into the body mesh with the fur, in the figure's own coordinates, so unlike the
  // dragon's it has no pivot and cannot swing alone. Its first point lies inside the body, which
  // hides the join.
  tail.path = {{0, 0.1f, -0.12f}, {0, 0.16f, -0.2f}, {0.03f, 0.3f, -0.2f}, {0.07f, 0.36f, -0.15f}};
  tail.centre = {0, 0.2f, 0};
  tail.width = tail.thickness = 0.035f;
  tail.rootScale = 1.0f;
  tail.endScale = 0.6f;
  shapes::strand(b, 0, tail);
  eyes(b, 2, {0, 0.24f, 0.14f}, 0.042f, 0.02f);
  // z = 0.175 is where the muzzle ends, 0.145 + 0.03, so about half the nose stands out.
  b.add(*shapes::ellipsoid({0.012f, 0.008f, 0.008f}), place({0, 0.205f, 0.175f}), 4);
  return finish(s, "gatito", b,
                {toonMaterial("gatito_pelo", rgb(250, 178, 100)), toonMaterial("gatito_blanco", rgb(255, 250, 244)),
                 unlitMaterial("gatito_ojos", rgb(40, 60, 40)), unlitMaterial("gatito_brillo", qv::colors::white),
                 toonMaterial("gatito_rosa", rgb(255, 160, 180))},
                0.16f, {0, 0.16f, 0}, o);
}

}  // namespace game
