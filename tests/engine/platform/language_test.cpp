// Language names, numbers and codes, and what names none.
#include <gtest/gtest.h>

#include "engine/platform/language.h"

namespace qv {
namespace {

TEST(Language, FindsNamesNumbersAndCodesAndNothingElse) {
  struct Case {
    const char* text;
    // An empty optional means no match, which is kept apart from a match with the Unknown entry.
    std::optional<SystemLanguage> found;
  } cases[] = {
      {"Spanish", SystemLanguage::Spanish},
      {"spanish", SystemLanguage::Spanish},
      {"34", SystemLanguage::Spanish},
      {"es", SystemLanguage::Spanish},
      {"pt_BR.UTF-8", SystemLanguage::Portuguese},
      {"zh_TW", SystemLanguage::ChineseTraditional},
      {"Unknown", SystemLanguage::Unknown},  // the entry itself, named on purpose
      {"42", SystemLanguage::Unknown},
      {"43", std::nullopt},
      {"-1", std::nullopt},
      {"xx", std::nullopt},
      {"Klingon", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(findLanguage(c.text), c.found) << c.text;
    // parseLanguage folds both outcomes into Unknown: "42" names that entry and "43" names
    // nothing, yet both give the same result here. Only findLanguage can tell them apart, so each
    // text goes through both functions.
    EXPECT_EQ(parseLanguage(c.text), c.found.value_or(SystemLanguage::Unknown)) << c.text;
  }
}

}  // namespace
}  // namespace qv
