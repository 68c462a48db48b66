// The system language on a desktop: from --lang when given, otherwise from the locale variables in the order
// gettext reads them (LANGUAGE, LC_ALL, LC_MESSAGES, LANG).
#pragma once
#include <functional>
#include <string>

namespace qv {

using EnvLookup = std::function<const char*(const char*)>;

// The language's English name ("Spanish", "Unknown"...). An empty or "C" locale is English.
std::string localeLanguage(const std::string& override, const EnvLookup& env);

}  // namespace qv
