// Clips driving the animated object, named children, activation and material-like values through Animatable.
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "tests/engine/animation/animation_fixture.h"

namespace qv::test {
namespace {

// Checks that a playing clip writes its curve values to the right targets in a small object tree.
// SetUp builds the tree and leaves raw pointers to its parts in the fixture; each test then adds a
// clip to the player on the root, plays it, steps whole frames of 1/60 s and reads the targets
// back. Binding paths start at the object holding the player, so an empty path means that object
// itself. GoogleTest builds a new fixture for each test, so poses and log counts start afresh.
struct BindingFixture : ::testing::Test {
  AnimWorld aw;
  GameObject* hero = nullptr;
  GameObject* head = nullptr;
  GameObject* hat = nullptr;
  FakeMaterial* face = nullptr;
  Animation* player = nullptr;

  void SetUp() override {
    aw.w.load("t", [&](Scene& s) {
      hero = &s.create("hero");
      GameObject& body = s.create("Body", hero);
      head = &s.create("Head", &body);
      // The non-zero pitch lets a test notice if animating only the yaw wipes the other angles.
      head->transform().setLocalEulerAngles({10, 0, 0});
      hat = &s.create("Hat", &body);
      GameObject& f = s.create("Face", hero);
      face = &f.add<FakeMaterial>(std::map<std::string, float, std::less<>>{{"material._Color.a", 1.0f},
                                                                             {"blendShape.mouth_a", 0.0f}});
      player = &hero->add<Animation>();
    });
  }
};

TEST_F(BindingFixture, AClipDrivesTheObjectItsChildrenAndAnimatableValues) {
  // At 0.45 s the linear curves give 1 + 0.45 = 1.45, 90 * 0.45 = 40.5, 1 - 0.45 = 0.55 and 45.
  // The stepped one holds 1 until its key at 0.5 s, so the hat is still active.
  player->addClip(makeClip("look", 1.0f,
                           {{"", "localScale.x", Curve::linear(0, 1, 1, 2)},
                            {"Body/Head", "localEulerAngles.y", Curve::linear(0, 0, 1, 90)},
                            {"Face", "material._Color.a", Curve::linear(0, 1, 1, 0)},
                            {"Face", "blendShape.mouth_a", Curve::linear(0, 0, 1, 100)},
                            {"Body/Hat", "active", Curve::stepped({{0, 1}, {0.5f, 0}})}}));
  ASSERT_TRUE(player->play("look"));
  aw.w.step(27);  // 0.45 s
  EXPECT_NEAR(hero->transform().localScale().x, 1.45f, 1e-4f);
  EXPECT_EQ(hero->transform().localScale().y, 1.0f) << "only the animated axis moves";
  glm::vec3 e = head->transform().localEulerAngles();
  EXPECT_NEAR(e.x, 10.0f, 1e-3f) << "the other angles of a rotation keep their values";
  EXPECT_NEAR(e.y, 40.5f, 1e-3f);
  EXPECT_NEAR(face->value("material._Color.a"), 0.55f, 1e-4f);
  EXPECT_NEAR(face->value("blendShape.mouth_a"), 45.0f, 1e-3f);
  EXPECT_TRUE(hat->activeSelf());

  aw.w.step(9);  // 0.6 s
  EXPECT_FALSE(hat->activeSelf());

  // 27 + 9 + 40 = 76 frames, about 1.27 s, against a clip of 1 s.
  aw.w.step(40);  // past the end: a clip that plays once stops on its last pose
  EXPECT_FALSE(player->isPlaying("look"));
  EXPECT_FLOAT_EQ(hero->transform().localScale().x, 2.0f);
  EXPECT_NEAR(head->transform().localEulerAngles().y, 90.0f, 1e-3f);
  EXPECT_FLOAT_EQ(face->value("material._Color.a"), 0.0f);
  EXPECT_FLOAT_EQ(face->value("blendShape.mouth_a"), 100.0f);
}

TEST_F(BindingFixture, MissingChildrenAndPropertiesAreReportedOnceAndSkipped) {
  // Three bindings fail in different ways: an absent child, a property the component lacks, and a
  // fourth component on a position. The valid one comes last, so it also shows that earlier
  // failures don't end the pass.
  player->addClip(makeClip("odd", 1.0f,
                           {{"Body/Missing", "localPosition.x", Curve::constant(0, 1, 5)},
                            {"Face", "blendShape.nope", Curve::constant(0, 1, 5)},
                            {"Body/Head", "localPosition.w", Curve::constant(0, 1, 5)},
                            {"", "localPosition.y", Curve::constant(0, 1, 3)}},
                           WrapMode::Loop));
  player->play("odd");
  // With 30 frames played, a message logged per frame would be counted 30 times instead of once.
  aw.w.step(30);
  EXPECT_EQ(hero->transform().localPosition().y, 3.0f) << "the good binding still plays";
  EXPECT_EQ(aw.logCount("no child 'Body/Missing'"), 1);
  EXPECT_EQ(aw.logCount("has no animated property 'blendShape.nope'"), 1);
  EXPECT_EQ(aw.logCount("has no animated property 'localPosition.w'"), 1);
  EXPECT_EQ(face->value("blendShape.mouth_a"), 0.0f);
}

TEST_F(BindingFixture, ChildrenThatAppearLaterAreFound) {
  player->addClip(makeClip("wave", 1.0f, {{"Arm", "localPosition.z", Curve::constant(0, 1, 4)}}, WrapMode::Loop));
  player->play("wave");
  // These frames run while the child is absent, so a failed lookup that was kept for good would
  // leave z unanimated below.
  aw.w.step(2);
  GameObject& arm = aw.w.engine.scene()->create("Arm", hero);
  aw.w.step(2);
  EXPECT_EQ(arm.transform().localPosition().z, 4.0f);
}

TEST_F(BindingFixture, PitchPastNinetyDegreesKeepsTheOtherAngles) {
  // Read back from the quaternion, (120, 30, 0) is (60, 210, 180); the player must not take that as the truth.
  head->transform().setLocalEulerAngles({0, 30, 0});
  // 40 frames are 2/3 s, and 180 * 2/3 = 120. Putting that x into angles read back from the
  // quaternion would give (120, 210, 180), a different rotation from (120, 30, 0).
  player->addClip(makeClip("flip", 1.0f, {{"Body/Head", "localEulerAngles.x", Curve::linear(0, 0, 1, 180)}}));
  player->play("flip");
  aw.w.step(40);  // x = 120
  glm::quat expected = quatFromEulerDegrees({120, 30, 0});
  // Comparing a rotated vector avoids false mismatches: one rotation has several Euler triples,
  // and q and -q are the same rotation.
  glm::vec3 probe(0.3f, 0.5f, 0.8f);
  glm::vec3 got = head->transform().localRotation() * probe;
  glm::vec3 want = expected * probe;
  EXPECT_NEAR(glm::length(got - want), 0.0f, 1e-3f);
}

}  // namespace
}  // namespace qv::test
