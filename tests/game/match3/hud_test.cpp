// The HUD on the real scene: the score bar fills at its pace and awards the stars as it passes them, the
// stars of the running and of the best score, the combo praise judged once per swap after its cascade, the
// target description in words; and the orientation mask and the stored slider on a small scene.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/scene.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_slider.h"
#include "engine/ui/ui_text.h"
#include "game/match3/hud.h"
#include "game/match3/level.h"
#include "game/match3/level_session.h"
#include "game/match3/match3_shared.h"
#include "game/match3/profile_assistant.h"
#include "game/match3/texts.h"
#include "kits/match3/board_view.h"
#include "kits/match3/booster_art.h"
#include "kits/match3/counters.h"
#include "kits/match3/pages.h"
#include "tests/support/game_world.h"

namespace game {
namespace {

// Runs the HUD components on the loaded match-three scene by writing straight into the board's
// statistics and letting frames pass. The fixture starts level 1, keeps the board view and the
// pages, and the tests then set a score or match counts, run for a chosen time and read back
// textures, texts, slider values and star events. Times matter: a run must be long enough for a
// component to react and short enough to catch it midway. Tests that need a popup go through the
// level list first, so that it shows afresh. The last test needs no game scene and builds a small
// one of its own.
struct Hud : ::testing::Test {
  test::GameWorld g;
  m3::BoardView* view = nullptr;
  m3::Pages* pages = nullptr;
  void SetUp() override {
    // The scene must be loaded before the pointers below are taken, as they point at its
    // components. They hold for as long as this scene stays loaded.
    g.load("conectatres");
    g.run(0.5);  // level 1 on the board: stars at 2800, 6400 and 12800
    view = &g.get<m3::BoardView>("Board");
    pages = &g.get<m3::Pages>("Pages");
    // A fatal failure in SetUp keeps the test body from running, so no test works on a board that
    // is not on screen.
    ASSERT_EQ(pages->currentPage(), "Field");
  }
  // Asked of the view at each call instead of being kept, so a play started later is the one that
  // gets changed.
  m3::Play& play() { return *view->play(); }
  // Writes the statistic without making a match. Nothing is notified; the HUD finds the new score
  // by itself in the frames that follow.
  void setScore(int s) { play().board().stats().score = s; }
  bool full(const std::string& star) { return g.get<qv::UiImage>(star).texture == m3::boosterArt::kStarFull; }
};

TEST_F(Hud, TheScoreBarFillsAtItsPaceAndAwardsEachStarAsItPassesIt) {
  const m3::LevelDesc& L = play().level();
  // The times below rest on this top star. The check also stands before the handler is added, so
  // its early return cannot leave a handler behind.
  ASSERT_EQ(L.stars[2], 12800);
  std::vector<StarKind> heard;
  // The event is static and outlives the test, while the handler writes into a local vector; the
  // id is kept so that it can be removed at the end.
  int id = ScoreBar::onStarGet().add([&](StarKind k) { heard.push_back(k); });
  auto& bar = g.get<ScoreBar>("ScoreBar");
  setScore(7000);  // past two stars at once
  // The bar crosses three tenths of the full range each second: 12800 * 0.3 = 3840 points. It
  // should stand near 1920 after half a second, with 192 points allowed for frame timing.
  const float perSecond = 12800 * 0.3f;
  g.run(0.5);
  EXPECT_NEAR(bar.current, perSecond * 0.5f, perSecond * 0.05f);
  EXPECT_TRUE(heard.empty()) << "no star before the bar reaches it";
  EXPECT_EQ(play().awardedStars(), 0);
  g.run(0.3);  // about 3070: past the first
  EXPECT_EQ(heard, std::vector<StarKind>{StarKind::First});
  EXPECT_EQ(play().awardedStars(), 1);
  g.run(1.2);  // past 6400 at about 1.67 s
  EXPECT_EQ(heard, (std::vector<StarKind>{StarKind::First, StarKind::Second}));
  // Two seconds at 3840 points would make 7680, so the exact 7000 shows that the bar stops at the
  // score and does not run past it.
  EXPECT_FLOAT_EQ(bar.current, 7000);
  EXPECT_NEAR(g.get<qv::UiSlider>("ScoreBar").value(), 7000.0f / 12800, 1e-4);

  setScore(40000);  // beyond the third: the bar stops full and gives the third when it gets there
  // From 7000 the bar gets to about 10840 in one second, still short of 12800. The missing 5800
  // points take about 1.5 s, so the third star falls within the next run.
  g.run(1.0);
  EXPECT_EQ(heard.size(), 2u);
  g.run(1.0);
  EXPECT_EQ(heard, (std::vector<StarKind>{StarKind::First, StarKind::Second, StarKind::Third}));
  EXPECT_FLOAT_EQ(bar.current, 12800);
  EXPECT_FLOAT_EQ(g.get<qv::UiSlider>("ScoreBar").value(), 1.0f);
  g.run(1.0);
  EXPECT_EQ(heard.size(), 3u) << "each star once";
  // Without this, a star won in a later test would call a handler whose vector is gone.
  ScoreBar::onStarGet().remove(id);
}

TEST_F(Hud, TheBarJumpsToThePresentScoreWhenItShowsAgain) {
  // At its usual pace the bar would need about 1.3 s for 5000 points. The test gives it one frame
  // after the page returns, so a bar that still crept up would fail.
  setScore(5000);
  pages->ShowPage("LevelList");
  g.step();
  pages->ShowPage("Field");
  g.step();
  EXPECT_NEAR(g.get<ScoreBar>("ScoreBar").current, 5000, 1);
}

TEST_F(Hud, StarsShowTheRunningScoreOnTheBoardAndTheBestScoreOnThePopup) {
  setScore(3000);
  // In 0.6 s the bar itself would reach about 2304, below the first star at 2800. The star is
  // nevertheless full, because its picture goes by the score of 3000 and not by the bar.
  g.run(0.6);
  EXPECT_TRUE(full("ScoreStar 1"));
  EXPECT_FALSE(full("ScoreStar 2"));
  EXPECT_EQ(g.get<qv::UiImage>("ScoreStar 2").texture, m3::boosterArt::kStarEmpty);

  UserProfile& profile = *g.w.engine.service<Match3Shared>().profileAssistant->local_profile;
  // 7000 lies between the second star at 6400 and the third at 12800, so two stars are expected on
  // the popup.
  profile.SetScore(1, 7000);
  pages->ShowPage("LevelList");
  g.step();
  Level::LoadLevel(g.w.engine, 1);
  g.run(0.6);
  ASSERT_EQ(pages->currentPage(), "LevelSelectedPopup");
  EXPECT_TRUE(full("BestStar 1"));
  EXPECT_TRUE(full("BestStar 2"));
  EXPECT_FALSE(full("BestStar 3"));
  // A filled star stays so until it shows again.
  profile.score.set(1, 0);
  g.run(0.6);
  EXPECT_TRUE(full("BestStar 2"));
  // Leaving the popup and opening the level again makes the stars show anew, and this time they
  // read the emptied score.
  pages->ShowPage("LevelList");
  g.step();
  Level::LoadLevel(g.w.engine, 1);
  g.run(0.6);
  EXPECT_FALSE(full("BestStar 1"));
}

TEST_F(Hud, ASwapIsPraisedOnceItsCascadeHasMadeThreeMatches) {
  auto& combo = g.get<ComboFeedback>("ComboFeedback");
  qv::GameObject& text = g.obj("ComboPill");
  m3::Stats& stats = play().board().stats();
  // One swap of the sequence: the matches its cascade adds to the running total, and whether
  // praise is due.
  struct Swap {
    int matches;
    bool praised;
  };
  // The total grows to 2, 5, 6 and 11. The third swap adds just one match and must get no praise
  // although the total is 6, so the judgement has to use the difference since the swap.
  for (Swap s : {Swap{2, false}, Swap{3, true}, Swap{1, false}, Swap{5, true}}) {
    g.run(2.0);  // any earlier praise is over
    ASSERT_FALSE(combo.showing());
    ++stats.swaps;  // a swap, and the matches its cascade makes
    // The swap is seen before its matches are counted, in the order a real cascade has.
    g.step(2);
    stats.matches += s.matches;
    // Longer than the half second of waiting, yet short enough that the praise is still on screen
    // when it is checked.
    g.run(0.7);  // judged after half a second of an idle board
    EXPECT_EQ(combo.showing(), s.praised) << s.matches << " matches";
    EXPECT_EQ(text.activeSelf(), s.praised) << s.matches << " matches";
    if (s.praised) {
      std::string shown = g.get<qv::UiText>("ComboText").text;
      bool known = false;
      // Which of the four praises appears is left open; the text has to be one of them in the
      // current language.
      for (const char* k : {"combo_1", "combo_2", "combo_3", "combo_4"}) known |= shown == Match3Texts::get(g.w.engine, k);
      EXPECT_TRUE(known) << shown;
    }
  }
  // No new swap: the same matches are not praised again.
  g.run(2.0);
  // Four matches would be enough for praise, but the swap count has not moved since the last
  // judgement.
  stats.matches += 4;
  g.run(1.0);
  EXPECT_FALSE(combo.showing());
}

TEST_F(Hud, TheTargetDescriptionSaysTheGoalAndTheLimitInThePlayersLanguage) {
  auto& shared = g.w.engine.service<Match3Shared>();
  struct Case {
    int level;
    std::string english;
  };
  // Opens the popup of level n and returns its target line. The level list is shown first so that
  // the popup is filled anew for each level.
  auto describe = [&](int n) {
    pages->ShowPage("LevelList");
    g.step();
    // Level 30 as the current one puts the levels asked for below within the player's reach.
    shared.profileAssistant->local_profile->current_level = 30;
    Level::LoadLevel(g.w.engine, n);
    g.step();
    return g.get<qv::UiText>("PopupTarget").text;
  };
  // Expected counts are taken from the level data, so a redesigned board does not break the
  // wording test. Level 1 has its numbers written out.
  const m3::LevelDesc& jelly = shared.levels.at(2);
  const m3::LevelDesc& blocks = shared.levels.at(4);
  for (const Case& c : {Case{1, "Score 2800 points. You have 20 moves."},
                        Case{2, "Clear " + std::to_string(jelly.jellySlots()) + " jelly tiles. You have " +
                                    std::to_string(jelly.limit) + " moves."},
                        Case{4, "Break " + std::to_string(blocks.blockSlots()) + " blocks. You have " +
                                    std::to_string(blocks.limit) + " moves."},
                        Case{6, "Bring " + std::to_string(shared.levels.at(6).sugarDrops) + " sugar drops down. You have " +
                                    std::to_string(shared.levels.at(6).limit) + " moves."},
                        Case{13, "Clear " + std::to_string(shared.levels.at(13).jellySlots()) +
                                     " jelly tiles. You have 01:00."}})
    EXPECT_EQ(describe(c.level), c.english) << "level " << c.level;
  Match3Texts::table(g.w.engine).learnLanguage("Spanish");
  // The popup of level 13, the last case, is still open here. The refresh must rewrite its text in
  // place, without showing the page again.
  g.w.engine.service<m3::Items>().RefreshAll();
  EXPECT_EQ(g.get<qv::UiText>("PopupTarget").text, "Limpia " + std::to_string(shared.levels.at(13).jellySlots()) +
                                                       " casillas de gelatina. Tienes 01:00.");
}

TEST_F(Hud, TheMuteIconShowsTheSoundSwitch) {
  qv::GameObject& o = g.w.engine.scene()->create("MuteIcon");
  o.add<qv::UiRect>();
  auto& image = o.add<qv::UiImage>("");
  auto& icon = o.add<MuteIcon>();
  icon.on = "sound on";
  icon.off = "sound off";
  // Sets the first picture from the present state of the sound, before anything has been toggled.
  icon.UpdateIcon();
  EXPECT_EQ(image.texture, "sound on");
  icon.Toggle();
  EXPECT_EQ(image.texture, "sound off");
  // The icon alone could change without any effect on the sound, so the audio source of the
  // session is checked along with it.
  EXPECT_TRUE(g.obj("LevelSession").get<qv::AudioSource>()->mute());
  icon.Toggle();
  EXPECT_EQ(image.texture, "sound on");
  EXPECT_FALSE(g.obj("LevelSession").get<qv::AudioSource>()->mute());
}

TEST(Widgets, TheOrientationMaskFollowsTheScreenAndTheSliderTheStore) {
  qv::test::TestWorld w;
  // Stored before the scene loads, so that the slider finds the value when it starts.
  w.store->setFloat("Volume", 0.4f);
  ScreenOrientationMask* mask = nullptr;
  qv::UiSlider *stored = nullptr, *absent = nullptr;
  w.load("widgets", [&](qv::Scene& s) {
    qv::GameObject& m = s.create("Mask");
    mask = &m.add<ScreenOrientationMask>();
    mask->screenOrientation = ScreenOrientationMask::Orientation::Landscape;
    // Two children, to show that the mask switches its whole group and not just the first.
    s.create("A", &m);
    s.create("B", &m);
    // Two sliders that differ in their key: one has a stored value, the other has none and must
    // stay at 0.
    for (auto [name, key, out] : {std::tuple{"Stored", "Volume", &stored}, std::tuple{"Absent", "Nothing", &absent}}) {
      qv::GameObject& o = s.create(name);
      o.add<qv::UiRect>();
      *out = &o.add<qv::UiSlider>();
      o.add<SliderValueFromMemory>().key = key;
    }
  });
  EXPECT_FLOAT_EQ(stored->value(), 0.4f);
  EXPECT_FLOAT_EQ(absent->value(), 0.0f);
  // The mask switches its children off, so the search has to include inactive objects.
  auto shown = [&] { return w.engine.scene()->findIncludingInactive("A")->activeSelf(); };
  // The square screen is the edge case: 800x800 does not count as landscape, since the width must
  // be greater than the height.
  for (auto [size, landscape] : {std::pair{glm::ivec2(1080, 1920), false}, std::pair{glm::ivec2(1920, 1080), true},
                                 std::pair{glm::ivec2(800, 800), false}, std::pair{glm::ivec2(800, 480), true}}) {
    w.platform.setScreen(size, 160);
    w.step(2);
    EXPECT_EQ(shown(), landscape) << size.x << "x" << size.y;
    EXPECT_EQ(w.engine.scene()->findIncludingInactive("B")->activeSelf(), landscape);
  }
}

}  // namespace
}  // namespace game
