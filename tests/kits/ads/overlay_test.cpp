// The adverts inside a headless engine: the system drives the network's clock, the overlay draws the banner
// and the full-screen advert and takes the player's presses.
#include <gtest/gtest.h>

#include "engine/ui/ui_image.h"
#include "engine/ui/ui_system.h"
#include "engine/ui/ui_text.h"
#include "kits/ads/ad_overlay.h"
#include "kits/ads/ads_system.h"
#include "kits/ads/creatives.h"
#include "kits/ads/banner_view.h"
#include "kits/ads/interstitial_ad.h"
#include "kits/ads/rewarded_ad.h"
#include "tests/kits/ads/network_driver.h"
#include "tests/support/test_world.h"

namespace ads::test {
namespace {

// Runs the adverts inside a headless engine and judges them by the objects and texts the overlay
// puts into the scene, looked up by name. Stepping the world moves the network's clock through the
// ads system, so no test here advances the network itself. An advert that is loaded and shown
// appears after a later step, not at the call. The members are built in order: the world, then the
// systems that need its engine, then the reference to the network that the ads system owns.
struct OverlayWorld {
  qv::test::TestWorld w;
  qv::UiSystem& ui = w.engine.addSystem(std::make_unique<qv::UiSystem>(w.engine));
  AdsSystem& ads = w.engine.addSystem(std::make_unique<AdsSystem>(w.engine, settings()));
  Network& net = ads.network();

