// libFuzzer target: any text as an automation script, one command a line, run on a fresh headless engine with
// the standard systems and a small scene of buttons, a toggle, a field, a collider and a message-answering
// controller. Each line either succeeds or prints exactly one "error: line N: ..." line, and each query that
// succeeds prints exactly one line.
//
// Limits that keep one input short (they skip lines; they hide no fault of the runner):
//  - at most kMaxLines command lines and kMaxFrames frames per input: a line whose wait, frames or hold would
//    run past the frame budget is skipped, since a script may rightly ask for an hour of frames;
//  - screenshot lines are skipped: they write a file wherever the script says.
#include <charconv>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/automation/script_runner.h"
#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/camera.h"
#include "engine/runtime/standard_systems.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_button.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_input_field.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "engine/ui/ui_toggle.h"
#include "engine/web/fake_transport.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/support/test_world.h"

namespace {

constexpr int kMaxLines = 48;
constexpr double kMaxFrames = 240;

using qv::fuzz::check;

// Answers one message of every argument kind, each touching the engine the way game code does.
class Controller : public qv::Behaviour {
 public:
  const qv::MessageTable& messages() const override {
    static const auto table = qv::MessageTable::make<Controller>({
        {"Add", &Controller::Add},
        {"Scale", &Controller::Scale},
        {"Show", &Controller::Show},
        {"Say", &Controller::Say},
        {"Go", &Controller::Go},
        {"Destroy", &Controller::Destroy},
        {"Later", &Controller::Later},
        {"Spawn", &Controller::Spawn},
    });
    return table;
  }
  void Add(int n) { engine().store().setInt("score", engine().store().getInt("score") + n); }
  void Scale(float s) { engine().setTimeScale(s); }
  void Show(bool on) {
    if (qv::GameObject* o = scene().findIncludingInactive("Hidden")) o->setActive(on);
  }
  void Say(const std::string& text) { log(text); }
  void Go(const std::string& sceneName) { engine().loadScene(sceneName); }
  void Destroy(qv::GameObject* o) {
    if (o) scene().destroy(*o);
  }
  void Later() { startRoutine(Delayed()); }
  void Spawn() { scene().create("Spawned").add<Controller>(); }

 private:
  qv::Routine Delayed() {
    co_await qv::WaitSeconds{0.5};
    engine().store().setString("later", "done");
  }
};

qv::GameObject& element(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec2 pos) {
  qv::GameObject& o = s.create(name, &parent);
  o.add<qv::UiRect>().place({0.5f, 0.5f}, pos, {120, 40});
  o.add<qv::UiImage>();
  return o;
}

void buildMain(qv::Scene& s) {
  s.create("Controller").add<Controller>();
  s.create("Hidden").setActive(false);
  qv::GameObject& cam = s.create("Main Camera");
  cam.setTag("MainCamera");
  cam.add<qv::Camera>();
  cam.transform().setPosition({0, 0, -10});
  s.create("Box").add<qv::BoxCollider>();

  qv::GameObject& canvas = s.create("Canvas");
  canvas.add<qv::Canvas>();
  qv::UiButton& next = element(s, "Next", canvas, {0, 200}).add<qv::UiButton>();
  next.onClick.add([&s](qv::UiButton&) { s.engine().loadScene("second"); });
  qv::GameObject& gone = element(s, "Gone", canvas, {0, 100});
  gone.add<qv::UiButton>().onClick.add([&s, &gone](qv::UiButton&) { s.destroy(gone); });
  element(s, "Switch", canvas, {0, 0}).add<qv::UiToggle>(false);
  element(s, "Field", canvas, {0, -100}).add<qv::UiInputField>().setCharacterLimit(12);
  element(s, "Label", canvas, {0, -200}).add<qv::UiText>("hola");
}

void buildSecond(qv::Scene& s) {
  s.create("Controller").add<Controller>();
  qv::GameObject& canvas = s.create("Canvas");
  canvas.add<qv::Canvas>();
  qv::UiButton& back = element(s, "Back", canvas, {0, 0}).add<qv::UiButton>();
  back.onClick.add([&s](qv::UiButton&) { s.engine().loadScene("main"); });
}

struct World {
  World() : w(qv::EngineConfig{}) {
    w.platform.setScreen({320, 240}, 96.0f);
    qv::StandardBackends backends;
    backends.web = std::make_unique<qv::FakeTransport>();
    qv::installStandardSystems(w.engine, std::move(backends));
    w.engine.registerScene("main", buildMain);
    w.engine.registerScene("second", buildSecond);
    w.engine.loadSceneNow("main");
    w.engine.frame(1.0 / 60.0);
  }
  qv::test::TestWorld w;
};

double number(const std::string& text) {
  double v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  return ec == std::errc() && ptr == text.data() + text.size() ? v : 0;
}

// About how many frames the line runs, judged the way the runner reads it; screenshots count as too many.
double framesOf(const std::vector<std::string>& words, double step) {
  const std::string& verb = words[0];
  auto arg = [&words](size_t i) { return i < words.size() ? number(words[i]) : 0.0; };
  if (verb == "wait") return std::fabs(arg(1)) / step;
  if (verb == "frames") return std::fabs(arg(1));
  if (verb == "hold") return std::fabs(arg(2)) / step + 2;
  if (verb == "screenshot") return kMaxFrames + 1;
  return 2;
}

size_t countLines(const std::string& text) {
  size_t n = 0;
  for (char c : text) n += c == '\n';
  return n;
}

// Queries print one line; expect prints nothing when it holds.
bool isQuery(const std::string& verb) {
  const qv::ScriptRunner::Verb* v = qv::ScriptRunner::findVerb(verb);
  return v && v->kind == qv::ScriptRunner::Kind::Query;
}

// The runner's own trimming; blank lines and comments come back empty.
std::string command(const std::string& line) {
  size_t b = line.find_first_not_of(" \t\r\n");
  if (b == std::string::npos || line[b] == '#') return {};
  size_t e = line.find_last_not_of(" \t\r\n");
  return line.substr(b, e - b + 1);
}

bool lastLineIsError(const std::string& printed) {
  size_t start = printed.size() < 2 ? 0 : printed.rfind('\n', printed.size() - 2);
  start = start == std::string::npos ? 0 : start + 1;
  return printed.compare(start, 12, "error: line ") == 0;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  World world;
  std::ostringstream out;
  qv::ScriptRunner runner(world.w.engine, qv::automationHooks(world.w.engine), out);

  std::istringstream script(std::string(reinterpret_cast<const char*>(data), size));
  std::string line;
  double frames = 0;
  int lines = 0;
  while (!runner.finished() && lines < kMaxLines && std::getline(script, line)) {
    std::vector<std::string> words = qv::splitWords(command(line));
    if (words.empty()) continue;
    double cost = framesOf(words, runner.frameStep());
    if (!(frames + cost <= kMaxFrames)) continue;
    frames += cost;
    ++lines;

    const size_t before = countLines(out.str());
    const bool ok = runner.runLine(line);
    const std::string printed = out.str();
    const size_t added = countLines(printed) - before;
    const bool printedRight = ok ? !isQuery(words[0]) || added == 1 : added == 1 && lastLineIsError(printed);
    if (!printedRight) std::fprintf(stderr, "line: %s\nprinted:\n%s", line.c_str(), printed.c_str());
    check(printedRight);
    if (!ok) break;  // a script stops at its first error
  }
  return 0;
}
