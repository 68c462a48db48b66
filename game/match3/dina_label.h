// The dynamic label: a text template whose "{key}" placeholders are filled from a table of named values
// ("words": the level, score, moves, time, targets, lives, next-life timer...), refreshed with every move,
// page, counter change and language switch (the kit's item-counter refresh), and on a timer when `update`
// is set.
#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/behaviour.h"

namespace qv {
class Engine;
class UiText;
}  // namespace qv

namespace game {

class DinaLabel : public qv::Behaviour {
 public:
  struct Mask {
    std::string key;    // the placeholder, written "{key}" in the template
    std::string value;  // the word that fills it
  };
  using Word = std::function<std::string(qv::Engine&)>;

  qv::UiText* label = nullptr;  // its own text element when not set
  bool localized = false;
  std::string key;    // template's localisation key (localized)
  std::string text;   // the template (not localized)
  bool update_ = false;
  float delay = 0.2f;
  float lastTime = 0.0f;
  std::vector<Mask> masks;

  // The 25 words by name, built once.
  static const std::map<std::string, Word>& words();
  // The localisation table's text for a key in the player's language.
  static std::string localize(qv::Engine& engine, const std::string& key);
  // The keys the labels need from the localisation table.
  static std::vector<std::string> RequriedLocalizationKeys();

  const qv::MessageTable& messages() const override;
  void awake() override;
  void onEnable() override;
  void onDisable() override;
  void update() override;
  void UpdateLabel();
  std::string GetText() { return localized ? localize(engine(), key) : text; }

 private:
  int subscription_ = 0;
};

}  // namespace game
