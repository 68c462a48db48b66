// The heroine's model: every named part, collider, material, blend shape, state and clip that the room and
// her behaviours look up; clips that bind to real parts and really move them; the pose chain; companions
// and hearts.
#include <algorithm>
#include <cmath>
#include <functional>
#include <set>
#include <string>

#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/physics/capsule_collider.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody.h"
#include "engine/physics/sphere_collider.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "game/assets/companion_figures.h"
#include "game/assets/heart_particles.h"
#include "game/assets/heroine_model.h"
#include "game/assets/textures.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

// Checks the built heroine against the names, materials, clips and states that other code looks up
// by string or by index. Most tests share a fixture that loads a fresh heroine into a test world,
// then reach her parts through a search by name. The static tests inspect hierarchy, materials,
// meshes and clips as built; the moving ones play a state, step the world and compare poses or
// weights before and after. The last few build their own worlds, to check that two heroines stay
// apart and that companions and hearts start as expected.
qv::GameObject* findDeep(qv::GameObject& root, std::string_view name) {
  if (root.name() == name) return &root;
  for (qv::Transform* c : root.transform().children())
    if (qv::GameObject* g = findDeep(c->gameObject(), name)) return g;
  return nullptr;
}

// Visits the root itself first, then everything below it, hidden objects included, so the material
// count below also covers hair pieces that aren't showing.
void forEachObject(qv::GameObject& root, const std::function<void(qv::GameObject&)>& f) {
  f(root);
  for (qv::Transform* c : root.transform().children()) forEachObject(c->gameObject(), f);
}

// GoogleTest makes a new fixture for each test, so one test may show items, turn limbs or swap
// textures without touching the next. The animation and physics systems are in place before the
// room loads. `her` and `anim` point into the loaded scene and own nothing.
struct HeroineWorld : ::testing::Test {
  HeroineWorld() {
    qv::AnimationSystem::install(w.engine);
    w.engine.addSystem(std::make_unique<qv::PhysicsSystem>(w.engine));
    w.load("room", [this](qv::Scene& s) { her = &buildHeroine(s); });
    anim = her->get<qv::Animator>();
  }
  // Throws instead of returning null, so callers can use the reference at once and a misspelt name
  // fails that test with the name in the message. Where absence is the thing being checked, the
  // tests call findDeep directly.
  qv::GameObject& part(std::string_view name) {
    qv::GameObject* g = findDeep(*her, name);
    if (!g) throw std::runtime_error("no part " + std::string(name));
    return *g;
  }
  qv::SkinnedMeshRenderer& face() { return *part("Face").get<qv::SkinnedMeshRenderer>(); }

  qv::test::TestWorld w;
  qv::GameObject* her = nullptr;
  qv::Animator* anim = nullptr;
};

TEST_F(HeroineWorld, HasEveryNamedPart) {
  const char* names[] = {
      "nirelle", "Character1_Reference", "Hips", "Spine", "Head", "Face", "Cejas", "Sonrojo", "OrejaL", "OrejaR",
      "PeloBase", "Peluca0", "Peluca1", "Peluca2", "Peluca3", "Peluca4", "Peluca5", "Flequillo0", "Flequillo1",
      "Vestido", "Falda", "Enagua", "Bombachos", "Cuerpo", "Craneo", "Cinta", "ArmL", "ArmR", "ForearmL", "ForearmR", "HandL",
      "HandR", "LegL", "LegR", "KneeL", "KneeR", "ShoeL", "ShoeR", "LipA", "LipI", "LipU", "LipE", "LipO",
      "SocketSombrero", "SocketGafas", "SocketLazo", "SocketOrejas", "SocketMascara", "SocketEspalda",
      "SocketChaqueta", "SocketManoL", "SocketManoR", "SocketCadera"};
  // EXPECT and not ASSERT, so a single run lists all the missing names.
  for (const char* n : names) EXPECT_NE(findDeep(*her, n), nullptr) << n;
  EXPECT_EQ(w.engine.scene()->find("nirelle"), her);
  // The hair pieces and fringes hang from the head, in their order, and start in the long style.
  qv::Transform& head = part("Head").transform();
  // A missing piece fails the test here instead of crashing it below.
  for (auto n : HeroineNames::kHairPieces) ASSERT_NE(head.find(n), nullptr) << n;
  for (auto n : HeroineNames::kFringes) ASSERT_NE(head.find(n), nullptr) << n;
  // `find` takes paths from the head, and the parent check confirms that each piece hangs directly
  // on it.
  for (auto n : HeroineNames::kHairPieces) EXPECT_EQ(head.find(n)->parent(), &head) << n;
  std::string shown;
  for (auto n : HeroineNames::kHairPieces) shown += head.find(n)->gameObject().activeSelf() ? '1' : '0';
  // One character per piece, in table order: the first three on, the last three off. That is what
  // showHairStyle(1) on the test stage leaves, so the model and that style must change together.
  EXPECT_EQ(shown, "111000");
  for (auto n : HeroineNames::kFringes) EXPECT_TRUE(head.find(n)->gameObject().activeSelf()) << n;
}