  // Static because it runs while the members are still being built, before the constructor body.
  static NetworkSettings settings() {
    NetworkSettings s;
    s.loadLatency = 0.2;
    s.interstitialCloseDelay = 3.0;
    s.rewardedSeconds = 5.0;
    return s;
  }
  OverlayWorld() {
    // At 160 dots per inch one dp is one pixel, so sizes in dp and in pixels agree in these tests.
    w.platform.setScreen({800, 480}, 160.0f);
    w.load("room", [](qv::Scene& s) { s.create("floor"); });
  }
  std::string textOf(std::string_view name) {
    qv::GameObject* o = w.engine.find(name);
    // "<missing>" tells an object that is not there from one that is there without text.
    return o ? ui.textOf(*o).value_or("") : "<missing>";
  }
  bool active(std::string_view name) { return w.engine.find(name) != nullptr; }
};

TEST(AdOverlay, DrawsAShownBannerAcrossTheBottomMarkedAd) {
  OverlayWorld o;
  // No test here sets the network's screen; this step runs the systems once before the next line
  // asks the network for its size in dp.
  o.w.step();
  BannerView banner(o.net, "banner", AdSize::anchoredAdaptive(o.net.screenWidthDp(), o.net.screenHeightDp(), true),
                    AdPosition::Bottom);
  banner.load({});
  banner.show();
  o.w.run(0.1);
  EXPECT_FALSE(o.active("AdBanner")) << "not loaded yet";
  // 0.3 s in total, past the 0.2 s load latency.
  o.w.run(0.2);
  ASSERT_TRUE(o.active("AdBanner"));
  auto rect = o.ui.screenRect(*o.w.engine.find("AdBanner"));
  ASSERT_TRUE(rect);
  // Heights are measured up from the bottom edge, so a banner at the bottom starts at 0.
  EXPECT_FLOAT_EQ(rect->y, 0.0f);
  EXPECT_FLOAT_EQ(rect->width, 800.0f);
  EXPECT_FLOAT_EQ(rect->height, banner.heightInPixels());
  EXPECT_EQ(o.textOf("AdBannerBadge"), "Ad");
  EXPECT_FALSE(o.textOf("AdBannerHeadline").empty());

  banner.hide();
  o.w.step();
  EXPECT_FALSE(o.active("AdBanner"));
}

TEST(AdOverlay, AnInterstitialBlocksTheSceneAndItsCloseButtonComesAfterTheDelay) {
  OverlayWorld o;
  EventLog log;
  InterstitialAd ad(o.net, "inter");
  ad.setEvents({.onClosed = [&] { log.note("closed"); }});
  ad.load({});
  o.w.run(0.3);
  ASSERT_TRUE(ad.isLoaded());
  ad.show();
  o.w.step();
  ASSERT_TRUE(o.active("AdFullScreen"));
  EXPECT_EQ(o.textOf("AdBadge"), "Ad");
  EXPECT_EQ(o.textOf("AdCountdown"), "Close in 3 s");
  EXPECT_FALSE(o.active("AdClose"));
  // The middle of the 800 by 480 screen. The scene holds only a bare "floor" without any UI, so a
  // hit here can come only from the overlay.
  qv::GameObject* hit = o.ui.raycast({400, 240});
  ASSERT_NE(hit, nullptr) << "the advert takes the pointer, the scene does not";

  o.w.run(3.0);
  ASSERT_TRUE(o.active("AdClose"));
  EXPECT_TRUE(o.ui.click("AdClose"));
  o.w.step(2);
  EXPECT_FALSE(o.active("AdFullScreen"));
  EXPECT_EQ(log.count("closed"), 1);
}

// The creatives' colours vary from deep blue to pale yellow: every caption must still read on its own backdrop
// (4.5:1, enough for small text), whichever creative is drawn.
TEST(AdCaptions, EveryHouseCreativesCaptionsReadOnTheirBackdrops) {
  // Creatives store four floats; contrast is worked out on the first three, leaving alpha out.
  auto rgb = [](const std::array<float, 4>& c) { return glm::vec3(c[0], c[1], c[2]); };
  for (const Creative& c : houseCreatives()) {
    SCOPED_TRACE(c.id);
    EXPECT_GE(contrastRatio(glm::vec3(captionInk(c.background)), rgb(c.background)), 4.5f);
    EXPECT_GE(contrastRatio(glm::vec3(captionInk(c.accent)), rgb(c.accent)), 4.5f);
  }
  // Pins the scale of the measure itself: white on black is (1 + 0.05) / (0 + 0.05) = 21, the
  // highest ratio there is. Without it a wrong formula could let the limits above pass.
  EXPECT_NEAR(contrastRatio(glm::vec3(1.0f), glm::vec3(0.0f)), 21.0f, 0.01f);
}

TEST(AdCaptions, TheShownCardInksEachCaptionForWhatIsUnderIt) {
  OverlayWorld o;
  InterstitialAd ad(o.net, "inter");
  ad.load({});
  o.w.run(0.3);
  ASSERT_TRUE(ad.isLoaded());
  ad.show();
  o.w.step();
  // Both lambdas use the result of find unchecked, so the loop asserts that caption and backdrop
  // exist before it calls them.
  auto ink = [&](const char* name) { return glm::vec3(o.w.engine.find(name)->get<qv::UiText>()->colour); };
  auto back = [&](const char* name) { return glm::vec3(o.w.engine.find(name)->get<qv::UiImage>()->colour); };
  // Each caption is paired with the image it is drawn on, which is not the card for all of them:
  // the kind sits on the icon and the action text on its button.
  const struct {
    const char* caption;
    const char* backdrop;
  } pairs[] = {{"AdHeadline", "AdCard"}, {"AdBody", "AdCard"}, {"AdKind", "AdIcon"}, {"AdActionText", "AdAction"}};
  for (const auto& p : pairs) {
    SCOPED_TRACE(p.caption);
    ASSERT_NE(o.w.engine.find(p.caption), nullptr);
    ASSERT_NE(o.w.engine.find(p.backdrop), nullptr);
    EXPECT_GE(contrastRatio(ink(p.caption), back(p.backdrop)), 4.5f);
  }
}

TEST(AdOverlay, ARewardedVideoCountsDownToItsReward) {
  OverlayWorld o;
  EventLog log;
  RewardedAd ad(o.net, "video");
  ad.setEvents({.onUserEarnedReward = [&](const Reward&) { log.note("reward"); }});
  ad.load({});
  o.w.run(0.3);
  ad.show();
  o.w.step();
  EXPECT_EQ(o.textOf("AdCountdown"), "Reward in 5 s");
  EXPECT_TRUE(o.active("AdClose")) << "closing early is allowed (and pays nothing)";
  o.w.run(2.5);
  // About 2.5 s are left and the text says 3: the countdown rounds up, so it does not read 0 while
  // time remains.
  EXPECT_EQ(o.textOf("AdCountdown"), "Reward in 3 s");
  // 5.1 s since the show, just past the 5 s countdown.
  o.w.run(2.6);
  EXPECT_EQ(o.textOf("AdCountdown"), "Reward earned");
  EXPECT_EQ(log.count("reward"), 1);
}

}  // namespace
}  // namespace ads::test
