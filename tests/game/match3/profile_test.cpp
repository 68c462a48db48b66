// The match-three profile: packed dates, the eight stored keys and their forms, reading damaged keys,
// scores that only rise, and the life refill.
#include <gtest/gtest.h>

#include "engine/store/store.h"
#include "game/match3/date_time.h"
#include "game/match3/match3_shared.h"
#include "game/match3/profile_assistant.h"
#include "game/match3/user_profile.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

// Checks how dates and player progress survive being saved. The date tests pack values to 64 bits
// and back under fixed clocks, and the store tests write and read profiles through an in-memory
// store with those same packed dates. The last tests put ProfileAssistant in a scene, where it
// loads what the store holds and changes the lives. Clock and store must therefore be set up
// before the scene loads, and reads must use the offset of the write for local times to come back
// unchanged.
constexpr int64_t kHour = 3600;

// One date to pack and unpack. Its kind decides the two top bits, and the offset matters for local
// dates, which are stored as UTC.
struct DateCase {
  const char* name;
  DateTime date;
  int64_t offsetSeconds;  // the local clock's offset from UTC
};

class PackedDates : public ::testing::TestWithParam<DateCase> {};

TEST_P(PackedDates, RoundTrip) {
  const DateCase& c = GetParam();
  WallClock clock = WallClock::fixed(DateTime::make(2026, 12, 25, 9, 0, 0, DateKind::Utc), c.offsetSeconds);
  int64_t packed = packDate(c.date, clock);
  DateTime back = unpackDate(packed, clock);
  EXPECT_EQ(back, c.date) << back.text() << " from " << c.date.text();
  // The shift is done unsigned because a local date sets bit 63, making the packed number
  // negative. A signed shift would copy the sign down and give -2 instead of 2.
  uint64_t top = static_cast<uint64_t>(packed) >> 62;
  EXPECT_EQ(top, c.date.kind == DateKind::Utc ? 1u : c.date.kind == DateKind::Local ? 2u : 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PackedDates,
    ::testing::Values(DateCase{"unspecified", DateTime::make(1971, 1, 1, 10, 0, 0), 0},
                      DateCase{"utc", DateTime::make(2026, 12, 25, 10, 30, 15, DateKind::Utc), 2 * kHour},
                      DateCase{"local_east", DateTime::make(2026, 12, 25, 10, 30, 0, DateKind::Local), 2 * kHour},
                      DateCase{"local_west", DateTime::make(2026, 6, 1, 23, 59, 59, DateKind::Local), -5 * kHour},
                      DateCase{"local_before_utc_begins", DateTime::make(1, 1, 1, 1, 0, 0, DateKind::Local), 3 * kHour},
                      DateCase{"zero", DateTime{}, 0}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PackedDates, KnownValues) {
  WallClock clock = WallClock::fixed(DateTime::make(2026, 1, 1, 0, 0, 0, DateKind::Utc), 2 * kHour);
  // Ticks of 1971-01-01 10:00:00, the daily reward's first due time.
  EXPECT_EQ(packDate(DateTime::make(1971, 1, 1, 10), clock), 621671688000000000);
  // Ticks are 100 nanoseconds. The 1971 value above lies 365 days and 10 hours, or 31,572,000
  // seconds, past this epoch, a difference of 315,720,000,000,000 ticks.
  EXPECT_EQ(DateTime::make(1970, 1, 1).ticks, DateTime::kUnixEpochTicks);
  EXPECT_EQ(packDate(DateTime::make(1970, 1, 1, 0, 0, 0, DateKind::Utc), clock),
            static_cast<int64_t>((uint64_t{1} << 62) | DateTime::kUnixEpochTicks));
  // A local time is stored as its UTC instant: 12:00 at UTC+2 is 10:00 UTC.
  int64_t local = packDate(DateTime::make(2026, 1, 1, 12, 0, 0, DateKind::Local), clock);
  // The mask clears the two kind bits, leaving the 62-bit instant to compare with plain ticks.
  EXPECT_EQ(static_cast<uint64_t>(local) & ((uint64_t{1} << 62) - 1),
            static_cast<uint64_t>(DateTime::make(2026, 1, 1, 10).ticks));
  // Read on a clock two hours further east, the same instant shows two hours later.
  WallClock east = WallClock::fixed(DateTime::make(2026, 1, 1, 0, 0, 0, DateKind::Utc), 4 * kHour);
  EXPECT_EQ(unpackDate(local, east).text(), "2026-01-01 14:00:00");
}

// GoogleTest builds a new fixture for each test, so no keys carry over. The clock stands at 08:00
// UTC, which is 09:00 local.
struct ProfileStoreTest : ::testing::Test {
  std::unique_ptr<qv::Store> store = qv::Store::inMemory();
  ProjectParameters params;
  WallClock clock = WallClock::fixed(DateTime::make(2026, 12, 25, 8, 0, 0, DateKind::Utc), kHour);
};

TEST_F(ProfileStoreTest, AFreshStoreReadsAsTheDefaults) {
  UserProfile p = ProfileStore::read(*store, params, clock);
  EXPECT_EQ(p.current_level, 1);
  EXPECT_TRUE(p.inventory.empty());
  EXPECT_TRUE(p.score.empty());
  EXPECT_EQ(p.daily_raward, DateTime::make(1971, 1, 1, 10, 0, 0, DateKind::Unspecified));
  // Level 1 and the 1971 reward date are defaults, so they don't stop a profile from counting as
  // empty.
  EXPECT_TRUE(p.IsEmpty());
  store->setInt(ProfileKeys::kCurrentLevel, 0);
  EXPECT_EQ(ProfileStore::read(*store, params, clock).current_level, 1) << "a stored 0 reads as 1";
}

TEST_F(ProfileStoreTest, WritesTheEightKeysInTheirForms) {
  UserProfile p;
  p.name = "Ana";
  p.facebookID = "fb-1";
  p.current_level = 4;
  p.SetItem("life", 5);
  p.SetItem("spoon", 2);
  // Level 3 is scored before level 1 so that the stored text shows the order of entry, not a sort
  // by level.
  p.SetScore(3, 800);
  p.SetScore(3, 500);
  p.SetScore(1, 120);
  p.next_life_time = DateTime::make(2026, 12, 25, 9, 30, 0, DateKind::Local);
  p.daily_raward = DateTime::make(2026, 12, 26, 10, 0, 0, DateKind::Local);
  ProfileStore::write(*store, p, clock);
  EXPECT_EQ(store->getString(ProfileKeys::kName), "Ana");
  EXPECT_EQ(store->getInt(ProfileKeys::kCurrentLevel), 4);
  EXPECT_EQ(store->getString(ProfileKeys::kInventory), "life:5;spoon:2");
  EXPECT_EQ(store->getString(ProfileKeys::kScore), "3:800;1:120") << "the lower score never replaces the higher";
  EXPECT_EQ(store->getString(ProfileKeys::kFacebookId), "fb-1");
  EXPECT_EQ(store->getString(ProfileKeys::kLastSave), std::to_string(packDate(clock.nowUtc(), clock)));
  // Writing also stamps the profile passed in, so the caller's copy agrees with the store.
  EXPECT_EQ(p.lastSave, clock.nowUtc());
  UserProfile back = ProfileStore::read(*store, params, clock);
  EXPECT_EQ(back.ToString(), p.ToString());
  // The two local dates are checked by reading them back: 09:30 at UTC+1 is stored as 08:30 UTC
  // and must return as 09:30.
  EXPECT_EQ(back.next_life_time, p.next_life_time);
  EXPECT_EQ(back.daily_raward, p.daily_raward);
  EXPECT_EQ(back.GetItem("spoon"), 2);
  EXPECT_EQ(back.GetItem("bombs"), 0);
  EXPECT_EQ(ProfileStore::pairs(UserProfile{}.inventory), "");
}

TEST_F(ProfileStoreTest, DamagedKeysAreSkippedAndNamed) {
  // One entry lacks a count and another has a count that is no number. The good entries on either
  // side must survive, so reading can't stop at the first bad one.
  store->setString(ProfileKeys::kInventory, "life:3;spoon;finger:x;bombs:2");
  store->setString(ProfileKeys::kScore, "a:5;2:40");
  store->setString(ProfileKeys::kNextLifeTime, "soon");
  std::string problem;
  UserProfile p = ProfileStore::read(*store, params, clock, &problem);
  EXPECT_EQ(p.GetItem("life"), 3);
  EXPECT_EQ(p.GetItem("bombs"), 2);
  // Asks for the entry itself, since GetItem gives 0 for a missing item and couldn't tell it from
  // a stored zero.
  EXPECT_FALSE(p.inventory.has("spoon"));
  EXPECT_EQ(p.GetScore(2), 40);
  EXPECT_EQ(p.next_life_time, DateTime{});
  // One string must name all three keys, so a later problem may not overwrite an earlier one.
  EXPECT_NE(problem.find("Profile_inventory"), std::string::npos);
  EXPECT_NE(problem.find("Profile_score"), std::string::npos);
  EXPECT_NE(problem.find("Profile_next_life_time"), std::string::npos);
}

// The match-three's clock is the platform's wall clock: headless, it starts at the epoch, runs with the virtual
// clock, moves as the script's `clock` moves it, and shows local time in the platform's zone.
TEST(WallClockOfThePlatform, FollowsTheVirtualClockAndItsZone) {
  qv::test::TempDir dir;
  qv::HeadlessConfig c = qv::test::TestWorld::headlessConfig(dir.path());
  c.epoch = 1700000000.0;
  c.utcOffset = 3600;
  qv::HeadlessPlatform platform(c);
  auto store = qv::Store::inMemory();
  qv::Engine engine(platform, *store);
  // Held by reference and never fetched again, so the later readings show that the clock follows
  // the platform live.
  const WallClock& clock = engine.service<Match3Shared>().clock;
  EXPECT_EQ(clock.nowUtc().text(), "2023-11-14 22:13:20");
  EXPECT_EQ(clock.nowLocal().text(), "2023-11-14 23:13:20");
  platform.advanceVirtualClock(1.5);
  platform.moveWallClock(86400);
  // A day and 1.5 seconds after 22:13:20 is 22:13:21.5, and the text drops the half second.
  EXPECT_EQ(clock.nowUtc().text(), "2023-11-15 22:13:21");
  EXPECT_EQ(clock.nowLocal().text(), "2023-11-15 23:13:21");
}

// The keeper's life refill on a fixed clock: two lives owed, the stored next-life time 65 minutes ago.
TEST(LifeSystem, GrantsEveryLifeThatFellDueUpToTheLimit) {
  qv::test::TestWorld w;
  DateTime now = DateTime::make(2026, 12, 25, 12, 0, 0, DateKind::Utc);
  w.engine.service<Match3Shared>().clock = WallClock::fixed(now, 0);
  // Relabelling the same ticks as local is right only because this clock's offset is zero.
  DateTime localNow{now.ticks, DateKind::Local};
  UserProfile stored;
  stored.SetItem("life", 3);
  stored.next_life_time = localNow.plusSeconds(-65 * 60);
  ProfileStore::write(w.engine.store(), stored, w.engine.service<Match3Shared>().clock);
  // Marks the first pass as done. Otherwise it would set the lives to 5 by itself and hide whether
  // the refill worked.
  w.engine.store().setInt(ProfileKeys::kFirstPass, 1);
  ProfileAssistant* keeper = nullptr;
  w.load("lives", [&](qv::Scene& s) { keeper = &s.create("ProfileAssistant").add<ProfileAssistant>(); });
  w.step(2);
  ASSERT_TRUE(keeper->local_profile);
  EXPECT_EQ(keeper->local_profile->GetItem("life"), 5);
  // Half-hour steps from 10:55 would next fall at 12:25. Reaching the limit drops that schedule
  // and starts a new interval at 12:00, giving 12:30.
  EXPECT_EQ(keeper->local_profile->next_life_time, localNow.plusSeconds(30 * 60)) << "full again: one interval from now";
  // Spending a life at 12:00 brings the next one at 12:30, not earlier.
  keeper->local_profile->SetItem("life", 4);
  w.engine.service<Match3Shared>().clock = WallClock::fixed(now.plusSeconds(29 * 60), 0);
  // Frames don't move a fixed clock, so the keeper runs 130 of them at 12:29, one minute short.
  w.step(130);
  EXPECT_EQ(keeper->local_profile->GetItem("life"), 4);
  // Exactly 12:30 already counts as due.
  w.engine.service<Match3Shared>().clock = WallClock::fixed(now.plusSeconds(30 * 60), 0);
  w.step(130);
  EXPECT_EQ(keeper->local_profile->GetItem("life"), 5);
}

TEST(FirstPass, SetsLivesAndTheFirstRunItemsOnEveryStartUntilALevelIsWon) {
  qv::test::TestWorld w;
  w.engine.service<Match3Shared>().clock = WallClock::fixed(DateTime::make(2026, 12, 25, 12, 0, 0, DateKind::Utc), 0);
  ProfileAssistant* keeper = nullptr;
  // Captures keeper by reference so that each build of the scene points it at the new component,
  // as the old one goes with its scene.
  auto build = [&](qv::Scene& s) {
    keeper = &s.create("ProfileAssistant").add<ProfileAssistant>();
    keeper->firstStartInventory = "spoon:2;bombs:1";
  };
  w.load("first", build);
  w.step(3);
  EXPECT_EQ(keeper->local_profile->GetItem("life"), 5);
  EXPECT_EQ(keeper->local_profile->GetItem("spoon"), 2);
  keeper->local_profile->SetItem("life", 1);
  // Saving puts 1 life in the store, so the 5 seen after the reload must come from the first pass
  // and not from a lost change.
  keeper->save();
  w.engine.loadSceneNow("first");
  w.step(3);
  EXPECT_EQ(keeper->local_profile->GetItem("life"), 5) << "no level won yet: the first pass runs again";
  keeper->local_profile->SetItem("life", 1);
  keeper->save();
  // Sets the flag directly in place of winning a level. The saved single life must then outlast
  // the reload.
  w.engine.store().setInt(ProfileKeys::kFirstPass, 1);
  w.engine.loadSceneNow("first");
  w.step(3);
  EXPECT_EQ(keeper->local_profile->GetItem("life"), 1);
}

}  // namespace
}  // namespace game
