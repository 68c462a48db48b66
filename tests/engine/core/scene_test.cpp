// The scene list, loads at the end of the frame, kept objects, cloning and finding.
#include <gtest/gtest.h>

#include "tests/engine/core/recorder.h"
#include "tests/support/test_world.h"

namespace qv::test {
namespace {

// Asks for a load from its update and records what it sees afterwards in the same frame.
class Loader : public Behaviour {
 public:
  Loader(std::string target, std::vector<std::string>& seen) : target_(std::move(target)), seen_(seen) {}
  void update() override {
    // Each Loader asks once. Loading its scene again builds a new Loader, which would ask again in
    // its own first update.
    if (done_) return;
    done_ = true;
    // This only notes the request. The scene must stay as it is for the rest of the frame, or the
    // behaviours still to be updated would be running in a scene already torn down.
    engine().loadScene(target_);
    seen_.push_back("after request: " + scene().name());
  }
  void lateUpdate() override { seen_.push_back("late in " + scene().name()); }

 private:
  std::string target_;
  // The list lives outside the behaviour, because the Loader goes away with its scene before the
  // test reads what it saw.
  std::vector<std::string>& seen_;
  bool done_ = false;
};

// Kept across loads; a later copy (same name, built by the next scene) destroys itself, as the ad manager does.
class Keeper : public Behaviour {
 public:
  Keeper(int& copies) : copies_(copies) {}
  void awake() override {
    // The first copy finds no other object of its name among the kept ones and goes on to keep
    // itself. A later copy finds the first and leaves without being counted.
    for (const auto& o : engine().keptScene().objects())
      if (o.get() != &gameObject() && o->name() == gameObject().name() && !o->isDestroyed()) {
        scene().destroy(gameObject());
        return;
      }
    // From here on the object belongs to the kept scene, where later copies look for it and where
    // loads do not remove it.
    engine().keep(gameObject());
    ++copies_;
  }
  int& copies_;
};

TEST(SceneList, LoadsByNameAndByIndexTakeEffectAtTheEndOfTheFrame) {
  std::vector<std::string> seen;
  TestWorld w;
  w.engine.registerScene("intro", [&](Scene& s) { s.create("title").add<Loader>("room", seen); });
  w.engine.registerScene("room", [&](Scene& s) { s.create("desk"); });
  w.engine.loadSceneNow("intro");
  // Indexes follow the order of registration: intro is 0 and room is 1.
  EXPECT_EQ(w.engine.sceneIndex("room"), 1);

  w.step();
  EXPECT_EQ(seen, (std::vector<std::string>{"after request: intro", "late in intro"}));
  EXPECT_EQ(w.engine.scene()->name(), "room");
  EXPECT_NE(w.engine.find("desk"), nullptr);
  EXPECT_EQ(w.engine.find("title"), nullptr);

  // The true result means the request was accepted, not that the scene has changed.
  EXPECT_TRUE(w.engine.loadScene(0));
  EXPECT_EQ(w.engine.scene()->name(), "room") << "not before the frame ends";
  w.step();
  EXPECT_EQ(w.engine.scene()->name(), "intro");
  EXPECT_EQ(w.engine.scene()->index(), 0);
}

TEST(SceneList, UnknownScenesAreRefusedWithALogLine) {
  // A plain EngineConfig makes the world lenient, so unknown scenes give false and a log line, not
  // an exception.
  TestWorld w(EngineConfig{});
  w.load("only", [](Scene&) {});
  EXPECT_FALSE(w.engine.loadScene("nowhere"));
  EXPECT_FALSE(w.engine.loadScene(7));
  EXPECT_TRUE(w.engine.log().contains("scene 'nowhere' is not in the scene list"));
  EXPECT_FALSE(w.engine.loadSceneNow("nowhere"));
  w.step();
  EXPECT_EQ(w.engine.scene()->name(), "only");
}

TEST(SceneList, UnknownScenesFailLoudlyInTestsAndNamesAreRegisteredOnce) {
  TestWorld w;
  w.load("only", [](Scene&) {});
  EXPECT_THROW(w.engine.loadScene("nowhere"), std::logic_error);
  EXPECT_THROW(w.engine.loadScene(7), std::logic_error);
  EXPECT_FALSE(w.engine.loadSceneNow("nowhere")) << "the automation asks with typed names: a plain refusal";
  EXPECT_THROW(w.engine.registerScene("only", [](Scene&) {}), std::logic_error);
  // The refused second registration left the list as it was, with one entry.
  EXPECT_EQ(w.engine.sceneNames(), std::vector<std::string>{"only"});
}

TEST(SceneList, TheSceneClockRestartsOnLoad) {
  TestWorld w;
  w.engine.registerScene("a", [](Scene&) {});
  w.engine.registerScene("b", [](Scene&) {});
  w.engine.loadSceneNow("a");
  w.run(2.0);
  EXPECT_EQ(w.engine.time().wholeSecondsSinceLevelLoad(), 2);
  w.engine.loadScene("b");
  // The load takes effect at the end of this step, so the scene clock starts from zero for the run
  // that follows.
  w.step();
  w.run(0.5);
  // About half a second in the new scene is 0 whole seconds, while the overall clock below has
  // kept its 2.0 and gone on.
  EXPECT_EQ(w.engine.time().wholeSecondsSinceLevelLoad(), 0);
  EXPECT_GT(w.engine.time().time, 2.4);
}

TEST(KeptObjects, AKeptObjectSurvivesLoadsAndALaterCopyDestroysItself) {
  int copies = 0;
  Journal j;
  TestWorld w;
  // Both scenes use the same builder, so each load makes another object of the same name and sets
  // off the check in Keeper.
  auto build = [&](Scene& s) {
    GameObject& ads = s.create("publicidad");
    ads.add<Keeper>(copies);
    ads.add<Recorder>(j, "ads");
  };
  w.engine.registerScene("a", build);
  w.engine.registerScene("b", build);
  w.engine.loadSceneNow("a");
  GameObject* first = w.engine.find("publicidad");
  ASSERT_NE(first, nullptr);
  // The ref shows whether the first object itself survived; finding the name alone could mean a
  // newer copy.
  ObjectRef keep(first);

  w.engine.loadScene("b");
  // The first step ends with the load, and the second gives the copy's own deferred destroy a
  // frame to be carried out.
  w.step(2);
  w.engine.loadScene("a");
  w.step(2);
  EXPECT_EQ(copies, 1);
  ASSERT_TRUE(keep);
  EXPECT_EQ(w.engine.find("publicidad"), first) << "the later copies are gone";
  // There were two later loads, b and then a, and so two copies; the first object adds no destroy
  // entry.
  EXPECT_EQ(count(j, "ads:destroy"), 2) << "each later copy destroyed itself";
  int updatesBefore = count(j, "ads:update");
  w.step(3);
  EXPECT_GE(count(j, "ads:update") - updatesBefore, 3) << "the kept object keeps running";
}

class Counter : public Behaviour {
 public:
  Counter() = default;
  // The base is built afresh on purpose: only value is carried over, so the copy does not take the
  // original's owner or its place in the life cycle.
  Counter(const Counter& o) : Behaviour(), value(o.value) {}
  // Uses the copy constructor above, so a new field has to be added there too or clones will lose
  // it.
  std::unique_ptr<Component> clone() const override { return std::make_unique<Counter>(*this); }
  int value = 0;
};

TEST(Cloning, AClonedTemplateCopiesChildrenTransformsAndCloneableComponents) {
  TestWorld w;
  GameObject* tmpl = nullptr;
  w.load("t", [&](Scene& s) {
    tmpl = &s.create("card");
    tmpl->setTag("Card");
    tmpl->transform().setLocalPosition({1, 2, 3});
    tmpl->add<Counter>().value = 7;
    s.create("face", tmpl).transform().setLocalPosition({0, 0.5f, 0});
  });
  // Made after the load, in a running scene, so that the clone gets a new parent while keeping its
  // local position.
  GameObject* parent = &w.engine.scene()->create("table");
  GameObject& copy = w.engine.scene()->clone(*tmpl, parent);
  EXPECT_EQ(copy.name(), "card");
  EXPECT_EQ(copy.tag(), "Card");
  EXPECT_EQ(copy.transform().parent(), &parent->transform());
  EXPECT_EQ(copy.transform().localPosition(), glm::vec3(1, 2, 3));
  ASSERT_NE(copy.get<Counter>(), nullptr);
  EXPECT_EQ(copy.get<Counter>()->value, 7);
  EXPECT_TRUE(copy.get<Counter>()->awoken()) << "a copy in a running scene wakes at once";
  Transform* face = copy.transform().find("face");
  ASSERT_NE(face, nullptr);
  // The copy has a child of its own and does not share the template's.
  EXPECT_NE(face, tmpl->transform().find("face"));
  // The template stays in the scene as an ordinary object, so it is counted along with its copy.
  EXPECT_EQ(w.engine.scene()->findAllWithTag("Card").size(), 2u);
}

TEST(Finding, ByNameTagAndPath) {
  TestWorld w;
  w.load("t", [&](Scene& s) {
    GameObject& body = s.create("nirelle");
    GameObject& head = s.create("Head", &body);
    s.create("Hair", &head).setTag("Hair");
  });
  Scene& s = *w.engine.scene();
  GameObject* body = s.find("nirelle");
  ASSERT_NE(body, nullptr);
  // The path starts below the body itself and names one child per part: Head first, then Hair
  // inside it.
  ASSERT_NE(body->transform().find("Head/Hair"), nullptr);
  EXPECT_EQ(body->transform().find("Head/Nope"), nullptr);
  EXPECT_EQ(s.findWithTag("Hair")->name(), "Hair");
  EXPECT_EQ(s.findWithTag("Nope"), nullptr);
}

}  // namespace
}  // namespace qv::test

