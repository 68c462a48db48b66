// The press effect on a button and the animated panels, each in a small scene of its own.
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/animation/animation_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "game/ui/animated_panel.h"
#include "game/ui/pointer_listener.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

// Steps a small headless world and reads the outcome back from an object's scale and active flag.
// The press test feeds pointer events to the platform and then steps, so the effect and the
// button's own click react to the same press. The panel tests call Muestra and Oculta directly and
// let the animation system move the scale as time runs. Both fixtures create their objects inside
// the load callback, so the raw pointers they keep are null until SetUp or build has run.
class PressEffectTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.platform.setScreen({800, 600}, 96.0f);
    w.engine.addSystem(std::make_unique<qv::UiSystem>(w.engine));
    w.load("press", [this](qv::Scene& s) {
      qv::GameObject& canvas = s.create("Canvas");
      canvas.add<qv::Canvas>();
      button = &s.create("Boton", &canvas);
      // Centred on the 800 by 600 screen, so the test's press at (400, 300) lands in the middle of
      // the button.
      button->add<qv::UiRect>().place({0.5f, 0.5f}, {0, 0}, {200, 100});
      button->add<qv::UiImage>();
      button->add<qv::UiButton>().onClick.add([this] { ++clicks; });
      effect = &button->add<PointerListener>();
    });
    w.step();
  }
  float scale() const { return button->transform().localScale().x; }

  qv::test::TestWorld w;
  qv::GameObject* button = nullptr;
  PointerListener* effect = nullptr;
  int clicks = 0;
};

TEST_F(PressEffectTest, ShrinksWhileHeldAndGrowsBackToItsRestScaleAfterTheRelease) {
  const glm::vec2 centre{400, 300};
  w.platform.pointerDown(centre);
  w.step();
  EXPECT_FLOAT_EQ(scale(), 0.9f);
  EXPECT_TRUE(effect->Pisado);
  EXPECT_TRUE(effect->_pressed);
  w.step(10);
  EXPECT_FLOAT_EQ(scale(), 0.9f) << "held: no growth";

  w.platform.pointerUp(centre);
  w.step();
  EXPECT_EQ(clicks, 1) << "the effect does not get in the button's way";
  // One frame after the release the scale must lie strictly between 0.9 and 1.0: growth is
  // gradual, not a jump.
  EXPECT_GT(scale(), 0.9f);
  EXPECT_LT(scale(), 1.0f);
  w.step(5);
  // An exact comparison on three axes: growth has to end on the rest scale itself, not merely
  // close to it.
  EXPECT_EQ(button->transform().localScale(), glm::vec3(1.0f));
  EXPECT_FALSE(effect->Pisado);
  EXPECT_FALSE(effect->Soltado);
}

class AnimatedPanelTest : public ::testing::Test {
 protected:
  // Each test calls this first and chooses the clips; without them the panel has no Animation
  // component at all.
  void build(bool withClips) {
    w.engine.addSystem(std::make_unique<qv::AnimationSystem>(w.engine));
    w.load("panel", [this, withClips](qv::Scene& s) {
      panelObj = &s.create("Panel");
      if (withClips) AnimatedPanel::addStandardClips(panelObj->add<qv::Animation>());
      panel = &panelObj->add<AnimatedPanel>();
      panelObj->setActive(false);
    });
    w.step();
  }
  qv::test::TestWorld w;
  qv::GameObject* panelObj = nullptr;
  AnimatedPanel* panel = nullptr;
};

TEST_F(AnimatedPanelTest, PopsInAndShrinksAwayBeforeItIsDeactivated) {
  build(true);
  panel->Muestra();
  EXPECT_TRUE(panelObj->activeSelf());
  w.step();
  EXPECT_LT(panelObj->transform().localScale().x, 1.0f) << "it starts small";
  w.run(0.5);
  EXPECT_NEAR(panelObj->transform().localScale().x, 1.0f, 1e-4f);
  EXPECT_TRUE(panel->shown());

  panel->Oculta();
  EXPECT_TRUE(panelObj->activeSelf());
  EXPECT_FALSE(panel->shown());
  w.run(0.1);
  EXPECT_TRUE(panelObj->activeSelf()) << "still shrinking";
  // Now 0.3 s after Oculta, past the end of the shrink, so the deactivation must have happened.
  w.run(0.2);
  EXPECT_FALSE(panelObj->activeSelf());

  panel->Muestra();  // and again, from the start of its show clip
  w.step();
  EXPECT_GT(panelObj->transform().localScale().x, 0.5f);
  EXPECT_TRUE(panel->shown());
}

TEST_F(AnimatedPanelTest, WithoutClipsItHidesAtOnce) {
  build(false);
  panel->Muestra();
  EXPECT_TRUE(panelObj->activeSelf());
  panel->Oculta();
  EXPECT_FALSE(panelObj->activeSelf());
}

TEST_F(AnimatedPanelTest, ShowingWhileItShrinksCancelsTheHide) {
  build(true);
  panel->Muestra();
  w.run(0.5);
  panel->Oculta();
  w.run(0.05);
  panel->Muestra();
  // Runs well past the 0.3 s within which a hide completes, so a deactivation left pending by
  // Oculta would show up here.
  w.run(0.5);
  EXPECT_TRUE(panelObj->activeSelf());
  EXPECT_NEAR(panelObj->transform().localScale().x, 1.0f, 1e-4f);
}

}  // namespace
}  // namespace game::test
