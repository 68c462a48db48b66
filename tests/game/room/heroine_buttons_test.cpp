// The room's heroine buttons: what each press does (sword, click, the message to her, the close-up), and
// where they sit: on screen, clear of every other room button and of the open games panel, at several shapes
// of screen.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/render/camera.h"
#include "game/room/face_update.h"
#include "game/room/interface.h"
#include "game/room/micro_control.h"
#include "game/room/room_styling.h"
#include "tests/game/room/heroine_fixture.h"

namespace game::test {
namespace {

// Takes the place of the room's styling and writes down the flag of each sword change, so that a
// test can check both how often the sword was moved and to where.
class SwordRecorder : public RoomStyling {
 public:
  explicit SwordRecorder(std::vector<bool>& calls) : calls_(&calls) {}
  void CambiaEspada(Interface&, bool enmano) override { calls_->push_back(enmano); }

 private:
  // Borrowed from the test, which reads the calls from it after the click.
  std::vector<bool>* calls_;
};

struct ButtonCase {
  // The name that is clicked, and also the name of the test case.
  const char* button;
  // The one flag the styling must receive for this button.
  bool swordInHand;
  // What is particular to the button, checked one frame after the click.
  std::function<void(TalkRoom&)> check;
};

class HeroineButtonTest : public ::testing::TestWithParam<ButtonCase> {};

// The checks common to all four buttons come first and need no frame: the sword and the click
// sound must be there as soon as the press returns.
TEST_P(HeroineButtonTest, MovesTheSwordClicksAndTellsHer) {
  const ButtonCase& c = GetParam();
  TalkRoom room;
  std::vector<bool> sword;
  // Put in after the room has been entered, so sword changes made on entering are not in the list.
  room.world.room().Estilo = std::make_unique<SwordRecorder>(sword);
  room.world.run(4.0);  // the greeting is over, she breathes in WAIT00
  qv::AudioSource& click = room.source("Interface");
  // The click is counted against what is playing at this moment, so other one-shot sounds in the
  // room do not matter.
  size_t sounds = click.oneShotsPlaying();
  room.world.click(c.button);
  // Comparing with a list of one element also rules out a second call.
  EXPECT_EQ(sword, std::vector<bool>{c.swordInHand});
  EXPECT_EQ(click.oneShotsPlaying(), sounds + 1) << "click";
  room.world.step();
  c.check(room);
}

INSTANTIATE_TEST_SUITE_P(
    Buttons, HeroineButtonTest,
    ::testing::Values(
        ButtonCase{"PulsaBotonPoses", true,
                   [](TalkRoom& r) {
                     qv::Animator& a = *r.world.obj("nirelle").get<qv::Animator>();
                     // One frame after the click the pose may still be fading in; only after
                     // another second must it have arrived.
                     EXPECT_TRUE(a.isInTransition(0) || a.currentState(0) == "POSE01");
                     r.world.run(1.0);
                     EXPECT_EQ(a.currentState(0), "POSE01");
                   }},
        ButtonCase{"PulsaBotonAnima", true,
                   [](TalkRoom& r) { EXPECT_EQ(r.world.obj("nirelle").get<qv::Animator>()->currentState(0), "DANCE01"); }},
        ButtonCase{"PulsaBotonGestos", false,
                   [](TalkRoom& r) {
                     FaceUpdate& f = r.world.get<FaceUpdate>("nirelle");
                     // The first press shows face 0 and moves the index on to 1, hence the two
                     // different numbers.
                     EXPECT_EQ(f.cual(), 1);
                     EXPECT_EQ(f.anim->currentState(FaceUpdate::kFaceLayer), f.animations[0]->name());
                   }},
        ButtonCase{"PulsaBotonHabla", false,
                   [](TalkRoom& r) {
                     // Talking does three things within a frame of the click: it narrows the
                     // camera's view for the close-up, sets the room's flag and starts recording.
                     // The recording relies on the fake devices that `TalkRoom` installs by
                     // default.
                     EXPECT_FLOAT_EQ(qv::Camera::main(r.world.w.engine)->fieldOfView(), 13.8f);
                     EXPECT_TRUE(r.world.room().BotonOjosPulsado);
                     EXPECT_TRUE(r.world.get<MicroControl>("microgameobject").Grabando);
                   }}),
    [](const auto& info) { return std::string(info.param.button); });

// [SECTION] layout

const char* const kMine[] = {"PulsaBotonPoses", "PulsaBotonAnima", "PulsaBotonGestos", "PulsaBotonHabla"};
// Elements that neither the heroine's buttons nor the recording indicator may cover.
const char* const kTheirs[] = {"Salir",      "PulsaJuegos", "PulsaBotonTienda", "BtnEstado", "BtnComida",
                               "BtnSuenyo", "AroSuenyo",   "NombrePanel",      "PuntosPanel"};

class HeroineButtonLayoutTest : public ::testing::TestWithParam<glm::ivec2> {};

// (The open games panel lies over the pose buttons, drawn over them: tests/game/room/room_layout_test.cpp.)
TEST_P(HeroineButtonLayoutTest, OnScreenAndClearOfTheOtherButtons) {
  const glm::ivec2 screen = GetParam();
  SpineWorld world;
  // Set before the room is entered, so that the room is laid out for this size from the start.
  world.w.platform.setScreen(screen, 160.0f);
  world.enterRoom();
  world.click("PulsaJuegos");
  // Nothing in this test starts a recording, so the indicator is switched on by hand for the check
  // at the end.
  world.obj("GrabandoImg").setActive(true);
  world.run(1.0);  // the panel's opening animation is over
  // A name without a screen area records a failure and yields an empty area, so the remaining
  // pairs are still checked.
  auto rect = [&](const char* name) {
    auto r = world.ui->screenRect(world.obj(name));
    EXPECT_TRUE(r) << name;
    return r.value_or(qv::UiArea{});
  };
  // The shared area in square pixels; buttons that merely touch along an edge share 0 and pass.
  auto overlap = [&](const char* a, const char* b) {
    qv::UiArea both = rect(a).intersect(rect(b));
    return both.width * both.height;
  };
  for (const char* mine : kMine) {
    qv::UiArea a = rect(mine);
    EXPECT_GE(a.x, 0.0f) << mine;
    EXPECT_GE(a.y, 0.0f) << mine;
    EXPECT_LE(a.xMax(), static_cast<float>(screen.x)) << mine;
    EXPECT_LE(a.yMax(), static_cast<float>(screen.y)) << mine;
    for (const char* theirs : kTheirs) EXPECT_EQ(overlap(mine, theirs), 0.0f) << mine << " on " << theirs;
    for (const char* other : kMine) {
      // Comparing the pointers is enough here, because both loops walk the same array.
      if (other != mine) {
        EXPECT_EQ(overlap(mine, other), 0.0f) << mine << " on " << other;
      }
    }
  }
  for (const char* theirs : kTheirs) EXPECT_EQ(overlap("GrabandoImg", theirs), 0.0f) << "the indicator on " << theirs;
}

// The shapes run from 4:3 (1024x768) to 20:9 (2400x1080), with 3:2, 5:3, 16:9 and 2:1 between
// them.
INSTANTIATE_TEST_SUITE_P(Screens, HeroineButtonLayoutTest,
                         ::testing::Values(glm::ivec2{1280, 720}, glm::ivec2{1024, 768}, glm::ivec2{960, 640}, glm::ivec2{800, 480},
                                           glm::ivec2{2160, 1080}, glm::ivec2{2400, 1080}),
                         [](const auto& info) {
                           // Joined by a letter because test names may hold only letters, digits
                           // and underscores.
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

}  // namespace
}  // namespace game::test
