// The developer panel in a real window (run under Xvfb): closed and not even made until F1, drawn over the
// frame when open, keeping the mouse over it from the game, and drawing the sections other tools add.
#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/desktop/debug_panel.h"
#include "engine/desktop/gl_render_backend.h"
#include "engine/desktop/sdl_platform.h"
#include "engine/render/render_system.h"
#include "engine/runtime/desktop_session.h"
#include "engine/runtime/launcher.h"
#include "engine/runtime/standard_systems.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

constexpr int kW = 640, kH = 480;

class DebugPanelWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    LaunchOptions opt;
    opt.width = kW;
    opt.height = kH;
    opt.dataDir = dir.path().string();
    std::string error;
    std::optional<DesktopSession> s = openDesktop(opt, dir.path(), error);
    ASSERT_TRUE(s) << error;
    session = std::make_unique<DesktopSession>(std::move(*s));
    engine = std::make_unique<Engine>(*session->platform, *store);
    engine->log().setConsole(false);
    installStandardSystems(*engine, std::move(session->backends));
    session->attach(*engine);
    engine->registerScene("empty", [](Scene& s) { s.create("Thing"); });
    engine->loadSceneNow("empty");
    store->setInt("puntos", 1200);
    panel = engine->system<DebugPanel>();
    ASSERT_NE(panel, nullptr);
    frames(2);
  }
  void TearDown() override {
    engine.reset();
    session.reset();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine->frame(1.0 / 60.0);
  }
  void pressF1() {
    session->platform->inject([](Input& in) { in.keyDown("f1"); });
    frames(1);
    session->platform->inject([](Input& in) { in.keyUp("f1"); });
    frames(1);
  }
  SdlPlatform& platform() { return static_cast<SdlPlatform&>(*session->platform); }
  Image picture() {
    auto& gl = dynamic_cast<GlRenderBackend&>(engine->system<RenderSystem>()->backend());
    return gl.readPixels({0, 0, kW, kH});
  }
  static size_t differing(const Image& a, const Image& b) {
    size_t n = 0;
    for (size_t i = 0; i < a.pixels().size() && i < b.pixels().size(); ++i) {
      const Rgba8 &p = a.pixels()[i], &q = b.pixels()[i];
      n += p.r != q.r || p.g != q.g || p.b != q.b;
    }
    return n;
  }
  // Runs frames until the panel answers `want` for the event: the X server reports a warped pointer when it
  // gets to it, and ImGui reads the pointer at its next frame. False if that never happens.
  bool settlesTo(const SDL_Event& e, bool want) {
    for (int i = 0; i < 200; ++i) {
      frames(1);
      if (panel->takeEvent(e) == want) return true;
      SDL_Delay(5);
    }
    return false;
  }
  // A mouse motion to a window point (SDL's coordinates, y down), as the window system would report it.
  SDL_Event motionTo(int x, int y) {
    SDL_WarpMouseInWindow(platform().window().handle(), x, y);
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.windowID = SDL_GetWindowID(platform().window().handle());
    e.motion.x = x;
    e.motion.y = y;
    return e;
  }

  test::TempDir dir;
  std::unique_ptr<Store> store = Store::inMemory();
  std::unique_ptr<DesktopSession> session;
  std::unique_ptr<Engine> engine;
  DebugPanel* panel = nullptr;
};

TEST_F(DebugPanelWindow, ClosedAndUnmadeUntilF1ThenDrawnOverTheFrame) {
  EXPECT_FALSE(panel->isOpen());
  EXPECT_FALSE(panel->created()) << "no ImGui context before the panel is first opened";
  Image closed = picture();
  pressF1();
  ASSERT_TRUE(panel->isOpen());
  EXPECT_TRUE(panel->created());
  frames(2);
  Image open = picture();
  EXPECT_GT(differing(closed, open), static_cast<size_t>(kW * kH / 10)) << "the panel covers a good part of the window";
  pressF1();
  EXPECT_FALSE(panel->isOpen());
  frames(2);
  EXPECT_EQ(differing(closed, picture()), 0u) << "closed again, the frame is the game's alone";
}

TEST_F(DebugPanelWindow, TheMouseOverTheOpenPanelDoesNotReachTheGame) {
  SDL_Event outside = motionTo(kW - 20, kH / 2);
  EXPECT_FALSE(panel->takeEvent(outside)) << "closed: every event is the game's";
  pressF1();
  ASSERT_TRUE(panel->isOpen());
  EXPECT_TRUE(settlesTo(motionTo(100, kH / 2), true)) << "over the panel: kept from the game";
  EXPECT_TRUE(settlesTo(motionTo(kW - 20, kH / 2), false)) << "beside it: the game's";
  SDL_Event f1{};
  f1.type = SDL_KEYDOWN;
  f1.key.keysym.sym = SDLK_F1;
  EXPECT_FALSE(panel->takeEvent(f1)) << "F1 always reaches the input, so it can close the panel";
}

TEST_F(DebugPanelWindow, SectionsOfOtherToolsAreDrawnWhileOpen) {
  int drawn = 0;
  int folded = 0;
  panel->addSection("Frame times", [&drawn] { ++drawn; }, true);
  panel->addSection("Folded", [&folded] { ++folded; });
  frames(3);
  EXPECT_EQ(drawn, 0) << "nothing is built while the panel is closed";
  pressF1();
  frames(3);
  EXPECT_GT(drawn, 0);
  EXPECT_EQ(folded, 0) << "a section closed at first is not drawn until opened";
}

// The window's own section: no profiling (its queries cost) until the panel shows it, then every pass's figures.
TEST_F(DebugPanelWindow, TheFrameProfilerSectionMeasuresOnceShown) {
  auto& gl = dynamic_cast<GlRenderBackend&>(engine->system<RenderSystem>()->backend());
  EXPECT_TRUE(panel->hasSection("Frame profiler"));
  frames(3);
  EXPECT_EQ(gl.profiler(), nullptr) << "a closed panel measures nothing";
  pressF1();
  frames(4);
  ASSERT_NE(gl.profiler(), nullptr) << "shown, the section turns the profiler on";
  FrameFigures f = gl.profiler()->average();
  EXPECT_GT(f.frames, 0);
  EXPECT_GT(f.frameMs, 0.0);
  ASSERT_FALSE(f.passes.empty());
  EXPECT_EQ(f.passes.back().name, "UI") << "the panel's own drawing counts in the last pass";
}

}  // namespace
}  // namespace qv
