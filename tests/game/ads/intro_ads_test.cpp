// The ad manager in the real scenes: made by the title scene once however often it loads, and the room's
// watch-a-video buttons (one on the room, one in the shop), there only while a video is loaded.
#include <gtest/gtest.h>

#include "game/ads/menu.h"
#include "kits/ads/ads_system.h"
#include "tests/game/ads/ads_world.h"
#include "tests/game/state/spine_world.h"

namespace game::test {
namespace {

struct RealScenes {
  RealScenes() {
    world.w.engine.addSystem(std::make_unique<ads::AdsSystem>(world.w.engine, quickAds()));
  }
  int managers() {
    int n = 0;
    for (qv::Scene* s : {&world.w.engine.keptScene(), world.w.engine.scene()})
      for (const auto& o : s->objects()) n += o->get<Menu>() != nullptr && !o->isDestroyed();
    return n;
  }
  SpineWorld world{SpineOptions{.ads = false}};
};

TEST(AdManagerInScenes, OnlyOneManagerAfterLoadingTheTitleTwice) {
  RealScenes r;
  r.world.load("intro");
  r.world.step();
  EXPECT_EQ(r.managers(), 1);
  r.world.load("ActionCheck");
  r.world.step();
  r.world.load("intro");
  r.world.step(2);
  EXPECT_EQ(r.managers(), 1);
  qv::GameObject* ads = r.world.w.engine.find(Menu::kObjectName);
  ASSERT_NE(ads, nullptr);
  EXPECT_EQ(&ads->scene(), &r.world.w.engine.keptScene());
  EXPECT_TRUE(ads->get<Menu>()->Consentido);
}

TEST(AdManagerInScenes, TheRoomsVideoButtonShowsOnlyWhileAVideoIsLoaded) {
  for (bool loads : {false, true}) {
    RealScenes r;
    auto& net = r.world.w.engine.system<ads::AdsSystem>()->network();
    if (!loads) net.failNextLoads(ads::AdFormat::Rewarded, 1);
    r.world.load("intro");
    r.world.run(1.0);
    r.world.enterRoom();
    r.world.step();
    ASSERT_EQ(r.world.obj("MuestraVideo").activeSelf(), loads) << (loads ? "a video is loaded" : "no video");
    r.world.room().PulsaBotonTienda(true);  // the shop's own button, the second one
    EXPECT_EQ(r.world.obj("MuestraVideoMechero").activeSelf(), loads);
    r.world.room().PulsaBotonTienda(false);
    r.world.step();
    if (!loads) continue;

    r.world.click("MuestraVideo");
    r.world.step(2);
    ASSERT_TRUE(net.fullScreenShowing());
    EXPECT_FALSE(r.world.obj("MuestraVideo").activeSelf()) << "hidden while the video plays";
    r.world.run(1.0);
    ASSERT_TRUE(r.world.ui->click("AdClose").ok);  // closed early: no coins, the next video loads
    r.world.run(0.2);
    EXPECT_FALSE(r.world.obj("MuestraVideo").activeSelf()) << "the next video is still loading";
    r.world.run(0.5);
    EXPECT_TRUE(r.world.obj("MuestraVideo").activeSelf());
    EXPECT_EQ(r.world.w.store->getInt("puntos", -1), 5000) << "the shop's first coins and nothing more";
  }
}

}  // namespace
}  // namespace game::test
