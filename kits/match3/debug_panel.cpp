// The developer panel.
#include "kits/match3/debug_panel.h"

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/ui/ui_text.h"

namespace m3 {

// Gates the developer tools by a setting, and keeps the panel's actions and logged values in the
// order they were first added. Actions are found by caption and can be run from code as well as
// from the button that makeButton builds; values are found by name and group together. update()
// rebuilds the text from the stored values each time.
bool DebugPanel::allowed(const qv::Engine& engine) {
  std::string v = engine.settings().get(kSetting);
  return v == "on" || v == "1" || v == "true" || v == "yes";
}

const qv::MessageTable& DebugPanel::messages() const {
  static const auto table = qv::MessageTable::make<DebugPanel>({
      {"Toggle", &DebugPanel::Toggle},
  });
  return table;
}

void DebugPanel::addAction(const std::string& caption, std::function<void()> action) {
  for (const Action& a : actions_)
    if (a.caption == caption) return;
  // Stores a copy first, because the next line moves the action into the button.
  actions_.push_back({caption, action});
  // Without a makeButton the action is still registered and run() finds it.
  if (makeButton) makeButton(gameObject(), caption, std::move(action));
}

bool DebugPanel::run(const std::string& caption) {
  for (const Action& a : actions_)
    if (a.caption == caption) {
      log("match-three: developer action " + caption);
      // An empty action does nothing but still counts as found.
      if (a.run) a.run();
      return true;
    }
  return false;
}

void DebugPanel::logValue(const std::string& name, const std::string& group, const std::string& value) {
  for (Value& v : values_)
    if (v.name == name && v.group == group) {
      // Overwritten in place, so a line keeps its position while its value changes.
      v.value = value;
      return;
    }
  values_.push_back({name, group, value});
}

std::string DebugPanel::valuesLines() const {
  std::string out;
  for (const Value& v : values_) out += (out.empty() ? "" : "\n") + v.group + ": " + v.name + " " + v.value;
  return out;
}

void DebugPanel::update() {
  if (valuesText) valuesText->text = valuesLines();
}

void DebugPanel::Toggle() { gameObject().setActive(!gameObject().activeSelf()); }

}  // namespace m3
