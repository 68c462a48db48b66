// The render system: what it keeps, the frame plan, and the pictures the headless raster draws (probed pixel
// by pixel), captures, render textures and per-camera hooks.
#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/routine.h"
#include "engine/render/light.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/render/render_world.h"

namespace qv {
namespace {

using test::addBlock;
using test::addCamera;
using test::RenderWorld;

// Builds small scenes, steps the world and checks the render system through its lists, its draw
// order and single pixels of its picture. Stage supplies a 320 by 240 screen with a camera looking
// along +z, and its probes read the picture through readPixels. That call draws at most once per
// frame, so a test that changes the scene after a probe must step before probing again. The later
// tests cover captures to file, reads from an end-of-frame routine, and cameras with their own
// targets and hooks.
constexpr Rgba8 kRed{255, 0, 0, 255}, kBlue{0, 0, 255, 255}, kGreen{0, 255, 0, 255};

// A small screen, a camera five units in front of the origin clearing to blue.
struct Stage {
  Stage() : scene(w.empty()) {
    w.platform.setScreen({320, 240}, 96);
    w.step();
    camera = &addCamera(scene, "Main Camera", {0, 0, -5});
    camera->gameObject().setTag("MainCamera");
    camera->setClearFlags(CameraClear::SolidColor);
    // No shape in these tests is blue, so a probe that reads kBlue means nothing covered that
    // pixel.
    camera->setBackgroundColor({0, 0, 1, 1});
  }
  // Fractions are cut off to a whole pixel. The first probe in a frame triggers the drawing; later
  // ones in the same frame read that same picture.
  Rgba8 probe(glm::vec2 pixel) { return w.render.readPixels({int(pixel.x), int(pixel.y), 1, 1}).pixel(0, 0); }
  // The point's depth is dropped, so this reads whatever is in front at that pixel, not
  // necessarily the thing at p.
  Rgba8 probeWorld(glm::vec3 p) { return probe(glm::vec2(camera->worldToScreenPoint(p))); }

