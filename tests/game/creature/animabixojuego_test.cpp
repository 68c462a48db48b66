// The display-only creature: the genome on eyes and mouth, the blink and flap schedule, the eyes following the
// finger, the fins on request, and the take-off.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/render/camera.h"
#include "game/creature/animabixojuego.h"
#include "game/creature/creature_model.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

// Builds a small world with a camera and one display creature, then checks its parts as frames
// pass or its methods are called. Display runs the optional genome callback on the store before
// the scene loads, so the genes are in place when the creature is built. The tests then step the
// world or call the creature directly, and read scale, position and rotation off the named parts.
// The camera stands at z = 3, turned 180 degrees to look toward -z at the origin.
struct Display {
  explicit Display(std::function<void(qv::Store&)> genome = nullptr) {
    if (genome) genome(*w.store);
    w.load("juego", [](qv::Scene& s) {
      qv::GameObject& cam = s.create("Main Camera");
      cam.setTag(qv::Camera::kMainCameraTag);
      cam.add<qv::Camera>();
      cam.transform().setPosition({0, 1.0f, 3.0f});
      cam.transform().setEulerAngles({0, 180, 0});
      buildDisplayCreature(s, "bixojuego", {0, 0, 0}, 1.0f);
    });
  }
  animabixojuego& c() { return *w.engine.scene()->find("bixojuego")->get<animabixojuego>(); }
  qv::GameObject& part(const char* path) { return w.engine.scene()->find("bixojuego")->transform().find(path)->gameObject(); }
  float finX() {
    // An Euler angle may come back negative, so it is lifted before the remainder: -20 becomes 700
    // and then 340.
    return std::fmod(part("Cuerpo/Modelo/AletaDer").transform().localEulerAngles().x + 720.0f, 360.0f);
  }
  qv::test::TestWorld w;
};

TEST(DisplayCreature, EyeSizeAndSpacingAndTheMouthFollowTheStoredGenes) {
  Display rest;
  glm::vec3 eyeR = rest.part("Cuerpo/Modelo/OjoDer").transform().localPosition();
  float eyeScale = rest.part("Cuerpo/Modelo/OjoDer").transform().localScale().x;
  float mouthX = rest.part("Cuerpo/Modelo/Boca").transform().localScale().x;
  Display d([](qv::Store& s) {
    s.setInt("TamOjos", 110);
    s.setInt("SepOjos", 20);
    s.setInt("Aspecto", 100);
  });
  qv::Transform& r = d.part("Cuerpo/Modelo/OjoDer").transform();
  qv::Transform& l = d.part("Cuerpo/Modelo/OjoIzq").transform();
  // The defaults (95 %, 1) were applied to the first; the rest scale is the model's own 1.
  EXPECT_NEAR(eyeScale, 0.95f, 1e-5f);
  EXPECT_NEAR(r.localScale().x, 1.1f, 1e-5f);
  EXPECT_EQ(r.localScale(), l.localScale());
  // One unit of SepOjos moves an eye outward by 0.001. The resting eye already holds the default
  // 1, so that is taken off first; 20 then gives 0.02, mirrored on the left eye.
  EXPECT_NEAR(r.localPosition().x - (eyeR.x - 0.001f), 0.02f, 1e-5f);
  glm::vec3 eyeL = rest.part("Cuerpo/Modelo/OjoIzq").transform().localPosition();
  EXPECT_NEAR(l.localPosition().x - (eyeL.x + 0.001f), -0.02f, 1e-5f);
  EXPECT_GT(r.localPosition().x, l.localPosition().x) << "the right eye is on the creature's right, +x";
  // The mouth scales with the eye size and a further 1.1. Dividing out the default 0.95 * 1.1
  // leaves the model's own width, and 1.1 * 1.1 = 1.21 is the factor for 110.
  float mouthRest = mouthX / (0.95f * 1.1f);
  EXPECT_NEAR(d.part("Cuerpo/Modelo/Boca").transform().localScale().x, mouthRest * 1.21f, 1e-4f);
}

