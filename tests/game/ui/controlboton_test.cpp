// A status button on its own: the label's life, the ring below 20, the pulse when a value climbs back to 30,
// and the pulse itself.
#include <gtest/gtest.h>

#include <initializer_list>

#include "engine/audio/audio_source.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/ui/botonvibra.h"
#include "game/ui/controlboton.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

// Builds one status button in a bare scene and drives it only through SetInfo, BotonPulsado and
// steps of the test clock. SetUp wires the ring and level bar into the button by hand, and keeps
// raw pointers to the parts so that each test can read label, bar, ring and pulse straight from
// the scene. Each value is followed through what it changes, at once or some frames later, so
// where a test steps the clock matters as much as the values it sends.
class StatusButtonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    w.engine.addSystem(std::make_unique<qv::UiSystem>(w.engine));
    w.load("boton", [this](qv::Scene& s) {
      qv::GameObject& canvas = s.create("Canvas");
      canvas.add<qv::Canvas>();
      ring = &s.create("Aro", &canvas);
      ring->add<qv::UiRect>();
      auto& ringImage = ring->add<qv::UiImage>();
      qv::GameObject& b = s.create("BtnComida", &canvas);
      b.add<qv::UiRect>();
      b.add<qv::UiImage>();
      b.add<qv::UiButton>();
      b.add<qv::AudioSource>();
      button = &b.add<controlboton>();
      button->Aro = qv::Ref<qv::UiImage>(&ringImage);
      button->SonidoVibra = qv::AudioClip::tone("vibra", 1000.0, 0.2, 8000);
      pulse = &b.add<botonvibra>();
      // Off from the start, so a pulse found enabled later was switched on by the button.
      pulse->setEnabled(false);
      // Info must be created before Caption: InfoBtn is not set here, and the button is expected
      // to take the first text among its children.
      qv::GameObject& info = s.create("Info", &b);
      info.add<qv::UiRect>();
      label = &info.add<qv::UiText>();
      qv::GameObject& bar = s.create("Nivel", &b);
      bar.add<qv::UiRect>();
      level = &bar.add<qv::UiImage>();
      level->fill = qv::UiFill::Horizontal;
      button->Nivel = qv::Ref<qv::UiImage>(level);
      s.create("Caption", &b).add<qv::UiText>("Food");
    });
  }
  // Values sent one frame apart, as a needs clock would.
  void send(std::initializer_list<int> values) {
    // The step after each value means checks that follow see the button one frame after the last
    // one.
    for (int v : values) {
      button->SetInfo(v);
      w.step();
    }
  }
  bool ringShown() const { return ring->activeSelf(); }
  size_t chimes() { return button->gameObject().get<qv::AudioSource>()->oneShotsPlaying(); }

  qv::test::TestWorld w;
  controlboton* button = nullptr;
  botonvibra* pulse = nullptr;
  qv::UiText* label = nullptr;
  qv::UiImage* level = nullptr;
  qv::GameObject* ring = nullptr;
};

// No step is taken here: all of this must already hold when the scene has loaded.
TEST_F(StatusButtonTest, StartsAtSixtyWithTheRingHidden) {
  EXPECT_EQ(label->text, "60%");
  EXPECT_EQ(button->InfoBtn.get(), label) << "the first text among the children";
  EXPECT_FALSE(ringShown());
  EXPECT_EQ(button->InfoVal, 60);
}

TEST_F(StatusButtonTest, TheLabelShowsForFourSecondsAndAlwaysDuringTheFirstTwo) {
  w.step();
  send({42});
  EXPECT_EQ(label->text, "42%");
  EXPECT_TRUE(label->gameObject().activeSelf());
  EXPECT_GT(label->transform().localScale().x, 1.0f) << "it pops and eases back";
  // The label is still up 3.8 s after the value and gone at 4.2 s, which brackets the four
  // seconds.
  w.run(3.8);
  EXPECT_TRUE(label->gameObject().activeSelf());
  EXPECT_NEAR(label->transform().localScale().x, 1.0f, 1e-3f);
  w.run(0.4);
  EXPECT_FALSE(label->gameObject().activeSelf());
  EXPECT_EQ(button->TMuestra, -1.0f);

  // A press brings the label back without a new value, so the text is still the last one sent.
  button->BotonPulsado();
  EXPECT_TRUE(label->gameObject().activeSelf());
  EXPECT_EQ(label->text, "42%");
}