TEST_F(HeroineWorld, WornItemsWaitHiddenOnTheirSockets) {
  const std::pair<const char*, const char*> items[] = {
      {"Gafas1", "SocketGafas"},       {"Gafas2", "SocketGafas"},       {"Gafas3", "SocketGafas"},
      {"Sombrero1", "SocketSombrero"}, {"Sombrero2", "SocketSombrero"}, {"Sombrero3", "SocketSombrero"},
      {"Sombrero4", "SocketSombrero"}, {"Lazo", "SocketLazo"},          {"Chaquet", "SocketChaqueta"},
      {"Arco", "SocketEspalda"},       {"Espada", "SocketCadera"},      {"Espada2", "SocketManoR"},
      {"Orejas", "SocketOrejas"},      {"Mascara", "SocketMascara"},    {"MascaraBio", "SocketMascara"}};
  for (const auto& [item, socket] : items) {
    qv::GameObject& o = part(item);
    EXPECT_FALSE(o.activeSelf()) << item;
    // The parent is compared as well as the name, since an item on the wrong socket would still be
    // found by the search but would follow the wrong part of her body.
    EXPECT_EQ(o.transform().parent(), &part(socket).transform()) << item;
    EXPECT_NE(o.get<qv::MeshRenderer>(), nullptr) << item;
  }
  // The skirt is part of the dress and shows until the no-skirt item is worn.
  EXPECT_TRUE(part("Falda").activeSelf());
  // Shown, the sword in hand follows the hand.
  part("Espada2").setActive(true);
  // Positions here are in world space. The sword hangs from the right hand's socket, so a quarter
  // turn of the upper arm must carry it along; its local position would not change.
  glm::vec3 before = part("Espada2").transform().position();
  part("ArmR").transform().setLocalEulerAngles({0.0f, 0.0f, 90.0f});
  EXPECT_GT(glm::distance(part("Espada2").transform().position(), before), 0.1f);
}

TEST_F(HeroineWorld, ColliderOfTheBodyAndOfTheLegsAreFoundByRays) {
  auto* body = part("Character1_Reference").get<qv::CapsuleCollider>();
  ASSERT_NE(body, nullptr);
  EXPECT_NE(her->get<qv::BoxCollider>(), nullptr);
  w.step(1);
  auto* physics = w.engine.system<qv::PhysicsSystem>();
  qv::RaycastHit hit;
  // From the room's camera towards her chest, her face, and her knees.
  glm::vec3 camera(0.0f, 0.8f, 2.59f);
  // The direction is target minus camera, left at its full length of about 2.6 rather than made a
  // unit vector. Chest and face must both meet the capsule on the body node.
  ASSERT_TRUE(physics->raycast(camera, glm::vec3(0, 0.75f, 0) - camera, 50.0f, hit));
  EXPECT_EQ(hit.gameObject->name(), "Character1_Reference");
  ASSERT_TRUE(physics->raycast(camera, glm::vec3(0, 1.3f, 0) - camera, 50.0f, hit));
  EXPECT_EQ(hit.gameObject->name(), "Character1_Reference");
  // Low down, the ray must meet the collider on her root object instead, so the name of the object
  // hit tells legs from body.
  ASSERT_TRUE(physics->raycast(camera, glm::vec3(0, 0.2f, 0) - camera, 50.0f, hit));
  EXPECT_EQ(hit.gameObject->name(), "nirelle");
  // One unit to the side there must be nothing, which keeps the colliders from growing far past
  // her figure.
  EXPECT_FALSE(physics->raycast(camera, glm::vec3(1.0f, 0.8f, 0) - camera, 50.0f, hit));
}

