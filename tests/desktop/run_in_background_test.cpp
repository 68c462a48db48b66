// The real desktop window losing the focus or being minimised (run under Xvfb; the window events are pushed
// into SDL's queue as the window manager's would arrive): frames stop, unless the app runs in the background.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/core/behaviour.h"
#include "engine/core/engine.h"
#include "engine/runtime/desktop_session.h"
#include "engine/runtime/launcher.h"
#include "engine/runtime/standard_systems.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

class FrameCounter : public Behaviour {
 public:
  explicit FrameCounter(int& n) : n_(&n) {}
  void update() override { ++*n_; }

 private:
  int* n_;
};

void push(Uint8 what) {
  SDL_Event e{};
  e.type = SDL_WINDOWEVENT;
  e.window.event = what;
  ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
}

TEST(RunInBackground, FocusLossAndMinimisingStopTheFramesOnlyWhenTheAppDoesNotRunInTheBackground) {
  test::TempDir dir;
  LaunchOptions opt;
  opt.width = 160;
  opt.height = 120;
  opt.dataDir = dir.path().string();
  std::string error;
  std::optional<DesktopSession> session = openDesktop(opt, dir.path(), error);
  ASSERT_TRUE(session) << error;
  std::unique_ptr<Store> store = Store::inMemory();
  {
    Engine engine(*session->platform, *store);
    engine.log().setConsole(false);
    installStandardSystems(engine, std::move(session->backends));
    session->attach(engine);
    int updates = 0;
    engine.registerScene("counting", [&updates](Scene& s) { s.create("Counter").add<FrameCounter>(updates); });
    ASSERT_TRUE(engine.loadSceneNow("counting"));
    auto frames = [&engine](int n) {
      for (int i = 0; i < n; ++i) engine.frame(1.0 / 60.0);
    };
    frames(3);

    struct Case {
      const char* name;
      bool background;
      Uint8 away, back;
    };
    for (const Case& c : {Case{"focus lost", false, SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
                          Case{"minimised", false, SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
                          Case{"focus lost, in the background", true, SDL_WINDOWEVENT_FOCUS_LOST,
                               SDL_WINDOWEVENT_FOCUS_GAINED},
                          Case{"minimised, in the background", true, SDL_WINDOWEVENT_MINIMIZED,
                               SDL_WINDOWEVENT_RESTORED}}) {
      SCOPED_TRACE(c.name);
      engine.setRunInBackground(c.background);
      push(c.away);
      const int before = updates;
      frames(3);
      EXPECT_EQ(engine.paused(), !c.background);
      EXPECT_EQ(updates - before, c.background ? 3 : 0);
      push(c.back);
      frames(2);
      EXPECT_FALSE(engine.paused());
    }

    // Turned off while the window is away (the chat left while the player looked elsewhere): it pauses then.
    engine.setRunInBackground(true);
    push(SDL_WINDOWEVENT_FOCUS_LOST);
    frames(2);
    ASSERT_FALSE(engine.paused());
    engine.setRunInBackground(false);
    frames(1);
    EXPECT_TRUE(engine.paused());
    push(SDL_WINDOWEVENT_FOCUS_GAINED);
    frames(1);
    EXPECT_FALSE(engine.paused());
  }
}

}  // namespace
}  // namespace qv