namespace qv::test {
namespace {

// A cache made on first use may add itself as a system from inside another system's hook.
struct LateCache : System {
  int frames = 0;
  void beginFrame() override { ++frames; }
};
struct Installer : System {
  Engine& engine;
  explicit Installer(Engine& e) : engine(e) {}
  void beginFrame() override {
    // Stops as soon as the lookup finds the new system, so later frames add nothing. The limit of
    // 20 keeps the loop finite if the lookup does not see it yet.
    for (int i = 0; i < 20 && !engine.system<LateCache>(); ++i) engine.addSystem(std::make_unique<LateCache>());
  }
};

TEST(Systems, ASystemAddedFromAHookStartsOnTheNextFrame) {
  TestWorld w;
  w.engine.addSystem(std::make_unique<Installer>(w.engine));
  w.load("t", [](Scene&) {});
  w.step();
  ASSERT_NE(w.engine.system<LateCache>(), nullptr);
  // Installed during this frame's round of beginFrame calls, the cache can already be found but
  // has not been called. The two steps below then give it exactly two calls.
  EXPECT_EQ(w.engine.system<LateCache>()->frames, 0);
  w.step(2);
  EXPECT_EQ(w.engine.system<LateCache>()->frames, 2);
}

}  // namespace
}  // namespace qv::test