TEST_F(HeroineWorld, MaterialsCarryTheirNamesAndAreSharedByEveryPartShowingThem) {
  HeroineMaterials m = heroineMaterials(*her);
  for (const auto& [mat, name] : {std::pair{m.hair, "Pelo"}, {m.leftEye, "OjoIzq"}, {m.rightEye, "OjoDer"}, {m.skin, "Piel"},
                                  {m.face, "Rostro"}, {m.brows, "Cejas"}, {m.dress, "Ropa"}}) {
    // Stops here on a missing material, because the next lines read through it.
    ASSERT_TRUE(mat) << name;
    EXPECT_EQ(mat->name(), name);
    EXPECT_TRUE(mat->mainTexture()) << name;
  }
  int hairRenderers = 0;
  forEachObject(*her, [&](qv::GameObject& o) {
    for (auto* r : o.getAll<qv::Renderer>())
      for (const auto& mat : r->sharedMaterials())
        if (mat && mat->name() == "Pelo") {
          // Compares the material itself and not its name: a copy would also be called "Pelo", yet
          // would keep its old colour when the room changes the hair.
          EXPECT_EQ(mat, m.hair) << o.name();
          ++hairRenderers;
        }
  });
  EXPECT_GE(hairRenderers, 9);
  // The dress material dresses the bodice, the sleeves and the skirt.
  EXPECT_EQ(part("Falda").get<qv::MeshRenderer>()->sharedMaterial(), m.dress);
  EXPECT_EQ(part("Vestido").get<qv::MeshRenderer>()->sharedMaterial(), m.dress);
  // A new hair texture shows on every piece at once: it is one material.
  auto pink = w.engine.service<Textures>().hair(1);
  // Set through the handle and read back through Peluca4, a piece that is hidden at the start, so
  // a later change of style can't bring back the old colour.
  m.hair->setMainTexture(pink);
  EXPECT_EQ(part("Peluca4").get<qv::MeshRenderer>()->sharedMaterial()->mainTexture(), pink);
  // The eyes: the left eye's material on the left sub-mesh, the right one's on the right.
  EXPECT_EQ(face().sharedMaterial(0), m.leftEye);
  EXPECT_EQ(face().sharedMaterial(1), m.rightEye);
}

// Gives each field of the look a different number except where the value 0 or 2 is used once, so
// two fields swapped inside the builder would show up as a wrong texture. The comparisons expect
// the texture service to hand back the same texture when asked twice for the same number.
TEST_F(HeroineWorld, LookPicksTexturesFromThePalette) {
  qv::GameObject* other = nullptr;
  HeroineLook look;
  look.hairColour = 3;
  look.eyeColour = 4;
  look.skinTone = 0;
  look.dress = 2;
  w.load("other", [&](qv::Scene& s) { other = &buildHeroine(s, look); });
  HeroineMaterials m = heroineMaterials(*other);
  Textures& t = w.engine.service<Textures>();
  EXPECT_EQ(m.hair->mainTexture(), t.hair(3));
  EXPECT_EQ(m.leftEye->mainTexture(), t.eye(4, true));
  EXPECT_EQ(m.rightEye->mainTexture(), t.eye(4, false));
  EXPECT_EQ(m.face->mainTexture(), t.face(0));
  EXPECT_EQ(m.skin->mainTexture(), t.skin(0));
  EXPECT_EQ(m.dress->mainTexture(), t.dress(2));
}

