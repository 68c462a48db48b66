// One memory card on a small fixture: face down at start with its rock, turning up and back, locked and
// dimmed, flying away.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/primitives.h"
#include "game/pairs/ficha.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

// The fixture puts a bare ficha on a parent object with the picture plane as its child, so a test
// reads the card's turn from the child's up vector and its dip from the parent's height. Messages
// act at once, while movement needs w.step or w.run.
class Card : public ::testing::Test {
 protected:
  void SetUp() override {
    w.load("card", [this](qv::Scene& s) {
      qv::GameObject& c = s.create("Ficha1");
      c.transform().setPosition({1.0f, 0.0f, 2.0f});
      qv::GameObject& face = s.create("Plane", &c);
      material = qv::Material::create("cara");
      face.add<qv::MeshRenderer>(qv::primitives::plane(1.0f, 1), material);
      c.add<ficha>();
    });
    // The builder never rotates the card, so it is ficha itself that has laid it face down by the
    // time this frame has run.
    w.step();
  }
  ficha& card() { return *w.engine.scene()->find("Ficha1")->get<ficha>(); }
  qv::Transform& t() { return card().transform(); }
  // How much the face looks up: 1 face up, -1 face down.
  float faceUp() { return t().find("Plane")->up().y; }
  void send(std::string_view m) { card().gameObject().send(m); }

  qv::test::TestWorld w;
  std::shared_ptr<qv::Material> material;
};

TEST_F(Card, LiesFaceDownTurnsUpQuicklyAndBackWhenToldAgain) {
  EXPECT_LT(faceUp(), -0.999f);
  EXPECT_FALSE(card().Girado || card().Girando);

  send(ficha::Msg::Gira);
  // Checked with no frame in between, because the dip is applied while the message is handled.
  // Only the height may change, so x and z must keep the fixture's 1 and 2.
  EXPECT_FLOAT_EQ(t().position().y, ficha::kDipHeight) << "a turned card dips";
  EXPECT_FLOAT_EQ(t().position().x, 1.0f);
  EXPECT_FLOAT_EQ(t().position().z, 2.0f);
  w.run(0.1);
  // The up vector's y is the cosine of the tilt: 0.9 is about 26 degrees short of face up, and
  // 0.99 about 8 degrees.
  EXPECT_LT(faceUp(), 0.9f) << "a turn, not a snap";
  w.run(0.4);
  EXPECT_GT(faceUp(), 0.99f) << "face up about a third of a second after the tap";
  EXPECT_NEAR(t().position().y, 0.0f, 1e-3f) << "risen back from the dip";
  EXPECT_TRUE(card().Girado && card().Girando) << "a face-up card never rocks";
  glm::quat up = t().localRotation();
  w.run(1.0);
  EXPECT_TRUE(sameRotation(up, t().localRotation())) << "it stays still while face up";

  send(ficha::Msg::Gira);
  // Girado drops as soon as the message is handled, but Girando is cleared later, when the turn
  // back has finished.
  EXPECT_FALSE(card().Girado);
  w.run(2.0);
  EXPECT_FALSE(card().Girando) << "the turn back ends once face down";
  EXPECT_LT(faceUp(), -0.99f);
}

TEST_F(Card, ATurnBackBeforeTheDipIsOverStillEndsAtRestHeight) {
  send(ficha::Msg::Gira);
  w.step(2);
  send(ficha::Msg::Gira);
  w.run(2.0);
  EXPECT_FALSE(card().Girando);
  EXPECT_NEAR(t().position().y, 0.0f, 1e-4f);
}

TEST_F(Card, FaceDownItRocksBothWaysWithinItsSwing) {
  float most = 0.0f;
  bool fell = false, rose = false;
  bool was = card().sentido;
  for (int i = 0; i < 600; ++i) {  // ten seconds: three swings
    w.step();
    // The rotation is measured relative to inic, and its angle has no sign, so one maximum covers
    // both sides of the swing.
    float angle = glm::degrees(glm::angle(glm::inverse(card().inic) * t().localRotation()));
    most = std::max(most, angle);
    if (card().sentido != was) (card().sentido ? fell : rose) = true;
    was = card().sentido;
  }
  EXPECT_TRUE(fell && rose) << "the rock turns at both ends";
  EXPECT_GT(most, 3.0f) << "a rock a player can see";
  // A quaternion's x is the sine of half the angle, so 0.04 means 2 * asin(0.04), about 4.6
  // degrees.
  EXPECT_LT(most, 5.5f) << "about 0.04 of quaternion x either side";
  EXPECT_LT(faceUp(), -0.99f);
}

TEST_F(Card, ALockedCardIgnoresTurnsAndShowsItsFaceDimmed) {
  send(ficha::Msg::Gira);
  w.run(0.5);
  send(ficha::Msg::Bloquea);
  send(ficha::Msg::Gira);
  EXPECT_TRUE(card().Girado);
  w.run(1.0);
  EXPECT_GT(faceUp(), 0.99f);
  EXPECT_EQ(material->color(), qv::Color(ficha::kDimmed));
}

TEST_F(Card, FinalizaSendsItFlyingToADrawnSpotAndNoTurnStopsIt) {
  for (uint32_t seed : {1u, 2u, 3u, 99u, 12345u}) {
    SCOPED_TRACE(seed);
    // Reloading gives every seed an unused card. The seed is set after the load and just before
    // Finaliza, so the draws start from a known state.
    SetUp();
    w.engine.random().setSeed(seed);
    send(ficha::Msg::Finaliza);
    const ficha& c = card();
    EXPECT_TRUE(c.Final);
    EXPECT_GE(c.VelEscape, 0.5f);
    EXPECT_LE(c.VelEscape, 3.0f);
    EXPECT_EQ(c.DestinoFinal.y, 11.0f);
    for (float v : {c.DestinoFinal.x, c.DestinoFinal.z}) EXPECT_EQ(v, std::floor(v)) << "whole units";
    EXPECT_GE(c.DestinoFinal.x, -8.0f);
    EXPECT_LE(c.DestinoFinal.x, 7.0f);
    EXPECT_GE(c.DestinoFinal.z, -5.0f);
    EXPECT_LE(c.DestinoFinal.z, 4.0f);
    send(ficha::Msg::Gira);
    EXPECT_FALSE(card().Girado) << "a card flying away does not turn";
    float before = glm::length(c.DestinoFinal - t().position());
    w.run(1.0);
    EXPECT_LT(glm::length(c.DestinoFinal - t().position()), before * 0.7f);
  }
}

}  // namespace
}  // namespace game::test
