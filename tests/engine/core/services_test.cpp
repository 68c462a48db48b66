// Per-engine services: made once on first use, one per engine, safe to ask for from a system's hook, and gone
// with the engine in the reverse order they were made.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_world.h"

namespace qv::test {
namespace {

std::vector<std::string>* gone = nullptr;  // the test's own record of destructions, set for one test at a time

struct Plain {
  int value = 0;
};

struct Library {
  explicit Library(Engine& e) : engine(&e) {}
  ~Library() {
    if (gone) gone->push_back("Library");
  }
  Engine* engine;
};

struct Folder {
  explicit Folder(std::string p) : path(std::move(p)) {}
  ~Folder() {
    if (gone) gone->push_back("Folder " + path);
  }
  std::string path;
};

TEST(Services, AreMadeOnFirstUseOncePerEngine) {
  TestWorld a, b;
  EXPECT_EQ(a.engine.findService<Plain>(), nullptr);
  a.engine.service<Plain>().value = 7;
  EXPECT_EQ(a.engine.service<Plain>().value, 7) << "the same one every time";
  EXPECT_EQ(&a.engine.service<Plain>(), a.engine.findService<Plain>());
  EXPECT_EQ(b.engine.service<Plain>().value, 0) << "another engine has its own";
  EXPECT_EQ(a.engine.service<Library>().engine, &a.engine) << "made with its engine when it takes one";
  EXPECT_EQ(a.engine.emplaceService<Folder>("first").path, "first");
  EXPECT_EQ(a.engine.emplaceService<Folder>("second").path, "first") << "an existing service is kept";
}

TEST(Services, GoWithTheirEngineLastMadeFirst) {
  std::vector<std::string> record;
  gone = &record;
  {
    TestWorld w;
    w.engine.emplaceService<Folder>("speech");
    w.engine.service<Library>();
  }
  gone = nullptr;
  EXPECT_EQ(record, (std::vector<std::string>{"Library", "Folder speech"}));
}

// A system that asks for a service for the first time from inside its frame hook, while the engine walks its
// systems: a service never joins that list, so nothing the walk holds is invalidated.
class AsksInItsHook : public System {
 public:
  explicit AsksInItsHook(Engine& e) : engine_(e) {}
  void beginFrame() override { ++engine_.service<Plain>().value; }
  void endOfFrame() override { engine_.service<Library>(); }

 private:
  Engine& engine_;
};

TEST(Services, MayBeAskedForFromInsideASystemsHook) {
  TestWorld w;
  for (int i = 0; i < 4; ++i) w.engine.addSystem(std::make_unique<AsksInItsHook>(w.engine));
  w.load("s", [](Scene&) {});
  w.step(3);
  EXPECT_EQ(w.engine.service<Plain>().value, 12);
  EXPECT_NE(w.engine.findService<Library>(), nullptr);
}

}  // namespace
}  // namespace qv::test
