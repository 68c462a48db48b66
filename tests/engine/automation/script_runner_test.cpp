// The script runner: bounds of the verbs that run frames, the object queries and their errors, a run
// interrupted by a signal, and README's table of verbs against the runner's own.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "engine/animation/animator.h"
#include "engine/animation/animator_controller.h"
#include "engine/automation/script_runner.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/primitives.h"
#include "engine/runtime/standard_systems.h"
#include "engine/web/fake_transport.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

// Feeds small scripts to the script runner and compares what it prints, mostly character for
// character. A Runner sets up a headless engine with the fixture scene, and its run() passes the
// text through a new ScriptRunner, returns the output and leaves success or failure in `ok`.
// Engine state such as the clock, the frame count and the objects carries over from one run() to
// the next. The animator built here gives the state queries two layers to tell apart, by number or
// by name. The last test needs no engine and compares README's table with the runner's.
std::shared_ptr<AnimatorController> twoLayers() {
  auto c = std::make_shared<AnimatorController>();
  c->layer(0).addState("Idle", nullptr);
  c->addLayer("Face").addState("Smile", nullptr);
  return c;
}

// Each object serves certain queries: Plain lacks the components that others have, Cube has two
// material slots, and Button sits under Shelf so that paths have a parent to go through.
void buildFixture(Scene& s) {
  s.create("Plain");
  s.create("Dancer").add<Animator>(twoLayers());
  auto& cube = s.create("Cube").add<MeshRenderer>(primitives::cube());
  cube.setSharedMaterials({Material::create("a"), Material::create("b")});
  s.create("Sparks").add<ParticleEmitter>();
  GameObject& shelf = s.create("Shelf");
  s.create("Button", &shelf);
}

// Members are destroyed in reverse order, so the engine goes before the platform and the store it
// was given by reference. Keep `engine` below both.
struct Runner {
  Runner() {
    HeadlessConfig c = test::TestWorld::headlessConfig(dir.path());
    // The wall clock starts at 1000 s, which the expected clock output counts from.
    c.epoch = 1000.0;
    platform = std::make_unique<HeadlessPlatform>(c);
    engine = std::make_unique<Engine>(*platform, *store);
    engine->log().setConsole(false);
    StandardBackends b;
    // A fake transport takes the place of the web backend, so the tests need no network.
    b.web = std::make_unique<FakeTransport>();
    installStandardSystems(*engine, std::move(b));
    engine->registerScene("fixture", buildFixture);
    // Loads at once, so the fixture is there before the first script line without running a frame.
    engine->loadSceneNow("fixture");
    hooks = automationHooks(*engine);
  }
  // Runs the lines; what they printed.
  std::string run(const std::string& script) {
    std::ostringstream out;
    // A new runner for each call, so line numbers in errors start again at 1, while the engine
    // keeps its state.
    ScriptRunner runner(*engine, hooks, out);
    std::istringstream in(script);
    ok = runner.run(in);
    return out.str();
  }
  // Declared first and so removed last, after the platform that was configured with its path.
  test::TempDir dir;
  std::unique_ptr<Store> store = Store::inMemory();
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Engine> engine;
  AutomationHooks hooks;
  // Holds the result of the latest run() and is overwritten by the next.
  bool ok = false;
};

