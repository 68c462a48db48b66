// The advert formats against a network on a driven clock: what loads, what shows, what the player may close,
// and which events arrive in what order.
#include <gtest/gtest.h>

#include "kits/ads/app_open_ad_manager.h"
#include "kits/ads/banner_view.h"
#include "kits/ads/interstitial_ad.h"
#include "kits/ads/rewarded_ad.h"
#include "tests/kits/ads/network_driver.h"

namespace ads::test {
namespace {

// Runs the advert formats against a network whose clock the tests move by hand, so a delay of
// seconds can be checked from both sides. The delays set here are the numbers the tests count
// with. Events arrive on the network's worker thread and write their names into an EventLog, which
// the test reads after advance has waited for that worker. Tests declare the network first, then
// the log, then the advert, so the advert is destroyed before the log its handlers refer to.
NetworkSettings quick() {
  NetworkSettings s;
  s.loadLatency = 0.2;
  s.interstitialCloseDelay = 3.0;
  s.rewardedSeconds = 10.0;
  s.appOpenFreshSeconds = 60.0;
  return s;
}

using Events = std::vector<std::string>;

TEST(Interstitial, ShowsOnceAndIsClosableOnlyAfterItsDelay) {
  Network net(quick());
  EventLog log;
  InterstitialAd ad(net, "inter");
  // Designated initialisers must follow the order in which the fields are declared; a handler left
  // out keeps its default.
  ad.setEvents({.onLoaded = [&] { log.note("loaded"); },
                .onFailedToLoad = [&](const AdError&) { log.note("failed"); },
                .onOpening = [&] { log.note("opening"); },
                .onClosed = [&] { log.note("closed"); },
                .onFailedToShow = [&](const AdError&) { log.note("failedToShow"); }});
  ad.show();  // not loaded: nothing, not even a failure
  // Advancing by zero moves no time but still waits for the worker, so anything the call before it
  // queued has run.
  advance(net, 0.0);
  EXPECT_FALSE(net.fullScreenShowing());
  ad.load({});
  advance(net, 0.2);
  ASSERT_TRUE(ad.isLoaded());
  ad.show();
  advance(net, 0.0);
  EXPECT_TRUE(net.fullScreenShowing());
  EXPECT_FALSE(ad.isLoaded()) << "a shown interstitial is used up";
  // 2.9 s and then 0.1 s more test both sides of the 3 s close delay, counted from the show.
  advance(net, 2.9);
  EXPECT_FALSE(net.closeFullScreen()) << "the close button is not there yet";
  advance(net, 0.1);
  EXPECT_TRUE(net.closeFullScreen());
  advance(net, 0.0);
  EXPECT_FALSE(net.fullScreenShowing());
  // Comparing the whole list also proves that neither failure handler ran, including for the early
  // show.
  EXPECT_EQ(log.events(), (Events{"loaded", "opening", "closed"}));
  // The log takes the thread that built it as the main one, so zero means that no event arrived on
  // the test's thread.
  EXPECT_EQ(log.onMainThread(), 0);
}

TEST(Interstitial, ARefusedShowReportsAndADestroyedAdvertStaysSilent) {
  Network net(quick());
  EventLog log;
  // Held by pointer so that the advert can be destroyed halfway, while the network and the log
  // live on.
  auto ad = std::make_unique<InterstitialAd>(net, "inter");
  ad->setEvents({.onLoaded = [&] { log.note("loaded"); },
                 .onFailedToShow = [&](const AdError& e) { log.note("failedToShow:" + std::to_string(e.code)); }});
  ad->load({});
  advance(net, 0.2);
  net.failNextShows(AdFormat::Interstitial, 1);
  ad->show();
  advance(net, 0.0);
  EXPECT_FALSE(net.fullScreenShowing());
  EXPECT_EQ(log.count("failedToShow:" + std::to_string(AdError::Injected)), 1);

  ad->load({});
  // The second load is still inside its 0.2 s latency here, so its answer comes due after the
  // advert has given up. The count stays at 1 from the first load.
  ad->destroy();
  advance(net, 1.0);
  EXPECT_EQ(log.count("loaded"), 1) << "the load answered after destroy is dropped";
  ad.reset();
  advance(net, 1.0);
}

// Each test starts with the video on screen and its 10 s countdown just begun, so the times in the
// tests count from the show. Members are built from the top down, which gives the advert a network
// that already exists.
struct RewardedFixture : ::testing::Test {
  Network net{quick()};
  EventLog log;
  RewardedAd ad{net, "video"};
  void SetUp() override {
    ad.setEvents({.onLoaded = [&] { log.note("loaded"); },
                  .onOpening = [&] { log.note("opening"); },
                  .onClosed = [&] { log.note("closed"); },
                  .onUserEarnedReward = [&](const Reward&) { log.note("reward"); }});
    ad.load({});
    advance(net, 0.2);
    // A fatal failure in SetUp makes gtest skip the test body, so no test runs against an advert
    // that never loaded.
    ASSERT_TRUE(ad.isLoaded());
    ad.show();
    advance(net, 0.0);
  }
};

TEST_F(RewardedFixture, TheCountdownEndingPaysAndClosingAfterwardsCloses) {
  EXPECT_TRUE(net.snapshot().fullScreen->rewardAt > 0);
  advance(net, 9.9);
  EXPECT_EQ(log.count("reward"), 0);
  advance(net, 0.1);
  EXPECT_EQ(log.count("reward"), 1);
  // Earning the reward does not close the video: the snapshot still holds the full-screen advert,
  // now marked as paid.
  EXPECT_TRUE(net.snapshot().fullScreen->rewardEarned);
  EXPECT_TRUE(net.closeFullScreen());
  advance(net, 0.0);
  EXPECT_EQ(log.events(), (Events{"loaded", "opening", "reward", "closed"}));
  EXPECT_EQ(log.onMainThread(), 0);
}

TEST_F(RewardedFixture, ClosingBeforeTheCountdownEndsPaysNothing) {
  advance(net, 5.0);
  EXPECT_TRUE(net.closeFullScreen()) << "a rewarded video may be closed at any time";
  // Goes to 25 s after the show, well past the countdown, to prove that a closed video does not
  // pay late.
  advance(net, 20.0);
  EXPECT_EQ(log.events(), (Events{"loaded", "opening", "closed"}));
}

TEST_F(RewardedFixture, ClosingTheMomentTheCountdownEndsStillPaysOnce) {
  // The countdown reached zero on screen, and the player closes before the worker has run the reward.
  net.advanceTo(net.now() + 10.0);
  // advanceTo is called without the wait that advance adds, so the reward may still be queued or
  // may already have run. Either way it must be paid exactly once.
  EXPECT_TRUE(net.closeFullScreen());
  net.waitIdle();
  advance(net, 1.0);
  EXPECT_EQ(log.count("reward"), 1);
  EXPECT_EQ(log.count("closed"), 1);
}

TEST(Rewarded, ARewardHeldBackUntilAfterTheCloseStillArrivesOnce) {
  Network net(quick());
  net.setRewardAfterClose(true);
  EventLog log;
  RewardedAd ad(net, "video");
  ad.setEvents({.onClosed = [&] { log.note("closed"); },
                .onUserEarnedReward = [&](const Reward&) { log.note("reward"); }});
  ad.load({});
  advance(net, 0.2);
  ad.show();
  advance(net, 10.0);
  EXPECT_EQ(log.count("reward"), 0);
  net.closeFullScreen();
  advance(net, 0.0);
  // The close comes before the reward here, so a game must not take onClosed as proof that nothing
  // was earned.
  EXPECT_EQ(log.events(), (Events{"closed", "reward"}));
}

TEST(Banner, OnScreenOnlyWhileLoadedAndShownWithItsSizeInPixels) {
  Network net(quick());
  net.setScreen(1280, 720, 240.0f);  // 1.5 pixels per dp
  EventLog log;
  AdSize size = AdSize::anchoredAdaptive(net.screenWidthDp(), net.screenHeightDp(), net.landscape());
  // 1280 pixels at 1.5 per dp is 853.3 dp, cut to 853.
  EXPECT_EQ(size.widthDp, 853);
  auto banner = std::make_unique<BannerView>(net, "banner", size, AdPosition::Bottom);
  banner->setEvents({.onLoaded = [&] { log.note("loaded"); }});
  // 853 x 1.5 is 1279.5, which rounds to 1280, so the banner still covers the full screen width.
  EXPECT_FLOAT_EQ(banner->widthInPixels(), std::round(853 * 1.5f));
  EXPECT_FLOAT_EQ(banner->heightInPixels(), std::round(size.heightDp * 1.5f));

  banner->show();  // before it has loaded: it appears once it has
  EXPECT_TRUE(net.snapshot().banners.empty());
  banner->load({});
  advance(net, 0.2);
  auto s = net.snapshot();
  ASSERT_EQ(s.banners.size(), 1u);
  EXPECT_EQ(s.banners[0].heightPx, static_cast<int>(banner->heightInPixels()));
  EXPECT_EQ(s.banners[0].creative.badge, "Ad");

  banner->hide();
  EXPECT_TRUE(net.snapshot().banners.empty());
  banner->show();
  EXPECT_EQ(net.snapshot().banners.size(), 1u);
  banner->destroy();
  EXPECT_TRUE(net.snapshot().banners.empty());
  banner->show();
  EXPECT_TRUE(net.snapshot().banners.empty()) << "a destroyed banner never comes back";
}

TEST(Banner, ATapOpensItsLandingPageAndClosingItReportsBack) {
  Network net(quick());
  EventLog log;
  BannerView banner(net, "banner", AdSize::standardBanner(), AdPosition::Bottom);
  banner.setEvents({.onOpening = [&] { log.note("opening"); }, .onClosed = [&] { log.note("closed"); }});
  banner.load({});
  banner.show();
  advance(net, 0.2);
  net.tapBanner(banner.id());
  advance(net, 0.0);
  ASSERT_TRUE(net.fullScreenShowing());
  // The landing page takes the same full-screen place as the other formats, so closeFullScreen
  // closes it too, with no delay.
  EXPECT_EQ(net.snapshot().fullScreen->format, AdFormat::Banner);
  EXPECT_TRUE(net.closeFullScreen());
  advance(net, 0.0);
  EXPECT_EQ(log.events(), (Events{"opening", "closed"}));
}

TEST(AppOpen, ShowsOnlyAFreshAdvertAndLoadsTheNextAfterClosing) {
  Network net(quick());
  EventLog log;
  AppOpenAdManager manager(net, "app-open", "pets");
  manager.setEvents({.onLoaded = [&] { log.note("loaded"); }, .onClosed = [&] { log.note("closed"); }});
  EXPECT_FALSE(manager.showAdIfAvailable()) << "nothing loaded yet: it starts a load instead";
  advance(net, 0.2);
  EXPECT_EQ(log.count("loaded"), 1);
  manager.loadAd();  // a fresh one is there: no second load
  advance(net, 0.2);
  // The single request is the one showAdIfAvailable made when it had nothing to show; loadAd added
  // none.
  EXPECT_EQ(net.loadsRequested(AdFormat::AppOpen), 1);

  EXPECT_TRUE(manager.showAdIfAvailable());
  EXPECT_TRUE(manager.isShowingAd());
  EXPECT_FALSE(manager.showAdIfAvailable()) << "one at a time";
  advance(net, 0.0);
  EXPECT_TRUE(net.closeFullScreen()) << "an app-open advert can be closed at once";
  // Long enough for the load that the close sets off to be answered as well.
  advance(net, 0.2);
  EXPECT_FALSE(manager.isShowingAd());
  EXPECT_EQ(log.count("closed"), 1);
  EXPECT_EQ(log.count("loaded"), 2) << "the next one loaded after the close";

  // 61 s is just over the 60 s for which a loaded advert counts as fresh.
  advance(net, 61.0);  // it goes stale
  EXPECT_FALSE(manager.isAdAvailable());
  EXPECT_FALSE(manager.showAdIfAvailable());
  EXPECT_FALSE(net.fullScreenShowing());
  // The refused show has started a replacement load, and this lets its 0.2 s pass.
  advance(net, 0.2);
  EXPECT_EQ(log.count("loaded"), 3) << "a stale advert is replaced";
  EXPECT_TRUE(manager.showAdIfAvailable());
}

TEST(AppOpen, NoFillShowsNothingAndBreaksNothing) {
  NetworkSettings s = quick();
  s.fill.mode = Fill::Mode::Never;
  Network net(s);
  EventLog log;
  AppOpenAdManager manager(net, "app-open");
  manager.setEvents({.onFailedToLoad = [&](const AdError&) { log.note("failed"); }});
  // Three rounds prove that a failed load does not block the next one. Each round's 0.3 s outlasts
  // the 0.2 s latency, so each attempt has failed before the next starts.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(manager.showAdIfAvailable());
    advance(net, 0.3);
  }
  EXPECT_FALSE(net.fullScreenShowing());
  EXPECT_EQ(log.count("failed"), 3);
}

}  // namespace
}  // namespace ads::test
