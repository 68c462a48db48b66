// The automation interface: a script of one command a line that drives the engine and prints queries.
//
// Input verbs (tap, hold, pointer, key, tilt) feed the platform and run the frames they need; direct verbs
// (click, toggle, type, send, set, save, seed, step, pause, resume) act at once, between frames. Queries
// print exactly one line each. Any error prints one "error: ..." line and stops the script with failure.
#pragma once
#include <functional>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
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
};

class ScriptRunner {
 public:
  ScriptRunner(Engine& engine, AutomationHooks hooks, std::ostream& out);

  // Runs every line; returns false after the first error (already printed).
  bool run(std::istream& script);
  // One line; false on an error. Sets finished() after "quit".
  bool runLine(const std::string& line);
  bool finished() const { return finished_; }
  int lineNumber() const { return lineNumber_; }

  double frameStep() const { return step_; }
  // Runs n frames of the fixed step.
  void frames(int n);

 private:
  using Args = std::vector<std::string>;
  bool fail(const std::string& message);
  bool dispatch(const std::string& verb, const Args& args, const std::string& rest);
  std::optional<std::string> query(const std::string& verb, const Args& args, const std::string& rest,
                                   std::string& shown);
  GameObject* findObject(const std::string& name, bool activeOnly);
  bool tapAt(GameObject& obj, double holdSeconds);
  bool doExpect(const Args& args, const std::string& rest);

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
