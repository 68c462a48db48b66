// The heroine's body below the head: hips, bloomers, skirt with its frill, legs in knee socks and shoes,
// the bodice with a chest ribbon, puffed sleeves, arms and mitten hands, and the sockets worn items hang on.
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/primitives.h"
#include "game/assets/heroine_parts.h"
#include "game/assets/mesh_builder.h"
#include "game/assets/shapes.h"

namespace game {

namespace {

using Mats = std::vector<std::shared_ptr<qv::Material>>;

// Applied to a point, this scales first, then turns about z by rotZ degrees, then moves, so the
// scale follows the shape's own axes and p is not scaled.
glm::mat4 at(glm::vec3 p, glm::vec3 scale = glm::vec3(1.0f), float rotZ = 0.0f) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
  m = glm::rotate(m, glm::radians(rotZ), glm::vec3(0, 0, 1));
  return glm::scale(m, scale);
}

// Bakes the offset into the vertices instead of the node. The part's origin can then stay at its
// joint while the limb hangs below it.
std::shared_ptr<qv::Mesh> one(const std::shared_ptr<qv::Mesh>& m, const glm::mat4& t, const char* name) {
  MeshBuilder b;
  b.add(*m, t);
  return b.build(name);
}

void buildLeg(qv::Scene& s, qv::GameObject& hips, const HeroineMaterials& m, bool left) {
  // The left side is -x; the figure faces +z.
  float side = left ? -1.0f : 1.0f;
  std::string tag = left ? "L" : "R";
  // The node sits at the hip joint and the capsule is lowered within it, so turning the node
  // swings the whole leg, knee and shoe included.
  qv::GameObject& leg = addPart(s, "Leg" + tag, hips, {side * 0.058f, -0.03f, 0.0f},
                                one(qv::primitives::capsule(0.043f, 0.25f), at({0, -0.11f, 0}), "thigh"), {m.skin},
                                m.outline, 0.004f);
  // No outline here: the sock is wider, 0.041 against 0.037, and carries one over the shin.
  qv::GameObject& knee = addPart(s, "Knee" + tag, leg, {0.0f, -0.22f, 0.0f},
                                 one(qv::primitives::capsule(0.037f, 0.22f), at({0, -0.09f, 0}), "shin"), {m.skin},
                                 nullptr);
  addPart(s, "Calcetin" + tag, knee, {0.0f, 0.0f, 0.0f},
          one(qv::primitives::capsule(0.041f, 0.18f), at({0, -0.115f, 0}), "sock"), {m.sock}, m.outline, 0.004f);
  MeshBuilder shoe;
  shoe.add(*shapes::ellipsoid({0.047f, 0.034f, 0.072f}), at({0, -0.004f, 0.02f}));
  shoe.add(*qv::primitives::torus(0.03f, 0.006f, 16, 6), at({0, 0.018f, 0.0f}, glm::vec3(1.2f, 1, 1.1f)));
  // From the hips at 0.5 the joints step down 0.03, 0.22 and 0.2 to 0.05, and the shoe reaches
  // 0.038 lower, so the sole ends 0.012 above the root. Changing a leg length means moving the
  // hips as well.
  addPart(s, "Shoe" + tag, knee, {0.0f, -0.2f, 0.0f}, shoe.build("shoe"), {m.shoe}, m.outline, 0.004f);
}

void buildHand(qv::Scene& s, qv::GameObject& forearm, const HeroineMaterials& m, bool left) {
  // The opposite sign to side in buildArm(): the left hand is at -x, so its thumb points to +x,
  // toward the body.
  float inward = left ? 1.0f : -1.0f;
  MeshBuilder hand;
  hand.add(*shapes::ellipsoid({0.034f, 0.041f, 0.026f}), at({0, -0.028f, 0}));
  hand.add(*shapes::ellipsoid({0.012f, 0.021f, 0.012f}), at({inward * 0.024f, -0.019f, 0.013f}, glm::vec3(1), inward * 25.0f));
  std::string tag = left ? "L" : "R";
  qv::GameObject& h = addPart(s, "Hand" + tag, forearm, {0.0f, -0.13f, 0.0f}, hand.build("hand"), {m.skin}, m.outline,
                              0.0035f);
  // Hangs from the hand near the middle of the palm, so an item placed here follows each arm
  // movement.
  addNode(s, "SocketMano" + tag, h, {0.0f, -0.035f, 0.0f});
}

void buildArm(qv::Scene& s, qv::GameObject& spine, const HeroineMaterials& m, bool left) {
  float side = left ? -1.0f : 1.0f;
  std::string tag = left ? "L" : "R";
  qv::GameObject& arm = addPart(s, "Arm" + tag, spine, {side * 0.118f, 0.3f, 0.0f},
                                one(qv::primitives::capsule(0.031f, 0.16f), at({0, -0.075f, 0}), "upper arm"), {m.skin},
                                m.outline, 0.0035f);
  // Tilts the arm 10 degrees away from the body. Sleeve, cuff, forearm and hand are its children
  // and tilt with it, so their offsets are written as for a straight arm.
  arm.transform().setLocalEulerAngles({0.0f, 0.0f, side * 10.0f});
  MeshBuilder cuff;
  cuff.add(*qv::primitives::torus(0.042f, 0.009f, 20, 8), at({0, -0.058f, 0}));
  addPart(s, "Manga" + tag, arm, {0.0f, 0.0f, 0.0f}, one(shapes::ellipsoid({0.06f, 0.054f, 0.06f}), at({0, -0.022f, 0}), "sleeve"),
          {m.dress}, m.outline, 0.004f);
  addPart(s, "Puno" + tag, arm, {0.0f, 0.0f, 0.0f}, cuff.build("cuff"), {m.bloomers}, nullptr);
  qv::GameObject& fore = addPart(s, "Forearm" + tag, arm, {0.0f, -0.15f, 0.0f},
                                 one(qv::primitives::capsule(0.028f, 0.14f), at({0, -0.062f, 0}), "forearm"), {m.skin},
                                 m.outline, 0.0035f);
  buildHand(s, fore, m, left);
}

std::shared_ptr<qv::Mesh> bodice() {
  auto lathe = qv::primitives::lathe({{0.104f, 0.0f}, {0.1f, 0.05f}, {0.109f, 0.14f}, {0.105f, 0.23f}, {0.09f, 0.3f},
                                      {0.056f, 0.34f}, {0.04f, 0.355f}},
                                     28);
  // Squeezes the round profile to 84 percent front to back: the widest radius, 0.109, becomes
  // about 0.092 in depth.
  return one(lathe, at({0, 0, 0}, {1.0f, 1.0f, 0.84f}), "bodice");
}

std::shared_ptr<qv::Mesh> ribbon() {
  MeshBuilder b;
  for (float side : {-1.0f, 1.0f}) {
    b.add(*shapes::ellipsoid({0.032f, 0.02f, 0.012f}), at({side * 0.03f, 0.004f, 0}, glm::vec3(1), side * 18.0f));
    b.add(*shapes::ellipsoid({0.009f, 0.03f, 0.008f}), at({side * 0.014f, -0.03f, -0.002f}, glm::vec3(1), side * 20.0f));
  }
  // The knot sits 0.004 further forward than the loops, covering the place where they meet.
  b.add(*shapes::ellipsoid({0.013f, 0.013f, 0.012f}), at({0, 0, 0.004f}));
  return b.build("chest ribbon");
}

void buildTorso(qv::Scene& s, qv::GameObject& spine, const HeroineMaterials& m) {
  addPart(s, "Vestido", spine, {0, 0, 0}, bodice(), {m.dress}, m.outline, 0.005f);
  addPart(s, "Cuello", spine, {0, 0.38f, 0}, qv::primitives::cylinder(0.042f, 0.12f, 16), {m.skin}, nullptr);
  // A round white collar at the neckline.
  // A frilled stand collar: it hides most of the neck, as chibi figures do.
  auto collar = shapes::ruffledLathe({{0.047f, 0.395f}, {0.05f, 0.37f}, {0.078f, 0.34f}, {0.096f, 0.305f}}, 64, 16, 0.06f,
                                     true, 0.9f);
  addPart(s, "Collar", spine, {0, 0, 0}, collar, {m.bloomers}, m.outline, 0.003f);
  // At height 0.29 the bodice has a radius of about 0.092, or 0.077 in depth after its squeeze, so
  // z = 0.078 lays the ribbon on its surface. A change to the bodice profile or squeeze needs this
  // moved too.
  addPart(s, "Cinta", spine, {0, 0.29f, 0.078f}, ribbon(), {m.ribbon}, m.outline, 0.003f);
  // The bodice's back is at about -0.09 here, so worn items start some 0.03 clear of it.
  addNode(s, "SocketEspalda", spine, {0.0f, 0.2f, -0.12f});
  addNode(s, "SocketChaqueta", spine, {0.0f, 0.15f, 0.0f});
}

void buildSkirt(qv::Scene& s, qv::GameObject& hips, const HeroineMaterials& m) {
  auto bloomers = qv::primitives::lathe({{0.075f, -0.07f}, {0.112f, -0.04f}, {0.116f, 0.02f}, {0.1f, 0.11f}}, 24);
  addPart(s, "Bombachos", hips, {0, 0, 0}, bloomers, {m.bloomers}, nullptr);
  auto skirt = shapes::ruffledLathe({{0.108f, 0.11f}, {0.15f, 0.05f}, {0.205f, -0.05f}, {0.25f, -0.15f}, {0.262f, -0.175f}},
                                    60, 10, 0.07f, true, 0.92f);
  qv::GameObject& falda = addPart(s, "Falda", hips, {0, 0, 0}, skirt, {m.dress}, m.outline, 0.005f);
  // The frill ends at -0.195 and the skirt at -0.175, so 0.02 of white shows below the hem.
  auto frill = shapes::ruffledLathe({{0.244f, -0.12f}, {0.262f, -0.195f}}, 144, 26, 0.04f, true, 0.92f);
  // Parented to the skirt rather than the hips, so that it moves with any swing of the skirt.
  addPart(s, "Enagua", falda, {0, 0, 0}, frill, {m.bloomers}, nullptr);
}

}  // namespace

