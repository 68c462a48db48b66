// The camera view and the mirrors drawn in a real window (run under Xvfb): the generated camera's picture on
// "PlanoFondo", straight for the first camera and mirrored for the second, and each mirror surface showing what
// its own camera sees. QV_CAMERA_SHOTS=DIR also keeps window screenshots there (QV_CAMERA_WINDOW=WxH, default
// 800x480), for a person to look at.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstdio>

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/runtime/desktop_session.h"
#include "engine/runtime/launcher.h"
#include "engine/runtime/standard_systems.h"
#include "engine/ui/ui_system.h"
#include "engine/video/camera_system.h"
#include "engine/video/fake_camera_backend.h"
#include "engine/video/webcam_texture.h"
#include "game/camera/mirror_scene.h"
#include "game/camera/transparente.h"
#include "game/install.h"
#include "tests/support/temp_dir.h"

namespace game {
namespace {

glm::ivec2 windowSize() {
  int w = 800, h = 480;
  if (const char* s = std::getenv("QV_CAMERA_WINDOW")) std::sscanf(s, "%dx%d", &w, &h);
  return {w, h};
}

class CameraWindow : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new qv::test::TempDir();
    qv::LaunchOptions opt;
    opt.width = windowSize().x;
    opt.height = windowSize().y;
    opt.dataDir = dir_->path().string();
    std::string error;
    std::optional<qv::DesktopSession> s = qv::openDesktop(opt, dir_->path(), error);
    ASSERT_TRUE(s) << error;
    session_ = new qv::DesktopSession(std::move(*s));
    store_ = qv::Store::inMemory().release();
    engine_ = new qv::Engine(*session_->platform, *store_);
    engine_->log().setConsole(false);
    qv::installStandardSystems(*engine_, std::move(session_->backends));
    // Generated cameras instead of the machine's: the desktop adds its own only when none is there.
    engine_->addSystem(std::make_unique<qv::CameraSystem>(*engine_, std::make_unique<qv::FakeCameraBackend>()));
    session_->attach(*engine_);
    install(*engine_);
    engine_->registerScene(std::string(kMirrorScene), buildMirrorScene);
  }
  static void TearDownTestSuite() {
    delete engine_;
    delete store_;
    delete session_;
    delete dir_;
  }

  qv::RenderSystem& render() { return *engine_->system<qv::RenderSystem>(); }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
  }
  void keep(const std::string& name) {
    if (const char* d = std::getenv("QV_CAMERA_SHOTS")) {
      glm::ivec2 s = windowSize();
      render().requestCapture(std::string(d) + "/" + name + "_" + std::to_string(s.x) + "x" + std::to_string(s.y) +
                              ".png");
      frames(1);
    }
  }
  // The window's picture of this frame and the camera picture that frame showed.
  struct Frame {
    qv::Image screen, camera;
  };
  Frame grab(transparente& plano) {
    render().drawFrame();
    return {render().readPixels({0, 0, windowSize().x, windowSize().y}), plano.webcamTexture->pixels()};
  }

  static inline qv::test::TempDir* dir_ = nullptr;
  static inline qv::DesktopSession* session_ = nullptr;
  static inline qv::Store* store_ = nullptr;
  static inline qv::Engine* engine_ = nullptr;
};

bool near(qv::Rgba8 a, qv::Rgba8 b, int tol) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(int(a[i]) - int(b[i])) > tol) return false;
  return true;
}

// Probes on a grid clear of the buttons, kept where the camera pixel the plane maps there differs from the
// one it would map mirrored: how many show the straight one and how many the mirrored one.
struct Votes {
  int straight = 0, mirrored = 0;
};
Votes vote(const qv::Image& screen, const qv::Image& cam) {
  Votes v;
  for (int gx = 1; gx < 24; ++gx)
    for (int gy = 6; gy < 17; ++gy) {
      float fx = gx / 24.0f, fy = gy / 24.0f;
      int sx = static_cast<int>(fx * screen.width()), sy = static_cast<int>(fy * screen.height());
      // The plane is 4% larger than the view both ways, centred.
      float u = 0.5f + (fx - 0.5f) / 1.04f, t = 0.5f + (fy - 0.5f) / 1.04f;
      int cy = static_cast<int>(t * cam.height());
      qv::Rgba8 a = cam.pixel(static_cast<int>(u * cam.width()), cy);
      qv::Rgba8 b = cam.pixel(static_cast<int>((1.0f - u) * cam.width()), cy);
      if (near(a, b, 60)) continue;  // the picture looks the same both ways here
      qv::Rgba8 got = screen.pixel(sx, sy);
      if (near(got, a, 30)) ++v.straight;
      if (near(got, b, 30)) ++v.mirrored;
    }
  return v;
}

TEST_F(CameraWindow, ThePlaneShowsTheCameraPictureStraightThenMirrored) {
  ASSERT_TRUE(engine_->loadSceneNow("realidad"));
  frames(10);
  transparente& plano = *engine_->scene()->find("PlanoFondo")->get<transparente>();
  ASSERT_TRUE(plano.pictureShowing());
  Frame f = grab(plano);
  Votes v = vote(f.screen, f.camera);
  EXPECT_GE(v.straight, 8) << "the first camera's picture, unmirrored (mirrored: " << v.mirrored << ")";
  EXPECT_LE(v.mirrored, v.straight / 4);
  keep("realidad_back_camera");

  plano.ConmutaCamara();
  frames(10);
  f = grab(plano);
  v = vote(f.screen, f.camera);
  EXPECT_GE(v.mirrored, 8) << "the second camera's picture, mirrored (straight: " << v.straight << ")";
  EXPECT_LE(v.straight, v.mirrored / 4);
  keep("realidad_front_camera");
  plano.ConmutaCamara();
  frames(2);
}

TEST_F(CameraWindow, EachMirrorShowsWhatItsCameraSees) {
  ASSERT_TRUE(engine_->loadSceneNow(std::string(kMirrorScene)));
  frames(5);
  render().drawFrame();
  qv::Camera& main = *qv::Camera::main(*engine_);
  struct Side {
    const char* glass;
    qv::Rgba8 toy;
  };
  for (Side side : {Side{"EspejoIzq", {230, 51, 64, 255}}, Side{"EspejoDer", {51, 204, 89, 255}}}) {
    SCOPED_TRACE(side.glass);
    glm::vec3 at = main.worldToScreenPoint(engine_->scene()->find(side.glass)->transform().position());
    qv::Image px = render().readPixels({static_cast<int>(at.x), static_cast<int>(at.y), 1, 1});
    qv::Rgba8 p = px.pixel(0, 0);
    EXPECT_TRUE(near(p, side.toy, 40)) << int(p.r) << "," << int(p.g) << "," << int(p.b);
  }
  keep("espejos");
}

}  // namespace
}  // namespace game