TEST_F(HeroineWorld, FaceBlendShapesAreNamedInOrderAndMoveTheRightFeature) {
  const qv::Mesh& mesh = *face().sharedMesh();
  ASSERT_EQ(mesh.blendShapeCount(), FaceShapes::kNames.size());
  for (size_t i = 0; i < FaceShapes::kNames.size(); ++i) EXPECT_EQ(mesh.blendShapeName(i), FaceShapes::kNames[i]);
  const char* vowels[] = {"mouth_a", "mouth_i", "mouth_u", "mouth_e", "mouth_o"};
  // The vowels must sit side by side in the order a, i, u, e, o: code that adds 0 to 4 to
  // kFirstVowel would otherwise open the mouth in the wrong shape.
  for (int v = 0; v < 5; ++v) EXPECT_EQ(mesh.blendShapeIndex(vowels[v]), FaceShapes::kFirstVowel + v);
  // Which vertices each shape moves: eyes shapes the eyes and lashes, mouth shapes the mouth only.
  const auto& subs = mesh.subMeshes();
  // Returns the longest move the shape gives to a vertex used by one sub-mesh. It walks the
  // sub-mesh's stretch of the index list; a vertex shared by several triangles is read more than
  // once, which doesn't alter a maximum.
  auto movedIn = [&](std::string_view shape, int sub) {
    const auto& d = mesh.blendShapes()[static_cast<size_t>(mesh.blendShapeIndex(shape))].deltaPositions;
    float most = 0.0f;
    for (uint32_t k = subs[sub].indexStart; k < subs[sub].indexStart + subs[sub].indexCount; ++k)
      most = std::max(most, glm::length(d[mesh.indices()[k]]));
    return most;
  };
  EXPECT_GT(movedIn("eye_close", 0), 0.03f);
  EXPECT_GT(movedIn("eye_close", 1), 0.03f);
  EXPECT_GT(movedIn("eye_close", 2), 0.03f);
  // Exactly zero, not merely small: closing the eyes must leave the mouth's vertices alone, so
  // that both shapes can be on at once without disturbing each other.
  EXPECT_EQ(movedIn("eye_close", 3), 0.0f);
  EXPECT_GT(movedIn("mouth_a", 3), 0.01f);
  EXPECT_EQ(movedIn("mouth_a", 0), 0.0f);
  EXPECT_EQ(movedIn("eye_wink_r", 0), 0.0f);  // a wink closes only the right eye
  EXPECT_GT(movedIn("eye_wink_r", 1), 0.03f);
  const qv::Mesh& brows = *part("Cejas").get<qv::SkinnedMeshRenderer>()->sharedMesh();
  for (auto n : BrowShapes::kNames) EXPECT_GE(brows.blendShapeIndex(n), 0) << n;
}

TEST_F(HeroineWorld, AnimatorHasTheStatesParametersAndFaceLayer) {
  const qv::AnimatorController& c = *anim->controller();
  const qv::AnimatorLayer& base = c.layer(0);
  for (const char* s : {"WAIT00", "WAIT01", "WAIT02", "WAIT03", "RUN00_F", "JUMP01", "POSE01", "POSE05", "DANCE01",
                        "SPIN01", "BOW01", "CHEER01"})
    EXPECT_GE(base.stateIndex(s), 0) << s;
  for (const char* p : {"Next", "Back"}) {
    // A missing parameter gives a negative index, so the test has to stop before that is cast to
    // size_t and used to read the list.
    ASSERT_GE(c.parameterIndex(p), 0) << p;
    EXPECT_EQ(c.parameters()[static_cast<size_t>(c.parameterIndex(p))].type, qv::ParameterType::Bool);
  }
  EXPECT_EQ(anim->currentState(0), "WAIT03");  // she greets first
  int face = anim->layerIndex("Face");
  // The index is fixed at 1 because the tests and stages play faces with a literal 1 as the layer.
  ASSERT_EQ(face, 1);
  EXPECT_EQ(anim->getLayerWeight(face), 0.0f);
  EXPECT_TRUE(anim->hasState(face, "eye_close@nirelle"));
  // Motion clips are named after base states.
  auto motions = heroineMotionClips(c);
  EXPECT_GE(motions.size(), 5u);
  // A motion clip's name doubles as the name of a state, so whoever picks a clip from this list
  // can play it on the base layer by that name.
  for (const auto& m : motions) EXPECT_GE(base.stateIndex(m->name()), 0) << m->name();
}

