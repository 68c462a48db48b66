// Where she shows on screen, drawn by the headless raster: from the room's camera she stands in the middle
// and fills the view from her shoes to the top of her hair; the close-up camera sees her face, with the eyes
// where a face has them; her head is hair from behind, and her face is lit out to the jaw.
#include <gtest/gtest.h>

#include "engine/animation/animation_system.h"
#include "engine/render/render_system.h"
#include "game/assets/palette.h"
#include "tests/game/assets/heroine_stage.h"
#include "tests/support/test_world.h"

namespace game {
namespace {

struct Outline {
  int minX = 1 << 30, maxX = -1, minY = 1 << 30, maxY = -1;
  long pixels = 0;
};

struct Shot {
  qv::Image image;
  Outline her;  // everything that is not the magenta backdrop
};

// `style`: a hair style of the room's table, -1 for the stage's own (the long hair).
Shot shoot(bool closeUp, float turn = 0.0f, int style = -1) {
  qv::test::TestWorld w;
  auto& render = w.engine.addSystem(std::make_unique<qv::RenderSystem>(w.engine));
  qv::AnimationSystem::install(w.engine);
  test::StageSettings s;
  s.plain = true;
  s.closeUp = closeUp;
  w.load("look", [&](qv::Scene& scene) {
    qv::GameObject& her = test::buildHeroineStage(scene, s);
    her.transform().setLocalEulerAngles({0.0f, turn, 0.0f});
    if (style >= 0) test::showHairStyle(her, style);
  });
  w.step(2);
  render.drawFrame();
  Shot shot{render.readPixels({0, 0, 1280, 720}), {}};
  qv::Rgba8 magenta = qv::toRgba8(Palette::colour("magenta"));
  for (int y = 0; y < 720; ++y)
    for (int x = 0; x < 1280; ++x) {
      qv::Rgba8 p = shot.image.pixel(x, y);
      if (p.r == magenta.r && p.g == magenta.g && p.b == magenta.b) continue;
      Outline& o = shot.her;
      o.minX = std::min(o.minX, x), o.maxX = std::max(o.maxX, x), o.minY = std::min(o.minY, y), o.maxY = std::max(o.maxY, y);
      ++o.pixels;
    }
  return shot;
}

TEST(HeroineOnScreen, StandsInTheMiddleOfTheRoomViewFromShoesToHair) {
  Shot s = shoot(false);
  EXPECT_LT(s.her.minY, 40);    // shoes near the bottom of the picture
  EXPECT_GT(s.her.maxY, 660);   // hair near the top
  EXPECT_NEAR((s.her.minX + s.her.maxX) / 2, 640, 40);
  EXPECT_LT(s.her.maxX - s.her.minX, 420);  // a slim figure, room to either side
}

TEST(HeroineOnScreen, TheCloseUpFramesHerFaceWithTwoEyesAboveAMouth) {
  Shot s = shoot(true);
  EXPECT_GT(s.her.pixels, 1280L * 720L * 45 / 100);  // head and hair fill about half the picture
  // Skin in the middle of the face, below the eyes.
  qv::Rgba8 cheek = s.image.pixel(640, 200);
  EXPECT_GT(cheek.r, 200);
  EXPECT_GT(cheek.g, 160);
  // Two dark irises either side of the middle, at the same height, above the centre of the mouth.
  auto darkest = [&](int x0, int x1) {
    glm::ivec2 best(0);
    int lowest = 1000;
    for (int y = 100; y < 620; ++y)
      for (int x = x0; x < x1; ++x) {
        qv::Rgba8 p = s.image.pixel(x, y);
        int v = p.r + p.g + p.b;
        if (v < lowest) lowest = v, best = {x, y};
      }
    return best;
  };
  glm::ivec2 left = darkest(380, 620), right = darkest(660, 900);
  EXPECT_NEAR(left.y, right.y, 40);
  EXPECT_GT(left.y, 150);
  EXPECT_NEAR((left.x + right.x) / 2, 640, 60);
}

// Skin, lit or in shade, by its hue: red strongest, green and blue close behind it (her hair and dress have
// far less green for their red). `shaded` counts only what is clearly darker than her lit skin.
long skinPixels(const qv::Image& img, int y0, int y1, bool shaded) {
  long n = 0;
  for (int y = y0; y < y1; ++y)
    for (int x = 0; x < img.width(); ++x) {
      qv::Rgba8 p = img.pixel(x, y);
      if (p.r < 90 || p.g < p.r * 0.8f || p.b < p.r * 0.72f || p.b > p.r) continue;
      n += !shaded || p.r < 215;
    }
  return n;
}

// Turned away, the back of her head is hair down to the neck in the styles with no back hair of their own (the
// short cut, the bob, the twin tails): the skull's round underside once showed there as a grey bowl. From the
// front, the face takes the light out to its jaw: a shaded band ran along it.
TEST(HeroineOnScreen, FromBehindHerHeadIsHairAndFromTheFrontHerFaceIsLitToTheJaw) {
  const int chin = 470;  // above her chin's height in the room's view: the neck below it is skin from every side
  EXPECT_GT(skinPixels(shoot(false, 0.0f, 0).image, chin, 720, false), 8000) << "her face, seen from the front";
  for (int style : {0, 3, 4})
    EXPECT_LT(skinPixels(shoot(false, 180.0f, style).image, chin, 720, false), 150) << "skin from behind; style " << style;
  Shot face = shoot(true);
  long lit = skinPixels(face.image, 0, 720, false), shaded = skinPixels(face.image, 0, 720, true);
  EXPECT_GT(lit, 200000);
  EXPECT_LT(shaded, lit / 100) << "shaded skin on the face seen from the front";
}

}  // namespace
}  // namespace game
