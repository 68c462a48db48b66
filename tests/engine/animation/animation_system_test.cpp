// The animation system: stepping order, enabled and active checks, unscaled time, clones, destroys and reloads.
#include <gtest/gtest.h>

#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "tests/engine/animation/animation_fixture.h"

namespace qv::test {
namespace {

// Builds the controller and the dancers used to check when the animation system steps its
// components. The beat state comes first and is therefore the default; it loops over one second,
// moves the child "Body" from x 0 to 1 and sends Ping at 0.5 s, so its time can be read from the
// body and from the messages heard. Nothing reads "flag" in a transition; together with the still
// state it gives a clone something it must not inherit.
std::shared_ptr<AnimatorController> beatController() {
  auto clip = makeClip("beat", 1.0f, {{"Body", "localPosition.x", Curve::linear(0, 0, 1, 1)}}, WrapMode::Loop);
  clip->addEvent(0.5f, "Ping");
  auto c = std::make_shared<AnimatorController>();
  c->addBool("flag");
  c->layer(0).addState("beat", clip);
  c->layer(0).addState("still", holdClip("still", "Body", "localPosition.x", -1.0f));
  return c;
}

// The dancers write to one shared journal, each line led by the dancer's name, so the journal
// shows the order in which they were stepped.
struct SystemFixture : ::testing::Test {
  AnimWorld aw;
  std::shared_ptr<AnimatorController> controller = beatController();
  std::vector<std::string> journal;

