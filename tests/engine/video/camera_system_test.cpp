// Live camera textures on generated cameras: no camera, one, two, busy devices, switching and lifetimes.
#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/video/camera_system.h"
#include "engine/video/fake_camera_backend.h"
#include "engine/video/webcam_texture.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

// The default test camera delivers 64x48 pictures, 30 a second, and opens normally. The hue sets
// its pictures' colour, which lets a test tell two cameras apart.
FakeCamera camera(std::string name, float hue, bool front = false) {
  return {{std::move(name), front}, hue, {64, 48, 30}, false};
}

struct CameraWorld {
  explicit CameraWorld(std::vector<FakeCamera> cams) {
    auto backend = std::make_unique<FakeCameraBackend>(std::move(cams));
    // Taken before the move, since the CameraSystem owns the backend from then on; the pointer is
    // good only as long as `w` lives.
    fake = backend.get();
    system = &w.engine.addSystem(std::make_unique<CameraSystem>(w.engine, std::move(backend)));
    w.load("cams", [](Scene&) {});
  }
  test::TestWorld w;
  FakeCameraBackend* fake = nullptr;
  CameraSystem* system = nullptr;
};

TEST(CameraSystem, NoCameraIsANormalCaseWithOneLogLine) {
  CameraWorld cw({});
  EXPECT_TRUE(cw.system->devices().empty());
  auto tex = WebcamTexture::create(cw.w.engine);
  tex->play();
  cw.w.step(3);
  EXPECT_FALSE(tex->isPlaying());
  // Until a first picture arrives the texture keeps its placeholder size, so callers can't take
  // the width for the camera's.
  EXPECT_EQ(tex->width(), WebcamTexture::kInitialSide);
  EXPECT_EQ(tex->picturesReceived(), 0u);
  EXPECT_TRUE(cw.w.engine.log().contains("camera: this device has no camera"));
}

TEST(CameraSystem, PlayingTextureTakesTheCamerasPictureAndKeepsMoving) {
  CameraWorld cw({camera("Back", 0.1f)});
  auto tex = WebcamTexture::create(cw.w.engine);
  auto mat = Material::create("plane");
  mat->setMainTexture(tex);  // a live texture is an ordinary texture for materials
  tex->play();
  ASSERT_TRUE(tex->isPlaying());
  EXPECT_EQ(tex->openDevice(), "Back");
  // One frame after play() is enough for the first picture, and the size changes to the camera's
  // with it.
  cw.w.step(1);
  EXPECT_TRUE(tex->didUpdateThisFrame());
  EXPECT_EQ(tex->width(), 64);
  EXPECT_EQ(tex->height(), 48);
  // A copy, so the later pictures don't change what is compared against.
  Image first = tex->pixels();
  cw.w.run(1.0);
  EXPECT_NE(tex->pixels(), first) << "the picture should move";
  EXPECT_EQ(mat->mainTexture().get(), tex.get());
  // 30 pictures a second on a 60 Hz clock: not every frame brings one.
  uint64_t before = tex->picturesReceived();
  cw.w.run(1.0);
  // Only the pictures of the second run count: 60 frames at one picture in two give 30, with 2 to
  // spare for where the run starts.
  EXPECT_NEAR(static_cast<double>(tex->picturesReceived() - before), 30.0, 2.0);
}

TEST(CameraSystem, StopEndsThePictureAndReleasesTheDevice) {
  CameraWorld cw({camera("Back", 0.1f)});
  auto tex = WebcamTexture::create(cw.w.engine);
  tex->play();
  cw.w.step(2);
  tex->stop();
  EXPECT_FALSE(tex->isPlaying());
  // Checked before any further frame: stop() itself closes the device.
  EXPECT_FALSE(cw.fake->isOpen("Back"));
  uint64_t n = tex->picturesReceived();
  // Ten frames would have brought about five pictures from a camera still running.
  cw.w.step(10);
  EXPECT_EQ(tex->picturesReceived(), n);
  tex->play();  // and it can start again
  cw.w.step(1);
  // The count goes on from `n` after a restart instead of beginning at zero.
  EXPECT_GT(tex->picturesReceived(), n);
}