TEST(DisplayCreature, OverTenAndAHalfSecondsItBlinksAt0And5And10AndFlapsAt0And10) {
  Display d;
  std::vector<int> blinks, flaps;
  bool wasClosed = false, wasFlapping = false;
  float breathMin = 10, breathMax = 0;
  const int frames = static_cast<int>(10.5 * 60);
  for (int i = 0; i < frames; ++i) {
    d.w.step();
    double t = d.w.engine.time().timeSinceLevelLoad;
    bool closed = d.c().ojosCerrados();
    bool flapping = !d.c().InvAleta;
    // Only the change from open to closed counts, so a blink lasting several frames is listed
    // once, at its whole second.
    if (closed && !wasClosed) blinks.push_back(static_cast<int>(t));
    if (flapping && !wasFlapping) flaps.push_back(static_cast<int>(t));
    wasClosed = closed;
    wasFlapping = flapping;
    float y = d.c().transform().localScale().y;
    breathMin = std::min(breathMin, y);
    breathMax = std::max(breathMax, y);
  }
  EXPECT_EQ(blinks, (std::vector<int>{0, 5, 10}));
  EXPECT_EQ(flaps, (std::vector<int>{0, 10}));
  EXPECT_LT(breathMin, 3.99f);
  EXPECT_GT(breathMax, 4.02f);
}

TEST(DisplayCreature, ABlinkLastsATenthOfASecond) {
  Display d;
  int closedFrames = 0;
  // Sixty frames are one second, which holds only the blink at 0; a tenth of it is six frames,
  // give or take one.
  for (int i = 0; i < 60; ++i) {
    d.w.step();
    closedFrames += d.c().ojosCerrados();
  }
  EXPECT_GE(closedFrames, 5);
  EXPECT_LE(closedFrames, 7);
}

TEST(DisplayCreature, TheEyesTurnTowardTheFingerAndBackWhenItLifts) {
  Display d;
  d.w.step();
  qv::Transform& eye = d.part("Cuerpo/Modelo/OjoDer").transform();
  glm::quat rest = eye.localRotation();
  glm::vec3 to = d.w.engine.scene()->find("bixojuego")->transform().position() + glm::vec3(1.0f, 0.5f, 0.5f);
  glm::vec3 screen = qv::Camera::main(d.w.engine)->worldToScreenPoint(to);
  d.w.platform.pointerDown({screen.x, screen.y});
  d.w.step();
  glm::vec3 look = eye.forward();
  // The expected target lies on the finger's ray at half the eye's depth: an eye 2 units in front
  // of the camera would look at a point 1 unit deep.
  glm::vec3 want = glm::normalize(qv::Camera::main(d.w.engine)->screenToWorldPoint(
                       {screen.x, screen.y, 0.5f * glm::dot(eye.position() - glm::vec3(0, 1, 3), glm::vec3(0, 0, -1))}) -
                   eye.position());
  EXPECT_GT(glm::dot(look, want), 0.999f);
  EXPECT_GT(look.z, 0.0f) << "toward the camera, not into the creature";
  d.w.platform.pointerUp({screen.x, screen.y});
  d.w.step();
  EXPECT_NEAR(std::abs(glm::dot(eye.localRotation(), rest)), 1.0f, 1e-5f);
}

TEST(DisplayCreature, FinsRiseOnceForTwoAsksAndComeBackToRest) {
  Display d;
  d.c().InvAleta = true;
  float rest = d.finX();
  // No frame is stepped in this test, so only these calls move the fin: AletaUp takes it from 40
  // to 340, and AletaDn back to the angle read before the 40 was set.
  d.part("Cuerpo/Modelo/AletaDer").transform().setLocalEulerAngles({40, 0, 0});
  d.c().AletaUp();
  EXPECT_NEAR(d.finX(), 340.0f, 1e-2f);
  d.c().AletaUp();
  EXPECT_NEAR(d.finX(), 340.0f, 1e-2f) << "the first turn left it above 329";
  d.c().AletaDn();
  EXPECT_NEAR(d.finX(), rest, 1e-2f);
}

TEST(DisplayCreature, AfterTakeOffItRisesAt22AndNeitherBreathesNorBlinks) {
  Display d;
  d.w.run(1.0);
  d.c().Despegar();
  float y0 = d.c().transform().position().y;
  float scale = d.c().transform().localScale().y;
  bool closed = d.c().ojosCerrados();
  d.w.run(5.0);
  // One frame climbs 22 / 60, about 0.37, so the margin of 0.5 covers a single frame more or less
  // over the 110 units.
  EXPECT_NEAR(d.c().transform().position().y - y0, 22.0f * 5.0f, 0.5f);
  EXPECT_FLOAT_EQ(d.c().transform().localScale().y, scale);
  EXPECT_EQ(d.c().ojosCerrados(), closed);
}

}  // namespace
}  // namespace game
