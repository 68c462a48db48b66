// The behaviour life cycle: creation steps, start steps, frames, enable/disable, destroy.
#include <gtest/gtest.h>

#include "tests/engine/core/recorder.h"
#include "tests/support/test_world.h"

namespace qv::test {
namespace {

// Adds another object from its own creation step: its behaviours must still keep the scene-wide order.
class Spawner : public Behaviour {
 public:
  // The journal is kept by reference, so it has to outlive every behaviour that writes to it.
  Spawner(Journal& j) : j_(j) {}
  void awake() override {
    j_.push_back("spawner:awake");
    // Adding an object here makes the scene grow while its creation steps are being run, the case
    // in which a start could slip in ahead of a late awake.
    scene().create("spawned").add<Recorder>(j_, "spawned");
  }
  Journal& j_;
};

TEST(Lifecycle, EveryCreationStepRunsBeforeAnyStartAndStartBeforeTheFirstFrame) {
  Journal j;  // outlives the world: teardown still writes to it
  TestWorld w;
  w.load("t", [&](Scene& s) {
    s.create("a").add<Recorder>(j, "a");
    s.create("b").add<Recorder>(j, "b");
    s.create("c").add<Spawner>(j);
  });
  // indexOf gives -1 for a missing entry, so the latest of the three is negative only when none of
  // them was written.
  int lastAwake = std::max({indexOf(j, "a:awake"), indexOf(j, "b:awake"), indexOf(j, "spawned:awake")});
  // Here a missing entry wins the min: if either start is absent the result is -1 and the
  // ASSERT_GE below stops the test.
  int firstStart = std::min(indexOf(j, "a:start"), indexOf(j, "b:start"));
  ASSERT_GE(lastAwake, 0);
  ASSERT_GE(firstStart, 0);
  EXPECT_LT(lastAwake, firstStart);
  EXPECT_LT(indexOf(j, "a:awake"), indexOf(j, "a:enable"));
  EXPECT_EQ(count(j, "a:update"), 0) << "no frame has run yet";

  w.step();
  EXPECT_EQ(count(j, "a:update"), 1);
  // The start of the spawned object is only checked after a frame, as it was left out of
  // firstStart above.
  EXPECT_EQ(count(j, "spawned:start"), 1);
  EXPECT_LT(indexOf(j, "spawned:start"), indexOf(j, "spawned:update"));
  EXPECT_LT(indexOf(j, "a:update"), indexOf(j, "a:late"));
}

TEST(Lifecycle, DisabledBehavioursAndInactiveObjectsAreSkipped) {
  Journal j;  // outlives the world: teardown still writes to it
  TestWorld w;
  Recorder* disabled = nullptr;
  GameObject* inactive = nullptr;
  w.load("t", [&](Scene& s) {
    disabled = &s.create("d").add<Recorder>(j, "d");
    // Disabled while the scene is still being built, before its enable step could run. That is why
    // the single d:enable counted further down must come from setEnabled(true).
    disabled->setEnabled(false);
    inactive = &s.create("i");
    inactive->add<Recorder>(j, "i");
    inactive->setActive(false);
  });
  w.step(3);
  EXPECT_EQ(count(j, "d:awake"), 1) << "a disabled behaviour on an active object still wakes";
  EXPECT_EQ(count(j, "d:start"), 0);
  EXPECT_EQ(count(j, "d:update"), 0);
  EXPECT_EQ(count(j, "i:awake"), 0) << "an inactive object does not wake";

  disabled->setEnabled(true);
  inactive->setActive(true);
  // Both setters act at once: the enable and awake entries are there before another frame runs,
  // while the start is left to the next step.
  EXPECT_EQ(count(j, "d:enable"), 1);
  EXPECT_EQ(count(j, "i:awake"), 1);
  w.step();
  EXPECT_EQ(count(j, "d:start"), 1);
  EXPECT_EQ(count(j, "d:update"), 1);
  EXPECT_EQ(count(j, "i:update"), 1);

  inactive->setActive(false);
  EXPECT_EQ(count(j, "i:disable"), 1);
  w.step();
  // Still the one update from the frame before, so the step after setActive(false) passed the
  // object over.
  EXPECT_EQ(count(j, "i:update"), 1);
}

TEST(Lifecycle, ParentActivationCascadesToChildren) {
  Journal j;  // outlives the world: teardown still writes to it
  TestWorld w;
  GameObject* parent = nullptr;
  GameObject* child = nullptr;
  w.load("t", [&](Scene& s) {
    parent = &s.create("p");
    child = &s.create("c", parent);
    child->add<Recorder>(j, "c");
  });
  parent->setActive(false);
  // The child's own flag is untouched; only the state worked out through its parents changes.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  EXPECT_EQ(count(j, "c:disable"), 1);
  EXPECT_EQ(w.engine.find("c"), nullptr) << "find skips inactive objects";
  EXPECT_EQ(w.engine.scene()->findIncludingInactive("c"), child);
  parent->setActive(true);
  // One enable comes from the load and one from switching the parent back on.
  EXPECT_EQ(count(j, "c:enable"), 2);
}

TEST(Lifecycle, DestroyIsDeferredToTheEndOfTheFrameAndTakesChildren) {
  Journal j;  // outlives the world: teardown still writes to it
  TestWorld w;
  GameObject* parent = nullptr;
  w.load("t", [&](Scene& s) {
    parent = &s.create("p");
    parent->add<Recorder>(j, "p");
    s.create("c", parent).add<Recorder>(j, "c");
  });
  w.step();
  // The ref can be tested after the object is gone, which the raw pointer cannot.
  ObjectRef ref(parent);
  w.engine.scene()->destroy(*parent);
  EXPECT_TRUE(ref) << "still there until the end of the frame";
  // destroy was called between frames, so the object lives through this whole step and leaves at
  // its end.
  w.step();
  EXPECT_FALSE(ref);
  EXPECT_EQ(count(j, "p:destroy"), 1);
  EXPECT_EQ(count(j, "c:destroy"), 1);
  EXPECT_EQ(w.engine.scene()->findIncludingInactive("c"), nullptr);
  EXPECT_EQ(w.engine.scene()->behaviourCount(), 0u);
}

TEST(Lifecycle, DestroyAfterADelayWaitsScaledTime) {
  Journal j;  // outlives the world: teardown still writes to it
  TestWorld w;
  GameObject* o = nullptr;
  w.load("t", [&](Scene& s) { o = &s.create("o"); });
  ObjectRef ref(o);
  w.engine.scene()->destroy(*o, 0.5);
  // 0.45 is short of the 0.5 delay, and the further 0.1 makes 0.55, just past it. The margins
  // leave room for whole frames.
  w.run(0.45);
  EXPECT_TRUE(ref);
  w.run(0.1);
  EXPECT_FALSE(ref);
}

TEST(Lifecycle, DestroyNowTakesTheObjectOutAtOnce) {
  Journal j;  // outlives the world: teardown still writes to it
  TestWorld w;
  GameObject* o = nullptr;
  w.load("t", [&](Scene& s) { (o = &s.create("o"))->add<Recorder>(j, "o"); });
  ObjectRef ref(o);
  w.engine.scene()->destroyNow(*o);
  EXPECT_FALSE(ref);
  // No step has run since destroyNow, so both closing calls were made inside it, before it
  // returned.
  EXPECT_EQ(count(j, "o:disable"), 1);
  EXPECT_EQ(count(j, "o:destroy"), 1);
  w.step();
  EXPECT_EQ(count(j, "o:update"), 0);
}

}  // namespace
}  // namespace qv::test
