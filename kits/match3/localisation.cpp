// Reading the table's text form and choosing a language.
#include "kits/match3/localisation.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/platform.h"
#include "engine/store/store.h"

namespace m3 {

namespace {

// The result is a view into the caller's text, not a copy. Dropping '\r' lets a table with CRLF
// line ends read the same as one with plain '\n'.
std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
  return s;
}

// Only the pair backslash and 'n' is turned into a line break. Any other backslash stays as
// written, even one at the very end, which the length test keeps from reading past the text.
std::string unescape(std::string_view s) {
  std::string out;
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
      out += '\n';
      ++i;
    } else {
      out += s[i];
    }
  }
  return out;
}

}  // namespace

std::string Localisation::load(std::string_view text) {
  std::vector<std::string> names;
  std::vector<std::map<std::string, std::string, std::less<>>> texts;
  int lineNo = 0;
  while (!text.empty()) {
    size_t end = text.find('\n');
    std::string_view line = trim(text.substr(0, end));
    // A last line without '\n' gives npos, so the rest of the text is taken and the loop ends.
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++lineNo;
    auto fault = [&](const std::string& what) { return "line " + std::to_string(lineNo) + ": " + what; };
    if (line.empty() || line.front() == '#') continue;
    if (line.front() == '[') {
      // This also turns away a lone "[", so the line has at least two characters below and size()
      // - 2 cannot wrap round.
      if (line.back() != ']') return fault("a language line ends with ']'");
      std::string name(trim(line.substr(1, line.size() - 2)));
      if (name.empty()) return fault("a language has a name");
      if (std::find(names.begin(), names.end(), name) != names.end()) return fault("language " + name + " twice");
      names.push_back(name);
      texts.emplace_back();
      continue;
    }
    // The first '=' splits the line, so a text may hold more of them: "a = b = c" gives key "a"
    // and text "b = c".
    size_t eq = line.find('=');
    if (eq == std::string_view::npos) return fault("expected 'key = text'");
    if (names.empty()) return fault("a text before the first [Language]");
    std::string key(trim(line.substr(0, eq)));
    if (key.empty()) return fault("a text has a key");
    // emplace leaves an existing entry alone and answers false in second, which is how a repeated
    // key shows. The same key under another language goes into another map and is fine.
    if (!texts.back().emplace(key, unescape(trim(line.substr(eq + 1)))).second) return fault("key " + key + " twice");
  }
  if (names.empty()) return "no language in the table";
  // The name must be read before names_ is replaced, since current_ is a position in the old list.
  // If Spanish moves from 1 to 0 in the new table, current_ follows it; a language that is gone,
  // or a first load, gives 0.
  std::string keep = languageName();
  names_ = std::move(names);
  texts_ = std::move(texts);
  auto it = std::find(names_.begin(), names_.end(), keep);
  current_ = it == names_.end() ? 0 : static_cast<int>(it - names_.begin());
  return "";
}

// Choosing the language already current answers true but neither stores nor announces it.
// Otherwise current_ is set before the event, so a listener that calls get() reads the new texts.
bool Localisation::learnLanguage(int position) {
  if (position < 0 || position >= static_cast<int>(names_.size())) return false;
  if (position != current_) {
    current_ = position;
    if (engine_) engine_->store().setString(kLanguageKey, names_[static_cast<size_t>(position)]);
    onLanguageChanged.invoke();
  }
  return true;
}

bool Localisation::learnLanguage(std::string_view name) {
  auto it = std::find(names_.begin(), names_.end(), name);
  return it != names_.end() && learnLanguage(static_cast<int>(it - names_.begin()));
}

void Localisation::learnStartLanguage() {
  if (!engine_) return learnStartLanguage({}, {});
  learnStartLanguage(engine_->store().getString(kLanguageKey), engine_->platform().systemLanguage());
}

// Sets current_ directly instead of going through learnLanguage, which would store the pick as the
// player's choice.
void Localisation::learnStartLanguage(std::string_view chosen, std::string_view system) {
  if (names_.empty()) return;
  int before = current_, pick = 0;
  // The first name found in the table wins. With English and Spanish loaded, a chosen "French" is
  // passed over and a system "Spanish" gives 1; if neither is found, pick stays 0.
  for (std::string_view name : {chosen, system}) {
    auto it = std::find(names_.begin(), names_.end(), name);
    if (!name.empty() && it != names_.end()) {
      pick = static_cast<int>(it - names_.begin());
      break;
    }
  }
  current_ = pick;
  if (pick != before) onLanguageChanged.invoke();
}

std::string Localisation::get(std::string_view key) const {
  if (current_ >= 0)
    if (auto it = texts_[static_cast<size_t>(current_)].find(key); it != texts_[static_cast<size_t>(current_)].end())
      return it->second;
  // Reached when the current language lacks the key; the first language is then asked before the
  // key itself is returned.
  if (!texts_.empty())
    if (auto it = texts_.front().find(key); it != texts_.front().end()) return it->second;
  return std::string(key);
}

bool Localisation::has(std::string_view key) const {
  return current_ >= 0 && texts_[static_cast<size_t>(current_)].count(key) > 0;
}

// names_ and texts_ run in parallel, so index l names the map being checked. The answer is grouped
// by language, in the order of required.
std::vector<std::string> Localisation::missing(const std::vector<std::string>& required) const {
  std::vector<std::string> out;
  for (size_t l = 0; l < names_.size(); ++l)
    for (const std::string& k : required)
      if (!texts_[l].count(k)) out.push_back(names_[l] + ": " + k);
  return out;
}

}  // namespace m3
