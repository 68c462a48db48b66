// The camera view on the real "realidad" scene with generated cameras: what shows with none, one or two
// cameras, the switch and its mirroring, a camera that will not open, the turn, the way back with the camera
// stopped first, and the camera let go while the app is paused.
#include <algorithm>

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/ui/ui_text.h"
#include "engine/video/webcam_texture.h"
#include "game/camera/interfacerealidad.h"
#include "tests/game/camera/camera_world.h"

namespace game::test {
namespace {

// Read from the plane's shared material rather than from the camera component, so a test judges
// what the plane is really given to draw. Every link of the chain must exist, since none is
// checked for null.
std::shared_ptr<qv::Texture> planeTexture(CameraWorld& w) {
  return w.obj("PlanoFondo").get<qv::Renderer>()->sharedMaterial()->mainTexture();
}

// Asks about each listed device by name, so a camera left open by mistake is found even when the
// test expected a different one. With an empty list the loop never runs and the answer is false.
bool anyOpen(CameraWorld& w) {
  for (const qv::CameraDevice& d : w.cams->devices())
    if (w.cams->isOpen(d.name)) return true;
  return false;
}

TEST(CameraView, WhatShowsWithNoneOneOrTwoCameras) {
  struct Case {
    int cameras;
    bool switchShown, noticeShown, pictureShown;
  };
  // The switch needs a second camera to go to, so it is hidden at 0 and 1. A third camera changes
  // nothing: the last two rows expect the same.
  for (Case c : {Case{0, false, true, false}, Case{1, false, false, true}, Case{2, true, false, true},
                 Case{3, true, false, true}}) {
    SCOPED_TRACE(c.cameras);
    CameraWorld w({.cameras = c.cameras});
    w.load();
    w.step(2);
    EXPECT_EQ(w.active("BtnCamara"), c.switchShown);
    EXPECT_EQ(w.active("AvisoCamara"), c.noticeShown);
    EXPECT_EQ(w.plano().pictureShowing(), c.pictureShown);
    if (c.cameras == 0) {
      EXPECT_EQ(planeTexture(w)->name(), "PlanoFondoPropio") << "no camera: the plane keeps its own picture";
      EXPECT_EQ(w.get<qv::UiText>("AvisoCamaraTexto").text, transparente::kNoCamera);
      EXPECT_FALSE(anyOpen(w));
    } else {
      EXPECT_TRUE(w.cams->isOpen(w.cameraName(0))) << "the first camera is the one opened";
      EXPECT_GT(w.plano().webcamTexture->picturesReceived(), 0u) << "its picture reaches the plane";
      EXPECT_GT(w.obj("PlanoFondo").transform().localScale().x, 0.0f) << "the first camera is not mirrored";
    }
  }
}

TEST(CameraView, SwitchAlternatesTheFirstTwoCamerasMirroringTheSecondAndTwiceRestoresThePlane) {
  CameraWorld w({.cameras = 3});
  w.load();
  w.step();
  qv::Transform& t = w.obj("PlanoFondo").transform();
  // Copies taken before the first switch. The reference t follows the live plane, so comparing
  // against it later would prove nothing.
  const glm::vec3 scale = t.localScale();
  const glm::quat rotation = t.localRotation();

  w.click("BtnCamara");
  w.step();
  EXPECT_EQ(w.plano().CualCam, 1);
  EXPECT_FALSE(w.cams->isOpen(w.cameraName(0))) << "the first camera is let go";
  EXPECT_TRUE(w.cams->isOpen(w.cameraName(1)));
  EXPECT_FLOAT_EQ(t.localScale().x, -scale.x) << "the second camera shows mirrored";
  EXPECT_FLOAT_EQ(t.localScale().y, scale.y);
  EXPECT_TRUE(w.plano().pictureShowing());

  // Something turns the plane meanwhile; switching back puts scale and rotation back as they were at start.
  t.setLocalRotation(glm::angleAxis(0.5f, glm::vec3(0, 0, 1)) * rotation);
  // The half radian turn made just above is there so that flipping the width back is not enough:
  // the rotation has to be put back as well.
  w.click("BtnCamara");
  w.step();
  EXPECT_EQ(w.plano().CualCam, 0);
  EXPECT_TRUE(w.cams->isOpen(w.cameraName(0)));
  EXPECT_FALSE(w.cams->isOpen(w.cameraName(1)));
  EXPECT_FALSE(w.cams->isOpen(w.cameraName(2))) << "only the first two cameras are ever used";
  EXPECT_EQ(t.localScale(), scale);
  // The distance between the two quaternions taken as four plain numbers. It also wants the same
  // sign, because q and -q are one rotation but lie far apart here.
  EXPECT_LT(glm::length(glm::vec4(t.localRotation().x - rotation.x, t.localRotation().y - rotation.y,
                                  t.localRotation().z - rotation.z, t.localRotation().w - rotation.w)),
            1e-5f);
}

TEST(CameraView, AListedCameraThatWillNotOpenSaysSoAndThePlaneKeepsItsPicture) {
  // The failing index counts from 0, so 1 is the second camera: the view starts well on the first
  // and only the switch runs into the failure.
  CameraWorld w({.cameras = 2, .failing = 1});
  w.load();
  w.step();
  ASSERT_TRUE(w.plano().pictureShowing());
  EXPECT_FALSE(w.active("AvisoCamara"));

  w.click("BtnCamara");
  w.step();
  EXPECT_FALSE(w.plano().pictureShowing());
  EXPECT_EQ(planeTexture(w)->name(), "PlanoFondoPropio") << "not a black plane";
  EXPECT_TRUE(w.active("AvisoCamara"));
  EXPECT_EQ(w.get<qv::UiText>("AvisoCamaraTexto").text, transparente::cannotOpen(w.cameraName(1)));

  w.click("BtnCamara");  // back to the first, which works: the notice goes
  w.step();
  EXPECT_TRUE(w.plano().pictureShowing());
  EXPECT_FALSE(w.active("AvisoCamara"));
}

TEST(CameraView, TurnSetsANinetyDegreeTextureRotation) {
  CameraWorld w({.cameras = 1});
  w.load();
  w.step();
  w.click("BtnRota");
  glm::mat4 m = w.obj("PlanoFondo").get<qv::Renderer>()->sharedMaterial()->getMatrix("_TextureRotation");
  // With w = 0 the matrix's translation drops out and only its turn acts. The x axis landing on
  // (0, 1) is a quarter turn from x towards y; a turn the other way would give (0, -1).
  glm::vec4 x = m * glm::vec4(1, 0, 0, 0);
  EXPECT_NEAR(x.x, 0.0f, 1e-6f);
  EXPECT_NEAR(x.y, 1.0f, 1e-6f);
  // glm stores columns first, so m[3] holds the translation and m[0] is where the x axis goes,
  // whose length is the scale along it.
  EXPECT_NEAR(m[3][0], 0.0f, 1e-6f) << "no offset";
  EXPECT_NEAR(glm::length(glm::vec3(m[0])), 1.0f, 1e-6f) << "no scale";
}

// Leaving by the button or the back key: the camera is off in the frame of the press, before the room is built.
TEST(CameraView, LeavingStopsTheCameraBeforeTheRoomLoads) {
  // Each way out gets a world of its own, because leaving replaces the scene and closes the
  // camera.
  for (bool byKey : {false, true}) {
    SCOPED_TRACE(byKey ? "back key" : "exit button");
    CameraWorld w({.cameras = 2});
    w.load();
    w.step();
    ASSERT_TRUE(anyOpen(w));
    if (byKey) {
      w.platform.keyDown("back");
      w.step();
      EXPECT_TRUE(anyOpen(w)) << "the back key acts when it is released";
      w.platform.keyUp("back");
      w.step();
    } else {
      w.click("BotonSalir");
      // No frame has run since the click, so the stop has to happen inside the button's own
      // handler and cannot wait for the scene change.
      EXPECT_FALSE(w.plano().webcamTexture->isPlaying()) << "stopped at the press, before any load";
      EXPECT_TRUE(w.active("PanelOscuro"));
      w.step();
    }
    ASSERT_TRUE(w.room.built);
    EXPECT_EQ(w.engine.scene()->name(), "ActionCheck");
    EXPECT_FALSE(w.room.cameraOpen);
    const auto& log = w.room.logBefore;
    // Counted rather than merely searched for, so a second stop logged on the way out fails too.
    EXPECT_EQ(std::count(log.begin(), log.end(), "Camara apagada"), 1) << "stopped once, and logged";
    EXPECT_FALSE(anyOpen(w));
  }
}

TEST(CameraView, TheCameraIsOffWhileTheAppIsPausedAndBackAfter) {
  CameraWorld w({.cameras = 2});
  w.load();
  w.step();
  // Moves to the second camera before pausing; otherwise a resume that just opened the first one
  // again would pass unnoticed.
  w.click("BtnCamara");
  w.step();
  ASSERT_TRUE(w.cams->isOpen(w.cameraName(1)));
  w.platform.requestPause();
  w.step();
  EXPECT_FALSE(anyOpen(w)) << "no camera runs while the app is away";
  w.platform.requestResume();
  w.step(2);
  EXPECT_TRUE(w.cams->isOpen(w.cameraName(1))) << "the same camera comes back";
  EXPECT_TRUE(w.plano().pictureShowing());
}

}  // namespace
}  // namespace game::test