  // Must stay declared before scene: members are initialised in declaration order, and scene is
  // bound to what w returns.
  RenderWorld w;
  Scene& scene;
  Camera* camera = nullptr;
};

TEST(RenderSystem, KeepsWhatIsRegisteredUntilItIsDestroyed) {
  RenderWorld w;
  Scene& s = w.load("a", [](Scene& s) {
    addCamera(s, "cam", {0, 0, -5});
    addBlock(s, "block", {0, 0, 0}, {1, 0, 0, 1});
    s.create("sun").add<Light>();
    s.create("fx").add<ParticleEmitter>();
  });
  EXPECT_EQ(w.render.cameras().size(), 1u);
  // The emitter counts as a renderer too, next to the block.
  EXPECT_EQ(w.render.renderers().size(), 2u);
  EXPECT_EQ(w.render.lights().size(), 1u);
  EXPECT_EQ(w.render.emitters().size(), 1u);
  s.destroy(*s.find("block"));
  s.destroy(*s.find("fx"));
  EXPECT_EQ(w.render.renderers().size(), 2u) << "destroying waits for the end of the frame";
  w.step();
  EXPECT_EQ(w.render.renderers().size(), 0u);
  EXPECT_EQ(w.render.emitters().size(), 0u);

  // A kept camera stays across a load; the old scene's lights go.
  w.engine.keep(*s.find("cam"));
  // Loading replaces scene a, so the light goes with it and only the kept camera carries over.
  w.load("b", [](Scene&) {});
  EXPECT_EQ(w.render.cameras().size(), 1u);
  EXPECT_EQ(w.render.lights().size(), 0u);
  // Nothing in this test tags the camera, and main still finds it.
  EXPECT_NE(Camera::main(w.engine), nullptr);
}

TEST(RenderSystem, ClonesCopyEveryComponentsSettings) {
  RenderWorld w;
  Scene& s = w.empty();
  GameObject& t = s.create("template");
  Camera& cam = t.add<Camera>();
  cam.setFieldOfView(35.8f);
  cam.setTargetTexture(RenderTexture::create("rt", 40, 30));
  cam.setOnRendered([](Camera&, RenderSystem&) {});
  Light& light = t.add<Light>(LightType::Spot);
  light.setIntensity(5.8f);
  light.setSpotAngle(50);
  auto& sprite = t.add<SpriteRenderer>(Sprite::fromTexture(Texture::create("star", 4, 4)));
  sprite.setColor({1, 1, 0, 1});
  sprite.setFlipX(true);
  auto mesh = primitives::quad();
  // One offset per vertex, all zero, since only the weight is compared here.
  mesh->addBlendShape("smile", std::vector<glm::vec3>(mesh->vertexCount()));
  auto& face = t.add<SkinnedMeshRenderer>(mesh);
  face.setBlendShapeWeight("smile", 30);
  GameObject& copy = s.clone(t);
  ASSERT_NE(copy.get<Camera>(), nullptr);
  EXPECT_FLOAT_EQ(copy.get<Camera>()->fieldOfView(), 35.8f);
  // The copy draws into the same target as the original, not into a new one.
  EXPECT_EQ(copy.get<Camera>()->targetTexture(), cam.targetTexture());
  EXPECT_FALSE(copy.get<Camera>()->onRendered()) << "the hook belongs to the original's behaviour";
  EXPECT_EQ(copy.get<Light>()->type(), LightType::Spot);
  EXPECT_FLOAT_EQ(copy.get<Light>()->intensity(), 5.8f);
  EXPECT_FLOAT_EQ(copy.get<Light>()->spotAngle(), 50);
  EXPECT_EQ(copy.get<SpriteRenderer>()->color(), Color(1, 1, 0, 1));
  EXPECT_TRUE(copy.get<SpriteRenderer>()->flipX());
  EXPECT_EQ(copy.get<SpriteRenderer>()->sprite(), sprite.sprite());
  EXPECT_FLOAT_EQ(copy.get<SkinnedMeshRenderer>()->blendShapeWeight("smile"), 30);
  EXPECT_EQ(w.render.cameras().size(), 2u);
  EXPECT_EQ(w.render.lights().size(), 2u);
  // A sprite and a skinned mesh on each of the two objects. No step has run, so clones register at
  // once.
  EXPECT_EQ(w.render.renderers().size(), 4u);
}

TEST(RenderSystem, PlansCamerasAndRenderersInDrawOrder) {
  Stage st;
  Camera& overlay = addCamera(st.scene, "overlay", {0, 0, -5});
  // Lower depth draws first, so despite its name this camera comes before the main one.
  overlay.setDepth(-1);
  Camera& off = addCamera(st.scene, "off", {0, 0, -5});
  off.setEnabled(false);
  EXPECT_EQ(st.w.render.camerasInDrawOrder(), (std::vector<Camera*>{&overlay, st.camera}));

  st.w.render.settings().sortingLayers = {"Default", "Front"};
  // Seen from z = -5, near is 3 units away, far 8 and front 10.
  auto& near = addBlock(st.scene, "near", {0, 0, -2}, {1, 0, 0, 0.5f});
  auto& far = addBlock(st.scene, "far", {0, 0, 3}, {1, 0, 0, 0.5f});
  auto& front = addBlock(st.scene, "front", {0, 0, 5}, {1, 0, 0, 0.5f});
  // addBlock gives each block a material of its own, so changing the shared material here leaves
  // the other blocks opaque.
  for (MeshRenderer* r : {&near, &far, &front}) r->sharedMaterial()->setShader(ShaderKind::Transparent);
  // The farthest of the blended blocks, so distance alone would draw it first; its layer moves it
  // to the end.
  front.setSortingLayer("Front");
  auto& solid = addBlock(st.scene, "solid", {0, 0, 0}, {1, 1, 1, 1});
  auto& hidden = addBlock(st.scene, "hidden", {0, 0, 0}, {1, 1, 1, 1});
  hidden.setLayer(8);
  auto& disabled = addBlock(st.scene, "disabled", {0, 0, 0}, {1, 1, 1, 1});
  disabled.setEnabled(false);
  // Every bit set except bit 8, which leaves out layer 8 alone; the mask further down is the exact
  // opposite.
  st.camera->setCullingMask(~(1u << 8));
  std::vector<Renderer*> expected{&solid, &far, &near, &front};
  EXPECT_EQ(st.w.render.visibleRenderers(*st.camera), expected) << "opaque, then blended far to near, layers last";
  st.camera->setCullingMask(1u << 8);
  EXPECT_EQ(st.w.render.visibleRenderers(*st.camera), (std::vector<Renderer*>{&hidden}));
}

TEST(SoftwareRaster, DrawsWhatTheCameraMathPredicts) {
  Stage st;
  addBlock(st.scene, "red", {0, 0, 0}, {1, 0, 0, 1});
  // At size 0.4 the front face lies at z = -0.2, which is why the points projected below use that
  // depth.
  MeshRenderer& green = addBlock(st.scene, "green", {1.5f, 0.8f, 0}, {0, 1, 0, 1}, 0.4f);
  EXPECT_EQ(st.probe({160, 120}), kRed);
  EXPECT_EQ(st.probe({2, 2}), kBlue);
  EXPECT_EQ(st.probe({317, 237}), kBlue);
  // The small block shows where worldToScreenPoint says: up and to the right of the centre.
  glm::vec3 at = st.camera->worldToScreenPoint({1.5f, 0.8f, -0.2f});
  EXPECT_GT(at.x, 160);
  // Screen y grows upwards, so a block above the centre has y over 120, and readPixels counts rows
  // the same way.
  EXPECT_GT(at.y, 120);
  EXPECT_EQ(st.probeWorld({1.5f, 0.8f, -0.2f}), kGreen);
  // A ray through that pixel runs into it.
  Ray ray = st.camera->screenPointToRay(glm::vec2(at));
  EXPECT_TRUE(green.worldBounds().contains(ray.point(4.8f), 1e-3f));

  // Disabled, inactive or masked renderers are not drawn.
  green.setEnabled(false);
  // The probes above have already drawn this frame; without a step the old picture would be read
  // again.
  st.w.step();
  EXPECT_EQ(st.probe(glm::vec2(at)), kBlue);
}

TEST(SoftwareRaster, LightsShadeToonMaterials) {
  Stage st;
  GameObject& o = st.scene.create("ball");
  auto& r = o.add<MeshRenderer>(primitives::sphere(), Material::create("toon"));
  st.w.render.settings().ambientColor = {0.2f, 0.2f, 0.2f, 1};
  // Taken before any light exists, so this is the ambient share alone.
  Rgba8 dark = st.probe({160, 120});
  GameObject& sun = st.scene.create("sun");
  sun.transform().lookAt({0, 0, 1});  // shining along +z, onto the face the camera sees
  auto& light = sun.add<Light>(LightType::Directional);
  st.w.step();
  Rgba8 lit = st.probe({160, 120});
  EXPECT_GT(lit.r, dark.r + 100);
  light.setIntensity(0);
  st.w.step();
  // Exact equality holds because a light of zero intensity adds nothing to the ambient share.
  EXPECT_EQ(st.probe({160, 120}), dark);
  // Unlit ignores lights altogether.
  r.sharedMaterial()->setShader(ShaderKind::Unlit);
  light.setIntensity(1);
  st.w.step();
  // The material was never given a colour and shows as full white, untouched by the dim ambient or
  // the light.
  EXPECT_EQ(st.probe({160, 120}), (Rgba8{255, 255, 255, 255}));
}

TEST(SoftwareRaster, TextureOffsetOverridesAndRotationMoveThePicture) {
  Stage st;
  // A quad filling the view: left half red, right half green.
  auto tex = Texture::create("halves", 2, 1);
  tex->setPixel(0, 0, {1, 0, 0, 1});
  tex->setPixel(1, 0, {0, 1, 0, 1});
  // Keeps each half one flat colour; blending between the two texels could put mixed colours where
  // exact red and green are compared.
  tex->setFilter(TextureFilter::Point);
  auto mat = Material::create("plane", ShaderKind::Unlit);
  mat->setMainTexture(tex);
  GameObject& o = st.scene.create("PlanoFondo");
  o.transform().setLocalScale({6, 6, 1});
  auto& r = o.add<MeshRenderer>(primitives::quad(), mat);
  glm::vec2 left(100, 120), right(220, 120);
  EXPECT_EQ(st.probe(left), kRed);
  EXPECT_EQ(st.probe(right), kGreen);
  // Half a texture of offset swaps the halves; so does an animated override on the renderer.
  mat->setMainTextureOffset({0.5f, 0});
  st.w.step();
  // The left probe now samples half a texture further on, in the green half.
  EXPECT_EQ(st.probe(left), kGreen);
  // Back to zero, so the swap that follows can come only from the renderer's override.
  mat->setMainTextureOffset({0, 0});
  // The z component is the horizontal offset. The value goes to the renderer's property block and
  // not to the material.
  ASSERT_TRUE(r.setAnimatedValue("material._MainTex_ST.z", 0.5f));
  st.w.step();
  EXPECT_EQ(st.probe(left), kGreen);
  // Left in place, this offset would swap the halves back under the half turn, and both probes
  // below would fail.
  r.propertyBlock().clear();
  // Half a turn about the view axis mirrors the picture through its centre.
  mat->setMatrix("_TextureRotation", glm::mat4_cast(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 0, 1))));
  st.w.step();
  EXPECT_EQ(st.probe(left), kGreen);
  EXPECT_EQ(st.probe(right), kRed);
}