TEST_F(HeroineWorld, FaceClipsComeInTheirFixedOrder) {
  auto faces = heroineFaceClips(*anim->controller());
  ASSERT_GE(faces.size(), 10u);
  // Reads a shape's weight half a second into the clip, on a scale where 100 is full. A clip with
  // no curve for that shape counts as zero, so the check fails instead of reading through null.
  auto weight = [](const qv::AnimationClip& clip, const std::string& shape) {
    const qv::Curve* c = clip.curve("Hips/Spine/Head/Face", "blendShape." + shape);
    return c ? c->evaluate(0.5f) : 0.0f;
  };
  EXPECT_EQ(faces[0]->name(), "angry@nirelle");
  EXPECT_GT(weight(*faces[0], "eye_angry"), 50.0f);
  EXPECT_EQ(faces[1]->name(), "eat@nirelle");
  EXPECT_GE(weight(*faces[1], "mouth_a"), 90.0f);  // mouth wide open
  // Faces are picked by position, so inserting a clip near the front would shift them: angry is 0,
  // eat is 1, chewing is found at 2 and 4, and rest is 9.
  EXPECT_NE(faces[2]->name().find("chew"), std::string::npos);
  EXPECT_NE(faces[4]->name().find("chew"), std::string::npos);
  EXPECT_EQ(faces[9]->name(), "rest@nirelle");
  std::set<std::string> names;
  for (const auto& f : faces) names.insert(f->name());
  // The set drops repeats, so equal sizes mean that no two faces share a name.
  EXPECT_EQ(names.size(), faces.size());
  // The face layer does have an eye_close state, as the animator test checks, but this list must
  // leave it out.
  EXPECT_EQ(names.count("eye_close@nirelle"), 0u);
}

TEST_F(HeroineWorld, EveryClipBindsToRealPartsAndProperties) {
  const qv::AnimatorController& c = *anim->controller();
  for (int l = 0; l < c.layerCount(); ++l)
    for (const qv::AnimatorState& s : c.layer(l).states()) {
      ASSERT_TRUE(s.clip) << s.name;
      EXPECT_GT(s.clip->length(), 0.0f) << s.name;
      for (const qv::CurveBinding& b : s.clip->curves()) {
        // An empty or relative path is resolved from her root. A curve whose path finds nothing
        // would move nothing, so a renamed bone is caught here by state and path.
        qv::Transform* t = her->transform().find(b.path);
        ASSERT_NE(t, nullptr) << s.name << ": " << b.path;
        // rfind with position 0 asks whether the text starts with the prefix. "blendShape." is 11
        // characters long, so "blendShape.mouth_a" leaves "mouth_a" to look up on the mesh.
        if (b.property.rfind("blendShape.", 0) == 0) {
          auto* r = t->gameObject().get<qv::SkinnedMeshRenderer>();
          ASSERT_NE(r, nullptr) << b.path;
          EXPECT_GE(r->blendShapeIndex(b.property.substr(11)), 0) << s.name << ": " << b.property;
        } else if (b.property.rfind("material.", 0) == 0) {
          auto* r = t->gameObject().get<qv::Renderer>();
          ASSERT_NE(r, nullptr) << b.path;
          // Material properties are asked for under their full name, prefix included. Curves of
          // other kinds are checked for their path alone.
          EXPECT_TRUE(r->animatedValue(b.property).has_value()) << s.name << ": " << b.property;
        }
      }
    }
}

