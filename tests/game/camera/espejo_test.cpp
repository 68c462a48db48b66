// Mirrors on the headless raster: each mirror's camera draws into a texture of its own that its surface shows,
// so two mirrors show two different views, and the main camera sees each view on its surface in the same frame.
#include <gtest/gtest.h>

#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "game/camera/espejo.h"
#include "game/camera/mirror_scene.h"
#include "tests/support/test_world.h"

namespace game::test {
namespace {

bool near(qv::Rgba8 a, qv::Rgba8 b, int tolerance = 40) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
  return true;
}

TEST(Espejo, EachMirrorShowsItsOwnCamerasViewThroughATextureOfItsOwn) {
  qv::test::TestWorld w;
  auto& render = w.engine.addSystem(std::make_unique<qv::RenderSystem>(w.engine));
  render.settings().drawEveryFrame = true;
  qv::Scene& s = w.load(std::string(kMirrorScene), buildMirrorScene);
  w.step(2);

  const qv::Rgba8 red{230, 51, 64, 255}, green{51, 204, 89, 255};
  struct Side {
    const char* name;
    qv::Rgba8 toy, other;
  };
  std::shared_ptr<qv::RenderTexture> textures[2];
  int i = 0;
  for (Side side : {Side{"Izq", red, green}, Side{"Der", green, red}}) {
    SCOPED_TRACE(side.name);
    espejo& e = *s.find(std::string("CamEspejo") + side.name)->get<espejo>();
    ASSERT_TRUE(e.RenderedTexture);
    EXPECT_EQ(e.RenderedTexture->width(), 400);
    EXPECT_EQ(e.RenderedTexture->height(), 300);
    EXPECT_EQ(e.Mat->mainTexture(), e.RenderedTexture) << "the surface shows the mirror's texture";
    EXPECT_EQ(s.find(std::string("CamEspejo") + side.name)->get<qv::Camera>()->targetTexture(), e.RenderedTexture);
    EXPECT_GT(e.RenderedTexture->framesDrawn(), 0u);
    EXPECT_TRUE(near(e.RenderedTexture->pixels().pixel(200, 150), side.toy)) << "its own toy, in the middle";
    textures[i++] = e.RenderedTexture;

    // The main camera's picture at the surface's middle shows that toy too.
    qv::Camera& main = *qv::Camera::main(w.engine);
    glm::vec3 at = main.worldToScreenPoint(s.find(std::string("Espejo") + side.name)->transform().position());
    qv::Image px = render.readPixels({static_cast<int>(at.x), static_cast<int>(at.y), 1, 1});
    EXPECT_TRUE(near(px.pixel(0, 0), side.toy)) << "screen pixel " << int(px.pixel(0, 0).r) << ","
                                                << int(px.pixel(0, 0).g) << "," << int(px.pixel(0, 0).b);
  }
  EXPECT_NE(textures[0], textures[1]) << "no texture shared between mirrors";
}

}  // namespace
}  // namespace game::test