// Builds from the hips outward, since each part needs its parent node to exist. The legs and skirt
// hang from the hips; the torso, arms and head hang from the spine and follow its bends.
HeroineRig buildHeroineBody(qv::Scene& s, qv::GameObject& root, const HeroineMaterials& m) {
  HeroineRig rig;
  rig.root = &root;
  rig.hips = &addNode(s, "Hips", root, {0.0f, 0.5f, 0.0f});
  addNode(s, "SocketCadera", *rig.hips, {-0.2f, 0.06f, 0.04f});
  buildSkirt(s, *rig.hips, m);
  buildLeg(s, *rig.hips, m, true);
  buildLeg(s, *rig.hips, m, false);
  rig.spine = &addNode(s, "Spine", *rig.hips, {0.0f, 0.08f, 0.0f});
  buildTorso(s, *rig.spine, m);
  buildArm(s, *rig.spine, m, true);
  buildArm(s, *rig.spine, m, false);
  // Adds up to 0.92 above the root: hips 0.5, spine 0.08 and this 0.34.
  rig.head = &addNode(s, "Head", *rig.spine, {0.0f, 0.34f, 0.0f});
  // The path repeats the node names given in buildArm() and buildHand(), so a rename there must be
  // made here too. It has to run after both arms are built; a hand that is not found is left null.
  rig.handL = rig.spine->transform().find("ArmL/ForearmL/HandL") ? &rig.spine->transform().find("ArmL/ForearmL/HandL")->gameObject() : nullptr;
  rig.handR = rig.spine->transform().find("ArmR/ForearmR/HandR") ? &rig.spine->transform().find("ArmR/ForearmR/HandR")->gameObject() : nullptr;
  return rig;
}

}  // namespace game
