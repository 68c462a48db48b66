// The dance floor on its real scene: the heroine's routine raises the buttons through her face controller, a
// player who taps every button is paid once when the dance first ends however often it loops, and leaving
// before the end pays nothing. And the routine itself: its beats, faces and end, and a loop without a seam.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <set>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "game/assets/heroine_clips_dance.h"
#include "game/assets/heroine_model.h"
#include "game/musical/ia_boton_musica.h"
#include "game/musical/salabaile.h"
#include "game/scenes/scene_names.h"
#include "game/ui/ui_builders.h"
#include "tests/support/game_world.h"

namespace game::test {
namespace {

namespace dance = heroine_dance;

TEST(DanceRoutine, ButtonsFallOnItsBeatsItsFacesExistAndItEndsOnItsLastBeat) {
  auto clip = dance::clip();
  EXPECT_TRUE(clip->isLooping());
  EXPECT_FLOAT_EQ(clip->length(), dance::kLength);
  auto controller = [] {
    qv::test::TestWorld w;
    qv::GameObject* her = nullptr;
    w.load("s", [&](qv::Scene& s) { her = &buildHeroine(s); });
    return her->get<qv::Animator>()->controller();
  }();
  ASSERT_GE(controller->layer(0).stateIndex(std::string(dance::kState)), 0) << "her state machine has the dance";
  std::set<std::string> faces;
  for (const auto& f : heroineFaceClips(*controller)) faces.insert(f->name());

  std::vector<int> beats;
  int ends = 0, faceEvents = 0;
  for (const qv::AnimationEvent& e : clip->events()) {
    if (e.message == dance::kBeatEvent) {
      beats.push_back(e.arg.asInt());
      EXPECT_FLOAT_EQ(e.time, static_cast<float>(e.arg.asInt()) * dance::kBeat) << "a button on its own beat";
    } else if (e.message == dance::kFaceEvent) {
      ++faceEvents;
      EXPECT_TRUE(faces.count(e.arg.asText())) << e.arg.asText() << " is no face of hers";
    } else if (e.message == dance::kEndEvent) {
      ++ends;
      EXPECT_FLOAT_EQ(e.time, (dance::kBeats - 1) * dance::kBeat);
    } else {
      ADD_FAILURE() << "unexpected event " << e.message;
    }
  }
  EXPECT_EQ(beats, dance::beatsWithButtons());
  EXPECT_EQ(ends, 1);
  EXPECT_EQ(faceEvents, dance::kBeats / 8);
}

// Every channel comes back round to where it started (the turn by whole turns), so the loop shows no jump.
TEST(DanceRoutine, LoopsWithoutASeamAndKeepsMoving) {
  auto clip = dance::clip();
  for (const qv::CurveBinding& b : clip->curves()) {
    float start = b.curve.evaluate(0.0f), end = b.curve.evaluate(dance::kLength);
    float gap = end - start;
    if (b.property == "localEulerAngles.y" && b.path == "Hips") gap = std::remainder(gap, 360.0f);
    EXPECT_NEAR(gap, 0.0f, 1e-4f) << b.path << " " << b.property;
  }
  // She never stands still for a whole beat: the hips or the arms move within every beat.
  const qv::Curve* hips = clip->curve("Hips", "localPosition.y");
  const qv::Curve* arm = clip->curve("Hips/Spine/ArmR", "localEulerAngles.z");
  ASSERT_TRUE(hips && arm);
  for (int beat = 0; beat < dance::kBeats; ++beat) {
    float t = beat * dance::kBeat;
    float hipRange = 0, armRange = 0;
    for (float dt = 0.05f; dt <= dance::kBeat; dt += 0.05f) {
      hipRange = std::max(hipRange, std::abs(hips->evaluate(t + dt) - hips->evaluate(t)));
      armRange = std::max(armRange, std::abs(arm->evaluate(t + dt) - arm->evaluate(t)));
    }
    EXPECT_TRUE(hipRange > 0.01f || armRange > 10.0f) << "still on beat " << beat;
  }
}

class DanceFloor : public ::testing::Test {
 protected:
  void SetUp() override {
    world.w.store->setInt("puntos", 100);
    world.load(scenes::kMusical);
  }
  salabaile& ctl() { return world.get<salabaile>(salabaile::Obj::Controller); }
  int stored() { return world.w.store->getInt("puntos"); }
  // Runs `seconds`, tapping every button that is up, as a quick player would.
  void dance(double seconds) {
    int frames = static_cast<int>(seconds * 60 + 0.5);
    for (int i = 0; i < frames; ++i) {
      world.step();
      for (int n = tapped_ + 1; n <= ctl().botonesCreados(); ++n) {
        qv::GameObject* b = world.w.engine.scene()->find("BotonPulsa" + std::to_string(n));
        ASSERT_NE(b, nullptr) << "button " << n;
        ui::findBelow(*b, std::string(IABotonMusica::Obj::Imagen))->get<qv::UiButton>()->click();
        tapped_ = n;
      }
    }
  }
  std::string text(std::string_view name) { return world.get<qv::UiText>(name).text; }