TEST_F(HeroineWorld, IdleMovesHerOverASecond) {
  anim->play("WAIT00", 0, 0.0f);
  // The first step puts her in the idle's pose before the starting values are read. Without it the
  // difference could come from leaving the greeting she starts in, not from the idle itself.
  w.step(1);
  qv::Transform& head = part("Head").transform();
  qv::Transform& hips = part("Hips").transform();
  glm::quat headBefore = head.localRotation();
  float hipsBefore = hips.localPosition().y;
  w.run(1.0);
  EXPECT_EQ(anim->currentState(0), "WAIT00");
  // The inverse of the old rotation times the new one is the turn between them, and its angle is
  // the amount whatever the axis. Half a degree is enough to show that she breathes.
  EXPECT_GT(glm::degrees(glm::angle(glm::inverse(headBefore) * head.localRotation())), 0.5f);
  EXPECT_NE(hips.localPosition().y, hipsBefore);
}

TEST_F(HeroineWorld, RunAndJumpMoveTheLegs) {
  qv::Transform& leg = part("LegL").transform();
  anim->play("RUN00_F", 0, 0.0f);
  w.step(1);
  float start = leg.localEulerAngles().x;
  w.run(0.25);
  // Euler angles wrap, so a plain difference can mislead: from 10 to 350 degrees it gives 340,
  // while remainder gives -20, the short way round. The sign is dropped since the leg may swing
  // either way.
  EXPECT_GT(std::fabs(std::remainder(leg.localEulerAngles().x - start, 360.0f)), 30.0f);
  anim->play("JUMP01", 0, 0.0f);
  w.run(0.5);
  EXPECT_GT(part("Hips").transform().localPosition().y, 0.65f);  // in the air
  // Two seconds after the jump began, she must have landed and gone back to idle without being
  // told to.
  w.run(1.5);
  EXPECT_EQ(anim->currentState(0), "WAIT00");  // and back to her idle
}

TEST_F(HeroineWorld, OnceOnlyStatesSettleBackIntoTheBreathingIdle) {
  for (const char* state : {"WAIT01", "WAIT02", "WAIT03", "DANCE01", "SPIN01", "BOW01", "CHEER01"}) {
    anim->play(state, 0, 0.0f);
    w.step(1);
    EXPECT_EQ(anim->currentState(0), state);
    // The length is read after the step, once the new state is current, so each state is given its
    // own time plus 0.6 seconds to blend into the idle.
    w.run(anim->currentStateInfo(0).length + 0.6);
    EXPECT_EQ(anim->currentState(0), "WAIT00") << state;
  }
  anim->play("POSE03", 0, 0.0f);  // poses hold until "Next" or "Back"
  // Seven seconds with no flag set: a pose that timed out like the states above would have left by
  // then.
  w.run(7.0);
  EXPECT_EQ(anim->currentState(0), "POSE03");
}

TEST_F(HeroineWorld, AFaceAtFullWeightDrivesTheBlendShapesAndTheVowelNodes) {
  anim->setLayerWeight(1, 1.0f);
  anim->play("eat@nirelle", 1, 0.0f);
  // The weight and the state take effect when the world steps, so the shapes are read after that.
  w.step(2);
  EXPECT_GT(face().blendShapeWeight("mouth_a"), 90.0f);
  // The vowel node mirrors the shape on another scale: a wide open "a" reads above 90 on the mesh
  // and 1 on the node's local z.
  EXPECT_NEAR(part("LipA").transform().localPosition().z, 1.0f, 1e-3f);
  anim->play("angry@nirelle", 1, 0.0f);
  w.step(2);
  EXPECT_GT(face().blendShapeWeight("eye_angry"), 90.0f);
  // The mouth must have closed again, so the new face replaces the old one instead of adding to
  // it.
  EXPECT_LT(face().blendShapeWeight("mouth_a"), 1.0f);
  EXPECT_GT(part("Cejas").get<qv::SkinnedMeshRenderer>()->blendShapeWeight("brow_angry"), 90.0f);
  // Faded out, the body layer's own face shows again.
  anim->setLayerWeight(1, 0.0f);
  w.step(2);
  EXPECT_LT(face().blendShapeWeight("eye_angry"), 1.0f);
}