// The level shows the need at a glance whether or not the value is up: every value, held to the bar's length.
TEST_F(StatusButtonTest, TheLevelFollowsEveryValueAndStaysAfterTheLabelHides) {
  EXPECT_FLOAT_EQ(level->fillAmount, 0.6f) << "the starting sixty";
  // 130 and -5 go past the ends and must be held to 1 and 0. The last value, 19, is the one
  // checked again after the wait.
  const std::pair<int, float> values[] = {{42, 0.42f}, {0, 0.0f}, {100, 1.0f}, {130, 1.0f}, {-5, 0.0f}, {19, 0.19f}};
  for (auto [value, fill] : values) {
    send({value});
    EXPECT_FLOAT_EQ(level->fillAmount, fill) << value;
  }
  w.run(6.0);
  EXPECT_FALSE(label->gameObject().activeSelf());
  // Checked through the parents too, so hiding the label must not take the whole button with it.
  EXPECT_TRUE(level->gameObject().activeInHierarchy());
  EXPECT_FLOAT_EQ(level->fillAmount, 0.19f);
}

// pulses and chimes are read straight after the last value, ringAfter one frame later.
struct PulseCase {
  const char* what;
  std::vector<int> values;
  bool pulses, chimes, ringAfter;
};

// WithParamInterface adds only the parameter; TestWithParam would bring in a second
// ::testing::Test base beside the fixture's.
class StatusButtonPulseTest : public StatusButtonTest, public ::testing::WithParamInterface<PulseCase> {};

TEST_P(StatusButtonPulseTest, ClimbingBackToThirty) {
  const PulseCase& c = GetParam();
  // Steps go between values, not after the last, so the pulse and chime are checked before another
  // frame runs.
  for (size_t i = 0; i < c.values.size(); ++i) {
    if (i > 0) w.step();
    button->SetInfo(c.values[i]);
  }
  EXPECT_EQ(pulse->enabled(), c.pulses) << c.what;
  EXPECT_EQ(chimes() > 0, c.chimes) << c.what;
  w.step();
  EXPECT_EQ(ringShown(), c.ringAfter) << c.what;
}

// Each case gets a fresh button standing at 60, so its first value is a drop from there.
INSTANTIATE_TEST_SUITE_P(
    Values, StatusButtonPulseTest,
    ::testing::Values(PulseCase{"25 to 30 pulses, quietly", {25, 30}, true, false, false},
                      PulseCase{"below 20, then 30: the ring goes with a chime", {15, 30}, true, true, false},
                      PulseCase{"35 to 30 to 25: no pulse", {35, 30, 25}, false, false, false},
                      PulseCase{"15 straight to 35 keeps the ring", {15, 35}, false, false, true},
                      PulseCase{"29 to 31 is not 30", {29, 31}, false, false, false},
                      PulseCase{"a second 30 does not pulse", {25, 30, 30}, true, false, false}));

TEST_F(StatusButtonTest, ThePulseStopsAfterTwoSecondsWhereverTheScaleIs) {
  send({20, 30});
  EXPECT_TRUE(pulse->enabled());
  // The starting values lie on the wrong side of the limits checked below, so only scales really
  // seen can pass.
  float largest = 1.0f, smallest = 2.0f;
  // 130 frames have to outlast the two-second pulse.
  for (int i = 0; i < 130; ++i) {
    w.step();
    float x = button->transform().localScale().x;
    largest = std::max(largest, x);
    smallest = std::min(smallest, x);
  }
  EXPECT_FALSE(pulse->enabled());
  EXPECT_EQ(button->Vibrando, 0.0f);
  // The scale turns only after passing 1.1, so the peak lies a little above it, under 1.11.
  EXPECT_GT(largest, 1.1f) << "it grew past its largest factor before turning";
  EXPECT_LT(largest, 1.11f);
  EXPECT_LT(smallest, 1.0f) << "and shrank back below 1";
  // The scale is not put back to 1 when the pulse ends; it must stay exactly where it stopped.
  glm::vec3 frozen = button->transform().localScale();
  w.run(0.5);
  EXPECT_EQ(button->transform().localScale(), frozen);
}

}  // namespace
}  // namespace game::test
