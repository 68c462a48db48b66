// The automation interface: a script of one command a line that drives the engine and prints queries.
//
// Every verb is one row of the runner's table (name, usage, what it does, its handler): `--help-script` prints
// it and README's table is checked against it. Input verbs (tap, hold, pointer, key, tilt) feed the platform
// and run the frames they need; direct verbs (click, toggle, type, send, set, save, seed, step, clock, pause,
// resume) act at once, between frames. Queries print exactly one `key=value` line each. Any error prints one
// "error: ..." line and stops the script with failure.
#pragma once
#include <cstdint>
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

namespace qv {

class Engine;
class GameObject;

// What the runner cannot do with the core alone; wired by the runtime from the UI, physics and render systems.
// The acting hooks answer an empty string on success, else the reason they could not act.
struct AutomationHooks {
  std::function<std::optional<glm::vec2>(GameObject&)> screenPoint;  // where a tap on the object lands
  std::function<std::string(GameObject&)> click;                     // a UI button or toggle
  std::function<std::string(GameObject&, bool)> setToggle;
  std::function<std::string(GameObject&, const std::string&)> type;  // into an input field
  std::function<std::optional<std::string>(GameObject&)> text;       // shown on the element or its first text child
  std::function<std::string(const std::string&)> screenshot;         // captured at the end of the next frame
  // Why the run has to stop now (a termination signal), else empty. Checked between frames and lines.
  std::function<std::string()> interrupted;
};

class ScriptRunner {
 public:
  using Args = std::vector<std::string>;
  // What a query shows: printed as "label=value"; expect compares the value.
  struct Shown {
    std::string label;
    std::string value;
  };
  struct Call {
    const Args& args;         // the words after the verb
    const std::string& line;  // the whole trimmed line, for verbs that take the rest of it as typed
  };
  enum class Kind {
    Action,   // prints nothing when it works
    Query,    // prints one line; usable in expect
    Listing,  // prints a line per item, maybe none (log)
  };
  struct Verb {
    std::string_view name;
    std::string_view usage;    // the verb with its arguments, as --help-script and README show it
    std::string_view summary;  // what it does
    Kind kind = Kind::Action;
    // Queries in expect: the words they take before the expected value, and whether one more optional word
    // (a layer or slot number) may follow them.
    int expectWords = 0;
    bool optionalNumber = false;
    bool (ScriptRunner::*act)(const Call&) = nullptr;                 // actions and listings
    std::optional<Shown> (ScriptRunner::*ask)(const Call&) = nullptr;  // queries
  };

  ScriptRunner(Engine& engine, AutomationHooks hooks, std::ostream& out);

  // Every verb, in the order --help-script and README list them.
  static std::span<const Verb> verbs();
  static const Verb* findVerb(std::string_view name);
  // The verbs for a terminal (--help-script) and as README's markdown table.
  static std::string helpText();
  static std::string markdownTable();

  // Runs every line; returns false after the first error (already printed).
  bool run(std::istream& script);
  // One line; false on an error. Sets finished() after "quit".
  bool runLine(const std::string& line);
  bool finished() const { return finished_; }
  int lineNumber() const { return lineNumber_; }

  double frameStep() const { return step_; }
  // Runs n frames of the fixed step (fewer when the app quits or the run is interrupted).
  void frames(int64_t n);

  // The shortest and longest frame step `step` takes.
  static constexpr double kMinStep = 0.001;
  static constexpr double kMaxStep = 1.0;

 private:
  bool fail(const std::string& message);
  bool dispatch(const Verb& verb, const Args& args, const std::string& line);
  GameObject* findObject(const std::string& name, bool activeOnly);
  GameObject* requireObject(const std::string& name, bool activeOnly);
  bool tapAt(GameObject& obj, double holdSeconds);
  bool interrupted();

  // Actions.
  bool doLoad(const Call& c);
  bool doWait(const Call& c);
  bool doFrames(const Call& c);
  bool doStep(const Call& c);
  bool doSeed(const Call& c);
  bool doTap(const Call& c);
  bool doHold(const Call& c);
  bool doDrag(const Call& c);
  bool doPointer(const Call& c);
  bool doWheel(const Call& c);
  bool doClick(const Call& c);
  bool doToggle(const Call& c);
  bool doType(const Call& c);
  bool doKey(const Call& c);
  bool doTilt(const Call& c);
  bool doSend(const Call& c);
  bool doSet(const Call& c);
  bool doSave(const Call& c);
  bool doClock(const Call& c);
  bool doPause(const Call& c);
  bool doResume(const Call& c);
  bool doScreenshot(const Call& c);
  bool doQuit(const Call& c);
  bool doExpect(const Call& c);
  bool doLog(const Call& c);
  // Queries.
  std::optional<Shown> askGet(const Call& c);
  std::optional<Shown> askScene(const Call& c);
  std::optional<Shown> askText(const Call& c);
  std::optional<Shown> askActive(const Call& c);
  std::optional<Shown> askPos(const Call& c);
  std::optional<Shown> askAngles(const Call& c);
  std::optional<Shown> askScale(const Call& c);
  std::optional<Shown> askState(const Call& c);
  std::optional<Shown> askTexture(const Call& c);
  std::optional<Shown> askEmitting(const Call& c);
  std::optional<Shown> askFile(const Call& c);
  std::optional<Shown> askWallClock(const Call& c);
  std::optional<Shown> askLocalTime(const Call& c);
  std::optional<Shown> askLanguage(const Call& c);

  Engine& engine_;
  AutomationHooks hooks_;
  std::ostream& out_;
  double step_ = 1.0 / 60.0;
  bool finished_ = false;
  int lineNumber_ = 0;
};

// Splits a line into words; double quotes group words ("a b"), and `rest` gets the text after the n-th word.
std::vector<std::string> splitWords(const std::string& line);
std::string restAfterWords(const std::string& line, size_t n);

}  // namespace qv
