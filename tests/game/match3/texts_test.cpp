// The match-three texts and the language switch: every language holds every text, and switching from the
// menu redraws every label on the screen, the hidden pages' labels when they show, and the next run.
#include <gtest/gtest.h>

#include <map>

#include "engine/core/scene.h"
#include "engine/ui/ui_dropdown.h"
#include "engine/ui/ui_text.h"
#include "game/match3/dina_label.h"
#include "game/match3/texts.h"
#include "kits/match3/pages.h"
#include "tests/support/game_world.h"

namespace game {
namespace {

TEST(Match3Texts, EveryLanguageHoldsEveryEnglishTextAndTheKeysTheLabelsNeed) {
  m3::Localisation t;
  ASSERT_EQ(t.load(Match3Texts::text()), "");
  ASSERT_GE(t.languages().size(), 2u);
  EXPECT_EQ(t.languages()[0], "English");
  EXPECT_EQ(t.languages()[1], "Spanish");
  // The English keys, read back from the text itself.
  std::vector<std::string> keys = DinaLabel::RequriedLocalizationKeys();
  std::string_view text = Match3Texts::text();
  std::string_view english = text.substr(0, text.find("[Spanish]"));
  for (size_t at = 0; at < english.size();) {
    size_t end = english.find('\n', at);
    std::string_view line = english.substr(at, end - at);
    at = end == std::string_view::npos ? english.size() : end + 1;
    if (size_t eq = line.find(" = "); eq != std::string_view::npos && line[0] != '#') keys.emplace_back(line.substr(0, eq));
    else if (size_t e2 = line.find(" ="); e2 != std::string_view::npos && line[0] != '#') keys.emplace_back(line.substr(0, e2));
  }
  for (const char* k : {"full", "limitationdescription_Moves", "limitationdescription_Time", "targetdescription_Jelly"})
    keys.emplace_back(k);
  EXPECT_GT(keys.size(), 40u);
  EXPECT_EQ(t.missing(keys), std::vector<std::string>{});
}

struct SceneTexts : ::testing::Test {
  test::GameWorld g;
  void SetUp() override {
    g.load("conectatres");
    g.run(0.5);  // the first run starts level 1 on the board
  }
  // Every enabled localised label by object name (several share a name: their texts joined).
  std::map<qv::GameObject*, std::string> shown() {
    std::map<qv::GameObject*, std::string> out;
    for (const auto& o : g.w.engine.scene()->objects())
      if (auto* d = o->get<DinaLabel>(); d && d->localized && o->activeInHierarchy() && d->label)
        out[o.get()] = d->label->text;
    return out;
  }
};

TEST_F(SceneTexts, TheMenuSwitchRedrawsEveryLabelAtOnceAndHiddenOnesWhenTheyShow) {
  ASSERT_TRUE(g.obj("Field").activeSelf());
  auto before = shown();
  ASSERT_GT(before.size(), 3u);
  EXPECT_EQ(g.get<qv::UiText>("LimitTitle").text, "Moves");

  auto& menu = g.get<qv::UiDropdown>("LanguagesDropdownMenu");
  ASSERT_EQ(menu.options().size(), 2u);
  EXPECT_EQ(menu.options()[0].text, "English");
  EXPECT_EQ(menu.options()[1].text, "Spanish");
  EXPECT_EQ(menu.value(), 0);
  menu.setValue(1);  // no frame runs: the switch itself redraws

  m3::Localisation spanish;
  ASSERT_EQ(spanish.load(Match3Texts::text()), "");
  m3::Localisation english = spanish;
  spanish.learnLanguage("Spanish");
  auto after = shown();
  int differing = 0;
  for (auto& [obj, text] : before) {
    const std::string& key = obj->get<DinaLabel>()->key;
    if (english.get(key) == spanish.get(key)) continue;
    ++differing;
    EXPECT_NE(after[obj], text) << obj->name() << " (" << key << ") still shows " << text;
  }
  EXPECT_GT(differing, 3);
  EXPECT_EQ(g.get<qv::UiText>("LimitTitle").text, "Movimientos");
  EXPECT_EQ(g.get<qv::UiText>("LevelLabel").text, "Nivel 1");
  EXPECT_EQ(g.w.store->getString(m3::Localisation::kLanguageKey), "Spanish");

  // A page hidden during the switch shows its labels in the new language.
  g.get<m3::Pages>("Pages").ShowPage("LevelList");
  g.step();
  EXPECT_EQ(g.get<qv::UiText>("Titulo").text, "Jard\u00edn Dulce");
  EXPECT_EQ(g.get<qv::UiText>("LivesLabel").text.rfind("Vidas ", 0), 0u) << g.get<qv::UiText>("LivesLabel").text;
}

}  // namespace
}  // namespace game
