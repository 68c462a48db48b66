// The heroine's skin as the window draws it in the real room: the toon ramp must show the default fair tone in
// its own colour (no clipping to white) and every tone as warm skin.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/runtime/desktop_session.h"
#include "engine/runtime/launcher.h"
#include "engine/runtime/standard_systems.h"
#include "game/assets/heroine_model.h"
#include "game/assets/palette.h"
#include "game/assets/textures.h"
#include "game/scenes/scene_list.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

constexpr int kW = 1280, kH = 720;

class HeroineSkin : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new qv::test::TempDir();
    qv::LaunchOptions opt;
    opt.width = kW;
    opt.height = kH;
    opt.dataDir = dir_->path().string();
    std::string error;
    std::optional<qv::DesktopSession> s = qv::openDesktop(opt, dir_->path(), error);
    ASSERT_TRUE(s) << error;
    session_ = new qv::DesktopSession(std::move(*s));
    store_ = qv::Store::inMemory().release();
    engine_ = new qv::Engine(*session_->platform, *store_);
    engine_->log().setConsole(false);
    qv::installStandardSystems(*engine_, std::move(session_->backends));
    session_->attach(*engine_);
    registerScenes(*engine_);
  }
  static void TearDownTestSuite() {
    delete engine_;
    delete store_;
    delete session_;
    delete dir_;
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
  }
  qv::GameObject& heroine() {
    qv::GameObject* her = engine_->scene()->find(std::string(HeroineNames::kRoot));
    if (!her) throw std::runtime_error("no heroine in the room");
    return *her;
  }
  // The median colour of a small patch of the window round the pixel that shows a point of her head (given in
  // the head's space), drawn as it stands now.
  qv::Rgba8 onHead(glm::vec3 local) {
    qv::Transform* head = heroine().transform().find("Hips/Spine/Head");
    if (!head) throw std::runtime_error("no head");
    glm::vec3 screen = qv::Camera::main(*engine_)->worldToScreenPoint(head->localToWorld() * glm::vec4(local, 1.0f));
    auto& render = *engine_->system<qv::RenderSystem>();
    render.drawFrame();
    qv::Image patch = render.readPixels({static_cast<int>(screen.x) - 3, static_cast<int>(screen.y) - 3, 7, 7});
    qv::Rgba8 out{};
    for (int c = 0; c < 3; ++c) {
      std::vector<int> v;
      for (qv::Rgba8 p : patch.pixels()) v.push_back(p[c]);
      std::nth_element(v.begin(), v.begin() + v.size() / 2, v.end());
      out[c] = static_cast<uint8_t>(v[v.size() / 2]);
    }
    return out;
  }
  void showTone(int tone) {
    HeroineMaterials m = heroineMaterials(heroine());
    Textures& t = engine_->service<Textures>();
    m.face->setMainTexture(t.face(tone));
    m.skin->setMainTexture(t.skin(tone));
  }

  static inline qv::test::TempDir* dir_ = nullptr;
  static inline qv::DesktopSession* session_ = nullptr;
  static inline qv::Store* store_ = nullptr;
  static inline qv::Engine* engine_ = nullptr;
};

// Between the eyes and the mouth, in the middle of the face: plain skin in every expression.
constexpr glm::vec3 kMidFace{0.0f, 0.27f, 0.29f};

TEST_F(HeroineSkin, TheDefaultFairToneShowsItsSwatchAndEveryToneStaysWarm) {
  engine_->loadSceneNow("ActionCheck");
  frames(30);
  // The greeting sways her head: hold her in the resting pose so the probes stay on the face.
  heroine().transform().find("Hips/Spine/Head")->setLocalEulerAngles({0, 0, 0});
  qv::Rgba8 swatch = qv::toRgba8(Palette::skinTone(2).base);
  qv::Rgba8 fair = onHead(kMidFace);
  for (int c = 0; c < 3; ++c) EXPECT_NEAR(fair[c], swatch[c], 12) << "channel " << c;
  for (int tone = 0; tone < 3; ++tone) {
    showTone(tone);
    qv::Rgba8 swatchOf = qv::toRgba8(Palette::skinTone(tone).base);
    qv::Rgba8 p = onHead(kMidFace);
    SCOPED_TRACE("tone " + std::to_string(tone));
    // Warm: red over green over blue, as the swatch has them, and within a few levels of it.
    EXPECT_GT(p.r, p.g);
    EXPECT_GT(p.g, p.b);
    for (int c = 0; c < 3; ++c) EXPECT_NEAR(p[c], swatchOf[c], 16) << "channel " << c;
  }
}

}  // namespace
}  // namespace game