  GameWorld world;
  int tapped_ = 0;
};

TEST_F(DanceFloor, EveryBeatEventRaisesAButtonAndOnlyTheFirstEndOfTheLoopingDancePays) {
  const int perPass = static_cast<int>(dance::beatsWithButtons().size());
  EXPECT_EQ(world.get<qv::Animator>("chicabaile").currentState(), dance::kState);
  dance((dance::kBeats - 1) * dance::kBeat - 0.1);
  EXPECT_EQ(ctl().botonesCreados(), perPass);
  EXPECT_EQ(ctl().puntos, perPass);
  EXPECT_EQ(text("CartelPuntos"), std::to_string(perPass));
  EXPECT_EQ(stored(), 100) << "nothing is paid before the end";
  EXPECT_FALSE(world.obj("Mensajefin").activeSelf());

  dance(0.3);
  EXPECT_EQ(stored(), 100 + perPass);
  EXPECT_TRUE(world.obj("Mensajefin").activeSelf());
  EXPECT_EQ(text("MonedasGanadas"), "+" + std::to_string(perPass));
  EXPECT_EQ(text("MonedasTotal"), std::to_string(100 + perPass));
  EXPECT_EQ(world.get<qv::AudioSource>(salabaile::Obj::Controller).oneShotsPlaying(), 1u) << "the coins' jingle";
  world.w.store->setInt("puntos", stored() + 150);  // a video watched from the end message
  world.step();
  EXPECT_EQ(text("MonedasTotal"), std::to_string(250 + perPass));

  // The dance goes on round its loop: its buttons still score, but its later ends pay nothing more.
  dance(2 * dance::kLength);
  EXPECT_EQ(ctl().botonesCreados(), 3 * perPass);
  EXPECT_EQ(ctl().puntos, 3 * perPass);
  EXPECT_EQ(stored(), 250 + perPass);
}

TEST_F(DanceFloor, LeavingBeforeTheEndPaysNothingEvenWhenTheEndComesInTheSameFrame) {
  struct Case {
    const char* how;
    bool backKey;
  };
  for (const Case c : {Case{"exit button", false}, Case{"back key", true}}) {
    SCOPED_TRACE(c.how);
    SetUp();
    tapped_ = 0;
    dance(10);
    ASSERT_GT(ctl().puntos, 0);
    if (c.backKey) {
      world.w.platform.keyDown("back");
      world.step();
      world.w.platform.keyUp("back");
    } else {
      // The room loads at the end of the next frame; the dance's end arriving first must not pay.
      world.obj(salabaile::Msg::PulsaSalir).get<qv::UiButton>()->click();
      EXPECT_TRUE(world.obj("PanelLoading").activeSelf());
      world.obj(salabaile::Obj::Controller).send(salabaile::Msg::Final);
      EXPECT_FALSE(world.obj("Mensajefin").activeSelf());
    }
    world.run(0.5);
    EXPECT_EQ(world.scene(), scenes::kActionCheck);
    EXPECT_EQ(world.w.engine.sceneIndex(world.scene()), scenes::kRoomIndex);
    EXPECT_EQ(stored(), 100);
  }
}

TEST_F(DanceFloor, ABalanceAtTheTopOfTheRangeStaysThereInsteadOfWrappingRound) {
  world.w.store->setInt("puntos", std::numeric_limits<int32_t>::max() - 1);
  world.step();
  ctl().puntos = 5;
  world.obj(salabaile::Obj::Controller).send(salabaile::Msg::Final);
  EXPECT_EQ(stored(), std::numeric_limits<int32_t>::max());
}

TEST_F(DanceFloor, TheMusicKeepsTheTitlesSetting) {
  for (int musica : {1, 0}) {
    world.w.store->setInt("Musica", musica);
    world.load(scenes::kMusical);
    world.step();
    EXPECT_EQ(world.get<qv::AudioSource>("Musica").mute(), musica == 0) << musica;
  }
}

// The hint's line of text stays clear of the score pill and the way out along the top, from 4:3 to 21:9 (at 4:3,
// one row with them, it ran into the pill).
TEST(DanceFloorLayout, TheHintSitsClearOfTheScoreAndTheWayOut) {
  for (glm::ivec2 screen : {glm::ivec2{640, 480}, glm::ivec2{800, 480}, glm::ivec2{1920, 1080}, glm::ivec2{2560, 1080}}) {
    SCOPED_TRACE(std::to_string(screen.x) + "x" + std::to_string(screen.y));
    GameWorld world;
    world.w.platform.setScreen(screen, 160.0f);
    world.load(scenes::kMusical);
    world.step(2);
    auto* ui = world.w.engine.system<qv::UiSystem>();
    qv::GameObject& hint = *world.w.engine.scene()->find("Ayuda");
    const auto* t = hint.get<qv::UiText>();
    qv::UiArea a = ui->screenRect(hint).value_or(qv::UiArea{});
    float w = ui->measurer().width(t->text, t->fontSize * a.height / hint.get<qv::UiRect>()->sizeDelta.y, t->bold);
    qv::UiArea line{a.center().x - w / 2, a.y, w, a.height};
    for (const char* other : {"PuntosPanel", "PulsaSalir"}) {
      qv::UiArea b = ui->screenRect(*world.w.engine.scene()->find(other)).value_or(qv::UiArea{});
      ASSERT_GT(b.width, 0.0f) << other;
      qv::UiArea both = line.intersect(b);
      EXPECT_EQ(both.width * both.height, 0.0f) << "the hint on " << other;
    }
  }
}

}  // namespace
}  // namespace game::test