TEST_F(HeroineWorld, NextAndBackWalkThePoseChainOneStepAtATime) {
  anim->play("WAIT00", 0, 0.0f);
  w.step(1);
  // The way the pose controller drives it: set the flag, clear it once the machine has moved on.
  auto walk = [&](const char* flag) {
    std::string before = anim->currentState(0);
    anim->setBool(flag, true);
    // Gives up after 60 steps, so a chain that ignores the flag ends in a failed comparison and
    // not in an endless loop.
    for (int i = 0; i < 60 && anim->getBool(flag); ++i) {
      w.step(1);
      // A pending next state counts as moved on. Waiting for the current state to change would
      // leave the flag up during the blend, where it could set off a second step.
      if (anim->currentState(0) != before || !anim->nextState(0).empty()) anim->setBool(flag, false);
    }
    // Lets the blend finish, so the name returned is the pose she arrived at.
    w.run(0.5);
    return anim->currentState(0);
  };
  const auto& chain = heroinePoseChain();
  ASSERT_GE(chain.size(), 4u);
  // Starting from the idle at position 0, the walk goes 1, 2, 1, 0 and then to the last. With at
  // least four entries the last is none of the positions already visited, so the wrap can't be
  // mistaken for an ordinary step back.
  EXPECT_EQ(walk("Next"), chain[1]);
  EXPECT_EQ(walk("Next"), chain[2]);
  EXPECT_EQ(walk("Back"), chain[1]);
  EXPECT_EQ(walk("Back"), chain[0]);
  EXPECT_EQ(walk("Back"), chain.back());  // the chain is a ring
}

TEST(HeroineModel, TwoWorldsBuildIndependentHeroines) {
  qv::test::TestWorld a, b;
  qv::GameObject *ha = nullptr, *hb = nullptr;
  a.load("a", [&](qv::Scene& s) { ha = &buildHeroine(s); });
  b.load("b", [&](qv::Scene& s) { hb = &buildHeroine(s); });
  // Were the hair material shared between worlds, recolouring one heroine would recolour the
  // other.
  EXPECT_NE(heroineMaterials(*ha).hair, heroineMaterials(*hb).hair);
  heroineMaterials(*ha).hair->setMainTexture(a.engine.service<Textures>().hair(5));
  EXPECT_NE(heroineMaterials(*hb).hair->mainTexture(), heroineMaterials(*ha).hair->mainTexture());
}

TEST(Companions, StandOnTheirNamesWithACollider) {
  qv::test::TestWorld w;
  w.engine.addSystem(std::make_unique<qv::PhysicsSystem>(w.engine));
  qv::Scene& s = w.load("room", [](qv::Scene& s) {
    buildTotoro(s, {true});
    buildDragon(s);
    buildGatito(s);
  });
  for (const char* n : {"totoro", "dragon", "gatito"}) {
    qv::GameObject* g = s.find(n);
    ASSERT_NE(g, nullptr) << n;
    EXPECT_NE(g->get<qv::SphereCollider>(), nullptr) << n;
    // The mesh may sit on a child object, whereas the collider is expected on the named object
    // itself.
    EXPECT_NE(g->getInChildren<qv::MeshRenderer>(), nullptr) << n;
  }
  // Of the two compared here, totoro has a body for the physics to move and the dragon has none.
  EXPECT_NE(s.find("totoro")->get<qv::Rigidbody>(), nullptr);
  EXPECT_EQ(s.find("dragon")->get<qv::Rigidbody>(), nullptr);
}

TEST(Hearts, PlayWithEmissionOffUntilSwitchedOn) {
  qv::test::TestWorld w;
  qv::Scene& s = w.load("room", [](qv::Scene& s) { buildHearts(s); });
  auto* e = s.find("PartCorazones")->get<qv::ParticleEmitter>();
  ASSERT_NE(e, nullptr);
  EXPECT_TRUE(e->isPlaying());  // playing from the start, so switching emission on is all the room does
  EXPECT_FALSE(e->isEmitting());
  e->simulate(1.0f);
  // A whole second passes with the emitter playing and no particle appears, so the count further
  // down is owed to the switch and not to time.
  EXPECT_EQ(e->particleCount(), 0u);
  e->setEmission(true);
  e->simulate(1.0f);
  EXPECT_GT(e->particleCount(), 5u);
  EXPECT_TRUE(e->sharedMaterial()->mainTexture());
}

}  // namespace
}  // namespace game
