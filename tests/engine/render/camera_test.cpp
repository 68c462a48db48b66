// Camera math: projections, conversions between world, viewport and screen, rays, and finding the main camera.
#include <cmath>

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <glm/gtc/matrix_transform.hpp>

#include "tests/engine/render/render_world.h"

namespace qv {
namespace {

using test::addCamera;
using test::RenderWorld;

constexpr float kEps = 1e-3f;

void expectNear(glm::vec3 a, glm::vec3 b, float eps = kEps) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

float distanceToRay(const Ray& r, glm::vec3 p) {
  glm::vec3 d = p - r.origin;
  return glm::length(d - r.direction * glm::dot(d, r.direction));
}

struct CameraCase {
  const char* name;
  glm::ivec2 screen;
  glm::vec3 position;
  glm::vec3 target;
  float fov;
  bool ortho;
  ViewportRect rect;
};

class CameraCases : public ::testing::TestWithParam<CameraCase> {};

// World to viewport and back, world to screen and back, and rays through the screen point of a world point:
// every camera kind, on square and non-square screens and in part of the screen.
TEST_P(CameraCases, ConversionsRoundTripAndRaysHitThePoint) {
  const CameraCase& c = GetParam();
  RenderWorld w;
  w.platform.setScreen(c.screen, 96);
  Scene& s = w.empty();
  w.step();
  Camera& cam = addCamera(s, "cam", c.position, c.target);
  cam.setFieldOfView(c.fov);
  cam.setOrthographic(c.ortho);
  cam.setOrthographicSize(3.0f);
  cam.setRect(c.rect);
  const glm::vec3 points[] = {{0, 0, 0}, {1.5f, -0.7f, 0.3f}, {-2, 1, 2}, {0.2f, 2.5f, -1}};
  for (glm::vec3 p : points) {
    SCOPED_TRACE(testing::Message() << c.name << " point " << p.x << "," << p.y << "," << p.z);
    glm::vec3 v = cam.worldToViewportPoint(p);
    EXPECT_NEAR(v.z, glm::dot(p - c.position, cam.transform().forward()), kEps);
    expectNear(cam.viewportToWorldPoint(v), p);
    glm::vec3 sp = cam.worldToScreenPoint(p);
    expectNear(cam.screenToWorldPoint(sp), p);
    Ray ray = cam.screenPointToRay({sp.x, sp.y});
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    EXPECT_LT(distanceToRay(ray, p), 2e-3f);
    EXPECT_GT(glm::dot(p - ray.origin, ray.direction), 0.0f) << "the point is ahead of the ray";
    // The GL matrices agree with the conversions.
    glm::vec4 clip = cam.viewProjection() * glm::vec4(p, 1.0f);
    EXPECT_NEAR((clip.x / clip.w + 1) * 0.5f, v.x, kEps);
    EXPECT_NEAR((clip.y / clip.w + 1) * 0.5f, v.y, kEps);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cameras, CameraCases,
    ::testing::Values(CameraCase{"wide", {1280, 720}, {0, 1, -10}, {0, 0, 0}, 60, false, {}},
                      CameraCase{"room", {1280, 720}, {0, 0.8f, 2.59f}, {0, 1, 0}, 35.8f, false, {}},
                      CameraCase{"closeUp", {720, 1280}, {0.3f, 1.33f, 3}, {0, 1.3f, 0}, 13.8f, false, {}},
                      CameraCase{"square", {800, 800}, {5, 5, 5}, {0, 0, 0}, 45, false, {}},
                      CameraCase{"ortho", {1024, 600}, {0, 0, -10}, {0, 0, 0}, 60, true, {}},
                      CameraCase{"leftHalf", {1280, 720}, {0, 2, -8}, {0, 0, 0}, 50, false, {0, 0, 0.5f, 1}},
                      CameraCase{"topRight", {1000, 1000}, {-3, 1, -6}, {0, 0, 0}, 70, false, {0.5f, 0.5f, 0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(Camera, ViewportFollowsTheFieldOfViewAndTheAspect) {
  RenderWorld w;
  w.platform.setScreen({1600, 900}, 96);
  Scene& s = w.empty();
  w.step();
  Camera& cam = addCamera(s, "cam", {0, 0, 0}, {0, 0, 1});  // looking along +z, right is +x
  cam.setFieldOfView(60);
  float d = 10.0f, half = d * std::tan(glm::radians(30.0f));
  EXPECT_FLOAT_EQ(cam.aspect(), 1600.0f / 900.0f);
  expectNear(cam.worldToViewportPoint({0, 0, d}), {0.5f, 0.5f, d});
  expectNear(cam.worldToViewportPoint({0, half, d}), {0.5f, 1.0f, d});                 // top edge
  expectNear(cam.worldToViewportPoint({half * cam.aspect(), 0, d}), {1.0f, 0.5f, d});  // right edge
  expectNear(cam.worldToViewportPoint({-half * cam.aspect(), -half, d}), {0.0f, 0.0f, d});
  expectNear(cam.worldToScreenPoint({half * cam.aspect(), half, d}), {1600, 900, d}, 0.05f);

  // A narrower field of view magnifies: the same point moves away from the centre by the ratio of tangents.
  glm::vec3 p(1, 0.5f, d);
  float before = cam.worldToViewportPoint(p).y - 0.5f;
  cam.setFieldOfView(13.8f);
  float after = cam.worldToViewportPoint(p).y - 0.5f;
  EXPECT_NEAR(after / before, std::tan(glm::radians(30.0f)) / std::tan(glm::radians(6.9f)), 1e-3f);
  EXPECT_EQ(cam.projectionMatrix(), glm::perspective(glm::radians(13.8f), 1600.0f / 900.0f, 0.3f, 1000.0f));

  // A forced aspect replaces the screen's until reset.
  cam.setAspect(16.0f / 9.0f);
  EXPECT_FLOAT_EQ(cam.aspect(), 16.0f / 9.0f);
  cam.setAspect(-1);  // refused
  EXPECT_FLOAT_EQ(cam.aspect(), 16.0f / 9.0f);
  cam.resetAspect();
  w.platform.setScreen({900, 1600}, 96);
  w.step();
  EXPECT_FLOAT_EQ(cam.aspect(), 900.0f / 1600.0f);
}

TEST(Camera, RaysGoThroughTheScreenAndHitKnownPoints) {
  RenderWorld w;
  Scene& s = w.empty();
  w.step();
  Camera& cam = addCamera(s, "cam", {0, 1, -10}, {0, 1, 0});
  glm::ivec2 screen = w.engine.input().screenSize();
  // The centre of the screen looks straight ahead.
  Ray centre = cam.screenPointToRay(glm::vec2(screen) * 0.5f);
  expectNear(centre.direction, cam.transform().forward(), 1e-4f);
  expectNear(centre.origin, {0, 1, -10 + cam.nearClip()});
  // The bottom-left pixel corner looks down and to the left (y grows upward, x to the right).
  Ray corner = cam.screenPointToRay({0, 0});
  EXPECT_LT(corner.direction.x, 0);
  EXPECT_LT(corner.direction.y, 0);
  // Travelling the ray to the plane z = 0 lands where the viewport says.
  glm::vec3 target(2, 2.5f, 0);
  glm::vec3 sp = cam.worldToScreenPoint(target);
  Ray r = cam.screenPointToRay({sp.x, sp.y});
  float t = (0 - r.origin.z) / r.direction.z;
  expectNear(r.point(t), target, 2e-3f);

  // Orthographic rays are parallel to forward and start on the near plane.
  cam.setOrthographic(true);
  Ray o = cam.screenPointToRay({0, 0});
  expectNear(o.direction, cam.transform().forward(), 1e-5f);
  EXPECT_NEAR(o.origin.x, -cam.orthographicSize() * cam.aspect(), 1e-3f);
  EXPECT_NEAR(o.origin.y, 1 - cam.orthographicSize(), 1e-3f);
}

TEST(Camera, ScreenToWorldUsesDistanceAlongForward) {
  RenderWorld w;
  Scene& s = w.empty();
  w.step();
  Camera& cam = addCamera(s, "cam", {1, 2, 3}, {4, 0, 9});
  glm::ivec2 screen = w.engine.input().screenSize();
  for (float z : {0.5f, 10.0f, 37.0f}) {
    glm::vec3 p = cam.screenToWorldPoint({screen.x * 0.25f, screen.y * 0.8f, z});
    EXPECT_NEAR(glm::dot(p - cam.transform().position(), cam.transform().forward()), z, 1e-3f);
    expectNear(cam.worldToScreenPoint(p), {screen.x * 0.25f, screen.y * 0.8f, z}, 0.05f);
  }
}

TEST(Camera, RenderTextureTargetSetsTheSizeAndAspect) {
  RenderWorld w;
  Scene& s = w.empty();
  w.step();
  Camera& cam = addCamera(s, "mirror", {0, 0, -5});
  cam.setTargetTexture(RenderTexture::create("mirror", 400, 300));
  EXPECT_EQ(cam.targetSize(), glm::ivec2(400, 300));
  EXPECT_FLOAT_EQ(cam.aspect(), 400.0f / 300.0f);
  EXPECT_EQ(cam.pixelRect(), (PixelRect{0, 0, 400, 300}));
  expectNear(cam.worldToScreenPoint({0, 0, 0}), {200, 150, 5});
}

TEST(Camera, SettersRefuseNonsense) {
  RenderWorld w;
  Scene& s = w.empty();
  Camera& cam = addCamera(s, "cam", {0, 0, -5});
  cam.setFieldOfView(NAN);
  EXPECT_FLOAT_EQ(cam.fieldOfView(), 60);
  cam.setFieldOfView(0);
  EXPECT_GT(cam.fieldOfView(), 0);
  cam.setFieldOfView(500);
  EXPECT_LT(cam.fieldOfView(), 180);
  cam.setNearClip(2000);  // beyond the far plane: far moves out
  EXPECT_GT(cam.farClip(), cam.nearClip());
  cam.setFarClip(1);  // before the near plane: kept beyond it
  EXPECT_GT(cam.farClip(), cam.nearClip());
  cam.setOrthographicSize(-3);
  EXPECT_FLOAT_EQ(cam.orthographicSize(), 5);
  cam.setRect({0.75f, -1, 0.5f, 3});
  EXPECT_EQ(cam.rect(), (ViewportRect{0.75f, 0, 0.25f, 1}));
  // A zero-sized screen never divides by zero.
  w.platform.setScreen({0, 0}, 96);
  w.step();
  EXPECT_TRUE(std::isfinite(cam.aspect()));
  EXPECT_TRUE(std::isfinite(cam.worldToViewportPoint({0, 0, 0}).x));
}

// The same rules with the render system's list and, in a bare world, by walking the scene.
void checkMainCamera(test::TestWorld& w) {
  Scene& s = w.load("t", [](Scene&) {});
  EXPECT_EQ(Camera::main(w.engine), nullptr);
  Camera& first = addCamera(s, "first", {0, 0, -1});
  Camera& tagged = addCamera(s, "tagged", {0, 0, -2});
  EXPECT_EQ(Camera::main(w.engine), &first);
  tagged.gameObject().setTag("MainCamera");
  EXPECT_EQ(Camera::main(w.engine), &tagged);
  tagged.setEnabled(false);
  EXPECT_EQ(Camera::main(w.engine), &first);
  tagged.setEnabled(true);
  tagged.gameObject().setActive(false);
  first.gameObject().setActive(false);
  EXPECT_EQ(Camera::main(w.engine), nullptr);
  tagged.gameObject().setActive(true);
  EXPECT_EQ(Camera::main(w.engine), &tagged);
  s.destroyNow(tagged.gameObject());
  EXPECT_EQ(Camera::main(w.engine), nullptr);
}

TEST(Camera, MainIsTheTaggedEnabledCameraElseTheFirstEnabled) {
  {
    SCOPED_TRACE("with the render system");
    RenderWorld w;
    checkMainCamera(w);
  }
  {
    SCOPED_TRACE("without it");
    test::TestWorld w;
    checkMainCamera(w);
  }
}

}  // namespace
}  // namespace qv