TEST(SoftwareRaster, SpritesBlendAndMorphedMeshesMove) {
  Stage st;
  auto white = Texture::create("white", 4, 4);
  GameObject& s = st.scene.create("sprite");
  // The texture is only four pixels wide, so the scale makes it large enough to cover the probed
  // centre.
  s.transform().setLocalScale({300, 300, 1});
  auto& sprite = s.add<SpriteRenderer>(Sprite::fromTexture(white));
  sprite.setColor({1, 0, 0, 0.5f});
  Rgba8 mixed = st.probe({160, 120});
  // Half red over the blue background: 255 times 0.5 is about 128 in both channels, with a margin
  // of 2 for rounding.
  EXPECT_NEAR(mixed.r, 128, 2);
  EXPECT_NEAR(mixed.b, 128, 2);
  // Hidden from here on, or it would tint the green and blue that the next probes compare exactly.
  s.setActive(false);

  // A quad whose blend shape slides it to the right by two units.
  auto mesh = primitives::quad();
  mesh->addBlendShape("slide", std::vector<glm::vec3>(mesh->vertexCount(), glm::vec3(2, 0, 0)));
  auto mat = Material::create("m", ShaderKind::Unlit);
  mat->setColor({0, 1, 0, 1});
  auto& face = st.scene.create("face").add<SkinnedMeshRenderer>(mesh, mat);
  st.w.step();
  EXPECT_EQ(st.probeWorld({0, 0, 0}), kGreen);
  EXPECT_EQ(st.probeWorld({2, 0, 0}), kBlue);
  // Weights are percentages, so 100 applies the full two units. The size_t picks the overload by
  // index; a bare 0 could also pass for a null string.
  face.setBlendShapeWeight(size_t{0}, 100);
  st.w.step();
  EXPECT_EQ(st.probeWorld({0, 0, 0}), kBlue);
  EXPECT_EQ(st.probeWorld({2, 0, 0}), kGreen);
}

