// The memory game on its real scene: the deal, the rules of an attempt, the heroine's reactions, paying a won
// board by the time it took, the level, leaving, and the end screen's buttons.
#include <gtest/gtest.h>

#include <optional>

#include <set>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/ui/ui_system.h"
#include "game/ads/menu.h"
#include "game/assets/contrast.h"
#include "game/scenes/scene_names.h"
#include "kits/ads/ads_system.h"
#include "kits/ads/interstitial_ad.h"
#include "game/pairs/pairs_art.h"
#include "tests/game/pairs/pairs_world.h"

namespace game::test {
namespace {

// Scenarios play the scene through PairsWorld: enter(seed) loads it with a deal fixed by the seed,
// tap and turnPair play cards numbered from 1 to gamemanager::kCards, and run lets time pass. The
// outcome is then read from gm(), f(n), the store and the drawn texts. Values put in the store
// before enter are still there afterwards, so tests that loop over cases clear it themselves where
// it matters.
class Pairs : public ::testing::Test {
 protected:
  PairsWorld world;
  // Reading the log also empties it. Tests therefore call this once with the result unused before
  // an action, so that the next call holds only the lines the action wrote.
  std::vector<std::string> log() { return world.w.engine.log().drain(); }
  bool logged(const std::vector<std::string>& lines, std::string_view line) {
    return std::find(lines.begin(), lines.end(), line) != lines.end();
  }
  qv::Animator& her() { return world.get<qv::Animator>("Heroina"); }
};

// [SECTION] the deal

TEST_F(Pairs, EverySeedDealsEachFaceOnOneOddAndOneEvenCard) {
  // A deal is the list of face textures in card order, so two deals are equal only if every card
  // has the same picture. Textures are compared by pointer.
  std::set<std::vector<const qv::Texture*>> deals;
  for (uint32_t seed : {1u, 2u, 7u, 42u, 2026u}) {
    SCOPED_TRACE(seed);
    world.enter(seed);
    std::map<const qv::Texture*, std::vector<int>> where;
    std::vector<const qv::Texture*> deal;
    for (int n = 1; n <= gamemanager::kCards; ++n) {
      ASSERT_NE(world.face(n), nullptr) << "card " << n << " has no face";
      where[world.face(n)].push_back(n);
      deal.push_back(world.face(n));
    }
    EXPECT_EQ(where.size(), 10u) << "ten different faces";
    for (const auto& [face, cards] : where) {
      ASSERT_EQ(cards.size(), 2u);
      // Cards are collected in rising order, and one of the two numbers must be odd and the other
      // even: cards 3 and 8 may share a face, 3 and 7 may not.
      EXPECT_NE(cards[0] % 2, cards[1] % 2) << "cards " << cards[0] << " and " << cards[1];
    }
    deals.insert(deal);
    for (int n = 1; n <= gamemanager::kCards; ++n) EXPECT_TRUE(world.f(n).faceDown()) << n;
  }
  // Five seeds are dealt, and one chance repeat among them is tolerated.
  EXPECT_GE(deals.size(), 4u) << "the seed decides the deal";
  world.enter(7);
  std::vector<const qv::Texture*> again;
  for (int n = 1; n <= gamemanager::kCards; ++n) again.push_back(world.face(n));
  EXPECT_TRUE(deals.count(again)) << "the same seed deals the same board";
}

// [SECTION] an attempt

TEST_F(Pairs, APairIsLockedAndScoresTenAMissShowsThenTurnsBackFreeAfterItsWait) {
  world.enter(3);
  log();
  int a = 1, b = world.partner(1);
  world.turnPair(a, b);
  EXPECT_TRUE(logged(log(), "Pareja"));
  EXPECT_TRUE(world.f(a).Bloqueada && world.f(b).Bloqueada);
  EXPECT_EQ(world.gm().PuntosPartida, 10);
  EXPECT_EQ(world.gm().Aciertos, 1);
  EXPECT_EQ(world.gm().Tiradas, 1);
  // Cuenta counts the cards turned in the current attempt, so it is back at 0 after the second
  // one. Tiradas counts finished attempts, hits and misses alike, and goes to 2 with the miss
  // below.
  EXPECT_EQ(world.gm().Cuenta, 0);

  auto [x, y] = world.mismatch();
  if (x == a || x == b) x = world.partner(y) == 2 ? 4 : 2;  // keep clear of the found pair
  // The rest of the test is about a miss, so it must stop here if the chosen cards would form a
  // pair.
  ASSERT_NE(world.face(x), world.face(y));
  world.turnPair(x, y);
  EXPECT_TRUE(logged(log(), "No Pareja"));
  EXPECT_TRUE(world.gm().Fallo);
  EXPECT_EQ(world.gm().Tiradas, 2);
  // The two runs bracket the 1.5 s wait: at 1.3 s the cards are still up, at 1.7 s they have been
  // told to turn back.
  world.run(1.3);
  EXPECT_TRUE(world.f(x).Girado && world.f(y).Girado) << "a miss lies face up for 1.5 s";
  world.run(0.4);
  EXPECT_FALSE(world.gm().Fallo);
  EXPECT_FALSE(world.f(x).Girado || world.f(y).Girado);
  EXPECT_EQ(world.gm().PuntosPartida, 10) << "waiting costs nothing";
  EXPECT_TRUE(world.f(a).Girado && world.f(b).Girado) << "the found pair stays up";
}

// The penalty of one point stops at zero: with no pair found the score stays 0, and after one pair
// it goes from 10 to 9.
struct EarlyCase {
  bool pairFirst;  // a pair found before the miss: 10 points to lose one from
  int points;
};

TEST_F(Pairs, TurningANewCardWhileAMissShowsTurnsItBackAtOnceForOnePointNeverBelowZero) {
  for (EarlyCase c : {EarlyCase{false, 0}, EarlyCase{true, 9}}) {
    SCOPED_TRACE(c.pairFirst);
    world.enter(5);
    std::set<int> used;
    if (c.pairFirst) {
      world.turnPair(1, world.partner(1));
      used = {1, world.partner(1)};
    }
    std::vector<int> free;
    for (int n = 1; n <= gamemanager::kCards; ++n)
      if (!used.count(n)) free.push_back(n);
    // The miss is made of the first free card and the next one that is not its partner. At most
    // one card shares x's face, so free[2] always works when free[1] does not.
    int x = free[0], y = free[1];
    if (world.face(x) == world.face(y)) y = free[2];
    // The miss uses index 0 and either 1 or 2, so index 3 is never one of its cards. If that card
    // is a partner of x or y, the next one is taken instead.
    int next = free[3] == world.partner(x) || free[3] == world.partner(y) ? free[4] : free[3];
    world.turnPair(x, y);
    ASSERT_TRUE(world.gm().Fallo);
    log();
    world.tap(next);
    // "Fallo" is logged when a miss is cut short, whereas "No Pareja" is logged when it first
    // shows. Whole lines are compared, so one cannot be mistaken for the other.
    EXPECT_TRUE(logged(log(), "Fallo"));
    EXPECT_FALSE(world.gm().Fallo);
    EXPECT_FALSE(world.f(x).Girado || world.f(y).Girado) << "the miss turns back at once";
    EXPECT_TRUE(world.f(next).Girado);
    EXPECT_EQ(world.gm().Cuenta, 1) << "the new card starts the next attempt";
    EXPECT_EQ(world.gm().PuntosPartida, c.points);
  }
}

TEST_F(Pairs, TappingAFaceUpCardClearsAShowingMissButOtherwiseChangesNothing) {
  world.enter(9);
  int a = 1, b = world.partner(1);
  world.turnPair(a, b);
  // A found pair's card, tapped with no miss showing: the next two cards still make one attempt.
  world.tap(a);
  EXPECT_EQ(world.gm().Cuenta, 0);
  // Card 1 is already locked, so the next attempt starts at card 2, or at card 3 when card 2 was
  // the partner of card 1.
  int c = a == 2 || b == 2 ? 3 : 2;
  int d = world.partner(c);
  world.turnPair(c, d);
  EXPECT_EQ(world.gm().Aciertos, 2) << "the tap on the found pair did not join the attempt";
  EXPECT_EQ(world.gm().PuntosPartida, 20);

  // The first card of an attempt, tapped again before and after it has settled: it is not paired with itself.
  int e = 0;
  for (int n = 1; n <= gamemanager::kCards && !e; ++n)
    if (world.f(n).faceDown()) e = n;
  // Two taps in a row reach the card while it is still turning, and the third comes 0.4 s later.
  // In both states Cuenta must stay at 1, or the card would count as its own partner.
  world.tap(e);
  world.tap(e);
  world.run(0.4);
  world.tap(e);
  EXPECT_EQ(world.gm().Cuenta, 1);
  EXPECT_FALSE(world.f(e).Bloqueada);
  EXPECT_TRUE(world.f(e).Girado);
  EXPECT_EQ(world.gm().Aciertos, 2);
  EXPECT_EQ(world.gm().Tiradas, 2);
  world.tap(world.partner(e));
  EXPECT_EQ(world.gm().Aciertos, 3) << "its real partner still pairs with it";

  // A miss showing, one of its own cards tapped: turned back early at a point's cost.
  std::vector<int> down;
  for (int n = 1; n <= gamemanager::kCards; ++n)
    if (world.f(n).faceDown()) down.push_back(n);
  int x = down[0], y = world.face(down[1]) == world.face(x) ? down[2] : down[1];
  world.turnPair(x, y);
  ASSERT_TRUE(world.gm().Fallo);
  // 0.3 s is well inside the 1.5 s wait, so it is the tap that ends the miss and not the timer.
  world.run(0.3);
  world.tap(y);
  EXPECT_FALSE(world.gm().Fallo);
  // Unlike a tap on a new card, which leaves Cuenta at 1, a tap on one of the miss's own cards
  // starts no attempt.
  EXPECT_EQ(world.gm().Cuenta, 0);
  // Three pairs at ten points make 30, less one for the early turn back.
  EXPECT_EQ(world.gm().PuntosPartida, 29);
  world.run(1.0);
  EXPECT_TRUE(world.f(x).faceDown() && world.f(y).faceDown());
}

TEST_F(Pairs, ATapOnTheClothOnTheHeroineOrOnNothingChangesNothing) {
  world.enter(4);
  world.tap(1);
  glm::vec3 her = world.obj("Heroina").transform().position() + glm::vec3(0, 2.0f, 0);
  // The three spots are a point on the cloth, a point two units above the heroine's origin, and a
  // pixel near the corner of the screen. Card 1 is left waiting throughout, so a tap wrongly taken
  // for a card would show in Cuenta or Tiradas.
  for (glm::vec2 at : {world.screenOf({-1.0f, -0.22f, -3.4f}), world.screenOf(her), glm::vec2(3, 3)}) {
    world.tapScreen(at);
    EXPECT_EQ(world.gm().Cuenta, 1);
    EXPECT_FALSE(world.gm().Fallo);
    EXPECT_EQ(world.gm().Tiradas, 0);
  }
  world.tap(world.partner(1));
  EXPECT_EQ(world.gm().Aciertos, 1);
}

TEST_F(Pairs, SheWatchesHopsOnSomePairsFlinchesOnAMissAndCelebratesAWin) {
  world.enter(11);
  world.run(0.3);
  EXPECT_EQ(her().currentState(), "WAIT04");
  auto [x, y] = world.mismatch();
  world.turnPair(x, y);
  world.run(0.2);
  EXPECT_EQ(her().currentState(), "DAMAGED00");
  // Two seconds outlast both the flinch and the 1.5 s wait, so the missed cards are face down
  // again before the board is cleared below.
  world.run(2.0);
  EXPECT_EQ(her().currentState(), "WAIT04") << "the flinch plays once";
  int hops = 0;
  // Cards are numbered from 1 to 20, so index 0 stays unused.
  std::vector<bool> done(21, false);
  for (int n = 1; n <= gamemanager::kCards; ++n) {
    if (done[n]) continue;
    int m = world.partner(n);
    done[n] = done[m] = true;
    world.turnPair(n, m);
    world.run(0.2);
    // The last pair is left out because the win has its own reaction. That leaves nine pairs that
    // could bring a hop, and the bounds below demand at least one hop and at least one pair
    // without.
    if (world.gm().Aciertos < gamemanager::kPairs) hops += her().currentState() == "Jump";
    world.run(1.0);
  }
  EXPECT_GT(hops, 0);
  EXPECT_LT(hops, 9) << "a hop about half the time";
  world.run(0.5);
  EXPECT_TRUE(her().getBool("Juega"));
  EXPECT_EQ(her().currentState(), "JUEGA00");
}

// [SECTION] a won board

struct WinCase {
  const char* name;
  double finishAt;  // seconds since the scene loaded at the last pair, about
  // The bonus is the whole seconds left of 180, never below zero: finishing at 20.5 leaves 159.5
  // and pays 159, finishing at 179.5 leaves 0.5 and pays 0. Times on the half second keep a small
  // timing error from crossing into the next second.
  int bonus;
};

TEST_F(Pairs, AWonBoardPaysTenAPairAndWhatIsLeftOfThreeMinutesIntoTheStoredCoins) {
  const WinCase cases[] = {
      {"early", 20.5, 159},
      {"at 100 s", 100.5, 79},
      {"the last second of bonus", 178.5, 1},
      {"just before three minutes", 179.5, 0},
      {"timed out", 240.5, 0},
  };
  for (const WinCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Clearing the store for each case removes the level raised by the previous win, so Nivel is
    // absent again and one win must store 1.
    world.store().deleteAll();
    world.store().setInt("puntos", 250);
    world.enter(21);
    world.clearBoard(1);
    int a = 1, b = world.partner(1);
    // The first card of the last pair is turned before the wait. A single tap then wins the board,
    // at a moment the test controls.
    world.tap(a);
    // Steps of 0.25 s cover the time up to half a second before the finish, and normal steps cover
    // the rest, which is what lets the clock land within the 0.06 s asserted below.
    world.w.run(c.finishAt - 0.5 - world.w.engine.time().timeSinceLevelLoad, 0.25);  // the long wait in big steps
    world.w.run(c.finishAt - world.w.engine.time().timeSinceLevelLoad);
    ASSERT_NEAR(world.w.engine.time().timeSinceLevelLoad, c.finishAt, 0.06);
    EXPECT_EQ(world.store().getInt("puntos"), 250) << "nothing is paid before the board is won";
    world.tap(b);
    EXPECT_EQ(world.gm().Aciertos, 10);
    EXPECT_EQ(world.gm().PuntosPartida, 100 + c.bonus);
    EXPECT_EQ(world.gm().pagado(), 100 + c.bonus);
    // The stored 250 grows by 100 for ten pairs plus the bonus, so the first case ends at 250 +
    // 100 + 159 = 509.
    EXPECT_EQ(world.store().getInt("puntos"), 350 + c.bonus);
    EXPECT_EQ(world.store().getInt("Nivel"), 1) << "absent counts as 0";
  }
}

TEST_F(Pairs, ALevelIsReadShownAndRaisedByAWinAndAbsentShowsOne) {
  // An absent level is shown as 1 but counts as 0 when a win raises it. The first win therefore
  // stores 1, which is still shown as 1, and the second stores 2.
  struct LevelCase {
    bool stored;
    int nivel, shown, after;
  };
  for (LevelCase c : {LevelCase{false, 0, 1, 1}, LevelCase{true, 1, 1, 2}, LevelCase{true, 4, 4, 5}}) {
    SCOPED_TRACE(c.nivel);
    world.store().deleteAll();
    if (c.stored) world.store().setInt("Nivel", c.nivel);
    world.enter(2);
    EXPECT_EQ(world.gm().Level, c.shown);
    EXPECT_TRUE(world.drew("Level " + std::to_string(c.shown)));
    EXPECT_FALSE(world.store().has("Nivel") && !c.stored) << "reading the level writes nothing";
    world.clearBoard();
    EXPECT_EQ(world.store().getInt("Nivel"), c.after);
  }
}

TEST_F(Pairs, AfterAWinTheCardsFlyOffTheWinningTapPressesNothingAndTheCoinsShowWithTheirSound) {
  world.store().setInt("puntos", 40);
  world.enter(8);
  // The last card turned lies where the end screen's "Play" button appears: the press that wins the board must
  // not also deal a new one when it is released.
  qv::GuiRect play = world.playButton();
  // cardWhere gives the number of a card that meets the condition, or 0 when there is none, which
  // the assertion below rules out.
  int last = world.cardWhere([&](int n) { return play.contains(world.guiOf(n)); });
  ASSERT_NE(last, 0);
  world.clearBoard(last);
  world.turnPair(world.partner(last), last);
  // Play deals again about half a second after it is pressed. Waiting 0.8 s gives a wrongly taken
  // press time to show as a new board with Aciertos back at 0.
  world.run(0.8);
  ASSERT_EQ(world.scene(), "juegoparejas");
  EXPECT_EQ(world.gm().Aciertos, 10) << "the same board, not a new deal";
  int paid = world.store().getInt("puntos");
  EXPECT_EQ(paid, 40 + world.gm().PuntosPartida);
  for (int n = 1; n <= gamemanager::kCards; ++n) EXPECT_TRUE(world.f(n).Final) << n;
  EXPECT_TRUE(world.drew("Score " + std::to_string(world.gm().PuntosPartida)));
  EXPECT_TRUE(world.obj("CanvasFin").activeSelf());
  std::string coins = "+" + std::to_string(paid - 40) + " coins";
  EXPECT_FALSE(world.drew(coins)) << "the coins come after the win's tune";
  auto& src = world.get<qv::AudioSource>(gamemanager::Obj::Controller);
  size_t playing = src.oneShotsPlaying();
  // The run ends 0.1 s after kCoinsDelay, counted from the win, since 0.8 s have already passed.
  // The coin text must appear by then and exactly one more sound must be playing.
  world.run(gamemanager::kCoinsDelay - 0.8 + 0.1);
  EXPECT_TRUE(world.drew(coins));
  EXPECT_EQ(src.oneShotsPlaying(), playing + 1) << "with their sound";
  world.run(1.0);
  glm::vec3 cat = world.obj("Gato").transform().position();
  EXPECT_LT(glm::distance(cat, gamemanager::kCatTarget), 0.2f) << "the cat has walked forward";
  // Checked again at the end, so showing the coins must not pay them a second time.
  EXPECT_EQ(world.store().getInt("puntos"), paid);
}

// [SECTION] leaving and the end screen

TEST_F(Pairs, LeavingEarlyPaysNothingEvenIfTheFlyingCardsAreTappedAndASecondBackGoesToTheRoom) {
  world.store().setInt("puntos", 500);
  world.enter(6);
  EXPECT_FALSE(world.obj("CanvasFin").activeSelf()) << "no video button while playing";
  // The pair kept for after leaving lies in the top two rows, clear of the end screen's buttons.
  int a = world.cardWhere([&](int n) { return n <= 10 && world.partner(n) <= 10; });
  ASSERT_NE(a, 0);
  int b = world.partner(a);
  // The pair of card a is left out, so nine pairs are found and tapping the last two cards could
  // still win the board if leaving had not ended play.
  world.clearBoard(a);
  int score = world.gm().PuntosPartida;
  log();
  world.pressBack();
  EXPECT_TRUE(logged(log(), "Saliendo..."));
  EXPECT_TRUE(world.gm().Saliendo);
  EXPECT_EQ(world.scene(), "juegoparejas");
  EXPECT_TRUE(world.drew("Score " + std::to_string(score)));
  EXPECT_TRUE(world.drew("Left early: no coins"));
  EXPECT_TRUE(world.obj("CanvasFin").activeSelf()) << "the end screen's video button may show";
  world.tapWhereItIs(a);
  world.tapWhereItIs(b);
  EXPECT_EQ(world.gm().Aciertos, 9) << "a flying card is no longer paired";
  EXPECT_EQ(world.store().getInt("puntos"), 500);
  // The level is raised by a win, so leaving early must not even create the entry.
  EXPECT_FALSE(world.store().has("Nivel"));
  // The first Back ends the board but stays in the scene to show the end screen. The second one
  // leaves for the room.
  world.pressBack();
  world.run(0.5);
  EXPECT_EQ(world.scene(), "ActionCheck");
  EXPECT_EQ(world.store().getInt("puntos"), 500);
}

TEST_F(Pairs, TheEndScreenPlaysANewDealAfterHalfASecondOrExitsToTheRoom) {
  world.enter(12);
  world.pressBack();
  world.press("Play");
  EXPECT_EQ(world.scene(), "juegoparejas");
  // The checks at 0.3 s and 0.7 s bracket the half-second delay. Saliendo tells the boards apart:
  // it stays true on the one that was left and is false on a new deal.
  world.run(0.3);
  EXPECT_TRUE(world.gm().Saliendo) << "still the old board";
  world.run(0.4);
  EXPECT_FALSE(world.gm().Saliendo) << "a new deal";
  EXPECT_TRUE(world.drew("Level 1"));

  world.pressBack();
  world.step();
  world.press("Exit");
  world.run(0.2);
  EXPECT_EQ(world.scene(), "ActionCheck");
  EXPECT_EQ(world.w.engine.sceneIndex(world.scene()), scenes::kRoomIndex);
}

// The end screen is drawn with the immediate-mode GUI; a full-screen advert lies over it and takes every press
// until it is closed.
TEST_F(Pairs, AnAdvertOverTheEndScreenTakesThePressesMeantForPlayAndExitUntilItIsClosed) {
  ads::NetworkSettings quick;
  quick.loadLatency = 0.2;
  quick.interstitialCloseDelay = 2.0;
  // The short load latency and close delay keep the test brief. The 0.3 s run below outlasts the
  // 0.2 s load, so the advert is ready to show.
  auto& adverts = world.w.engine.addSystem(std::make_unique<ads::AdsSystem>(world.w.engine, quick));
  world.enter(12);
  world.pressBack();
  ads::InterstitialAd ad(adverts.network(), "inter");
  ad.load({});
  world.run(0.3);
  ASSERT_TRUE(ad.isLoaded());
  ad.show();
  world.step();
  ASSERT_NE(world.w.engine.find("AdFullScreen"), nullptr);
  // The button must be on screen for the next presses to mean anything: if it were not drawn, they
  // would fail even without an advert.
  ASSERT_TRUE(world.drew("Play")) << "the GUI still paints under the advert";
  world.press("Play");
  world.press("Exit");
  // Longer than Play's half-second delay, so a press that got through would have dealt a new board
  // by now.
  world.run(0.8);
  EXPECT_EQ(world.scene(), "juegoparejas");
  EXPECT_TRUE(world.gm().Saliendo) << "no new deal through the advert";

  world.run(quick.interstitialCloseDelay);
  qv::GameObject* close = world.w.engine.find("AdClose");
  ASSERT_NE(close, nullptr);
  auto* ui = world.w.engine.system<qv::UiSystem>();
  world.tapScreen(ui->screenRect(*close)->center());
  ASSERT_EQ(world.w.engine.find("AdFullScreen"), nullptr) << "closed by the player's press";
  EXPECT_TRUE(world.gm().Saliendo) << "the press on Close went no further";
  // The same press as before, now with nothing over it, must work. This shows that the advert was
  // what stopped the first one.
  world.press("Play");
  world.run(0.8);
  EXPECT_FALSE(world.gm().Saliendo) << "a new deal once the advert is gone";
}

TEST_F(Pairs, TheEndScreenFitsTheWindowAtEveryShape) {
  for (glm::ivec2 size : {glm::ivec2(800, 480), glm::ivec2(1280, 720), glm::ivec2(1920, 1080), glm::ivec2(480, 800),
                          glm::ivec2(1024, 768)}) {
    SCOPED_TRACE(size.x);
    float s = gamemanager::scaleFor(size.x, size.y);
    // The lowest button ends 200 scaled units below a third of the height. At 800 x 480 that
    // allows a scale of (480 - 160) / 200 = 1.6, tighter than the 1.875 of the width rule below.
    // At 480 x 800 the width rule is the tighter one, with 1.125.
    EXPECT_LE(static_cast<float>(size.y / 3) + 200 * s, static_cast<float>(size.y)) << "Exit on screen";
    EXPECT_LE(398 * s, static_cast<float>(size.x)) << "the HUD's clock on screen";
    EXPECT_LE(s, static_cast<float>(size.x) * 0.75f / 320.0f);
  }
}

// The end screen of a board left early, as drawn, at window shapes from 4:3 to 21:9 with no banner, a banner
// below and one above: its texts and buttons lie in the band the banner leaves, clear of the video button, and
// the buttons' captions read on them.
TEST(PairsEndScreen, StaysInTheBandAnAdvertBannerLeavesClearOfTheVideoButtonAndReadable) {
  struct Case {
    glm::ivec2 size;
    qv::UiInsets banner;
  } cases[] = {{{640, 480}, {}},         {{640, 480}, {60, 0}},   {{800, 480}, {60, 0}},  {{800, 480}, {0, 60}},
               {{1024, 768}, {90, 0}},   {{1280, 720}, {90, 0}},  {{1920, 1080}, {}},     {{2560, 1080}, {90, 0}},
               {{640, 400}, {50, 0}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.size.x) + "x" + std::to_string(c.size.y) + " banner " +
                 std::to_string(static_cast<int>(c.banner.bottom)) + "/" + std::to_string(static_cast<int>(c.banner.top)));
    // A new world for each case lets the screen size be set before the scene is entered. The
    // banner's insets are set afterwards, before the end screen is drawn.
    PairsWorld world;
    world.w.platform.setScreen(c.size, 160.0f);
    world.enter();
    auto* ui = world.w.engine.system<qv::UiSystem>();
    ASSERT_TRUE(ui);
    ui->setInsets(c.banner);
    world.pressBack();
    world.step(2);
    ASSERT_TRUE(world.gm().terminado());
    // GUI y runs down from the top, so a banner above raises the smallest allowed y and one below
    // lowers the largest. With 60 below on a 480 high window, the band runs from 0 to 420.
    const float top = c.banner.top, bottom = static_cast<float>(c.size.y) - c.banner.bottom;
    qv::Transform* videoAt = world.obj("CanvasFin").transform().find(std::string(Menu::kMuestraVideo) + "Soporte/" +
                                                                      std::string(Menu::kMuestraVideo));
    ASSERT_TRUE(videoAt);
    videoAt->gameObject().setActive(true);  // as when a video is ready to watch
    ASSERT_TRUE(videoAt->gameObject().activeInHierarchy());
    qv::UiArea video = ui->screenRect(videoAt->gameObject()).value_or(qv::UiArea{});
    // The video button in GUI terms (y down from the top).
    qv::GuiRect videoGui{video.x, static_cast<float>(c.size.y) - video.yMax(), video.width, video.height};
    // Back to the GUI's own list of what was painted in the last frame, so the positions checked
    // are the drawn ones and not a recomputed layout.
    const auto& commands = world.w.engine.system<qv::Gui>()->drawList().commands;
    for (const char* text : {"Score 0", "Left early: no coins", "Play", "Exit"}) {
      const qv::GuiDrawCommand* d = world.button(text);
      ASSERT_TRUE(d) << text;
      // A button's own box: the last fill drawn before its caption, under the caption's middle.
      for (const qv::GuiDrawCommand& f : commands) {
        if (&f == d) break;
        if (f.kind == qv::GuiDrawKind::Fill && f.rect.contains(d->rect.center())) d = &f;
      }
      EXPECT_GE(d->rect.y, top) << text << " under a banner above";
      EXPECT_LE(d->rect.y + d->rect.height, bottom) << text << " under a banner below";
      // The overlap's area must be zero, so boxes that merely touch along an edge still pass.
      qv::GuiRect both = d->rect.intersect(videoGui);
      EXPECT_EQ(both.width * both.height, 0.0f) << text << " on the video button";
    }
    const qv::GuiStyle& button = world.gm().Marcador.button;
    int px = static_cast<int>(world.button("Play")->fontSize);
    // Hover and active looks are optional in a style, so they join the check when they are set.
    // The normal look is always checked.
    std::vector<qv::GuiStyleState> states{button.normal};
    for (const auto& st : {button.hover, button.active})
      if (st) states.push_back(*st);
    for (const qv::GuiStyleState& st : states)
      EXPECT_GE(contrastRatio(st.textColor, st.backgroundColor), neededContrast(px, button.bold));
  }
}

// What a GUI text is drawn on: the last fill or picture drawn before it under its middle (the score box's picture
// counts as its plum fill), composited over the scene's lightest and darkest. Null when it stands on the 3D alone.
struct Backdrop {
  glm::vec4 overWhite, overBlack;
};
// Commands are in paint order, so the last match before the text is what lies directly beneath it.
// The text is recognised by its address, so it must be an element of the same list and not a copy.
std::optional<Backdrop> backdropOf(const std::vector<qv::GuiDrawCommand>& commands, const qv::GuiDrawCommand& text) {
  std::optional<glm::vec4> under;
  for (const qv::GuiDrawCommand& c : commands) {
    if (&c == &text) break;
    if (!c.rect.contains(text.rect.center())) continue;
    if (c.kind == qv::GuiDrawKind::Fill) under = c.colour;
    if (c.kind == qv::GuiDrawKind::Texture && c.texture == pairs_art::kScoreBox) under = pairs_art::kScoreBoxFill * c.colour;
  }
  if (!under) return std::nullopt;
  glm::vec3 rgb(*under);
  float a = under->a;
  // A see-through fill lets the scene show by 1 - a. A red of 0.2 at alpha 0.8 becomes 0.16 + 0.2
  // = 0.36 over white and 0.16 over black.
  return Backdrop{glm::vec4(rgb * a + glm::vec3(1.0f - a), 1.0f), glm::vec4(rgb * a, 1.0f)};
}

// Every text of the HUD and of the end screen (won and left early) reads on what it is drawn on, whatever the
// garden shows behind it; the black copies under them are their shadows.
TEST_F(Pairs, EveryHudAndEndScreenTextReadsOnItsBackdrop) {
  auto check = [&](const char* when, int atLeast) {
    SCOPED_TRACE(when);
    const auto& commands = world.w.engine.system<qv::Gui>()->drawList().commands;
    int texts = 0;
    for (const qv::GuiDrawCommand& t : commands) {
      // Pure black texts are skipped as shadows, whatever their alpha, and are not counted either.
      if (t.kind != qv::GuiDrawKind::Text || t.text.empty() || glm::vec3(t.colour) == glm::vec3(0.0f)) continue;
      ++texts;
      std::optional<Backdrop> back = backdropOf(commands, t);
      if (!back) {
        ADD_FAILURE() << '"' << t.text << "\" stands on the garden with nothing under it";
        continue;
      }
      float needed = neededContrast(static_cast<int>(t.fontSize), t.bold);
      EXPECT_GE(contrastRatio(t.colour, back->overWhite), needed) << '"' << t.text << "\" on a light garden";
      EXPECT_GE(contrastRatio(t.colour, back->overBlack), needed) << '"' << t.text << "\" on a dark garden";
    }
    // Without a minimum count the check would pass on a screen that drew no text at all.
    EXPECT_GE(texts, atLeast);
  };
  world.enter(8);
  world.run(1.0);
  check("the HUD", 3);
  qv::GuiRect play = world.playButton();
  int last = world.cardWhere([&](int n) { return play.contains(world.guiOf(n)); });
  world.clearBoard(last);
  world.turnPair(world.partner(last), last);
  // Waiting past kCoinsDelay brings the coins line onto the screen, so its contrast is checked
  // too.
  world.run(gamemanager::kCoinsDelay + 0.2);
  ASSERT_TRUE(world.gm().terminado());
  check("a won board", 4);
  world.enter(3);
  world.pressBack();
  world.step(2);
  check("a board left early", 4);
}

TEST_F(Pairs, TheMusicPlaysOnlyWhenTheStoredSettingIsOn) {
  // A missing setting counts as off, the same as a stored 0. The value is stored before enter,
  // since the mute is checked right after the scene is entered.
  struct MusicCase {
    bool stored;
    int value;
    bool muted;
  };
  for (MusicCase c : {MusicCase{false, 0, true}, MusicCase{true, 0, true}, MusicCase{true, 1, false}}) {
    world.store().deleteAll();
    if (c.stored) world.store().setInt("Musica", c.value);
    world.enter();
    EXPECT_EQ(world.get<qv::AudioSource>("MusicaFondo").mute(), c.muted) << c.stored << c.value;
  }
}

}  // namespace
}  // namespace game::test
