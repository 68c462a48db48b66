// The face controller on the real heroine: the expression button's walk through every face shared by all face
// controllers, the angry face restarting it, the fade at delayWeight, eating and chewing, and face names from
// animation events.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "game/room/face_update.h"
#include "tests/game/room/heroine_fixture.h"

namespace game::test {
namespace {

// Keeps the order of the controller's clip list, so a position in the result is the same index
// that `cual()` counts in.
std::vector<std::string> faceNames(const FaceUpdate& f) {
  std::vector<std::string> out;
  for (const auto& c : f.animations) out.push_back(c->name());
  return out;
}

// Two heroines stand in one scene. With N faces, press i must show face i mod N whichever model
// receives it: for N = 10, press 9 shows face 9 and press 10 shows face 0 again.
TEST(FaceUpdateWalk, TheExpressionButtonWalksEveryFaceInOrderSharedByAllModelsAndWraps) {
  FaceUpdate* room = nullptr;
  FaceUpdate* kitchen = nullptr;
  qv::GameObject* girl = nullptr;
  Stage stage([&](qv::Scene& s) {
    // The first controller is added before the second heroine is built, while the name "nirelle"
    // still finds one object. The second is then renamed so that lookups by name stay unambiguous.
    room = &addFace(*s.findIncludingInactive("nirelle"), 1.0f);
    girl = &buildHeroine(s);
    girl->setName("chicacocina");
    kitchen = &addFace(*girl, 1.0f);
  });
  // Both controllers must start before the first press, because a starting controller sets the
  // shared index back to 0.
  stage.w.step();
  const std::vector<std::string> names = faceNames(*room);
  ASSERT_GE(names.size(), 10u);
  qv::Animator& girlAnim = *girl->get<qv::Animator>();
  // Alternate between the two models: each shows the next face of one shared sequence, twice round.
  for (size_t i = 0; i < 2 * names.size(); ++i) {
    // Even presses go to the room's model and odd ones to the kitchen's. A separate index per
    // model would already fail at press 1, where the kitchen's model has to show face 1, not face
    // 0.
    bool first = i % 2 == 0;
    (first ? stage.her : girl)->send("Siguiente");
    stage.w.step();
    qv::Animator& a = first ? stage.anim() : girlAnim;
    EXPECT_EQ(a.currentState(FaceUpdate::kFaceLayer), names[i % names.size()]) << "press " << i;
    // `cual()` is the index of the face the next press will show, so after press i it is already i
    // + 1, and 0 after the last face.
    EXPECT_EQ(room->cual(), static_cast<int>((i + 1) % names.size()));
    EXPECT_EQ(kitchen->cual(), room->cual());
  }
}

TEST(FaceUpdateWalk, AnAngryFaceRestartsTheWalkFromTheFirstFace) {
  FaceUpdate* f = nullptr;
  Stage stage([&](qv::Scene& s) { f = &addFace(*s.findIncludingInactive("nirelle"), 1.0f); });
  // No frame runs between these presses, yet the index goes from 0 to 3: a press counts when its
  // message arrives.
  for (int i = 0; i < 3; ++i) stage.her->send("Siguiente");
  ASSERT_EQ(f->cual(), 3);
  stage.her->send("Enfadada");
  // Read before the next frame, since the fade would already have lowered the weight by then.
  EXPECT_FLOAT_EQ(f->current, 1.0f);
  stage.w.step();
  EXPECT_EQ(f->cual(), 0);
  EXPECT_EQ(stage.face(), f->animations[FaceUpdate::kAngry]->name());
  stage.her->send("Siguiente");
  stage.w.step();
  EXPECT_EQ(stage.face(), f->animations[0]->name()) << "the walk starts again at face 0";
  EXPECT_EQ(f->cual(), 1);
}

// The index belongs to all controllers together, so the start of one on an unrelated object is
// visible through the first: four presses bring it to 4, and the new controller's start takes it
// back to 0.
TEST(FaceUpdateWalk, AFaceControllerStartingLaterRestartsTheSharedWalk) {
  Stage stage([](qv::Scene& s) { addFace(*s.findIncludingInactive("nirelle"), 1.0f); });
  FaceUpdate& f = *stage.her->get<FaceUpdate>();
  for (int i = 0; i < 4; ++i) stage.her->send("Siguiente");
  qv::GameObject& other = stage.w.engine.scene()->create("otra");
  other.add<FaceUpdate>();
  stage.w.step();  // its start runs
  EXPECT_EQ(f.cual(), 0);
}

// The weight after n frames of dt is (1 - delayWeight dt)^n of where the expression left it.
struct FadeCase {
  // The message sent to the heroine.
  const char* expression;
  // The share of the weight lost per second, applied frame by frame: 2.0 at 60 frames a second
  // takes 1/30 of what is left in each frame.
  float delayWeight;
  // The weight straight after the message, before any frame has faded it.
  float startWeight;
};

class FaceFadeTest : public ::testing::TestWithParam<FadeCase> {};

// For "Enfadada" (delayWeight 2, start 1) each frame multiplies the weight by 1 - 2/60, about
// 0.967, which leaves about 0.36 after 30 frames and 0.05 after 90.
TEST_P(FaceFadeTest, TheFaceLayerFadesAtDelayWeight) {
  const FadeCase& c = GetParam();
  Stage stage([&](qv::Scene& s) { addFace(*s.findIncludingInactive("nirelle"), c.delayWeight); });
  stage.w.step();
  stage.her->send(c.expression);
  FaceUpdate& f = *stage.her->get<FaceUpdate>();
  EXPECT_FLOAT_EQ(f.current, c.startWeight);
  // The fade compounds per frame, so the expected value holds only for this fixed frame length.
  const double dt = 1.0 / 60.0;
  int done = 0;
  for (int n : {1, 30, 90}) {
    // The frame counts are totals from the message on, so only the difference is stepped: 1, then
    // 29, then 60 frames.
    stage.w.step(n - done, dt);
    done = n;
    float expected = c.startWeight * std::pow(1.0f - c.delayWeight * static_cast<float>(dt), static_cast<float>(n));
    EXPECT_NEAR(f.current, expected, 1e-4f) << n << " frames";
    EXPECT_FLOAT_EQ(stage.faceWeight(), f.current) << "the layer shows the weight";
  }
}

// The rates differ so that a fixed fade speed could not pass, and "Reposo" starts at 0.2 to show
// that the fade scales whatever weight the expression set.
INSTANTIATE_TEST_SUITE_P(Expressions, FaceFadeTest,
                         ::testing::Values(FadeCase{"Siguiente", 0.5f, 1.0f}, FadeCase{"Enfadada", 2.0f, 1.0f},
                                           FadeCase{"Escucha", 1.0f, 1.0f}, FadeCase{"Reposo", 1.0f, 0.2f},
                                           FadeCase{"AbreBocaCome", 3.0f, 1.0f}));

// The weight is checked before a frame has run and the clip after one: the message sets the
// layer's weight itself, while the animator needs a frame to show the new state.
TEST(FaceFade, ListeningShowsTheClosedEyesAtFullWeightAtOnce) {
  Stage stage([](qv::Scene& s) { addFace(*s.findIncludingInactive("nirelle"), 1.0f); });
  stage.w.step();
  stage.her->send("Escucha");
  EXPECT_FLOAT_EQ(stage.faceWeight(), 1.0f);
  stage.w.step();
  EXPECT_EQ(stage.face(), "eye_close@nirelle");
}

// [SECTION] eating

struct ChewingStage : Stage {
  // The noise source starts muted, so finding it unmuted later proves that the controller did it.
  ChewingStage()
      : Stage([](qv::Scene& s) {
          addFace(*s.findIncludingInactive("nirelle"), 2.0f);
          auto& noise = s.create("RUIDOCOME").add<qv::AudioSource>();
          noise.setMute(true);
        }) {}
  FaceUpdate& f() { return *her->get<FaceUpdate>(); }
  bool noiseMuted() { return w.engine.scene()->find("RUIDOCOME")->get<qv::AudioSource>()->mute(); }
};

// Chewing separates two values that are otherwise equal: the layer is held at 1 while `current`
// keeps the weight reached before. At 1.95 s both still stand, at 2.05 s eating is over and the
// layer drops back to `current`.
TEST(FaceEating, ChewingHoldsTheWeightForTwoSecondsThenFadesFromWhereTheFaceWas) {
  ChewingStage stage;
  stage.w.step();
  stage.her->send("AbreBocaCome");
  EXPECT_FLOAT_EQ(stage.faceWeight(), 1.0f);
  stage.w.step();
  EXPECT_EQ(stage.face(), stage.f().animations[FaceUpdate::kEat]->name());
  const float before = stage.f().current;  // a frame's fade since the mouth opened
  stage.her->send("Mastica");
  EXPECT_GT(stage.f().comiendo, 0.0f);
  stage.w.run(1.95);
  EXPECT_FLOAT_EQ(stage.faceWeight(), 1.0f) << "held while chewing";
  EXPECT_FLOAT_EQ(stage.f().current, before) << "and the fade waits";
  stage.w.run(0.1);
  EXPECT_EQ(stage.f().comiendo, 0.0f) << "eating ends after 2 s";
  EXPECT_LT(stage.faceWeight(), before);
  stage.w.run(0.5);
  // At delayWeight 2, half a second leaves roughly e^-1, or 0.37, of the weight, well under the
  // limit.
  EXPECT_LT(stage.faceWeight(), 0.5f) << "then it fades at delayWeight";
  EXPECT_FLOAT_EQ(stage.faceWeight(), stage.f().current);
}

TEST(FaceEating, TheChewingRoutineMovesTheMouthThroughItsFacesWithTheNoiseOnUntilItEnds) {
  ChewingStage stage;
  stage.w.step();
  stage.her->send("Mastica");
  EXPECT_FALSE(stage.noiseMuted());
  const auto& clips = stage.f().animations;
  // Indices into the face clips, one for each 0.2 s step, so the whole routine takes 1.6 s and
  // ends before the 2 s of eating do.
  const int expected[] = {4, 9, 4, 9, 4, 9, 2, 9};
  const double start = stage.w.engine.time().time;
  for (int i = 0; i < 8; ++i) {
    // Half-way through each 0.2 s step.
    while (stage.w.engine.time().time < start + 0.2 * i + 0.1) stage.w.step();
    EXPECT_EQ(stage.face(), clips[expected[i]]->name()) << "step " << i;
    EXPECT_FALSE(stage.noiseMuted()) << "step " << i;
  }
  // The last sample was taken at about 1.5 s, so this passes the routine's end at 1.6 s.
  stage.w.run(0.2);
  EXPECT_TRUE(stage.noiseMuted()) << "the chewing noise stops with the routine";
}

// `comiendo` is cleared as the jump message arrives, which also lifts the hold on the face layer:
// one frame later its weight is already below 1.
TEST(FaceEating, AJumpEndsEatingAndPlaysTheJumpOnTheBody) {
  ChewingStage stage;
  stage.w.step();
  stage.her->send("Mastica");
  stage.her->send("Salta");
  EXPECT_EQ(stage.f().comiendo, 0.0f);
  stage.w.step();
  // After a single frame the jump may still be fading in, when it is the next state and not yet
  // the current one.
  EXPECT_TRUE(stage.anim().currentState(0) == "JUMP01" || stage.anim().nextState(0) == "JUMP01");
  EXPECT_LT(stage.faceWeight(), 1.0f) << "not eating, so the face fades again";
}

// [SECTION] faces by name

TEST(FaceByName, OnCallChangeFaceTakesOnlyTheNamesOfTheFaceClips) {
  // A name sent as an animation event, and whether the face must change for it.
  struct Case {
    std::string name;
    bool changes;
  };
  Stage stage([](qv::Scene& s) { addFace(*s.findIncludingInactive("nirelle"), 1.0f); });
  FaceUpdate& f = *stage.her->get<FaceUpdate>();
  const std::string smile = f.animations[6]->name();
  // "eye_close@nirelle" is refused although the face layer can show it (listening does), and
  // "WAIT00" is a state of the body. Only the last name comes from the controller's own list.
  for (const Case& c : {Case{"no-such-face", false}, Case{"", false}, Case{"eye_close@nirelle", false},
                        Case{"WAIT00", false}, Case{smile, true}}) {
    // Each case starts from a faded face: 0.2 after "Reposo", about 0.07 a second later. An
    // accepted name then stands out as a jump to almost 1, and a refused one as a further fall.
    stage.her->send("Reposo");
    stage.w.run(1.0);
    const std::string before = stage.face();
    const float current = f.current;
    const float weight = stage.faceWeight();
    stage.her->send("OnCallChangeFace", c.name);
    stage.w.step();
    if (c.changes) {
      EXPECT_EQ(stage.face(), c.name);
      // The tolerance leaves room for the one frame of fading since the message, about 0.017 at 60
      // frames a second.
      EXPECT_NEAR(f.current, 1.0f, 0.02f);
    } else {
      EXPECT_EQ(stage.face(), before) << c.name;
      EXPECT_LT(f.current, current) << c.name << ": only the fade goes on";
      EXPECT_LT(stage.faceWeight(), weight) << c.name;
    }
  }
}

// Both event names must reach the object "Interface" as the same message, `RecibeEvento`, with
// their number unchanged and in the order sent. No frame is stepped, so the forwarding happens
// within the send.
TEST(FaceByName, TheDanceFloorsEventsAreForwardedToTheRoomControllerObject) {
  class Floor : public qv::Behaviour {
   public:
    const qv::MessageTable& messages() const override {
      // Built once and shared by all instances, as the table is returned by reference and must
      // outlive the call.
      static const auto table = qv::MessageTable::make<Floor>({{"RecibeEvento", &Floor::RecibeEvento}});
      return table;
    }
    void RecibeEvento(int n) { got.push_back(n); }
    std::vector<int> got;
  };
  // Filled by the lambda while the stage is being built; the component belongs to the scene
  // object, so the pointer is good only as long as the stage.
  Floor* floor = nullptr;
  Stage stage([&](qv::Scene& s) {
    addFace(*s.findIncludingInactive("nirelle"), 1.0f);
    floor = &s.create("Interface").add<Floor>();
  });
  stage.her->send("NewEvent", 3);
  stage.her->send("onSacaBola", 7);
  EXPECT_EQ(floor->got, (std::vector<int>{3, 7}));
}

}  // namespace
}  // namespace game::test