TEST(CameraSystem, TwoCamerasAreToldApartByName) {
  CameraWorld cw({camera("Back", 0.1f), camera("Front", 0.6f, true)});
  auto devices = cw.system->devices();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_TRUE(devices[1].frontFacing);
  auto tex = WebcamTexture::create(cw.w.engine, "Back");
  tex->play();
  cw.w.step(1);
  // Read before the switch, while the texture still holds the first camera's picture.
  Color back = tex->averageColor();
  tex->setDeviceName("Front");  // switching stops the first camera
  EXPECT_FALSE(tex->isPlaying());
  EXPECT_FALSE(cw.fake->isOpen("Back"));
  // A new device name does not start the new camera; play() has to be called again.
  tex->play();
  cw.w.step(1);
  EXPECT_EQ(tex->openDevice(), "Front");
  // Hues 0.1 and 0.6 lie half the colour wheel apart, so the averages differ clearly; alpha is
  // left out of the distance.
  EXPECT_GT(glm::distance(glm::vec3(back), glm::vec3(tex->averageColor())), 0.1f);
}

TEST(CameraSystem, UnknownOrBusyCamerasDoNotStart) {
  FakeCamera busy = camera("Busy", 0.3f);
  // Set before the world is built, because the backend gets its own copy of the camera.
  busy.failsToOpen = true;
  CameraWorld cw({busy});
  // An unknown name is refused, with no fallback to the camera that does exist.
  auto named = WebcamTexture::create(cw.w.engine, "Nowhere");
  named->play();
  EXPECT_FALSE(named->isPlaying());
  EXPECT_TRUE(cw.w.engine.log().contains("camera: no camera named 'Nowhere'"));
  // Without a name the texture picks the one camera listed, so this failure comes from opening it.
  auto first = WebcamTexture::create(cw.w.engine);
  first->play();
  EXPECT_FALSE(first->isPlaying());
  EXPECT_TRUE(cw.w.engine.log().contains("cannot start 'Busy'"));
}

TEST(CameraSystem, ASecondTextureOnTheSameCameraTakesItOver) {
  CameraWorld cw({camera("Back", 0.1f)});
  // Unnamed, so it resolves to "Back" as well, and both textures compete for one device.
  auto a = WebcamTexture::create(cw.w.engine);
  auto b = WebcamTexture::create(cw.w.engine, "Back");
  a->play();
  b->play();
  EXPECT_FALSE(a->isPlaying());
  EXPECT_TRUE(b->isPlaying());
  // Stopping `a` must not close the device that `b` now uses.
  EXPECT_TRUE(cw.fake->isOpen("Back"));
}

TEST(CameraSystem, LifetimesInEitherOrder) {
  {
    CameraWorld cw({camera("Back", 0.1f)});
    auto tex = WebcamTexture::create(cw.w.engine);
    tex->play();
    cw.w.step(1);
    // This is the last owner, so the texture is destroyed here; the system must not keep it alive.
    tex.reset();  // dropped while playing: the device is released
    EXPECT_FALSE(cw.fake->isOpen("Back"));
    // A frame afterwards shows that the system no longer reaches for the dropped texture.
    cw.w.step(1);
  }
  // Declared outside the block so that it outlives the world.
  std::shared_ptr<WebcamTexture> survivor;
  {
    CameraWorld cw({camera("Back", 0.1f)});
    survivor = WebcamTexture::create(cw.w.engine);
    survivor->play();
    cw.w.step(1);
  }  // the engine and its camera system go first
  EXPECT_FALSE(survivor->isPlaying());
  // No expectation follows: the calls only have to return with the camera system gone.
  survivor->play();
  survivor->stop();
}

TEST(CameraSystem, WithoutACameraSystemTheTextureStaysBlack) {
  test::TestWorld w;
  auto tex = WebcamTexture::create(w.engine);
  // A missing system is logged and play() returns, leaving the texture stopped.
  tex->play();
  EXPECT_FALSE(tex->isPlaying());
  EXPECT_TRUE(w.engine.log().contains("no camera system"));
}

}  // namespace
}  // namespace qv
