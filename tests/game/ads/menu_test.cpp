// The ad manager: its messages, the banner, the interstitial cycle, the rewarded video and its 150 coins, the
// app-open advert on return, turning adverts off, and every callback's effect landing on the main thread.
#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "tests/game/ads/ads_world.h"

namespace game::test {
namespace {

using ads::AdFormat;

// Sends advert messages from its creation step, before the ad manager of the same scene has started.
class EarlySender : public qv::Behaviour {
 public:
  // The test's scene adds the ad manager before the sender, so the manager is there to be found
  // while its start step is still to come.
  void awake() override {
    qv::GameObject* ads = engine().find(Menu::kObjectName);
    for (auto m : {Menu::kMuestraBanner, Menu::kMuestraCompleto, Menu::kMuestraVideo, Menu::kPreparaCompleto})
      if (ads) ads->send(m);
  }
};

TEST(AdManager, MessagesBeforeStartUpDoNothing) {
  AdsWorld a;
  a.w.engine.registerScene("early", [](qv::Scene& s) {
    addAdManager(s);
    s.create("sender").add<EarlySender>();
  });
  a.load("early");
  EXPECT_FALSE(a.menu().Consentido) << "kept, its start step comes with the first frame";
  // Three seconds is far past the 0.2 s load latency, so a request or show held back from the
  // early messages would have surfaced by now.
  a.w.run(3.0);
  EXPECT_TRUE(a.menu().Consentido);
  EXPECT_FALSE(a.active("AdBanner")) << "the early MuestraBanner did not stay around to show it later";
  EXPECT_FALSE(a.active("AdFullScreen"));
  EXPECT_EQ(a.net().loadsRequested(AdFormat::Interstitial), 1) << "only start-up's own PreparaCompleto";
}

// The coin notice is drawn in the layer the window draws over the immediate-mode GUI (the memory game's end screen
// is drawn there), under the adverts themselves, and a tap on it still reaches the GUI.
TEST(AdManager, TheCoinNoticeShowsOverTheGuiUnderTheAdvertsAndTakesNoPointer) {
  AdsWorld a;
  // The notice goes after 3 s, so the checks follow the video directly, with only single steps
  // between.
  a.start();
  a.watchVideo();
  ASSERT_TRUE(a.active("PuntosGanados"));
  const qv::Canvas* notice = a.w.engine.find("PuntosGanadosCanvas")->get<qv::Canvas>();
  const qv::Canvas* adverts = a.w.engine.find("AdOverlay")->get<qv::Canvas>();
  ASSERT_TRUE(notice && adverts);
  EXPECT_GE(notice->sortOrder, qv::Canvas::kOverlaySortOrder) << "drawn under the GUI";
  EXPECT_LT(notice->sortOrder, adverts->sortOrder) << "drawn over the adverts";
  // An area that cannot be found becomes an empty one and stops the test at the width check,
  // before the pointer is aimed at a meaningless point.
  qv::UiArea at = a.ui->screenRect(*a.w.engine.find("PuntosGanados")).value_or(qv::UiArea{});
  ASSERT_GT(at.width, 0.0f);
  a.w.platform.pointerMove(at.center());
  a.w.step();
  EXPECT_FALSE(a.w.engine.input().pointerOverOverlay()) << "the GUI under the notice would hear no taps";
}

TEST(AdManager, TheBannerShowsOnRequestHidesOnOcultaTodosAndLogsItsSize) {
  AdsWorld a;
  a.start();
  EXPECT_FALSE(a.active("AdBanner")) << "requested at start-up, but hidden until asked for";
  a.send(Menu::kMuestraBanner);
  a.w.step();
  ASSERT_TRUE(a.active("AdBanner"));
  EXPECT_EQ(a.text("AdBannerBadge"), "Ad");
  EXPECT_EQ(a.net().loadsRequested(AdFormat::Banner), 1) << "the start-up banner is the one shown";
  EXPECT_TRUE(a.w.engine.log().contains("Ad Height: 60, width: 800")) << "800x480 at 160 dpi: an eighth of 480";
  EXPECT_TRUE(a.w.engine.log().contains("Adapter: HouseAdapter is initialized."));
  EXPECT_TRUE(a.w.engine.log().contains("Adapter: ExchangeAdapter not ready."));

  a.send(Menu::kOcultaTodos);
  a.w.step();
  EXPECT_FALSE(a.active("AdBanner"));
  // The "other" scene makes no ad manager, so whatever answers the next message must be the one
  // carried over from the title.
  a.load("other");  // the manager and its banner live on across scenes
  a.send(Menu::kMuestraBanner);
  a.w.step();
  EXPECT_TRUE(a.active("AdBanner"));
}

TEST(AdManager, ARewardedVideoWatchedToTheEndPays150AndClosingEarlyPaysNothing) {
  struct Case {
    int stored;  // -1: no key
    int after;
  };
  // A missing key must count as 0 coins: -1 stores nothing and ends at 150, the same as a stored
  // 0, while 1000 ends at 1150. Each case gets its own world, so no coins or loaded videos carry
  // over.
  for (Case c : {Case{-1, 150}, Case{0, 150}, Case{1000, 1150}}) {
    AdsWorld a;
    if (c.stored >= 0) a.w.store->setInt("puntos", c.stored);
    a.start();
    a.watchVideo();
    EXPECT_EQ(a.coins(), c.after) << "stored " << c.stored;
    EXPECT_TRUE(a.active("PuntosGanados"));
    EXPECT_TRUE(a.w.engine.log().contains("Recompensa recibida"));
    a.w.run(3.1);
    EXPECT_FALSE(a.active("PuntosGanados")) << "the notice goes after 3 s";
  }

  AdsWorld a;
  a.w.store->setInt("puntos", 1000);
  a.start();
  a.send(Menu::kMuestraVideo);
  // The video runs 5 s, so closing it at 4 s is one second short of the reward.
  a.w.run(4.0);
  a.click("AdClose");
  // Ten more seconds outlast the unwatched second, so a countdown that kept running after the
  // close would show up as coins. The next video also loads in this time.
  a.w.run(10.0);
  EXPECT_EQ(a.coins(), 1000);
  EXPECT_FALSE(a.active("PuntosGanados"));
  EXPECT_EQ(a.net().loadsRequested(AdFormat::Rewarded), 2) << "a new video is asked for after the close";
  a.watchVideo();
  EXPECT_EQ(a.coins(), 1150) << "the next video pays";
  // The next video needs 0.2 s to load after the last close; asked for sooner, there would be
  // nothing to show.
  a.w.run(0.5);
  a.send(Menu::kMuestraVideoMechero);  // the second button: a video is loaded again
  // The steps of watchVideo are written out here because that helper sends the first button's
  // message. The wait is again just over the 5 s of the video, and 1150 + 150 gives 1300.
  a.w.run(5.1);
  a.click("AdClose");
  a.w.step(2);
  EXPECT_EQ(a.coins(), 1300);
}

TEST(AdManager, TheRewardIsAppliedOnTheMainThreadInTheFrameAfterTheCallback) {
  AdsWorld a;
  a.start();
  a.send(Menu::kMuestraVideo);
  // Stops 0.1 s short of the 5 s reward, so the hand-over falls inside the loop below. The advert
  // is never closed in this test: the reward comes from the countdown alone.
  a.w.run(4.9);
  // Frame by frame: the frame in which the kit's thread hands over the reward leaves work in the main thread's
  // queue and the coins untouched; the next frame's drain pays.
  int frames = 0;
  // The queue is looked at before each step, so the loop ends with the reward still waiting and
  // not yet drained. The limit of 30 frames turns a reward that never comes into a failed check
  // instead of an endless loop.
  while (a.w.engine.mainThread().pending() == 0 && frames++ < 30) {
    EXPECT_EQ(a.coins(), -1);
    a.w.step();
  }
  ASSERT_GT(a.w.engine.mainThread().pending(), 0u) << "the reward never arrived";
  EXPECT_EQ(a.coins(), -1) << "not written from the kit's thread";
  a.w.step();
  EXPECT_EQ(a.coins(), 150);
}

TEST(AdManager, ARewardArrivingAfterTheClosedEventIsPaidOnce) {
  AdsWorld a;
  a.start();
  a.net().setRewardAfterClose(true);
  a.watchVideo();
  // Leaves time for both the late reward and the 0.2 s load of the next video. A reward paid at
  // the close and again on arrival would make 300 here.
  a.w.run(1.0);
  EXPECT_EQ(a.coins(), 150);
  EXPECT_TRUE(a.menu().rewardedAd && a.menu().rewardedAd->isLoaded()) << "the next video loaded meanwhile";
  a.watchVideo();
  EXPECT_EQ(a.coins(), 300);
}

TEST(AdManager, AnInterstitialIsRequestedAgainAfterItClosesAndTheTimeScaleComesBack) {
  AdsWorld a;
  a.start();
  ASSERT_TRUE(a.menu().Cargado);
  EXPECT_FALSE(a.menu().ViendoCompleto) << "loading one is not watching one";
  // A scale other than 1 is what tells restoring the old value from resetting to normal speed.
  a.w.engine.setTimeScale(0.5f);  // a scene that runs slowed down
  a.send(Menu::kMuestraCompleto);
  a.w.step(2);
  ASSERT_TRUE(a.fullScreen(AdFormat::Interstitial));
  EXPECT_FALSE(a.menu().Cargado);
  EXPECT_FLOAT_EQ(a.w.engine.time().timeScale, 0.0f) << "the game stands still under the advert";
  // The close button appears only after the interstitial's 2 s delay.
  EXPECT_FALSE(a.active("AdClose"));
  a.w.run(2.0);  // real seconds: the advert's clock does not stop with the game's
  a.click("AdClose");
  a.w.step(2);
  EXPECT_FLOAT_EQ(a.w.engine.time().timeScale, 0.5f) << "restored, not forced to 1";
  EXPECT_TRUE(a.menu().ViendoCompleto);
  EXPECT_EQ(a.net().loadsRequested(AdFormat::Interstitial), 2) << "the next one is asked for at once";
  a.w.run(0.3);
  EXPECT_TRUE(a.menu().Cargado);
}

TEST(AdManager, AFailedInterstitialLoadIsNotRetriedInALoop) {
  AdsWorld a;
  // Set before start(), because the requests to fail are the ones start-up makes. With 100
  // failures in store a retry would fail too and be counted: at 0.2 s a load, a loop could make
  // about 50 requests in the 10 s below.
  a.net().failNextLoads(AdFormat::Interstitial, 100);
  a.net().failNextLoads(AdFormat::Rewarded, 100);
  a.start();
  a.w.run(10.0);
  EXPECT_EQ(a.net().loadsRequested(AdFormat::Interstitial), 1);
  EXPECT_EQ(a.net().loadsRequested(AdFormat::Rewarded), 1);
  EXPECT_FALSE(a.menu().Cargado);
  a.send(Menu::kMuestraCompleto);
  a.send(Menu::kMuestraVideo);
  a.w.step(2);
  EXPECT_FALSE(a.net().fullScreenShowing()) << "nothing loaded, nothing shown, nothing queued";
  a.send(Menu::kPreparaCompleto);  // the next explicit request does ask again
  // No step is needed first, as the request is counted within the send itself.
  EXPECT_EQ(a.net().loadsRequested(AdFormat::Interstitial), 2);
}

TEST(AdManager, ReturningToTheAppShowsTheAppOpenAdvertButNotRightAfterAFullScreenAdvert) {
  AdsWorld a;
  a.start();
  ASSERT_TRUE(a.menu().Cargado) << "an interstitial loaded: that alone must not keep the app-open advert away";
  a.pauseAndResume();
  ASSERT_TRUE(a.fullScreen(AdFormat::AppOpen));
  a.click("AdClose");
  a.w.run(0.5);

  a.watchVideo();
  a.pauseAndResume();
  EXPECT_FALSE(a.net().fullScreenShowing()) << "just back from a rewarded video";
  // Skipping is used up by one return: the one after the video shows nothing, and this one, with
  // no full-screen advert since, shows the app-open advert.
  a.pauseAndResume();
  EXPECT_TRUE(a.fullScreen(AdFormat::AppOpen)) << "the next return shows it again";
}

TEST(AdManager, WithNoFillNothingShowsAndNothingBreaks) {
  ads::NetworkSettings s = quickAds();
  s.fill.mode = ads::Fill::Mode::Never;
  AdsWorld a(s);
  a.start();
  for (auto m : {Menu::kMuestraBanner, Menu::kMuestraCompleto, Menu::kMuestraVideo, Menu::kOcultaTodos}) a.send(m);
  a.pauseAndResume();
  a.w.run(5.0);
  EXPECT_FALSE(a.net().fullScreenShowing());
  EXPECT_FALSE(a.active("AdBanner"));
  EXPECT_FALSE(a.menu().Cargado);
  // A show request with nothing loaded must not stop the game's clock, since no close would follow
  // to start it again.
  EXPECT_FLOAT_EQ(a.w.engine.time().timeScale, 1.0f);
}

TEST(AdManager, TurnedOffThereIsNoBannerNoInterstitialNoAppOpenButVideosStillPlayOnRequest) {
  for (bool bySetting : {true, false}) {
    AdsWorld a;
    // Either switch has to be in place before start(), since start-up itself asks for a banner and
    // an interstitial; the request counts of 0 below cover those too.
    if (bySetting) a.w.engine.settings().set("adverts", "off");
    else a.w.store->setInt(Menu::kNoAdsKey, 1);
    a.start();
    a.send(Menu::kMuestraBanner);
    a.send(Menu::kMuestraCompleto);
    a.w.run(1.0);
    EXPECT_FALSE(a.active("AdBanner"));
    EXPECT_FALSE(a.net().fullScreenShowing());
    EXPECT_EQ(a.net().loadsRequested(AdFormat::Banner), 0);
    EXPECT_EQ(a.net().loadsRequested(AdFormat::Interstitial), 0);
    a.pauseAndResume();
    EXPECT_FALSE(a.net().fullScreenShowing());
    a.watchVideo();
    EXPECT_EQ(a.coins(), 150) << (bySetting ? "setting" : "store key");
  }
}

TEST(AdManager, ASecondManagerStopsAnsweringAtOnceAndTheFirstKeepsWorking) {
  AdsWorld a;
  a.start();
  Menu* first = &a.menu();
  // Loading runs no frame, so the copy can still be examined before it is removed.
  a.load("title");  // brings a second "publicidadadmob"
  // Looks in the current scene only; the first manager lives in the kept scene and is not found
  // this way.
  qv::GameObject* copy = a.w.engine.scene()->findIncludingInactive(Menu::kObjectName);
  ASSERT_NE(copy, nullptr) << "still there until the end of the frame";
  EXPECT_TRUE(copy->get<Menu>()->isCopy());
  EXPECT_FALSE(copy->send(Menu::kMuestraBanner, {}, qv::Receiver::Optional))
      << "a copy answers nothing, even before it is gone";
  EXPECT_EQ(&a.menu(), first);
  a.w.step();
  EXPECT_EQ(a.w.engine.scene()->findIncludingInactive(Menu::kObjectName), nullptr);
  // Counts in the kept scene, where a copy that had also been kept would make two.
  int managers = 0;
  for (const auto& o : a.w.engine.keptScene().objects()) managers += o->get<Menu>() != nullptr;
  EXPECT_EQ(managers, 1);
  a.watchVideo();
  EXPECT_EQ(a.coins(), 150);
}

}  // namespace
}  // namespace game::test
