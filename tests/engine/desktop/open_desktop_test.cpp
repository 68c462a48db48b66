// Opening the desktop where there is no display: no session, and the reason.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/desktop/sdl_window.h"
#include "engine/runtime/desktop_session.h"
#include "engine/runtime/launcher.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

// Checks that openDesktop returns no session and an error containing "no display" when neither
// display variable is set, then checks the driver and frame-cap rules as plain functions. The
// first two tests change the process environment and do not restore it, so each sets or clears all
// three variables itself.
TEST(OpenDesktop, WithoutADisplayItSaysWhy) {
  test::TempDir dir;
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  // Naming x11 keeps SDL from picking another driver by itself; the next test covers that
  // fallback.
  setenv("SDL_VIDEODRIVER", "x11", 1);
  LaunchOptions opt;
  opt.dataDir = dir.path().string();
  std::string error;
  std::optional<DesktopSession> session = openDesktop(opt, dir.path(), error);
  EXPECT_FALSE(session);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

// Left to choose, SDL falls back to its off-screen driver: that must not count as a window either.
TEST(OpenDesktop, WithoutADisplayTheOffScreenFallbackIsRefused) {
  test::TempDir dir;
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  unsetenv("SDL_VIDEODRIVER");
  LaunchOptions opt;
  opt.dataDir = dir.path().string();
  std::string error;
  EXPECT_FALSE(openDesktop(opt, dir.path(), error));
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

TEST(OpenDesktop, StandInDriversCountOnlyWhenAskedFor) {
  struct Case {
    const char* driver;
    const char* requested;
    bool invisible;
  } cases[] = {
      {"x11", nullptr, false},          {"wayland", nullptr, false},    {"offscreen", nullptr, true},
      {"dummy", nullptr, true},         {"offscreen", "offscreen", false}, {"dummy", "x11", true},
      {nullptr, nullptr, true},
  };
  for (const Case& c : cases)
    EXPECT_EQ(invisibleVideoDriver(c.driver, c.requested), c.invisible)
        << (c.driver ? c.driver : "(none)") << " asked " << (c.requested ? c.requested : "(nothing)");
}

TEST(OpenDesktop, TheDefaultFrameCapIsTheRefreshElseSixty) {
  // Rates of 1, 0, -1 and 100000 give 60, while 75 and 144 pass through.
  const std::pair<int, double> cases[] = {{60, 60}, {144, 144}, {75, 75}, {0, 60}, {-1, 60}, {1, 60}, {100000, 60}};
  for (auto [hz, fps] : cases) EXPECT_EQ(defaultFrameCap(hz), fps) << hz << " Hz";
}

}  // namespace
}  // namespace qv
