// The localisation table: every text of the match-three screens by key, in several languages, and the
// language they show in now. The texts come in a small text form:
//
//   # a comment
//   [English]
//   full = Full
//   targetdescription_Jelly = Clear {0} jelly tiles.
//   [Spanish]
//   full = Completas
//
// A "[Name]" line starts a language (its English name, as the system gives it: "English", "Spanish"); each
// "key = text" line under it gives one text ("\n" in a text is a line break). The first language is the
// table's fallback: a key missing in the current language shows its text there, and a key in no language
// shows as the key itself, so a missing text is visible but never blank.
#pragma once
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/ui_event.h"

namespace qv {
class Engine;
}

namespace m3 {

class Localisation {
 public:
  // The store key that remembers the player's choice between runs.
  static constexpr const char* kLanguageKey = "Localisation_language";

  Localisation() = default;
  explicit Localisation(qv::Engine& engine) : engine_(&engine) {}

  // Replaces the table with this text. On a fault the table is left as it was and the answer names the
  // line ("line 7: ..."); "" when it was read.
  std::string load(std::string_view text);

  const std::vector<std::string>& languages() const { return names_; }
  int language() const { return current_; }  // position in languages(), -1 while the table is empty
  std::string languageName() const { return current_ < 0 ? std::string() : names_[static_cast<size_t>(current_)]; }

  // Shows the texts of another language. False (nothing changes) for a position or name the table lacks.
  // A change is announced, and remembered in the store when the table belongs to an engine.
  bool learnLanguage(int position);
  bool learnLanguage(std::string_view name);
  // The language to start in: the one the player chose before, else the system's, else the first. The
  // start itself is no choice of the player's: nothing is stored.
  void learnStartLanguage();  // the stored choice and the platform's language
  void learnStartLanguage(std::string_view chosen, std::string_view system);

  std::string get(std::string_view key) const;
  bool has(std::string_view key) const;  // in the current language itself
  // Keys of `required` that some language lacks, as "Spanish: full".
  std::vector<std::string> missing(const std::vector<std::string>& required) const;

  qv::UiEvent<> onLanguageChanged;

 private:
  qv::Engine* engine_ = nullptr;
  std::vector<std::string> names_;
  std::vector<std::map<std::string, std::string, std::less<>>> texts_;
  int current_ = -1;
};

}  // namespace m3
