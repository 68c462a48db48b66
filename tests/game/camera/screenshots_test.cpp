// Screenshots and sharing on the real camera-view scene: the dated file names, the buttons hidden for the
// picture and back after 2.1 s, the room's flag up for one frame, two pictures in one second, a capture that
// fails, the share's 24-bit PNG in a cache folder made on demand, the share's subject and text, a share with
// no file, and the canvas hidden while the screen is grabbed.
#include <fstream>

#include <gtest/gtest.h>

#include "engine/ui/canvas.h"
#include "game/camera/screen_capture.h"
#include "game/camera/share_screen_shot.h"
#include "game/camera/shot_names.h"
#include "game/state/class_wide.h"
#include "tests/game/camera/camera_world.h"

namespace game::test {
namespace {

TEST(ShotNames, DatedNamesAndAFreeNameBesideATakenOne) {
  struct Case {
    ShotTime t;
    const char* screen;
    const char* share;
  };
  for (const Case& c : {Case{{2026, 12, 25, 9, 15, 0}, "screen_20261225_091500.png", "quorvain2026-12-25-091500.png"},
                        Case{{2027, 1, 2, 23, 5, 9}, "screen_20270102_230509.png", "quorvain2027-01-02-230509.png"}}) {
    EXPECT_EQ(screenShotName(c.t), c.screen);
    EXPECT_EQ(shareShotName(c.t), c.share);
  }
  qv::test::TempDir dir;
  const std::string name = "screen_20261225_091500.png";
  EXPECT_EQ(freePath(dir.path(), name), dir.path() / name);
  std::ofstream(dir.path() / name) << "x";
  EXPECT_EQ(freePath(dir.path(), name), dir.path() / "screen_20261225_091500_2.png");
  std::ofstream(dir.path() / "screen_20261225_091500_2.png") << "x";
  EXPECT_EQ(freePath(dir.path(), name), dir.path() / "screen_20261225_091500_3.png");
  EXPECT_EQ(freePath(dir.path(), "b.png", dir.path() / "b.png"), dir.path() / "b_2.png")
      << "a name promised to a picture not written yet counts as taken";
}

// Records the class-wide flag in each frame's update, as the room's controller reads it.
class FlagWatcher : public qv::Behaviour {
 public:
  explicit FlagWatcher(std::vector<bool>& out) : out_(&out) {}
  void update() override { out_->push_back(engine().service<ClassWide>().ScreenCapture.takeHiResShot); }

