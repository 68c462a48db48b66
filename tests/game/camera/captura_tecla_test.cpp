// F12 in any scene: a screenshot into the pictures folder and a short confirmation that is never in the picture;
// a picture that cannot be written says so.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/ui/ui_text.h"
#include "game/camera/captura_tecla.h"
#include "tests/game/camera/camera_world.h"

namespace game::test {
namespace {

struct KeyWorld : CameraWorld {
  KeyWorld() { CapturaTecla::install(engine); }
  void f12() {
    platform.keyDown("f12");
    step();
    platform.keyUp("f12");
  }
  qv::GameObject& kept(const char* name) { return *engine.keptScene().findIncludingInactive(name); }
  std::string line() { return kept("CapturaTeclaTexto").get<qv::UiText>()->text; }
  bool shown() { return kept("CapturaTeclaFondo").activeInHierarchy(); }
};

TEST(CapturaTecla, F12SavesThePictureInEveryScene) {
  KeyWorld w;
  w.load();
  w.step();
  w.f12();
  const auto first = w.platform.picturesDir() / "screen_20261225_101500.png";
  ASSERT_TRUE(std::filesystem::exists(first));
  qv::Image shot;
  ASSERT_TRUE(shot.loadPng(first));
  EXPECT_EQ(shot.width(), 640);
  EXPECT_TRUE(w.shown()) << "confirmed once the picture is written";
  EXPECT_EQ(w.line(), "Screenshot saved: screen_20261225_101500.png");
  w.run(2.6);
  EXPECT_FALSE(w.shown()) << "only for a moment";

  // Another scene, the same second on the clock: a second file beside the first.
  ASSERT_TRUE(w.engine.loadSceneNow("intro"));
  w.platform.moveWallClock(-2.0);
  w.f12();
  EXPECT_TRUE(std::filesystem::exists(w.platform.picturesDir() / "screen_20261225_101500_2.png"));
  EXPECT_EQ(w.line(), "Screenshot saved: screen_20261225_101500_2.png");
  EXPECT_EQ(CapturaTecla::install(w.engine).Aviso.get(), w.kept("CapturaTeclaTexto").get<qv::UiText>())
      << "installed once per engine";
}

TEST(CapturaTecla, APictureThatCannotBeWrittenSaysSo) {
  KeyWorld w;
  w.load();
  w.step();
  std::ofstream(w.platform.picturesDir()) << "not a folder";
  w.f12();
  EXPECT_TRUE(w.shown());
  EXPECT_EQ(w.line().rfind("Screenshot not saved", 0), 0u) << w.line();
}

}  // namespace
}  // namespace game::test
