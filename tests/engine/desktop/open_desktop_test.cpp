// Opening the desktop where there is no display: no session, and the reason.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/runtime/desktop_session.h"
#include "engine/runtime/launcher.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

TEST(OpenDesktop, WithoutADisplayItSaysWhy) {
  test::TempDir dir;
  unsetenv("DISPLAY");
  unsetenv("WAYLAND_DISPLAY");
  setenv("SDL_VIDEODRIVER", "x11", 1);
  LaunchOptions opt;
  opt.dataDir = dir.path().string();
  std::string error;
  std::optional<DesktopSession> session = openDesktop(opt, dir.path(), error);
  EXPECT_FALSE(session);
  EXPECT_NE(error.find("no display"), std::string::npos) << error;
}

}  // namespace
}  // namespace qv
