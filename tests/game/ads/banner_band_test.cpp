// The advert banner at the bottom of the screen in the real scenes: from the frame it shows, every button of
// the room and of the title lies clear of it, on every shape of screen; once hidden, the scenes get the band back.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "engine/ui/ui_selectable.h"
#include "game/ads/menu.h"
#include "kits/ads/ads_system.h"
#include "tests/game/ads/ads_world.h"
#include "tests/game/state/spine_world.h"

namespace game::test {
namespace {

struct Pressable {
  std::string name;
  qv::UiArea at;  // the part of it that shows
};

// The real scenes with the advert kit and the ad manager, on a screen of this size.
struct BannerScenes {
  explicit BannerScenes(glm::ivec2 screen) {
    world.w.engine.addSystem(std::make_unique<ads::AdsSystem>(world.w.engine, quickAds()));
    world.w.platform.setScreen(screen, 160.0f);
  }
  void send(std::string_view message) {
    world.w.engine.find(Menu::kObjectName)->send(message, {}, qv::Receiver::Required);
  }
  // The room, its banner up (the room asks for it two seconds in).
  void roomWithBanner() {
    world.load("intro");
    world.step();
    world.load("ActionCheck");
    world.run(3.0);
  }
  std::optional<qv::UiArea> banner() {
    qv::GameObject* b = world.w.engine.find("AdBanner");
    return b ? world.ui->screenRect(*b) : std::nullopt;
  }
  // Every usable button, toggle, slider or field of the scenes' canvases (not the adverts' own).
  std::vector<Pressable> pressables() {
    std::vector<Pressable> out;
    for (const qv::UiLayer& layer : world.ui->layout()) {
      if (layer.root->ignoresInsets || layer.root->renderMode != qv::CanvasRenderMode::ScreenOverlay) continue;
      for (const qv::UiNode& n : layer.nodes) {
        bool usable = false;
        for (int i = 0; i < n.parts.selectableCount; ++i) usable = usable || n.parts.selectables[i]->usable();
        qv::UiArea shows = n.at.screen.intersect(n.at.clip);
        if (usable && shows.width > 0 && shows.height > 0) out.push_back({n.object->name(), shows});
      }
    }
    return out;
  }
  // The names of the buttons that lie (partly) under the banner.
  std::vector<std::string> underBanner() {
    std::vector<std::string> out;
    qv::UiArea b = banner().value_or(qv::UiArea{});
    for (const Pressable& p : pressables()) {
      qv::UiArea both = p.at.intersect(b);
      if (both.width > 0 && both.height > 0) out.push_back(p.name);
    }
    return out;
  }
  // True when one lies inside the other in the tree (a button on its panel).
  bool nested(const std::string& a, const std::string& b) {
    auto inside = [this](const std::string& kid, const std::string& parent) {
      for (const qv::Transform* t = world.obj(kid).transform().parent(); t; t = t->parent())
        if (t->gameObject().name() == parent) return true;
      return false;
    };
    return inside(a, b) || inside(b, a);
  }
  static std::string list(const std::vector<std::string>& names) {
    std::string s;
    for (const auto& n : names) s += n + " ";
    return s;
  }

  SpineWorld world{SpineOptions{.ads = false}};
};

class BannerBand : public ::testing::TestWithParam<glm::ivec2>, public BannerScenes {
 protected:
  BannerBand() : BannerScenes(GetParam()) {}
};

TEST_P(BannerBand, NoButtonOfTheRoomOrTheTitleLiesUnderTheBanner) {
  roomWithBanner();
  std::optional<qv::UiArea> b = banner();
  ASSERT_TRUE(b) << "the room shows the banner";
  EXPECT_EQ(b->y, 0.0f) << "at the bottom";
  EXPECT_GT(b->height, 0.0f);
  ASSERT_GT(pressables().size(), 5u) << "the room's buttons are found";
  EXPECT_EQ(list(underBanner()), "") << "room";
  // Every button still on screen, above the band.
  for (const Pressable& p : pressables()) {
    EXPECT_GE(p.at.y, b->yMax() - 0.5f) << p.name;
    EXPECT_LE(p.at.yMax(), static_cast<float>(GetParam().y) + 0.5f) << p.name;
  }

  // The room's layout still holds in what is left: no two of its buttons on each other.
  std::vector<Pressable> all = pressables();
  for (size_t i = 0; i < all.size(); ++i)
    for (size_t j = i + 1; j < all.size(); ++j) {
      qv::UiArea both = all[i].at.intersect(all[j].at);
      if (nested(all[i].name, all[j].name)) continue;
      EXPECT_FALSE(both.width > 0.5f && both.height > 0.5f) << all[i].name << " on " << all[j].name;
    }

  world.load("intro");  // the banner stays up across the load
  world.step(2);
  send(Menu::kMuestraBanner);
  world.step(2);
  ASSERT_TRUE(banner()) << "the title shows the banner";
  ASSERT_FALSE(pressables().empty());
  EXPECT_EQ(list(underBanner()), "") << "title";
}

TEST_P(BannerBand, HidingTheBannerGivesTheBandBackInTheSameFrame) {
  roomWithBanner();
  ASSERT_TRUE(banner());
  float talkWithBanner = world.ui->screenRect(world.obj("PulsaBotonHabla"))->y;
  send(Menu::kOcultaTodos);
  world.step();
  EXPECT_FALSE(banner());
  EXPECT_EQ(world.ui->insets(), qv::UiInsets{});
  EXPECT_LT(world.ui->screenRect(world.obj("PulsaBotonHabla"))->y, talkWithBanner) << "Talk moves back down";
}

INSTANTIATE_TEST_SUITE_P(Screens, BannerBand,
                         ::testing::Values(glm::ivec2{800, 480}, glm::ivec2{1024, 768}, glm::ivec2{1280, 720},
                                           glm::ivec2{1920, 1080}, glm::ivec2{2160, 1080}, glm::ivec2{2400, 1080},
                                           glm::ivec2{2520, 1080}),
                         [](const auto& info) {
                           return std::to_string(info.param.x) + "x" + std::to_string(info.param.y);
                         });

// The check above finds a covered button: without the band the banner lies over the room's Talk button.
TEST(BannerBandCheck, WithoutTheBandTheBannerCoversTheRoomsTalkButton) {
  BannerScenes probe({800, 480});
  probe.roomWithBanner();
  ASSERT_TRUE(probe.banner());
  probe.world.ui->setInsets({});  // as if the overlay had never set it
  std::string covered = probe.list(probe.underBanner());
  EXPECT_NE(covered.find("PulsaBotonHabla"), std::string::npos) << covered;
}

}  // namespace
}  // namespace game::test