TEST(ScriptRunner, RefusesBadLinesWithOneErrorLine) {
  struct Case {
    const char* line;
    const char* error;  // after "error: line 1: "
  } cases[] = {
      // The frame step: a step too small would run no frame in a long wait, or overflow the frame count.
      {"step 1e-300", "usage: step SECONDS (0.001 to 1)"},
      {"step 1e-9", "usage: step SECONDS (0.001 to 1)"},
      {"step 0.0009", "usage: step SECONDS (0.001 to 1)"},
      {"step 1.5", "usage: step SECONDS (0.001 to 1)"},
      {"step nan", "usage: step SECONDS (0.001 to 1)"},
      {"frames -1", "usage: frames N"},
      {"frames 99999999999999999999", "usage: frames N"},
      {"wait 86401", "usage: wait SECONDS (0 to 86400)"},
      {"wait inf", "usage: wait SECONDS (0 to 86400)"},
      {"clock 60", "usage: clock +SECONDS|-SECONDS"},
      {"clock +", "usage: clock +SECONDS|-SECONDS"},
      {"clock +1e11", "usage: clock +SECONDS|-SECONDS (at most 1e10)"},
      {"clock -inf", "usage: clock +SECONDS|-SECONDS (at most 1e10)"},
      {"clock +nan", "usage: clock +SECONDS|-SECONDS (at most 1e10)"},
      {"state Plain", "'Plain' has no animator"},
      {"state Dancer 2", "'Dancer' has no animator layer '2'"},
      {"state Dancer Legs", "'Dancer' has no animator layer 'Legs'"},
      {"texture Plain", "'Plain' has no renderer, sprite or UI image"},
      {"texture Cube 2", "'Cube' has 2 material slot(s)"},
      {"emitting Plain", "'Plain' has no particle emitter"},
      {"pos Nobody", "no object named 'Nobody'"},
      {"pos Shelf/", "no object named 'Shelf/'"},
      {"pos /Button", "no object named '/Button'"},  // not a root
      {"expect state Dancer Walk", "expected state Dancer=Walk, got Idle"},
      {"expect state Dancer 1 Frown", "expected state Dancer 1=Frown, got Smile"},
      {"expect file", "usage: expect file PATH VALUE"},
      {"jump 3", "unknown verb 'jump' (--help-script lists them)"},
  };
  // Layers and slots count from 0, so 2 is the first number out of range both for Dancer's two
  // layers and for Cube's two materials.
  for (const Case& c : cases) {
    // A new fixture for each case, so no earlier line can affect it. The valid "scene" line that
    // follows must print nothing: the exact match shows that the script ends at its first error.
    Runner r;
    EXPECT_EQ(r.run(std::string(c.line) + "\nscene\n"), std::string("error: line 1: ") + c.error + "\n") << c.line;
    EXPECT_FALSE(r.ok) << c.line;
  }
}

TEST(ScriptRunner, ExpectNamesEveryQueryWhenGivenAnAction) {
  Runner r;
  std::string printed = r.run("expect frames 1\n");
  // Compares just the beginning of the list, so queries can be added after these without breaking
  // the test.
  EXPECT_NE(printed.find("expect works with a query (get, scene, text, active, pos"), std::string::npos) << printed;
}

// A wait becomes its length divided by the step: 10 / 0.001 = 10000 frames, with none lost or
// gained through rounding. In the last case 1 / 0.25 gives 4, and `frames 3` brings it to 7.
TEST(ScriptRunner, FrameCountsFollowTheStepAtItsBounds) {
  struct Case {
    const char* script;
    uint64_t frames;
  } cases[] = {
      {"step 0.001\nwait 10\n", 10000},
      {"step 1\nwait 86400\n", 86400},
      {"step 0.25\nwait 1\nframes 3\n", 7},
  };
  for (const Case& c : cases) {
    Runner r;
    // Taken as a starting point, so frames from the setup would not count.
    uint64_t before = r.engine->time().frameCount;
    r.run(c.script);
    EXPECT_EQ(r.engine->time().frameCount - before, c.frames) << c.script;
  }
}

TEST(ScriptRunner, TheWallClockRunsWithTheFramesAndMovesByClock) {
  // The clock goes from 1000 to 1001.5, printed as 1001. Adding a day gives 87401.5, which is
  // 00:16:41 on the second day. Taking off 1001.5 lands on exactly 86400, so the printed value
  // drops the fraction but the clock keeps it.
  Runner r;
  EXPECT_EQ(r.run("wallclock\nwait 1.5\nwallclock\nclock +86400\nlocaltime\nclock -1001.5\nwallclock\n"),
            "wallclock=1000\nwallclock=1001\nlocaltime=1970-01-02 00:16:41\nwallclock=86400\n");
  EXPECT_TRUE(r.ok);
}

