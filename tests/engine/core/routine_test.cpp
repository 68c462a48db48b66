// Routines: each kind of wait, nesting, and routines ending with their object.
#include <gtest/gtest.h>

#include "tests/support/test_world.h"

namespace qv::test {
namespace {

// Each routine logs a line after its wait, so the order and timing of the log show when it was
// resumed.
class Runner : public Behaviour {
 public:
  std::vector<std::string> log;
  bool flag = false;
  // The test fulfils this from outside while Reply waits on it.
  Future<std::string> reply;

  Routine Seconds() {
    log.push_back("begin");
    co_await WaitSeconds{1.0};
    log.push_back("after 1s");
  }
  Routine RealSeconds() {
    co_await WaitRealSeconds{1.0};
    log.push_back("after 1 real s");
  }
  Routine Frames() {
    co_await NextFrame{};
    // Read after the wait, so the number is that of the frame that resumed the routine.
    log.push_back("frame " + std::to_string(time().frameCount));
    co_await NextFrame{};
    log.push_back("frame " + std::to_string(time().frameCount));
  }
  Routine EndFrame() {
    co_await EndOfFrame{};
    log.push_back("end of frame " + std::to_string(time().frameCount));
  }
  Routine Until() {
    // The condition reads the member through this each time it is asked, so setting flag later is
    // enough to release the wait.
    co_await WaitUntil{[this] { return flag; }};
    log.push_back("flag seen");
  }
  Routine Reply() {
    std::string text = co_await reply;
    log.push_back("reply " + text);
  }
  Routine Child() {
    co_await WaitSeconds{0.5};
    log.push_back("child done");
  }
  Routine Parent() {
    // The child runs as a routine of its own and the parent goes on only when it has finished,
    // which is why the scheduler counts both.
    co_await Child();
    log.push_back("parent resumed");
  }
  Routine Forever() {
    while (true) {
      // This wait is what hands control back; without it the loop would never leave startRoutine.
      // The routine has no end of its own and must be stopped from outside.
      co_await NextFrame{};
      log.push_back("tick");
    }
  }
  void lateUpdate() override { log.push_back("late " + std::to_string(time().frameCount)); }
};

struct RoutineFixture : ::testing::Test {
  TestWorld w;
  Runner* r = nullptr;
  GameObject* obj = nullptr;
  void SetUp() override {
    w.load("t", [&](Scene& s) { r = &(obj = &s.create("runner"))->add<Runner>(); });
    r->log.clear();
  }
  bool has(const std::string& e) const { return std::find(r->log.begin(), r->log.end(), e) != r->log.end(); }
};

TEST_F(RoutineFixture, RunsAtOnceUpToItsFirstWaitThenWaitsScaledSeconds) {
  r->startRoutine(r->Seconds());
  // No frame has run, so startRoutine itself carried the routine to its first co_await.
  EXPECT_EQ(r->log, std::vector<std::string>{"begin"});
  w.run(0.95);
  EXPECT_FALSE(has("after 1s"));
  w.run(0.1);
  EXPECT_TRUE(has("after 1s"));
}

TEST_F(RoutineFixture, ScaledWaitsStretchWithTheTimeScaleButRealWaitsDoNot) {
  w.engine.setTimeScale(0.5f);
  r->startRoutine(r->Seconds());
  r->startRoutine(r->RealSeconds());
  // At half speed 1.05 real seconds are 0.525 scaled ones, so only the real wait is over. After
  // one more second the scaled clock has reached 1.025.
  w.run(1.05);
  EXPECT_TRUE(has("after 1 real s"));
  EXPECT_FALSE(has("after 1s"));
  w.run(1.0);
  EXPECT_TRUE(has("after 1s"));
}

TEST_F(RoutineFixture, NextFrameResumesOncePerFrame) {
  // Taken before the start, so the two waits must end in frames f + 1 and f + 2. The third step is
  // spare.
  uint64_t f = w.engine.time().frameCount;
  r->startRoutine(r->Frames());
  w.step(3);
  EXPECT_TRUE(has("frame " + std::to_string(f + 1)));
  EXPECT_TRUE(has("frame " + std::to_string(f + 2)));
}

TEST_F(RoutineFixture, EndOfFrameResumesAfterLateUpdateOfTheSameFrame) {
  w.step();
  r->log.clear();
  // Started from a frame's update phase in real code; here between frames, so it resumes in the next frame.
  r->startRoutine(r->EndFrame());
  w.step();
  uint64_t f = w.engine.time().frameCount;
  auto late = std::find(r->log.begin(), r->log.end(), "late " + std::to_string(f));
  auto eof = std::find(r->log.begin(), r->log.end(), "end of frame " + std::to_string(f));
  // Only eof needs this guard: a missing late line would leave late at the end of the log, and the
  // comparison below would fail.
  ASSERT_NE(eof, r->log.end());
  EXPECT_LT(late, eof);
}

TEST_F(RoutineFixture, WaitUntilAConditionHolds) {
  r->startRoutine(r->Until());
  w.step(5);
  EXPECT_FALSE(has("flag seen"));
  r->flag = true;
  w.step();
  EXPECT_TRUE(has("flag seen"));
}

TEST_F(RoutineFixture, AwaitsAReplyThatArrivesLater) {
  r->startRoutine(r->Reply());
  w.step(3);
  EXPECT_FALSE(has("reply hola"));
  r->reply.fulfil("hola");
  // The reply was fulfilled between frames, and the waiting routine has picked it up by the end of
  // this step.
  w.step();
  EXPECT_TRUE(has("reply hola"));
}

TEST_F(RoutineFixture, AParentWaitsForItsChild) {
  r->startRoutine(r->Parent());
  w.run(0.4);
  EXPECT_FALSE(has("child done"));
  // The child's wait is 0.5: the first 0.4 is too short, and 0.6 in all is enough for the child
  // and then its parent.
  w.run(0.2);
  ASSERT_TRUE(has("parent resumed"));
  EXPECT_LT(std::find(r->log.begin(), r->log.end(), "child done"),
            std::find(r->log.begin(), r->log.end(), "parent resumed"));
}

TEST_F(RoutineFixture, StopEndsOneRoutine) {
  RoutineId id = r->startRoutine(r->Forever());
  w.step(2);
  r->stopRoutine(id);
  // lateUpdate keeps adding lines after the stop, so the log still grows. The check therefore
  // compares the ticks in this first part with the ticks in the whole log.
  size_t ticks = r->log.size();
  w.step(3);
  EXPECT_EQ(std::count(r->log.begin(), r->log.end(), "tick"),
            std::count(r->log.begin(), r->log.begin() + static_cast<long>(ticks), "tick"));
}

TEST_F(RoutineFixture, RoutinesEndWithTheirObject) {
  r->startRoutine(r->Forever());
  r->startRoutine(r->Parent());
  EXPECT_EQ(w.engine.scheduler().running(r), 3u) << "the parent and its child";
  w.engine.scene()->destroy(*obj);
  // destroy waits for the end of the frame, so the routines are only gone once this step is over.
  w.step();
  EXPECT_EQ(w.engine.scheduler().running(), 0u);
  w.step(60);  // nothing resumes into a freed frame (ASan would catch it)
}

TEST_F(RoutineFixture, RoutinesEndWhenTheirObjectGoesInactive) {
  r->startRoutine(r->Forever());
  obj->setActive(false);
  // No step is needed: going inactive drops the routines at once.
  EXPECT_EQ(w.engine.scheduler().running(r), 0u);
  obj->setActive(true);
  EXPECT_EQ(w.engine.scheduler().running(r), 0u) << "they do not come back";
}

// A routine that destroys its own object at once must not be resumed or freed under itself.
class SelfDestroyer : public Behaviour {
 public:
  Routine Go() {
    co_await NextFrame{};
    // The behaviour is destroyed while this body is still running, so nothing after this line may
    // touch its members. The routine's own frame has to last until the next co_await gives control
    // back.
    scene().destroyNow(gameObject());
    co_await NextFrame{};
    ADD_FAILURE() << "resumed after its object was destroyed";
  }
};

TEST(RoutineSafety, ARoutineMayDestroyItsOwnObject) {
  TestWorld w;
  SelfDestroyer* s = nullptr;
  w.load("t", [&](Scene& sc) { s = &sc.create("x").add<SelfDestroyer>(); });
  s->startRoutine(s->Go());
  // The first wait ends early in these four frames, and the rest give a wrongly kept routine the
  // chance to resume and report the failure.
  w.step(4);
  EXPECT_EQ(w.engine.scheduler().running(), 0u);
}

}  // namespace
}  // namespace qv::test