TEST(SoftwareRaster, ParticlesShowUp) {
  Stage st;
  ParticleSettings p;
  p.startSpeed = {0, 0};
  p.startSize = {1, 1};
  p.rateOverTime = 0;
  // With a point shape and no speed the particle stays at the object's origin, the centre of the
  // picture.
  p.shape = EmitterShape::Point;
  auto& e = st.scene.create("Particulas").add<ParticleEmitter>(p);
  e.setSharedMaterial(Material::create("heart", ShaderKind::Sprite));
  e.sharedMaterial()->setColor({1, 0, 0, 1});
  e.emit(1);
  st.w.step();
  EXPECT_EQ(st.probe({160, 120}), kRed);
}

TEST(Capture, WritesThePictureAtTheEndOfTheFrame) {
  Stage st;
  addBlock(st.scene, "red", {0, 0, 0}, {1, 0, 0, 1});
  // Only queues the request; the file appears when the step below finishes its frame.
  st.w.render.requestCapture("shots/screen_1.png");
  EXPECT_EQ(st.w.render.pendingCaptures(), 1u);
  st.w.step();
  // A relative name lands under the world's own directory, with its subfolder.
  std::filesystem::path file = st.w.dir.path() / "shots" / "screen_1.png";
  ASSERT_TRUE(std::filesystem::exists(file));
  EXPECT_TRUE(st.w.engine.log().contains("screen captured to " + file.string()));
  Image shot;
  ASSERT_TRUE(shot.loadPng(file));
  EXPECT_EQ(shot.width(), 320);
  EXPECT_EQ(shot.height(), 240);
  EXPECT_FALSE(shot.uniform());
  EXPECT_EQ(shot.pixel(160, 120), kRed);
  EXPECT_EQ(shot.pixel(0, 0), kBlue);
  EXPECT_EQ(st.w.render.pendingCaptures(), 0u);

  // A file that cannot be written is a log line, not a crash; an empty name too.
  st.w.render.requestCapture("/proc/no-such-place/x.png");
  st.w.render.requestCapture("");
  // Both bad requests are handled in one frame and each leaves its own log line, so the first
  // failure does not stop the second.
  st.w.step();
  EXPECT_TRUE(st.w.engine.log().contains("failed"));
  EXPECT_TRUE(st.w.engine.log().contains("no file name"));
}

