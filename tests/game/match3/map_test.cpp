// The level map of the real scene and its popups: the daily wheel at most once a day and only while its
// reward is due, the rating prompt from level 10 until answered, locked levels, the lives label's timer,
// and the developer panel's actions, which leave the other games' keys alone.
#include <gtest/gtest.h>

#include "engine/ui/ui_button.h"
#include "engine/ui/ui_text.h"
#include "game/match3/hud.h"
#include "game/match3/level.h"
#include "game/match3/match3_shared.h"
#include "game/match3/profile_assistant.h"
#include "game/match3/service_assistant.h"
#include "kits/match3/pages.h"
#include "kits/match3/wheel.h"
#include "tests/support/game_world.h"

namespace game {
namespace {

// Plays the level map as a user would, pressing buttons and the back key under a clock that the
// test sets, and then checks the page, the profile and the store. A test first writes the store
// keys it needs and then calls open(), which loads the scene; calling it again stands for a later
// visit, with the store carried over and the scene's own state gone. Visits to the map are where
// the wheel and the rating prompt may come up, so tests of one keep the other out of the way.
// Date, grant, link and timer rules are tested directly, without a scene.
struct MapWorld : ::testing::Test {
  test::GameWorld g;
  // Noon is past the reward hour of ten, so a spin on this day makes the next reward due on the
  // following day.
  DateTime utcNow = DateTime::make(2026, 12, 25, 12, 0, 0, DateKind::Utc);