  GameObject& dancer(Scene& s, const std::string& name) {
    GameObject& o = s.create(name);
    s.create("Body", &o);
    o.add<Animator>(controller);
    // The name is copied into the hook because the hook outlives this call.
    o.add<EventLog>().onHeard = [this, name](const std::string& line) { journal.push_back(name + " " + line); };
    return o;
  }
  AnimationSystem& system() { return *aw.w.engine.system<AnimationSystem>(); }
};

TEST_F(SystemFixture, ComponentsStepInTheOrderTheyCameAndClonesFollow) {
  GameObject* a = nullptr;
  aw.w.load("t", [&](Scene& s) {
    a = &dancer(s, "a");
    dancer(s, "b");
  });
  // Cloned before the first frame, so the three run in step and reach 0.5 s in the same frame; the
  // journal order is then the stepping order.
  GameObject& c = aw.w.engine.scene()->clone(*a);
  c.setName("c");
  c.add<EventLog>().onHeard = [this](const std::string& line) { journal.push_back("c " + line); };
  EXPECT_EQ(system().count(), 3u);
  aw.w.step(31);
  EXPECT_EQ(journal, (std::vector<std::string>{"a Ping", "b Ping", "c Ping"}));
}

TEST_F(SystemFixture, DisabledComponentsAndInactiveObjectsAreNotStepped) {
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  aw.w.load("t", [&](Scene& s) {
    a = &dancer(s, "a");
    b = &dancer(s, "b");
  });
  Animator* animA = a->get<Animator>();
  Animator* animB = b->get<Animator>();
  aw.w.step(6);
  // One is stopped through its component, the other through its object. Time spent switched off is
  // not made up: 6 + 30 frames give 0.6, where 66 would give 1.1.
  animA->setEnabled(false);
  b->setActive(false);
  aw.w.step(30);
  EXPECT_NEAR(animA->normalizedTime(0), 0.1f, 1e-4f);
  EXPECT_NEAR(animB->normalizedTime(0), 0.1f, 1e-4f);
  EXPECT_TRUE(journal.empty());
  animA->setEnabled(true);
  b->setActive(true);
  aw.w.step(30);
  EXPECT_NEAR(animA->normalizedTime(0), 0.6f, 1e-4f) << "they carry on where they stopped";
  EXPECT_EQ(journal, (std::vector<std::string>{"a Ping", "b Ping"}));
}

TEST_F(SystemFixture, UnscaledComponentsMoveWhileTheGameIsPaused) {
  GameObject* a = nullptr;
  GameObject* b = nullptr;
  aw.w.load("t", [&](Scene& s) {
    a = &dancer(s, "menu");
    b = &dancer(s, "world");
  });
  a->get<Animator>()->setUsesUnscaledTime(true);
  // A scale of 0 stops scaled time entirely, so the second dancer must stay at exactly 0 while the
  // first gains 30/60.
  aw.w.engine.setTimeScale(0.0f);
  aw.w.step(30);
  EXPECT_NEAR(a->get<Animator>()->normalizedTime(0), 0.5f, 1e-4f);
  EXPECT_EQ(b->get<Animator>()->normalizedTime(0), 0.0f);
}

TEST_F(SystemFixture, ACloneSharesTheControllerButNotTheState) {
  GameObject* a = nullptr;
  aw.w.load("t", [&](Scene& s) {
    a = &dancer(s, "a");
    Animation& player = a->add<Animation>();
    player.addClip(holdClip("grow", "", "localScale.z", 3.0f, 1.0f, WrapMode::Loop));
    player.setDefaultClip("grow");
  });
  Animator* original = a->get<Animator>();
  // Change the parameter and the state before cloning, so that a clone which copied them would
  // show it.
  original->setBool("flag", true);
  original->play("still");
  GameObject& copy = aw.w.engine.scene()->clone(*a);
  Animator* cloned = copy.get<Animator>();
  ASSERT_NE(cloned, nullptr);
  EXPECT_EQ(cloned->controller(), original->controller());
  EXPECT_FALSE(cloned->getBool("flag"));
  EXPECT_EQ(cloned->currentState(0), "beat");
  ASSERT_NE(copy.get<Animation>(), nullptr);
  EXPECT_EQ(copy.get<Animation>()->clipNames(), (std::vector<std::string>{"grow"}));
  aw.w.step(15);
  EXPECT_EQ(a->transform().find("Body")->localPosition().x, -1.0f);
  EXPECT_NEAR(copy.transform().find("Body")->localPosition().x, 0.25f, 1e-4f) << "the clone moves its own body";
  // The clone's player started its default clip by itself; nobody called play() on it.
  EXPECT_EQ(copy.transform().localScale().z, 3.0f);
}

TEST_F(SystemFixture, DestroyedObjectsAndUnloadedScenesLeaveTheSystem) {
  GameObject* a = nullptr;
  aw.w.load("t", [&](Scene& s) {
    a = &dancer(s, "a");
    dancer(s, "b");
  });
  EXPECT_EQ(system().count(), 2u);
  aw.w.engine.scene()->destroy(*a);
  // The count is taken a frame after destroy().
  aw.w.step(1);
  EXPECT_EQ(system().count(), 1u);
  aw.w.load("other", [&](Scene& s) { dancer(s, "c"); });
  EXPECT_EQ(system().count(), 1u);
  aw.w.step(31);
  // Dancer b had a single frame before its scene was replaced, so a Ping from it here would mean
  // it was still being stepped.
  EXPECT_EQ(journal, (std::vector<std::string>{"c Ping"}));
}

// Uses a plain TestWorld, which does not install the system. The exact 0.5 after the step by hand
// also shows that the three engine frames before it moved nothing.
TEST(AnimationSystemMissing, ComponentsWithoutTheSystemSaySo) {
  TestWorld w;
  Animator* anim = nullptr;
  w.load("t", [&](Scene& s) { anim = &s.create("lonely").add<Animator>(beatController()); });
  w.step(3);
  EXPECT_TRUE(w.engine.log().contains("animation on 'lonely': the engine has no animation system"));
  anim->step(0.5f);  // can still be stepped by hand
  EXPECT_NEAR(anim->normalizedTime(0), 0.5f, 1e-5f);
}

}  // namespace
}  // namespace qv::test