TEST(Capture, ReadPixelsDrawsOnceAFrameOnDemand) {
  Stage st;
  addBlock(st.scene, "red", {0, 0, 0}, {1, 0, 0, 1});
  st.w.step(3);
  EXPECT_EQ(st.w.render.framesDrawn(), 0u) << "headless draws only when a picture is wanted";
  Image a = st.w.render.readPixels({0, 0, 320, 240});
  Image b = st.w.render.readPixels({150, 110, 20, 20});
  EXPECT_EQ(st.w.render.framesDrawn(), 1u);
  // The smaller read is cut from the picture already drawn, which is why the frame count stays at
  // one.
  EXPECT_EQ(b, a.crop({150, 110, 20, 20}));
  // A rectangle off the picture's edge keeps its size; the outside is black.
  Image edge = st.w.render.readPixels({310, 230, 20, 20});
  EXPECT_EQ(edge.width(), 20);
  // Pixel (19, 19) of the rectangle is (329, 249) on a 320 by 240 screen, while its (0, 0) is
  // (310, 230), still inside.
  EXPECT_EQ(edge.pixel(19, 19), (Rgba8{0, 0, 0, 255}));
  EXPECT_EQ(edge.pixel(0, 0), kBlue);
  // A negative width gives an empty image.
  EXPECT_TRUE(st.w.render.readPixels({0, 0, -4, 5}).empty());
}

