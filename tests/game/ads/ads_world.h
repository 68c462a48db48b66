// A headless world with the advert network (short latency and countdowns) and the UI, and a scene holding the
// ad manager as the title scene makes it.
#pragma once
#include <memory>
#include <string>

#include "engine/ui/ui_system.h"
#include "game/ads/ad_manager.h"
#include "game/ads/menu.h"
#include "kits/ads/ads_system.h"
#include "kits/ads/rewarded_ad.h"
#include "tests/support/test_world.h"

namespace game::test {

inline ads::NetworkSettings quickAds() {
  ads::NetworkSettings s;
  s.loadLatency = 0.2;
  s.interstitialCloseDelay = 2.0;
  s.rewardedSeconds = 5.0;
  s.appOpenFreshSeconds = 3600.0;
  return s;
}

struct AdsWorld {
  explicit AdsWorld(ads::NetworkSettings settings = quickAds()) {
    ui = &w.engine.addSystem(std::make_unique<qv::UiSystem>(w.engine));
    system = &w.engine.addSystem(std::make_unique<ads::AdsSystem>(w.engine, settings));
    w.platform.setScreen({800, 480}, 160.0f);
    w.engine.registerScene("title", [](qv::Scene& s) {
      s.create("floor");
      addAdManager(s);
    });
    w.engine.registerScene("other", [](qv::Scene& s) { s.create("floor"); });
  }
  void load(const std::string& scene) { w.engine.loadSceneNow(scene); }
  // The title scene with a started ad manager, its first requests answered.
  void start() {
    load("title");
    w.run(0.5);
  }

  Menu& menu() { return *w.engine.find(Menu::kObjectName)->get<Menu>(); }
  ads::Network& net() { return system->network(); }
  void send(std::string_view message) { w.engine.find(Menu::kObjectName)->send(message, {}, qv::Receiver::Required); }
  bool active(std::string_view name) { return w.engine.find(name) != nullptr; }
  std::string text(std::string_view name) {
    qv::GameObject* o = w.engine.find(name);
    return o ? ui->textOf(*o).value_or("") : "<missing>";
  }
  void click(std::string_view name) {
    qv::UiOutcome r = ui->click(name);
    ASSERT_TRUE(r.ok) << name << ": " << r.error;
  }
  int coins() { return w.store->getInt("puntos", -1); }
  bool fullScreen(ads::AdFormat f) {
    auto s = net().snapshot();
    return s.fullScreen && s.fullScreen->format == f;
  }
  // The app goes away and comes back.
  void pauseAndResume() {
    w.platform.requestPause();
    w.step();
    w.platform.requestResume();
    w.step(2);
  }
  // Watches the rewarded video to its end and closes it.
  void watchVideo() {
    send(Menu::kMuestraVideo);
    w.run(quickAds().rewardedSeconds + 0.1);
    click("AdClose");
    w.step(2);
  }

  qv::test::TestWorld w;
  qv::UiSystem* ui = nullptr;
  ads::AdsSystem* system = nullptr;
};

}  // namespace game::test
