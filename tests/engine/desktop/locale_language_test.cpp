// The system language from --lang or the locale variables.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/desktop/locale_language.h"

namespace qv {
namespace {

// Runs localeLanguage over a table of overrides and environments, with a lambda standing in for
// the real environment so that the machine's own locale cannot sway the result.
TEST(LocaleLanguage, FromOverrideOrTheFirstLocaleVariableSet) {
  struct Case {
    std::string override;
    std::map<std::string, std::string> env;
    std::string expected;
  };
  // An override beats LANG and may be a name, a number or a language code. An empty LANGUAGE
  // counts as unset, and an unrecognised locale gives Unknown, not English.
  const Case cases[] = {
      {"", {}, "English"},
      {"", {{"LANG", "es_ES.UTF-8"}}, "Spanish"},
      {"", {{"LANG", "es_ES.UTF-8"}, {"LC_ALL", "ja_JP.UTF-8"}}, "Japanese"},
      {"", {{"LC_MESSAGES", "ru_RU.UTF-8"}, {"LANG", "de_DE"}}, "Russian"},
      {"", {{"LANGUAGE", "pt_BR:pt:en"}, {"LANG", "en_US"}}, "Portuguese"},
      {"", {{"LANGUAGE", ""}, {"LANG", "fr_FR"}}, "French"},
      {"", {{"LANG", "C.UTF-8"}}, "English"},
      {"", {{"LANG", "zh_TW.UTF-8"}}, "Chinese (traditional)"},
      {"", {{"LANG", "xx_YY"}}, "Unknown"},
      {"Italian", {{"LANG", "es_ES"}}, "Italian"},
      {"34", {}, "Spanish"},
      {"ja", {}, "Japanese"},
  };
  for (const Case& c : cases) {
    auto env = [&c](const char* name) -> const char* {
      auto it = c.env.find(name);
      // The pointer reaches into the case's own map, so it outlives the call.
      return it == c.env.end() ? nullptr : it->second.c_str();
    };
    EXPECT_EQ(localeLanguage(c.override, env), c.expected) << c.override << " " << c.expected;
  }
}

}  // namespace
}  // namespace qv
