// The developer panel of the match-three screens: action buttons that game code registers by caption, and
// a log of named values by group (shown as "group: name value" lines). It exists only when the developer
// setting is on (`--set developer=on`); a player never meets it.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace qv {
class Engine;
class UiText;
}  // namespace qv

namespace m3 {

class DebugPanel : public qv::Behaviour {
 public:
  static constexpr const char* kSetting = "developer";
  // True when the engine's settings turn the developer tools on ("on", "1", "true" or "yes").
  static bool allowed(const qv::Engine& engine);

  // The game's button look: makes a button under this panel that runs `action` on click.
  using ButtonMaker = std::function<void(qv::GameObject& panel, const std::string& caption, std::function<void()> action)>;
  ButtonMaker makeButton;
  qv::UiText* valuesText = nullptr;  // where the value log shows

  struct Action {
    std::string caption;
    std::function<void()> run;
  };
  struct Value {
    std::string name, group, value;
  };

  const qv::MessageTable& messages() const override;
  void update() override;

  // A button; a caption already registered keeps its first action.
  void addAction(const std::string& caption, std::function<void()> run);
  // Runs the action of that caption; false when there is none.
  bool run(const std::string& caption);
  void logValue(const std::string& name, const std::string& group, const std::string& value);
  const std::vector<Action>& actions() const { return actions_; }
  const std::vector<Value>& values() const { return values_; }
  std::string valuesLines() const;
  void Toggle();

 private:
  std::vector<Action> actions_;
  std::vector<Value> values_;
};

}  // namespace m3
