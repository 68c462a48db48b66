// The localisation table: its text form and faults, the fallback for a missing text, the language switch
// and the language a run starts in.
#include <gtest/gtest.h>

#include "engine/store/store.h"
#include "kits/match3/localisation.h"
#include "tests/support/test_world.h"

namespace m3 {
namespace {

// Spanish leaves out hello and two on purpose, to exercise the fallback. The doubled backslash
// puts a backslash and an n into the text itself, which load() must turn into a line break.
constexpr const char* kTable =
    "# two languages\n"
    "[English]\n"
    "full = Full\n"
    "hello = Hello {0}\n"
    "two = one\\ntwo\n"
    "[Spanish]\n"
    "full = Completas\n";

// The name becomes part of the test's name, so it must be unique and made of letters, digits and
// underscores.
struct Fault {
  const char* name;
  const char* text;
  const char* says;
};

class TableFaults : public ::testing::TestWithParam<Fault> {};

// A good table is loaded first so that the failing load has something to lose. load() returns an
// empty string on success and the problem otherwise.
TEST_P(TableFaults, NameTheLineAndKeepTheTable) {
  Localisation t;
  ASSERT_EQ(t.load(kTable), "");
  // Spanish, not the default English, so a failed load that reset the language would be noticed.
  ASSERT_TRUE(t.learnLanguage("Spanish"));
  std::string problem = t.load(GetParam().text);
  EXPECT_NE(problem.find(GetParam().says), std::string::npos) << problem;
  EXPECT_EQ(t.languages(), (std::vector<std::string>{"English", "Spanish"}));
  EXPECT_EQ(t.languageName(), "Spanish");
  EXPECT_EQ(t.get("full"), "Completas");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TableFaults,
    ::testing::Values(Fault{"text_before_language", "full = Full\n[English]\n", "line 1: a text before"},
                      Fault{"no_equals", "[English]\n\nfull Full\n", "line 3: expected 'key = text'"},
                      Fault{"unclosed_language", "[English\nfull = Full\n", "line 1"},
                      Fault{"empty_key", "[English]\n = Full\n", "line 2: a text has a key"},
                      Fault{"duplicate_key", "[English]\nfull = a\nfull = b\n", "line 3: key full twice"},
                      Fault{"duplicate_language", "[English]\n[English]\n", "line 2: language English twice"},
                      Fault{"empty", "# nothing\n", "no language"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Localisation, MissingTextsFallBackToTheFirstLanguageThenToTheKey) {
  Localisation t;
  ASSERT_EQ(t.load(kTable), "");
  EXPECT_EQ(t.languageName(), "English");
  EXPECT_EQ(t.get("two"), "one\ntwo");
  // Indices follow the order of the table from 0, so 1 is Spanish.
  ASSERT_TRUE(t.learnLanguage(1));
  EXPECT_EQ(t.get("full"), "Completas");
  EXPECT_TRUE(t.has("full"));
  EXPECT_EQ(t.get("hello"), "Hello {0}");  // Spanish lacks it
  // has() asks the current language alone, while get() above falls back to English for the same
  // key.
  EXPECT_FALSE(t.has("hello"));
  EXPECT_EQ(t.get("no_such_key"), "no_such_key");
  // English has all three keys, so only the Spanish gaps are listed, in the order the keys were
  // given.
  EXPECT_EQ(t.missing({"full", "hello", "two"}), (std::vector<std::string>{"Spanish: hello", "Spanish: two"}));
}

TEST(Localisation, ASwitchIsAnnouncedOnceAndRememberedAndABadOneChangesNothing) {
  qv::test::TestWorld w;
  // The world is declared first so that it outlives the table built on its engine.
  Localisation t(w.engine);
  ASSERT_EQ(t.load(kTable), "");
  int heard = 0;
  t.onLanguageChanged.add([&] { ++heard; });
  EXPECT_FALSE(t.learnLanguage("Klingon"));
  // The table has two languages, so 2 is the first index past the end.
  EXPECT_FALSE(t.learnLanguage(2));
  EXPECT_FALSE(t.learnLanguage(-1));
  EXPECT_EQ(heard, 0);
  // A refused switch must not reach the store either, or a later start would read a language the
  // table lacks.
  EXPECT_FALSE(w.store->has(Localisation::kLanguageKey));
  EXPECT_TRUE(t.learnLanguage("Spanish"));
  // Still returns true: asking for the current language succeeds, it just changes nothing.
  EXPECT_TRUE(t.learnLanguage("Spanish"));  // already: no second announcement
  EXPECT_EQ(heard, 1);
  EXPECT_EQ(w.store->getString(Localisation::kLanguageKey), "Spanish");
  // Reloading the texts keeps the language shown.
  ASSERT_EQ(t.load(kTable), "");
  EXPECT_EQ(t.languageName(), "Spanish");
}

struct Start {
  const char* name;
  const char* stored;  // "" for none
  const char* system;
  const char* starts;
};

class StartLanguage : public ::testing::TestWithParam<Start> {};

// Passes the stored and system languages in directly, so no engine or store is needed.
TEST_P(StartLanguage, ChosenBeforeThenSystemThenFirst) {
  const Start& c = GetParam();
  Localisation t;
  ASSERT_EQ(t.load(kTable), "");
  t.learnStartLanguage(c.stored, c.system);
  EXPECT_EQ(t.languageName(), c.starts);
}

// Parameterised runs are registered as Cases/StartLanguage, so this plain test can share the name
// and is not run per row.
TEST(StartLanguage, ReadsTheStoredChoiceAndStoresNothingItself) {
  qv::test::TestWorld w;  // the headless system language is English
  Localisation t(w.engine);
  ASSERT_EQ(t.load(kTable), "");
  t.learnStartLanguage();
  EXPECT_EQ(t.languageName(), "English");
  // A start must not save its pick: a stored language counts as the player's choice and would then
  // beat a changed system language.
  EXPECT_FALSE(w.store->has(Localisation::kLanguageKey));
  w.store->setString(Localisation::kLanguageKey, "Spanish");
  t.learnStartLanguage();
  EXPECT_EQ(t.languageName(), "Spanish");
}

// A language the table lacks is passed over at each step: Klingon gives way to the system's
// Spanish, and Japanese to the table's first language, English.
INSTANTIATE_TEST_SUITE_P(Cases, StartLanguage,
                         ::testing::Values(Start{"system", "", "Spanish", "Spanish"},
                                           Start{"choice_beats_system", "English", "Spanish", "English"},
                                           Start{"unknown_system", "", "Japanese", "English"},
                                           Start{"stale_choice", "Klingon", "Spanish", "Spanish"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace m3