  qv::Engine& engine() { return g.w.engine; }
  qv::Store& store() { return engine().store(); }
  Match3Shared& shared() { return engine().service<Match3Shared>(); }
  // The clock has no offset, so local time equals UTC, and it stands still while frames run. Time
  // of day moves just when a test calls this again.
  void setClock(DateTime utc) {
    utcNow = utc;
    shared().clock = WallClock::fixed(utc, 0);
  }
  void SetUp() override {
    setClock(utcNow);
    store().setInt(ProfileKeys::kFirstPass, 1);  // no first run: the scene opens on the map
  }
  // The store and the clock must be prepared before this call. The extra frames let a popup that
  // is due take the place of the map.
  void open() {
    g.load("conectatres");
    g.step(4);
  }
  m3::Pages& pages() { return g.get<m3::Pages>("Pages"); }
  std::string page() { return pages().currentPage(); }
  // Looked up at each call, because another open() loads the scene again and a kept reference
  // would point into the old one.
  UserProfile& profile() { return *g.get<ProfileAssistant>("ProfileAssistant").local_profile; }
  ServiceAssistant& popups() { return g.get<ServiceAssistant>("ServiceAssistant"); }
  // Presses the active button of that name, as a tap would (the "RateIt" button sits on the page of that name).
  bool click(std::string_view name) {
    qv::GameObject* o = engine().find(name);
    // A page and its button can share a name, and the search may find the page first. Its direct
    // children are then searched for the button.
    if (o && !o->get<qv::UiButton>())
      for (qv::Transform* t : o->transform().children())
        if (t->gameObject().name() == name) o = &t->gameObject();
    qv::UiButton* b = o ? o->get<qv::UiButton>() : nullptr;
    // False when nothing active has the name, when there is no button, or when the button refuses
    // the press. Tests use this to show that something cannot be pressed.
    return b && b->click();
  }
  // Shows the map and waits three frames, so a caller reading the page afterwards sees the popup
  // if one has come up.
  void visitMap() {
    pages().ShowPage("LevelList");
    g.step(3);
  }
};

TEST_F(MapWorld, TheWheelShowsOnTheFirstMapVisitOfTheDayAndNotAgainThatDay) {
  open();
  EXPECT_EQ(page(), "SpinWheel") << "a fresh profile's reward is due at once";
  // Closing without a spin leaves the gift unclaimed, which separates the two rules: the reward is
  // due, but the wheel has had its offer for the day.
  ASSERT_TRUE(click("CloseWheel"));
  g.step(3);
  EXPECT_EQ(page(), "LevelList");
  visitMap();
  EXPECT_EQ(page(), "LevelList");
  // Closed without a spin: the reward stays due, but the wheel is not offered again today, even on a new load.
  open();
  EXPECT_EQ(page(), "LevelList");
  // 86400 seconds is one day, so the clock moves to noon on 26 December.
  setClock(utcNow.plusSeconds(86400));
  open();
  ASSERT_EQ(page(), "SpinWheel") << "a new day";
  // Taken before the spin, as the gift itself may be lives.
  int lives = profile().GetItem("life");
  auto& rewards = shared().parameters.spinWheelRewards;
  ASSERT_FALSE(rewards.empty());
  ASSERT_TRUE(click("Spin"));
  // Passes if the press is refused, and also if it is accepted but the wheel page stays.
  EXPECT_FALSE(click("CloseWheel") && page() != "SpinWheel") << "the wheel cannot be closed while it runs";
  // Long enough for the wheel to come to rest; landed() then gives the index of the winning
  // sector.
  g.run(4.0);
  auto& wheel = g.get<m3::SpinWheel>("Wheel");
  ASSERT_GE(wheel.landed(), 0);
  // The expected inventory is the lives from before the spin, zero of everything else, plus the
  // gift of the sector. The zeros hold because this profile had nothing but lives when it spun.
  UserProfile expected;
  expected.SetItem("life", lives);
  for (const auto& [id, count] : profile().inventory)
    if (id != "life") expected.SetItem(id, 0);
  ServiceAssistant::grant(expected, rewards[static_cast<size_t>(wheel.landed())].items);
  // Ids from the real inventory were entered above, so an item given by mistake shows up as a
  // count against 0.
  for (const auto& [id, count] : expected.inventory) EXPECT_EQ(profile().GetItem(id), count) << id;
  // The spin was on the 26th at noon, after that day's ten o'clock, so the next one falls on the
  // 27th.
  EXPECT_EQ(profile().daily_raward.text(), "2026-12-27 10:00:00") << "due again at ten the next morning";
  EXPECT_FALSE(g.obj("Spin").activeSelf()) << "one gift a showing: the spin button goes";
  EXPECT_EQ(store().getString(ProfileKeys::kInventory), ProfileStore::pairs(profile().inventory)) << "saved";
  EXPECT_EQ(g.get<qv::UiText>("WheelResult").text,
            "You won " + ServiceAssistant::rewardCaption(engine(), rewards[static_cast<size_t>(wheel.landed())].items));
  // The next morning before ten nothing is due; after ten it is.
  setClock(DateTime::make(2026, 12, 27, 9, 30, 0, DateKind::Utc));
  // Loading again at 9:30 tests the due time itself: it is a new day with no offer made yet, but
  // the reward is half an hour away.
  open();
  EXPECT_EQ(page(), "LevelList");
  setClock(DateTime::make(2026, 12, 27, 10, 30, 0, DateKind::Utc));
  open();
  EXPECT_EQ(page(), "SpinWheel");
  EXPECT_TRUE(g.obj("Spin").activeSelf());
  EXPECT_EQ(g.get<m3::SpinWheel>("Wheel").landed(), -1) << "ready for the day's spin";
}

TEST_F(MapWorld, TheWheelsCaptionsFollowTheLanguage) {
  open();
  ASSERT_EQ(page(), "SpinWheel");
  EXPECT_EQ(g.get<qv::UiText>("Sector 0").text, "Lives +1");
  // The wheel is already open, so its captions must change in place.
  g.get<LanguagesDropdownMenu>("LanguagesDropdownMenu").OnValueChanged(1);  // Spanish
  EXPECT_EQ(g.get<qv::UiText>("Sector 0").text, "Vidas +1");
  EXPECT_EQ(g.get<qv::UiText>("SpinTexto").text, "Girar");
  ASSERT_TRUE(click("Spin"));
  g.run(4.0);
  // The winning sector is not fixed here, so just the start of the sentence is compared; rfind
  // with position 0 matches nowhere but at the beginning.
  EXPECT_EQ(g.get<qv::UiText>("WheelResult").text.rfind("Has ganado ", 0), 0u) << g.get<qv::UiText>("WheelResult").text;
}

TEST_F(MapWorld, TheBackKeyClosesAPopupFirstAndThenLeavesTheMap) {
  open();
  ASSERT_EQ(page(), "SpinWheel");
  g.pressBack();
  g.step(2);
  EXPECT_EQ(page(), "LevelList");
  EXPECT_EQ(g.scene(), "conectatres") << "one press closes the wheel only";
  // Shown directly, since waiting for the prompt to come by chance would make the test depend on
  // the random source.
  pages().ShowPage("RateIt");
  g.pressBack();
  g.step(2);
  EXPECT_EQ(page(), "LevelList");
  EXPECT_TRUE(popups().rate_it_showed) << "back is \"later\"";
  // Going back sets the flag in memory but stores no answer, so the prompt may return after the
  // scene loads again.
  EXPECT_EQ(store().getInt(ServiceAssistant::kRated, 0), 0);
  // No popup is left, so this press leaves the map. The longer run gives the change of scene time
  // to finish.
  g.pressBack();
  g.run(3.0);
  EXPECT_EQ(g.scene(), "ActionCheck");
}

// The hour itself counts as come: 9:59:59 gives the same day, 10:00:00 the next. The last cases
// carry the date over the end of the year and onto 29 February of a leap year.
TEST(NextDailyReward, TodayAtTheHourUntilItHasComeThenTomorrow) {
  struct Case {
    DateTime now;
    const char* due;
  } cases[] = {
      {DateTime::make(2026, 12, 25, 9, 59, 59, DateKind::Local), "2026-12-25 10:00:00"},
      {DateTime::make(2026, 12, 25, 10, 0, 0, DateKind::Local), "2026-12-26 10:00:00"},
      {DateTime::make(2026, 12, 25, 23, 30, 0, DateKind::Local), "2026-12-26 10:00:00"},
      {DateTime::make(2026, 12, 31, 12, 0, 0, DateKind::Local), "2027-01-01 10:00:00"},
      {DateTime::make(2028, 2, 28, 11, 0, 0, DateKind::Local), "2028-02-29 10:00:00"},
  };
  for (const Case& c : cases) {
    DateTime due = ServiceAssistant::nextDailyReward(c.now, 10);
    EXPECT_EQ(due.text(), c.due) << c.now.text();
    EXPECT_EQ(due.kind, DateKind::Local);
  }
}

TEST(WheelGrants, AddToTheInventoryAndSkipWhatDoesNotParse) {
  UserProfile p;
  p.SetItem("spoon", 2);
  EXPECT_TRUE(ServiceAssistant::grant(p, {"spoon:1", "bombs:2"}));
  EXPECT_EQ(p.GetItem("spoon"), 3) << "a grant adds to what is there";
  EXPECT_EQ(p.GetItem("bombs"), 2);
  // Four entries are malformed: no count, no id, a count that is no number, and a number with a
  // letter after it. The good one at the end is still granted, and false reports that something
  // was skipped.
  EXPECT_FALSE(ServiceAssistant::grant(p, {"life", ":3", "finger:x", "finger:2x", "ladybird:1"}));
  EXPECT_EQ(p.GetItem("ladybird"), 1);
  // A skipped entry leaves no trace, not even an item with count 0.
  EXPECT_FALSE(p.inventory.has("finger"));
  EXPECT_FALSE(p.inventory.has("life"));
}

// Many visits to the map on a seeded source: the prompt comes about one visit in three once it may come.
struct RateCase {
  // Becomes part of the test's name, so it may hold only letters, digits and underscores.
  const char* name;
  // The current level stored before the scene loads.
  int level;
  int rated;  // the stored "Rated"; -1 for none
  // Whether the prompt must come at least once in the thirty visits, or not at all.
  bool offered;
};

// MapWorld is already a test fixture, so the parameter comes through WithParamInterface;
// TestWithParam would bring in a second Test base.
class RatingPrompt : public MapWorld, public ::testing::WithParamInterface<RateCase> {};

TEST_P(RatingPrompt, ComesFromLevelTenUntilAnswered) {
  const RateCase& c = GetParam();
  // A negative value leaves the key unwritten, which keeps "never answered" apart from a stored 0.
  if (c.rated >= 0) store().setInt(ServiceAssistant::kRated, c.rated);
  store().setInt(ProfileKeys::kCurrentLevel, c.level);
  // The day matches the fixture's clock. Otherwise the wheel would be due as well and could take
  // the place of the prompt.
  store().setString(ServiceAssistant::kWheelOfferedDay, "2026-12-25");  // the wheel has been offered today
  // Seeded before loading, so the draws are the same in each run. At one visit in three, thirty
  // visits without a prompt would have a chance of about 5 in a million.
  engine().random().setSeed(21);
  open();
  int shown = 0;
  for (int i = 0; i < 30; ++i) {
    visitMap();
    shown += page() == "RateIt";
  }
  if (c.offered)
    EXPECT_GT(shown, 0);
  else
    EXPECT_EQ(shown, 0);
}

// Levels 9 and 10 mark the limit. A stored 1 silences the prompt at level 10 and at 25 alike,
// while a stored 0 counts as no answer.
INSTANTIATE_TEST_SUITE_P(Cases, RatingPrompt,
                         ::testing::Values(RateCase{"level_9", 9, -1, false}, RateCase{"level_10", 10, -1, true},
                                           RateCase{"level_10_rated", 10, 1, false},
                                           RateCase{"level_25_answered_no_before", 25, 1, false},
                                           RateCase{"a_stored_0_is_no_answer", 12, 0, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(MapWorld, TheRatingAnswersLastAsTheySay) {
  store().setInt(ProfileKeys::kCurrentLevel, 10);
  store().setString(ServiceAssistant::kWheelOfferedDay, "2026-12-25");
  engine().random().setSeed(5);
  // Stops at the first visit that brings the prompt and leaves it open, so the caller can press
  // one of its buttons.
  auto promptWithin = [this](int visits) {
    for (int i = 0; i < visits; ++i) {
      visitMap();
      if (page() == "RateIt") return true;
    }
    return false;
  };
  open();
  ASSERT_TRUE(promptWithin(30));
  ASSERT_TRUE(click("Later"));
  EXPECT_EQ(page(), "LevelList");
  EXPECT_FALSE(promptWithin(30)) << "later: not again in this run";
  EXPECT_EQ(store().getInt(ServiceAssistant::kRated, 0), 0);
  // Loading again drops the "later" kept in memory; the stored answer is still 0, so the prompt
  // may come back.
  open();
  ASSERT_TRUE(promptWithin(30)) << "later lasts until the scene loads again";
  ASSERT_TRUE(click("NoThanks"));
  EXPECT_EQ(store().getInt(ServiceAssistant::kRated, 0), 1);
  // The same reload after "no thanks" brings nothing, because that answer is in the store.
  open();
  EXPECT_FALSE(promptWithin(30));
  // Rating opens no link where the game has no store page, and still records the answer.
  store().setInt(ServiceAssistant::kRated, 0);
  open();
  ASSERT_TRUE(promptWithin(30));
  // Here the page and its button have the same name, the case for which click() looks among the
  // children.
  ASSERT_TRUE(click("RateIt"));
  EXPECT_EQ(store().getInt(ServiceAssistant::kRated, 0), 1);
  EXPECT_TRUE(g.openedLinks().empty());
  EXPECT_EQ(page(), "LevelList");
}

// Each of the three empty results breaks one condition: the flag is false, the platform is
// another, or the id is empty.
TEST(AppLink, OnlyTheIPhonesNativeLinkHasTheStorePage) {
  EXPECT_EQ(ServiceAssistant::GetAppLink(AppPlatform::IPhone, true, "123"), "https://apps.apple.com/app/id123");
  EXPECT_EQ(ServiceAssistant::GetAppLink(AppPlatform::IPhone, false, "123"), "");
  EXPECT_EQ(ServiceAssistant::GetAppLink(AppPlatform::Other, true, "123"), "");
  EXPECT_EQ(ServiceAssistant::GetAppLink(AppPlatform::IPhone, true, ""), "");
}

TEST_F(MapWorld, ALockedLevelDoesNothingAndTheCurrentOnePulses) {
  store().setInt(ProfileKeys::kCurrentLevel, 6);
  store().setString(ServiceAssistant::kWheelOfferedDay, "2026-12-25");
  open();
  ASSERT_EQ(page(), "LevelList");
  auto& six = g.get<LevelButton>("LevelButton 6");
  auto& seven = g.get<LevelButton>("LevelButton 7");
  EXPECT_FALSE(six.IsLocked());
  EXPECT_TRUE(six.pulsing());
  EXPECT_TRUE(six.stars->activeSelf());
  EXPECT_TRUE(seven.IsLocked());
  EXPECT_FALSE(seven.pulsing());
  EXPECT_FALSE(seven.stars->activeSelf());
  std::string background = shared().background;
  // The press itself is accepted, so it is the level button's own check that ignores a locked
  // level.
  ASSERT_TRUE(click("LevelButton 7"));
  g.step(2);
  EXPECT_EQ(page(), "LevelList");
  EXPECT_FALSE(shared().currentLevel) << "a locked level is not made current";
  ASSERT_TRUE(click("LevelButton 6"));
  EXPECT_EQ(page(), "LevelSelectedPopup");
  EXPECT_EQ(shared().currentLevel, 6);
  visitMap();
  // Changed in the loaded profile, since the scene is already open and the store was read at
  // loading.
  profile().SetItem("life", 0);
  ASSERT_TRUE(click("LevelButton 3"));
  EXPECT_EQ(page(), "NotEnoughLifes") << "no life left: the level is current, but cannot start";
  EXPECT_EQ(shared().currentLevel, 3);
  (void)background;
}

// Negative time shows as zero. Hours are not wrapped into days and may take more than two digits:
// 360000 / 3600 = 100, while 3725 is 1 hour, 2 minutes and 5 seconds.
TEST(LifeTimerText, HoursMinutesAndSeconds) {
  struct Case {
    int64_t seconds;
    const char* text;
  } cases[] = {{0, "00:00:00"}, {-30, "00:00:00"}, {59, "00:00:59"}, {1799, "00:29:59"},
               {3725, "01:02:05"}, {36000, "10:00:00"}, {360000, "100:00:00"}};
  for (const Case& c : cases) EXPECT_EQ(lifeTimerText(c.seconds), c.text) << c.seconds;
}

TEST_F(MapWorld, TheLivesLabelKeepsTheTimersHours) {
  store().setString(ServiceAssistant::kWheelOfferedDay, "2026-12-25");
  shared().parameters.refilling_time = 90;
  open();
  profile().SetItem("life", 3);
  // 65 * 60 + 9 = 3909 seconds, which is 01:05:09. The clock stands still, so the label shows the
  // same time after the run.
  profile().next_life_time = shared().clock.nowLocal().plusSeconds(65 * 60 + 9);
  g.run(1.2);
  EXPECT_EQ(g.get<qv::UiText>("LivesLabel").text, "Lives 3   next life 01:05:09");
  // With five lives the label says Full, although the time set for the next life still lies ahead.
  profile().SetItem("life", 5);
  g.run(1.2);
  EXPECT_EQ(g.get<qv::UiText>("LivesLabel").text, "Lives 5   next life Full");
}

TEST_F(MapWorld, WithoutTheDeveloperSettingThereIsNoDebugPanel) {
  open();
  // The search includes inactive objects, so null means that the panel was not created, not merely
  // hidden.
  EXPECT_EQ(engine().scene()->findIncludingInactive("DebugPanel"), nullptr);
  EXPECT_EQ(engine().scene()->findIncludingInactive("ToggleDebugPanel"), nullptr);
  EXPECT_EQ(engine().scene()->findIncludingInactive("Clear Data"), nullptr);
}

TEST_F(MapWorld, ClearDataResetsOnlyTheMatchThreeAndUnlockOpensEveryLevel) {
  // Set before the scene loads, as the panel is absent without it.
  engine().settings().set("developer", "on");
  // These two keys belong to the other games; they share the store and must survive the clearing.
  store().setInt("puntos", 120);
  store().setString("Nombre", "Mochi");
  store().setInt(ServiceAssistant::kRated, 1);
  store().setInt(ProfileKeys::kCurrentLevel, 7);
  store().setString(ProfileKeys::kInventory, "life:2;spoon:4");
  store().setString(ServiceAssistant::kWheelOfferedDay, "2026-12-25");
  open();
  ASSERT_EQ(page(), "LevelList");
  EXPECT_FALSE(click("Clear Data")) << "the panel is closed until opened";
  ASSERT_TRUE(click("ToggleDebugPanel"));
  g.step(2);
  EXPECT_NE(g.get<qv::UiText>("Values").text.find("Items: spoon 4"), std::string::npos) << g.get<qv::UiText>("Values").text;
  ASSERT_TRUE(click("Clear Data"));
  EXPECT_EQ(store().getInt("puntos"), 120) << "the room's coins stay";
  EXPECT_EQ(store().getString("Nombre"), "Mochi");
  EXPECT_EQ(store().getInt(ProfileKeys::kCurrentLevel), 1);
  EXPECT_EQ(store().getString(ProfileKeys::kInventory), "");
  EXPECT_EQ(store().getInt(ProfileKeys::kFirstPass), 0);
  EXPECT_EQ(store().getInt(ServiceAssistant::kRated), 0);
  // The profile in memory has to be reset together with the store, or its next save would write
  // the old progress back.
  EXPECT_EQ(profile().current_level, 1);
  EXPECT_TRUE(profile().inventory.empty());
  EXPECT_FALSE(popups().rate_it_showed);
  visitMap();
  // The wheel had been marked as offered for this day, so its return shows that the clearing
  // removes that mark too.
  EXPECT_EQ(page(), "SpinWheel") << "a cleared profile's daily reward is due at once";
  pages().ShowPage("LevelList");
  ASSERT_TRUE(click("Unlock all levels"));
  // 9999 lies far above the thirty levels, so the last of them is open as well.
  EXPECT_EQ(store().getInt(ProfileKeys::kCurrentLevel), 9999);
  EXPECT_FALSE(g.get<LevelButton>("LevelButton 30").IsLocked());
  EXPECT_EQ(store().getInt("puntos"), 120);
}

}  // namespace
}  // namespace game
