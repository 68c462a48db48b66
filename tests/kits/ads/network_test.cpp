// The advert network on its own: settings, sizes, fill, initialisation, latency and the worker thread.
#include <gtest/gtest.h>

#include <map>

#include "kits/ads/interstitial_ad.h"
#include "tests/kits/ads/network_driver.h"

namespace ads::test {
namespace {

// Exercises the network beneath the advert formats: reading settings, sizing an adaptive banner,
// deciding whether a load is filled and timing the answers. The table tests run their cases
// through one call and attach enough to a failure to tell which case broke. answerLoad hands back
// the fill decision directly, so the tests that use it need no clock. The last test takes the full
// path through initialize and an InterstitialAd, where nothing is answered until the clock is
// advanced.
TEST(AdSettings, ReadFromTextWithBadValuesKeptAtTheirDefaults) {
  struct Case {
    std::map<std::string, std::string> values;
    bool enabled;
    Fill::Mode mode;
    double ratio, latency;
    size_t problems;
  };
  // Each bad value adds one problem and leaves its own setting at the default, so the fourth case
  // reports 3 and equals the first in its results. The ratio follows the mode: "never" gives 0.
  // C++ number parsing accepts "nan", so it has to be refused by a check of its own.
  const Case cases[] = {
      {{}, true, Fill::Mode::Always, 1.0, 0.25, 0},
      {{{"ads.fill", "never"}, {"ads.enabled", "off"}}, false, Fill::Mode::Never, 0.0, 0.25, 0},
      {{{"ads.fill", "0.3"}, {"ads.latency", "2"}}, true, Fill::Mode::Ratio, 0.3, 2.0, 0},
      {{{"ads.fill", "1.5"}, {"ads.latency", "-1"}, {"ads.enabled", "maybe"}}, true, Fill::Mode::Always, 1.0, 0.25, 3},
      {{{"ads.fill", "half"}, {"ads.latency", "nan"}}, true, Fill::Mode::Always, 1.0, 0.25, 2},
  };
  for (const auto& c : cases) {
    std::vector<std::string> problems;
    NetworkSettings s = NetworkSettings::fromLookup(
        [&](std::string_view n) {
          // This map looks up by std::string only, so the string_view has to be converted first.
          auto it = c.values.find(std::string(n));
          return it == c.values.end() ? std::string() : it->second;
        },
        &problems);
    // The map sorts its keys, so the label is the value of the first name in order: the second
    // case is traced as "off", not as "never".
    SCOPED_TRACE(c.values.empty() ? "defaults" : c.values.begin()->second);
    EXPECT_EQ(s.enabled, c.enabled);
    EXPECT_EQ(s.fill.mode, c.mode);
    EXPECT_DOUBLE_EQ(s.fill.ratio, c.ratio);
    EXPECT_DOUBLE_EQ(s.loadLatency, c.latency);
    EXPECT_EQ(problems.size(), c.problems);
  }
}

TEST(AdSize, AnchoredAdaptiveHeightFollowsTheScreenWithinBounds) {
  struct Case {
    int width, screenHeight;
    bool landscape;
    int height;
  };
  // The rows fit an eighth of the screen height, rounded and then held within bounds. 300 / 8 is
  // 37.5, which gives 38 in landscape but is raised to 50 upright; 900 / 8 is 112.5 and is cut to
  // 90; 200 / 8 is 25 and is raised to 32.
  const Case cases[] = {
      {360, 640, false, 80},   // a phone held upright: an eighth of the height
      {411, 900, false, 90},   // capped
      {360, 300, false, 50},   // a short portrait screen still gets 50
      {1280, 720, true, 90},
      {800, 300, true, 38},
      {640, 200, true, 32},    // landscape floor
  };
  for (const auto& c : cases) {
    AdSize s = AdSize::anchoredAdaptive(c.width, c.screenHeight, c.landscape);
    EXPECT_EQ(s.widthDp, c.width);
    EXPECT_EQ(s.heightDp, c.height) << c.width << "x" << c.screenHeight;
    EXPECT_TRUE(s.adaptive);
  }
}

TEST(AdNetwork, FillDecidesHowManyLoadsAreAnswered) {
  struct Case {
    const char* fill;
    int minFilled, maxFilled;
  };
  // A quarter of 400 is 100, with a standard deviation of about 9, so 70 to 130 leaves over three
  // deviations on each side. The other fills leave nothing to chance and must match exactly.
  const Case cases[] = {{"always", 400, 400}, {"never", 0, 0}, {"0.25", 70, 130}, {"0", 0, 0}, {"1", 400, 400}};
  for (const auto& c : cases) {
    NetworkSettings s;
    ASSERT_TRUE(Fill::parse(c.fill, s.fill));
    Network net(s);
    int filled = 0;
    for (int i = 0; i < 400; ++i) {
      auto a = net.answerLoad(AdFormat::Rewarded, AdRequest{}.addKeyword("game"));
      filled += a.filled;
      if (!a.filled) EXPECT_EQ(a.error.code, AdError::NoFill);
      else EXPECT_EQ(a.creative.badge, "Ad");
    }
    EXPECT_GE(filled, c.minFilled) << c.fill;
    EXPECT_LE(filled, c.maxFilled) << c.fill;
    // Unfilled loads count as requests too.
    EXPECT_EQ(net.loadsRequested(AdFormat::Rewarded), 400);
  }
}

TEST(AdNetwork, InjectedFailuresAndTurnedOffAdvertsFailLoadsAndTestDevicesGetTestAdverts) {
  NetworkSettings s;
  s.deviceId = "device-7";
  Network net(s);
  // The two failures are kept for banners: the interstitial load in between is filled and does not
  // use one up, so the second banner load still fails and the third is filled.
  net.failNextLoads(AdFormat::Banner, 2, {AdError::NetworkError, "offline"});
  EXPECT_EQ(net.answerLoad(AdFormat::Banner, {}).error.code, AdError::NetworkError);
  EXPECT_TRUE(net.answerLoad(AdFormat::Interstitial, {}).filled) << "other formats are not affected";
  EXPECT_FALSE(net.answerLoad(AdFormat::Banner, {}).filled);
  EXPECT_TRUE(net.answerLoad(AdFormat::Banner, {}).filled) << "only the next two failed";

  // The second entry equals the device id in the settings, which is what turns the badge into a
  // test one.
  net.setRequestConfiguration({ChildDirectedTreatment::Unspecified, {"SIMULATOR", "device-7"}});
  EXPECT_EQ(net.answerLoad(AdFormat::Banner, {}).creative.badge, "Test Ad");

  s.enabled = false;
  net.setSettings(s);
  auto a = net.answerLoad(AdFormat::Banner, {});
  EXPECT_FALSE(a.filled);
  EXPECT_EQ(a.error.code, AdError::Disabled);
}

TEST(AdNetwork, InitialisationAndLoadsAnswerOnTheWorkerThreadAfterTheLatency) {
  NetworkSettings s;
  s.loadLatency = 0.5;
  Network net(s);
  EventLog log;
  // Written on the worker without a lock; the test reads it only after advance has waited for the
  // worker.
  InitializationStatus status;
  net.initialize([&](const InitializationStatus& st) {
    status = st;
    log.note("initialised");
  });
  InterstitialAd ad(net, "unit-1");
  ad.setEvents({.onLoaded = [&] { log.note("loaded"); }});
  ad.load(AdRequest{}.addKeyword("pets"));

  advance(net, 0.4);
  EXPECT_TRUE(log.events().empty()) << "nothing answers before the latency";
  EXPECT_FALSE(ad.isLoaded());
  EXPECT_FALSE(net.initialized());
  advance(net, 0.1);
  // Both answers fall due at 0.5 s, and they must arrive in the order in which they were asked
  // for.
  EXPECT_EQ(log.events(), (std::vector<std::string>{"initialised", "loaded"}));
  EXPECT_EQ(log.onMainThread(), 0) << "callbacks come from the kit's own thread";
  EXPECT_TRUE(ad.isLoaded());
  EXPECT_TRUE(net.initialized());
  ASSERT_EQ(status.adapters.size(), 2u);
  EXPECT_EQ(status.adapters["HouseAdapter"].state, AdapterStatus::State::Ready);
  // Initialisation counts as finished although one adapter is not ready.
  EXPECT_EQ(status.adapters["ExchangeAdapter"].state, AdapterStatus::State::NotReady);
  ASSERT_EQ(net.requests().size(), 1u);
  EXPECT_EQ(net.requests()[0].keywords, std::vector<std::string>{"pets"});
}

}  // namespace
}  // namespace ads::test