TEST(ScriptRunner, PathsTellRepeatedNamesApartAndReachInactiveObjects) {
  Runner r;
  // A leading slash ties the path to a root object; both forms find the same button. The message
  // "Anything" has no receiver here, and sending it prints nothing and is no error.
  EXPECT_EQ(r.run("active Shelf/Button\nactive /Shelf/Button\nsend Shelf/Button Anything\n"),
            "active Shelf/Button=true\nactive /Shelf/Button=true\n");
  EXPECT_TRUE(r.ok);
  r.engine->scene()->findIncludingInactive("Shelf")->setActive(false);
  EXPECT_EQ(r.run("active Shelf/Button\ntap Shelf/Button\n"),
            "active Shelf/Button=false\nerror: line 2: no active object named 'Shelf/Button'\n");
}

TEST(ScriptRunner, ASignalStopsTheScriptWhereItIs) {
  Runner r;
  int checks = 0;
  // The runner asks this hook again and again while it works, and a signal name as the answer
  // stops it. Thirty checks pass and the 31st reports the signal.
  r.hooks.interrupted = [&checks] { return ++checks > 30 ? std::string("SIGTERM") : std::string(); };
  uint64_t before = r.engine->time().frameCount;
  EXPECT_EQ(r.run("wait 60\nscene\n"), "error: line 1: stopped: SIGTERM\n");
  EXPECT_FALSE(r.ok);
  // The wait must break off between frames, not run to its end and report the signal afterwards.
  EXPECT_LT(r.engine->time().frameCount - before, 60u) << "the frames stopped with the signal";
}

TEST(ScriptRunner, FileReportsSizeAndAPngsWidthAndHeight) {
  Runner r;
  std::filesystem::path png = r.dir.path() / "shot.png";
  std::filesystem::path text = r.dir.path() / "note.txt";
  std::filesystem::path broken = r.dir.path() / "broken.png";
  // The temporary stream closes at the end of the statement, so the text is on disk before the
  // script reads it.
  std::ofstream(text) << "hola";
  // A PNG header: signature, then IHDR with width 800 and height 480 (the rest does not matter to `file`).
  const unsigned char header[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R',
                                  0, 0, 0x03, 0x20, 0, 0, 0x01, 0xe0, 8, 6, 0, 0, 0};
  std::ofstream(png, std::ios::binary).write(reinterpret_cast<const char*>(header), sizeof header);
  // Twenty bytes reach the end of the width but leave out the height, so `file` must report just
  // the size and not half of the dimensions.
  std::ofstream(broken, std::ios::binary).write(reinterpret_cast<const char*>(header), 20);  // cut in the IHDR
  std::string script = "file " + png.string() + "\nfile " + text.string() + "\nfile " + broken.string() +
                       "\nfile " + r.dir.path().string() + "\nfile " + (r.dir.path() / "none").string() + "\n";
  EXPECT_EQ(r.run(script), "file " + png.string() + "=exists size=29 width=800 height=480\n" +
                               "file " + text.string() + "=exists size=4\n" +
                               "file " + broken.string() + "=exists size=20\n" +
                               "file " + r.dir.path().string() + "=exists, not a file\n" +
                               "file " + (r.dir.path() / "none").string() + "=absent\n");
}

// README's table of verbs is the runner's own: a verb added, renamed or reworded shows up here.
TEST(ScriptRunner, ReadmeListsEveryVerbAsTheRunnerDoes) {
  // The path is fixed when the tests are built, so the source tree has to be present when they
  // run.
  std::ifstream in(std::string(QV_SOURCE_DIR) + "/README.md");
  ASSERT_TRUE(in) << "README.md not found";
  std::string line, table;
  bool inTable = false;
  while (std::getline(in, line)) {
    // The heading must match exactly; if it were reworded, the table would stay empty and the
    // comparison would fail.
    if (line == "| verb | what it does |") inTable = true;
    // rfind with position 0 tests whether the line starts with a bar. The first line that does not
    // ends the table, so later tables in the file are left out.
    if (inTable && line.rfind("|", 0) != 0) break;
    if (inTable) table += line + "\n";
  }
  EXPECT_EQ(table, ScriptRunner::markdownTable())
      << "README.md's verb table differs from the runner's; paste this in its place:\n"
      << ScriptRunner::markdownTable();
}

}  // namespace
}  // namespace qv