 private:
  std::vector<bool>* out_;
};

TEST(ScreenCaptureButton, HidesTheButtonsForThePictureWritesTheScreenAndBringsThemBack) {
  CameraWorld w;
  w.load();
  std::vector<bool> flag;
  w.engine.scene()->create("Sala").add<FlagWatcher>(flag);
  w.step();
  w.click("BtnCaptura");
  w.step();  // the picture is taken at the end of this frame
  const auto file = w.dir.path() / "screen_20261225_101500.png";
  ASSERT_TRUE(std::filesystem::exists(file)) << "local time, one hour east of UTC";
  qv::Image shot;
  ASSERT_TRUE(shot.loadPng(file));
  EXPECT_EQ(shot.width(), 640);
  EXPECT_EQ(shot.height(), 360);
  EXPECT_FALSE(w.active("Botones"));
  EXPECT_TRUE(w.logged("Grabada"));
  w.step();
  ASSERT_GE(flag.size(), 3u);
  EXPECT_EQ(std::vector<bool>(flag.end() - 2, flag.end()), (std::vector<bool>{true, false}))
      << "the room sees the flag in the frame of the picture only";

  w.run(1.9);
  EXPECT_FALSE(w.active("Botones")) << "still hidden 2 s after the press";
  EXPECT_TRUE(w.platform.openedUrls().empty());
  w.run(0.25);
  EXPECT_TRUE(w.active("Botones"));
  ASSERT_EQ(w.platform.openedUrls().size(), 1u);
  EXPECT_EQ(w.platform.openedUrls()[0], file.string()) << "the picture is opened with the system's viewer";
  EXPECT_TRUE(w.logged("abriendo..." + file.string()));
}

TEST(ScreenCaptureButton, TwoPicturesInOneSecondAreTwoFiles) {
  CameraWorld w;
  w.load();
  w.step();
  w.click("BtnCaptura");
  w.step(3);
  w.get<ScreenCapture>("ScreenCapture").TakeHiResShot();  // the button is hidden for now: asked directly
  w.step(3);
  EXPECT_TRUE(std::filesystem::exists(w.dir.path() / "screen_20261225_101500.png"));
  EXPECT_TRUE(std::filesystem::exists(w.dir.path() / "screen_20261225_101500_2.png"));
}

TEST(ScreenCaptureButton, AFailedCaptureIsNeitherLoggedAsSavedNorOpened) {
  CameraWorld w;
  w.load();
  w.step();
  // The data folder becomes a plain file: nothing can be written under it.
  std::filesystem::remove_all(w.dir.path());
  std::ofstream(w.dir.path()) << "not a folder";
  w.click("BtnCaptura");
  w.step();
  EXPECT_FALSE(w.get<ScreenCapture>("ScreenCapture").lastSaved());
  EXPECT_FALSE(w.logged("Grabada"));
  w.run(2.5);
  EXPECT_TRUE(w.platform.openedUrls().empty());
  EXPECT_TRUE(w.active("Botones")) << "the buttons come back all the same";
  std::filesystem::remove(w.dir.path());
  std::filesystem::create_directories(w.dir.path());
}

TEST(ShareButton, WritesA24BitPictureToANewCacheFolderAndSharesItWithSubjectAndText) {
  CameraWorld w;
  w.load();
  w.get<ShareScreenShot>("ShareScreenShot").AndroidUrl = "https://example.org/quorvain";
  w.step();
  ASSERT_FALSE(std::filesystem::exists(w.platform.cacheDir()));
  w.click("BtnCompartir");
  EXPECT_FALSE(w.get<qv::Canvas>("CanvasRealidad").enabled()) << "the canvas goes at the press";
  w.step();
  const auto file = w.platform.cacheDir() / "quorvain2026-12-25-101500.png";
  ASSERT_TRUE(std::filesystem::exists(file));
  std::ifstream in(file, std::ios::binary);
  std::vector<char> head(26);
  in.read(head.data(), 26);
  EXPECT_EQ(head[25], 2) << "PNG colour type 2: 24-bit colour without alpha";
  qv::Image shot;
  ASSERT_TRUE(shot.loadPng(file));
  EXPECT_EQ(shot.width(), 640);
  EXPECT_EQ(shot.height(), 360);

  ASSERT_EQ(w.platform.shares().size(), 1u);
  EXPECT_EQ(w.platform.shares()[0].file, file);
  EXPECT_EQ(w.platform.shares()[0].subject, "Check this!");
  EXPECT_EQ(w.platform.shares()[0].text, "My virtual manga girl, download https://example.org/quorvain");
  ASSERT_EQ(w.platform.openedUrls().size(), 1u);
  EXPECT_EQ(w.platform.openedUrls()[0], file.string());
  EXPECT_TRUE(w.get<qv::Canvas>("CanvasRealidad").enabled()) << "back when the share routine ends";
  EXPECT_FALSE(w.get<ShareScreenShot>("ShareScreenShot").isProcessing);
}

// Records, after each frame's updates, whether the canvas is on and how many shares were made so far.
class CanvasWatcher : public qv::Behaviour {
 public:
  CanvasWatcher(std::vector<std::pair<bool, size_t>>& out, qv::Canvas& canvas, qv::HeadlessPlatform& p)
      : out_(&out), canvas_(&canvas), platform_(&p) {}
  void lateUpdate() override { out_->push_back({canvas_->enabled(), platform_->shares().size()}); }

 private:
  std::vector<std::pair<bool, size_t>>* out_;
  qv::Canvas* canvas_;
  qv::HeadlessPlatform* platform_;
};

TEST(ShareButton, TheGrabbedFrameHasNoCanvasAndASecondPressDuringAShareOnlyHidesIt) {
  CameraWorld w;
  w.load();
  qv::Canvas& canvas = w.get<qv::Canvas>("CanvasRealidad");
  std::vector<std::pair<bool, size_t>> seen;
  w.engine.scene()->create("Vigia").add<CanvasWatcher>(seen, canvas, w.platform);
  w.step();
  ShareScreenShot& share = w.get<ShareScreenShot>("ShareScreenShot");
  share.ButtonShare();
  share.ButtonShare();  // during the share: the canvas is hidden again, nothing more
  w.step();
  ASSERT_EQ(w.platform.shares().size(), 1u) << "one share for two presses";
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), (std::pair<bool, size_t>{false, 0})) << "the frame grabbed was drawn without the canvas";
  EXPECT_TRUE(canvas.enabled()) << "back when the share ends";

  // A press hides the canvas for 2 s from that press, whatever happens meanwhile.
  share.ButtonShare();
  w.run(0.5);
  canvas.setEnabled(false);
  w.run(1.6);
  EXPECT_TRUE(canvas.enabled()) << "2 s after the press the canvas is back";
}

TEST(ShareButton, NothingIsSharedOrOpenedWithoutAFile) {
  struct Case {
    const char* why;
    bool cacheIsAFile;
  };
  for (Case c : {Case{"no share yet", false}, Case{"the cache folder cannot be made", true}}) {
    SCOPED_TRACE(c.why);
    CameraWorld w;
    w.load();
    w.step();
    ShareScreenShot& share = w.get<ShareScreenShot>("ShareScreenShot");
    if (c.cacheIsAFile) {
      std::ofstream(w.platform.cacheDir()) << "not a folder";
      share.ButtonShare();
      w.step(2);
    } else {
      share.ShareMethode();
    }
    EXPECT_TRUE(w.platform.shares().empty());
    EXPECT_TRUE(w.platform.openedUrls().empty());
    EXPECT_FALSE(share.isProcessing);
    EXPECT_TRUE(w.get<qv::Canvas>("CanvasRealidad").enabled());
  }
}

}  // namespace
}  // namespace game::test