// Grabs the screen in an end-of-frame routine after hiding a block, the way the share button hides its canvas.
class Grabber : public Behaviour {
 public:
  // The block is hidden before the wait and shown again after the read, so the picture lacks it
  // although it ends up enabled. The block must outlive the wait, since the routine keeps only a
  // pointer.
  Routine grab(MeshRenderer* block) {
    block->setEnabled(false);
    co_await EndOfFrame{};
    picture = engine().system<RenderSystem>()->readPixels({0, 0, 320, 240});
    block->setEnabled(true);
  }
  Image picture;
};

TEST(Capture, ReadInAnEndOfFrameRoutineSeesTheFrameAsItIsThen) {
  Stage st;
  auto& block = addBlock(st.scene, "red", {0, 0, 0}, {1, 0, 0, 1});
  auto& g = st.scene.create("share").add<Grabber>();
  st.w.step();
  g.startRoutine(g.grab(&block));
  st.w.step();
  ASSERT_FALSE(g.picture.empty());
  // Background blue proves the read drew the block's state at the end of the frame, not the one
  // from the step before.
  EXPECT_EQ(g.picture.pixel(160, 120), kBlue);
  EXPECT_TRUE(block.enabled());
}

TEST(RenderTextures, CameraDrawsIntoItsTargetAndHooksReadEachCamerasPicture) {
  Stage st;
  // Without this a headless step draws nothing, and the hook below would not be called by stepping
  // alone.
  st.w.render.settings().drawEveryFrame = true;
  addBlock(st.scene, "red", {0, 0, 0}, {1, 0, 0, 1});
  // A mirror camera with its own 400x300 target.
  Camera& mirrorCam = addCamera(st.scene, "mirror", {0, 0, -5});
  mirrorCam.setTargetTexture(RenderTexture::create("RenderedTexture", 400, 300));
  mirrorCam.setClearFlags(CameraClear::SolidColor);
  mirrorCam.setBackgroundColor({0, 1, 0, 1});
  // A later camera covers the whole screen in grey; the first camera's hook copies its own picture first.
  Camera& cover = addCamera(st.scene, "cover", {0, 0, 50}, {0, 0, 100});
  // Drawn after the main camera, so the finished screen is grey and only the hook can still see
  // the red block.
  cover.setDepth(5);
  cover.setClearFlags(CameraClear::SolidColor);
  cover.setBackgroundColor(colors::grey);
  auto copy = Texture::create("espejo", 400, 300);
  int calls = 0;
  // The hook keeps references to calls and copy, so the frames that run it must stay within this
  // test's scope.
  st.camera->setOnRendered([&](Camera&, RenderSystem& rs) {
    ++calls;
    // Reads the screen as it stands right after this camera; the rectangle is larger than the
    // screen, and the excess comes back black.
    copy->copyFrom(rs.readPixels({0, 0, 400, 300}));
  });
  st.w.step();
  EXPECT_EQ(calls, 1);
  // Reading the screen does not touch this target; its own count shows it was drawn once in the
  // step.
  EXPECT_EQ(mirrorCam.targetTexture()->framesDrawn(), 1u);
  EXPECT_EQ(mirrorCam.targetTexture()->pixels().pixel(200, 150), kRed);
  EXPECT_EQ(mirrorCam.targetTexture()->pixels().pixel(5, 5), kGreen);
  EXPECT_EQ(toRgba8(copy->pixel(160, 120)), kRed) << "the main camera's picture, before the cover drew";
  // Both 350 and 280 lie past the screen's edge, though inside the 400 by 300 copy.
  EXPECT_EQ(toRgba8(copy->pixel(350, 280)), (Rgba8{0, 0, 0, 255})) << "outside the 320x240 screen";
  EXPECT_EQ(st.w.render.readPixels({160, 120, 1, 1}).pixel(0, 0), toRgba8(colors::grey));
  st.w.step(2);
  // One call from the first step and one from each of the two here.
  EXPECT_EQ(calls, 3) << "drawn every frame when asked to";
}

}  // namespace
}  // namespace qv
