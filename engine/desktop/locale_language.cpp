// Locale to language.
#include "engine/desktop/locale_language.h"

#include <string_view>

#include "engine/platform/language.h"

namespace qv {

std::string localeLanguage(const std::string& override, const EnvLookup& env) {
  if (!override.empty()) return std::string(languageName(parseLanguage(override)));
  for (const char* var : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = env(var);
    if (!value || !*value) continue;
    std::string_view v(value);
    // LANGUAGE is a priority list ("pt_BR:pt:en"); its first entry wins.
    if (std::string_view(var) == "LANGUAGE") v = v.substr(0, v.find(':'));
    if (v.empty()) continue;
    return std::string(languageName(languageFromLocale(v)));
  }
  return std::string(languageName(SystemLanguage::English));
}

}  // namespace qv
