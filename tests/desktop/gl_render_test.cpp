// The desktop renderer drawing for real in a window (run under Xvfb): each feature the render model offers is
// drawn in a small scene and checked at its pixels.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/engine.h"
#include "engine/desktop/gl_render_backend.h"
#include "engine/desktop/sdl_platform.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/primitives.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "engine/runtime/desktop_session.h"
#include "engine/runtime/launcher.h"
#include "engine/runtime/standard_systems.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_image.h"
#include "engine/ui/ui_rect.h"
#include "engine/ui/ui_text.h"
#include "tests/support/test_world.h"

namespace qv {
namespace {

constexpr int kW = 320, kH = 240;

// One window and engine for the whole suite: opening a GL context and building shaders takes a while.
class GlRender : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    dir_ = new test::TempDir();
    LaunchOptions opt;
    opt.width = kW;
    opt.height = kH;
    opt.dataDir = dir_->path().string();
    std::string error;
    std::optional<DesktopSession> s = openDesktop(opt, dir_->path(), error);
    ASSERT_TRUE(s) << error;
    session_ = new DesktopSession(std::move(*s));
    store_ = Store::inMemory().release();
    engine_ = new Engine(*session_->platform, *store_);
    engine_->log().setConsole(false);
    installStandardSystems(*engine_, std::move(session_->backends));
    session_->attach(*engine_);
  }
  static void TearDownTestSuite() {
    delete engine_;
    delete store_;
    delete session_;
    delete dir_;
  }

  Engine& engine() { return *engine_; }
  RenderSystem& render() { return *engine_->system<RenderSystem>(); }
  GlRenderBackend& gl() { return dynamic_cast<GlRenderBackend&>(render().backend()); }
  SdlPlatform& platform() { return static_cast<SdlPlatform&>(*session_->platform); }

  // Loads a scene with a camera at the origin looking along +z over a solid background.
  Scene& load(const std::string& name, const std::function<void(Scene&)>& build, Color background = {0, 0, 0, 1}) {
    engine_->registerScene(name, [build, background](Scene& s) {
      GameObject& eye = s.create("Camera");
      eye.setTag(Camera::kMainCameraTag);
      auto& cam = eye.add<Camera>();
      cam.setClearFlags(CameraClear::SolidColor);
      cam.setBackgroundColor(background);
      build(s);
    });
    engine_->loadSceneNow(name);
    frames(2);
    return *engine_->scene();
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame(1.0 / 60.0);
  }
  // The picture as it stands now (drawn again, before it is shown).
  Image screen() {
    render().drawFrame();
    return render().readPixels({0, 0, kW, kH});
  }

  static inline test::TempDir* dir_ = nullptr;
  static inline DesktopSession* session_ = nullptr;
  static inline Store* store_ = nullptr;
  static inline Engine* engine_ = nullptr;
};

GameObject& quadAt(Scene& s, const char* name, glm::vec3 at, std::shared_ptr<Material> m, glm::vec3 scale = glm::vec3(1)) {
  GameObject& o = s.create(name);
  o.transform().setLocalPosition(at);
  o.transform().setLocalScale(scale);
  o.add<MeshRenderer>(primitives::quad(1.0f), std::move(m));
  return o;
}

std::shared_ptr<Material> unlit(Color c) {
  auto m = Material::create("unlit", ShaderKind::Unlit);
  m->setColor(c);
  return m;
}

bool near(Rgba8 a, Rgba8 b, int tol = 12) {
  for (int i = 0; i < 3; ++i)
    if (std::abs(int(a[i]) - int(b[i])) > tol) return false;
  return true;
}

TEST_F(GlRender, UnlitColourSkyAndScreenSize) {
  load("unlit", [](Scene& s) { quadAt(s, "Red", {0, 0, 3}, unlit({1, 0, 0, 1})); });
  Image img = screen();
  EXPECT_EQ(img.width(), kW);
  EXPECT_TRUE(near(img.pixel(kW / 2, kH / 2), {255, 0, 0, 255}));
  EXPECT_TRUE(near(img.pixel(2, 2), {0, 0, 0, 255}));
  EXPECT_EQ(engine().input().screenSize(), glm::ivec2(kW, kH));
  EXPECT_EQ(gl().glErrorsSeen(), 0u);
}

TEST_F(GlRender, SkyboxCameraClearsToTheGradient) {
  load("sky", [](Scene& s) { s.find("Camera")->get<Camera>()->setClearFlags(CameraClear::Skybox); });
  Image img = screen();
  const RenderSettings& rs = render().settings();
  EXPECT_TRUE(near(img.pixel(kW / 2, kH - 1), toRgba8(rs.skyTop), 6));
  EXPECT_TRUE(near(img.pixel(kW / 2, 0), toRgba8(rs.skyHorizon), 6));
}

TEST_F(GlRender, ToonLightingIsBrighterFacingTheLightAndOutlinesFollowTheSetting) {
  std::shared_ptr<Material> m = Material::create("ball");
  m->setColor({0.8f, 0.8f, 0.8f, 1});
  load("toon", [&m](Scene& s) {
    GameObject& ball = s.create("Ball");
    ball.transform().setLocalPosition({0, 0, 3});
    ball.add<MeshRenderer>(primitives::sphere(0.5f, 48, 32), m);
    GameObject& sun = s.create("Sun");
    sun.transform().lookAt({1, 0, 0});  // shines towards +x: the ball's left side (-x) is lit
    sun.add<Light>(LightType::Directional);
  }, {1, 1, 1, 1});
  // Left to right through the middle: the white background, then the first pixel of the ball or its line.
  auto edge = [](const Image& img) {
    int x = 0;
    while (x < kW / 2 && img.pixel(x, kH / 2).r > 250) ++x;
    return img.pixel(x, kH / 2);
  };
  gl().setOutlines(true);
  Image img = screen();
  Rgba8 lit = img.pixel(kW / 2 - 18, kH / 2), dark = img.pixel(kW / 2 + 18, kH / 2);
  EXPECT_GT(int(lit.r), int(dark.r) + 40);
  EXPECT_LT(int(edge(img).r), int(lit.r) - 60) << "the silhouette starts with a line darker than the surface";
  gl().setOutlines(false);
  EXPECT_GT(int(edge(screen()).r), int(lit.r) - 60) << "no line when outlines are off";
  m->setFloat("_OutlineWidth", 2.0f);  // a material that asks for one gets it anyway
  EXPECT_LT(int(edge(screen()).r), int(lit.r) - 60);
}

TEST_F(GlRender, ToonRampShowsTheSwatchWhereLitAndKeepsItsHueInTheShade) {
  // A pale warm swatch under a strong key light: the lit side shows the swatch itself, not a clipped white,
  // and the shaded side is darker but no greyer.
  const Color skin(255 / 255.0f, 236 / 255.0f, 224 / 255.0f, 1.0f);
  std::shared_ptr<Material> m = Material::create("skin");
  m->setColor(skin);
  m->setFloat("_Rim", 0.0f);
  load("ramp", [&m](Scene& s) {
    GameObject& ball = s.create("Ball");
    ball.transform().setLocalPosition({0, 0, 3});
    ball.add<MeshRenderer>(primitives::sphere(0.5f, 48, 32), m);
    GameObject& sun = s.create("Sun");
    sun.transform().lookAt({1, 0, 1});  // from the front left: the left half lit, the right one shaded
    auto& l = sun.add<Light>(LightType::Directional);
    l.setIntensity(1.3f);
  });
  gl().setOutlines(false);
  Image img = screen();
  Rgba8 lit = img.pixel(kW / 2 - 12, kH / 2), shade = img.pixel(kW / 2 + 22, kH / 2);
  EXPECT_TRUE(near(lit, toRgba8(skin), 6)) << int(lit.r) << "," << int(lit.g) << "," << int(lit.b);
  EXPECT_LT(int(shade.g), int(lit.g) - 30);
  auto saturation = [](Rgba8 p) {
    float hi = std::max({p.r, p.g, p.b}), lo = std::min({p.r, p.g, p.b});
    return (hi - lo) / std::max(hi, 1.0f);
  };
  EXPECT_GE(saturation(shade), saturation(toRgba8(skin)) - 0.01f)
      << int(shade.r) << "," << int(shade.g) << "," << int(shade.b);
}

TEST_F(GlRender, ALitSurfaceWithoutATextureLooksAsOneWithAPlainWhiteTexture) {
  // Both drawn the same way (the untextured one samples the renderer's own white); tiled finely enough that
  // the smaller mipmap level is what is read.
  auto material = [](std::shared_ptr<Texture> t) {
    std::shared_ptr<Material> m = Material::create("swatch");
    m->setColor({0.9f, 0.6f, 0.3f, 1});
    m->setFloat("_Rim", 0.0f);
    if (t) m->setMainTexture(std::move(t));
    EXPECT_TRUE(m->setMainTextureScale({64, 64}));
    return m;
  };
  std::shared_ptr<Material> plain = material(nullptr), white = material(Texture::create("white", 8, 8));
  load("white", [&](Scene& s) {
    quadAt(s, "Plain", {-0.6f, 0, 3}, plain);
    quadAt(s, "White", {0.6f, 0, 3}, white);
    GameObject& sun = s.create("Sun");
    sun.transform().lookAt({0.3f, -0.2f, 1});
    sun.add<Light>(LightType::Directional);
  });
  gl().setOutlines(false);
  Image img = screen();
  for (int dy : {-10, 0, 10}) {
    Rgba8 a = img.pixel(kW / 2 - 64, kH / 2 + dy), b = img.pixel(kW / 2 + 64, kH / 2 + dy);
    EXPECT_TRUE(near(a, b, 2)) << int(a.r) << "," << int(a.g) << "," << int(a.b) << " vs " << int(b.r) << ","
                               << int(b.g) << "," << int(b.b);
    EXPECT_GT(int(a.r), int(a.b) + 60) << "the swatch's own colour, lit";
  }
  gl().setOutlines(true);
}

TEST_F(GlRender, PointAndSpotLightsReachOnlyWhereTheyShine) {
  load("lamps", [](Scene& s) {
    auto m = Material::create("wall");
    m->setFloat("_OutlineWidth", 0.0f);
    quadAt(s, "Wall", {0, 0, 3}, m, {4, 3, 1});
    GameObject& lamp = s.create("Lamp");
    lamp.transform().setLocalPosition({-1.0f, 0, 2.5f});
    auto& p = lamp.add<Light>(LightType::Point);
    p.setColor({1, 0, 0, 1});
    p.setRange(1.0f);
    GameObject& spot = s.create("Spot");
    spot.transform().setLocalPosition({1.0f, 0, 1.0f});
    spot.transform().lookAt({1.0f, 0, 3.0f});
    auto& sp = spot.add<Light>(LightType::Spot);
    sp.setColor({0, 0, 1, 1});
    sp.setSpotAngle(20.0f);
    sp.setRange(5.0f);
  });
  Image img = screen();
  Rgba8 left = img.pixel(kW / 2 - 54, kH / 2), right = img.pixel(kW / 2 + 54, kH / 2), middle = img.pixel(kW / 2, kH / 2);
  EXPECT_GT(int(left.r), int(middle.r) + 30);
  EXPECT_GT(int(right.b), int(middle.b) + 30);
  EXPECT_LT(int(left.b), int(right.b));
}

TEST_F(GlRender, CameraDrawsIntoARenderTextureThatAMaterialShowsAndReadsBack) {
  auto picture = RenderTexture::create("mirror", 400, 300);
  Image seen;
  load("mirror", [&](Scene& s) {
    // A second camera far away looks at a green quad; the main camera sees a plane showing its picture.
    GameObject& eye = s.create("MirrorCamera");
    eye.transform().setLocalPosition({100, 0, 0});
    auto& cam = eye.add<Camera>();
    cam.setTargetTexture(picture);
    cam.setClearFlags(CameraClear::SolidColor);
    cam.setBackgroundColor({0, 1, 0, 1});
    cam.setDepth(-1);
    cam.setOnRendered([&seen](Camera&, RenderSystem& rs) { seen = rs.readPixels({0, 0, 400, 300}); });
    auto glass = Material::create("glass", ShaderKind::Unlit);
    glass->setMainTexture(picture);
    quadAt(s, "Glass", {0, 0, 3}, glass);
  });
  uint64_t before = picture->framesDrawn();
  Image img = screen();
  EXPECT_GT(picture->framesDrawn(), before);
  EXPECT_TRUE(near(img.pixel(kW / 2, kH / 2), {0, 255, 0, 255}));
  ASSERT_EQ(seen.width(), 400);
  EXPECT_TRUE(near(seen.pixel(200, 150), {0, 255, 0, 255})) << "read inside the hook: that camera's picture";
}

TEST_F(GlRender, TextureRotationScaleAndOffsetMoveThePicture) {
  Image halves(2, 1);
  halves.setPixel(0, 0, {255, 0, 0, 255});
  halves.setPixel(1, 0, {0, 0, 255, 255});
  auto tex = std::make_shared<Texture>("halves", halves);
  tex->setFilter(TextureFilter::Point);
  tex->setWrap(TextureWrap::Clamp);
  auto m = unlit({1, 1, 1, 1});
  m->setMainTexture(tex);
  load("rotation", [&](Scene& s) { quadAt(s, "Pic", {0, 0, 2}, m, {2, 2, 1}); });
  Image a = screen();
  EXPECT_TRUE(near(a.pixel(kW / 2 - 30, kH / 2), {255, 0, 0, 255}));
  EXPECT_TRUE(near(a.pixel(kW / 2 + 30, kH / 2), {0, 0, 255, 255}));
  glm::mat4 half = glm::mat4(glm::mat2(-1, 0, 0, -1));  // a half turn about the middle swaps the halves
  m->setMatrix("_TextureRotation", half);
  Image b = screen();
  EXPECT_TRUE(near(b.pixel(kW / 2 - 30, kH / 2), {0, 0, 255, 255}));
  m->setMatrix("_TextureRotation", glm::mat4(1.0f));
  m->setMainTextureScale({0.5f, 1});  // only the red half, stretched
  Image c = screen();
  EXPECT_TRUE(near(c.pixel(kW / 2 + 30, kH / 2), {255, 0, 0, 255}));
}

TEST_F(GlRender, BlendShapesMoveTheDrawnSurface) {
  std::shared_ptr<Mesh> mesh = primitives::quad(1.0f);
  std::vector<glm::vec3> up(mesh->vertexCount(), glm::vec3(0, 0.8f, 0));
  mesh->addBlendShape("Up", up);
  SkinnedMeshRenderer* skin = nullptr;
  load("blend", [&](Scene& s) {
    GameObject& o = s.create("Skin");
    o.transform().setLocalPosition({0, 0, 2});
    skin = &o.add<SkinnedMeshRenderer>(mesh, unlit({1, 1, 0, 1}));
  });
  glm::ivec2 probe(kW / 2, kH / 2 + 70);  // above the quad at rest
  EXPECT_TRUE(near(screen().pixel(probe.x, probe.y), {0, 0, 0, 255}));
  skin->setBlendShapeWeight(size_t{0}, 100.0f);
  EXPECT_TRUE(near(screen().pixel(probe.x, probe.y), {255, 255, 0, 255}));
}

TEST_F(GlRender, MirroredObjectsStayVisible) {
  load("mirrored", [](Scene& s) {
    auto m = Material::create("toon");
    quadAt(s, "Flipped", {0, 0, 3}, m, {-1, 1, 1});  // as a camera picture flipped for the front camera
    s.create("Sun").add<Light>(LightType::Directional).setIntensity(0.0f);
  });
  EXPECT_FALSE(near(screen().pixel(kW / 2, kH / 2), {0, 0, 0, 255}));
}

TEST_F(GlRender, SpritesBlendByAlphaAndParticlesFollowTheirEmission) {
  Image dot(8, 8, {255, 255, 255, 0});
  for (int y = 2; y < 6; ++y)
    for (int x = 2; x < 6; ++x) dot.setPixel(x, y, {255, 0, 255, 255});
  ParticleEmitter* emitter = nullptr;
  load("sprites", [&](Scene& s) {
    GameObject& sp = s.create("Sprite");
    sp.transform().setLocalPosition({-0.6f, 0, 2});
    sp.add<SpriteRenderer>(Sprite::fromTexture(std::make_shared<Texture>("dot", dot), 8.0f));
    GameObject& e = s.create("Particles");
    e.transform().setLocalPosition({0.6f, 0, 2});
    ParticleSettings ps;
    ps.startSpeed = {0, 0};
    ps.startSize = {0.6f, 0.6f};
    ps.startColor = ps.startColorMax = {0, 1, 1, 1};
    ps.rateOverTime = 200;
    ps.shape = EmitterShape::Point;
    emitter = &e.add<ParticleEmitter>(ps);
  }, {0.2f, 0.2f, 0.2f, 1});
  frames(5);
  Image img = screen();
  glm::ivec2 sprite(kW / 2 - 58, kH / 2);
  EXPECT_TRUE(near(img.pixel(sprite.x, sprite.y), {255, 0, 255, 255}));
  EXPECT_TRUE(near(img.pixel(sprite.x - 45, sprite.y + 45), {51, 51, 51, 255})) << "transparent corner";
  EXPECT_GT(img.pixel(kW / 2 + 58, kH / 2).g, 120) << "particles drawn";
  emitter->setEmission(false);
  emitter->clear();
  frames(1);
  EXPECT_TRUE(near(screen().pixel(kW / 2 + 58, kH / 2), {51, 51, 51, 255}));
}

// A blended surface that cannot show (a wholly clear picture, a colour faded to nothing) is left out of the
// frame's draws; the moment it can show, it is drawn again.
TEST_F(GlRender, BlendedSurfacesThatCannotShowAreNotDrawn) {
  auto picture = std::make_shared<Texture>("overlay", Image(4, 4, {255, 0, 0, 0}));
  auto overlay = Material::create("overlay", ShaderKind::Transparent);
  overlay->setMainTexture(picture);
  auto faded = Material::create("faded", ShaderKind::Transparent);
  faded->setColor({0, 1, 0, 0});
  MeshRenderer* fading = nullptr;
  load("clear-overlays", [&](Scene& s) {
    quadAt(s, "Overlay", {-0.6f, 0, 2}, overlay);
    fading = quadAt(s, "Faded", {0.6f, 0, 2}, faded).get<MeshRenderer>();
  }, {0.2f, 0.2f, 0.2f, 1});
  gl().setSettledLayer(false);
  const glm::ivec2 left(kW / 2 - 58, kH / 2), right(kW / 2 + 58, kH / 2);
  const Rgba8 grey{51, 51, 51, 255};
  Image img = screen();
  EXPECT_EQ(gl().lastFrame().scene.drawCalls, 0u);
  EXPECT_EQ(gl().lastFrame().scene.triangles, 0u);
  EXPECT_TRUE(near(img.pixel(left.x, left.y), grey));
  picture->fill({1, 0, 0, 1});
  fading->propertyBlock().setColor(Material::kColor, {0, 1, 0, 1});
  img = screen();
  EXPECT_EQ(gl().lastFrame().scene.drawCalls, 2u) << "both show now";
  EXPECT_TRUE(near(img.pixel(left.x, left.y), {255, 0, 0, 255}));
  EXPECT_TRUE(near(img.pixel(right.x, right.y), {0, 255, 0, 255}));
  gl().setSettledLayer(true);
}

TEST_F(GlRender, UiOverTheSceneAndTextInk) {
  load("ui", [](Scene& s) {
    quadAt(s, "Red", {0, 0, 3}, unlit({1, 0, 0, 1}), {5, 5, 1});
    GameObject& canvas = s.create("Canvas");
    auto& c = canvas.add<Canvas>();
    c.scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject& panel = s.create("Panel", &canvas);
    panel.add<UiRect>().place({0, 0}, {20, 20}, {100, 60});  // pivot centre: 20..120 x -10..50... placed by pivot
    panel.get<UiRect>()->pivot = {0, 0};
    panel.add<UiImage>("", glm::vec4(0, 0, 1, 1));
    GameObject& text = s.create("Label", &canvas);
    text.add<UiRect>().place({0, 1}, {10, -10}, {200, 40});
    text.get<UiRect>()->pivot = {0, 1};
    auto& t = text.add<UiText>("Hello Жя字", 24);
    t.colour = {1, 1, 1, 1};
  });
  Image img = screen();
  EXPECT_TRUE(near(img.pixel(60, 40), {0, 0, 255, 255}));
  EXPECT_TRUE(near(img.pixel(200, 120), {255, 0, 0, 255}));
  int white = 0;
  for (int y = kH - 50; y < kH - 10; ++y)
    for (int x = 10; x < 210; ++x) white += near(img.pixel(x, y), {255, 255, 255, 255}, 40);
  EXPECT_GT(white, 40) << "the text's glyphs";
}

// 3D wholly under an opaque UI panel is not drawn; what reaches out of it is, and the picture is the same.
TEST_F(GlRender, ThreeDUnderAnOpaquePanelIsLeftOut) {
  UiImage* card = nullptr;
  load("covered", [&card](Scene& s) {
    quadAt(s, "Under", {0, 0, 3}, unlit({1, 0, 0, 1}), {0.5f, 0.5f, 1});
    quadAt(s, "Out", {1.8f, 0, 3}, unlit({0, 1, 0, 1}), {0.5f, 0.5f, 1});
    GameObject& canvas = s.create("Canvas");
    canvas.add<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject& p = s.create("Card", &canvas);
    p.add<UiRect>().place({0, 0}, {60, 40}, {200, 160});
    p.get<UiRect>()->pivot = {0, 0};
    card = &p.add<UiImage>("", glm::vec4(1, 1, 1, 1));
    card->frame = "rounded";
  });
  Image covered = screen();
  EXPECT_EQ(gl().hiddenByUi(), 1u) << "the red quad under the card";
  EXPECT_TRUE(near(covered.pixel(kW / 2, kH / 2), {255, 255, 255, 255}));
  size_t green = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) green += near(covered.pixel(x, y), {0, 255, 0, 255});
  EXPECT_GT(green, 100u) << "the quad that reaches out of the card";
  card->colour = {1, 1, 1, 0.98f};  // see-through: the quad under it shows again
  frames(1);
  Image through = screen();
  EXPECT_EQ(gl().hiddenByUi(), 0u);
  EXPECT_FALSE(near(through.pixel(kW / 2, kH / 2), {255, 255, 255, 255}, 2)) << "a tint of red under the card";
}

// A menu (a camera that only clears, and UI) that has not changed is copied whole from the last frame: the
// same picture as drawing it, and any change to the UI shows in the very next frame.
TEST_F(GlRender, AStillMenuIsCopiedAndAChangeShowsAtOnce) {
  UiImage* panel = nullptr;
  load("menu", [&panel](Scene& s) {
    GameObject& canvas = s.create("Canvas");
    canvas.add<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject& p = s.create("Panel", &canvas);
    p.add<UiRect>().place({0, 0}, {20, 20}, {100, 60});
    p.get<UiRect>()->pivot = {0, 0};
    panel = &p.add<UiImage>("", glm::vec4(0, 0, 1, 1));
    GameObject& text = s.create("Label", &canvas);
    text.add<UiRect>().place({0, 1}, {10, -10}, {200, 40});
    text.get<UiRect>()->pivot = {0, 1};
    text.add<UiText>("Hello Жя字", 24).colour = {1, 1, 1, 1};
  }, {0.3f, 0.6f, 0.3f, 1});
  gl().setSettledLayer(false);
  frames(2);
  Image drawn = screen();
  gl().setSettledLayer(true);
  size_t still = gl().stillFrames();
  frames(3);
  Image copied = screen();
  EXPECT_GT(gl().stillFrames(), still) << "the unchanged frames were copied";
  size_t differ = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) differ += !near(drawn.pixel(x, y), copied.pixel(x, y), 2);
  EXPECT_EQ(differ, 0u) << "pixels that differ from drawing the menu";
  EXPECT_TRUE(near(copied.pixel(60, 40), {0, 0, 255, 255}));
  EXPECT_TRUE(near(copied.pixel(kW - 5, 5), {77, 153, 77, 255})) << "the camera's clear colour behind the UI";
  panel->colour = {1, 1, 0, 1};
  frames(1);
  EXPECT_TRUE(near(screen().pixel(60, 40), {255, 255, 0, 255})) << "a change shows at once";
}

TEST_F(GlRender, WorldCanvasesStandInTheSceneBehindWhatIsInFront) {
  load("world-ui", [](Scene& s) {
    GameObject& canvas = s.create("Label");
    canvas.transform().setLocalPosition({0, 0, 3});
    canvas.transform().setLocalScale(glm::vec3(0.01f));  // 200 x 100 units: 2 x 1 in the world
    auto& c = canvas.add<Canvas>();
    c.renderMode = CanvasRenderMode::World;
    canvas.add<UiRect>().sizeDelta = {200, 100};
    GameObject& panel = s.create("Panel", &canvas);
    panel.add<UiRect>().stretch();
    panel.add<UiImage>("", glm::vec4(0, 1, 0, 1));
    quadAt(s, "InFront", {0.5f, 0, 2}, unlit({0, 0, 1, 1}), {0.5f, 0.5f, 1});
  });
  Image img = screen();
  EXPECT_TRUE(near(img.pixel(kW / 2 - 60, kH / 2), {0, 255, 0, 255})) << "the panel, in the world";
  EXPECT_TRUE(near(img.pixel(kW / 2 + 52, kH / 2), {0, 0, 255, 255})) << "hidden by the quad in front";
  EXPECT_TRUE(near(img.pixel(kW / 2, kH - 5), {0, 0, 0, 255})) << "no bigger than its rectangle";
}

// What stays still is drawn once into a layer and copied in each frame, upside down so that the window takes it
// as a plain copy: the picture must be the one drawing everything gives, with the sky, bumps and toon bands
// the right way up, what moves hidden behind settled things in front of it, and a settled thing that changes
// shown at once.
TEST_F(GlRender, SettledThingsFromTheLayerGiveTheSamePicture) {
  Image bumps(16, 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)  // normals tilted left and right in stripes, and up in the top half
      bumps.setPixel(x, y, {static_cast<uint8_t>(x % 8 < 4 ? 60 : 196), static_cast<uint8_t>(y < 8 ? 128 : 200),
                            200, 255});
  auto bumpMap = std::make_shared<Texture>("bumps", bumps);
  auto floor = Material::create("floor");
  floor->setTexture("_BumpMap", bumpMap);
  floor->setFloat("_OutlineWidth", 0.0f);
  auto ball = Material::create("ball");
  ball->setColor({0.9f, 0.8f, 0.7f, 1});
  auto front = unlit({0, 0, 1, 1});
  GameObject* mover = nullptr;
  Image inHook;
  load("layer", [&](Scene& s) {
    auto& cam = *s.find("Camera")->get<Camera>();
    cam.setClearFlags(CameraClear::Skybox);
    cam.setOnRendered([&inHook](Camera&, RenderSystem& rs) { inHook = rs.readPixels({0, 0, kW, kH}); });
    GameObject& f = quadAt(s, "Floor", {0, -0.6f, 4}, floor, {3, 3, 1});
    f.transform().setLocalEulerAngles({70, 0, 0});
    GameObject& b = s.create("Ball");
    b.transform().setLocalPosition({0.5f, 0.1f, 3});
    b.add<MeshRenderer>(primitives::sphere(0.4f, 32, 24), ball);
    quadAt(s, "Front", {-0.6f, 0.25f, 2}, front, {0.3f, 0.3f, 1});  // settled, in front of the mover
    mover = &quadAt(s, "Mover", {-0.6f, 0.25f, 2.5f}, unlit({1, 0, 0, 1}), {0.8f, 0.8f, 1});
    GameObject& sun = s.create("Sun");
    sun.transform().lookAt({0.4f, -0.6f, 1});
    sun.add<Light>(LightType::Directional);
  });
  // The mover moves every frame, so it never settles; the same positions with and without the layer.
  size_t draws = 0;
  auto run = [&](bool layer) {
    gl().setSettledLayer(layer);
    Image last;
    for (int i = 0; i < SettledSet::kSettleFrames + 4; ++i) {
      mover->transform().setLocalPosition({-0.6f + 0.001f * static_cast<float>(i % 2), 0.25f, 2.5f});
      last = screen();
    }
    draws = gl().lastFrame().scene.drawCalls;
    return last;
  };
  size_t builds = gl().layerBuilds();
  Image plain = run(false);
  size_t drawsPlain = draws;
  Image layered = run(true);
  EXPECT_GT(gl().layerBuilds(), builds) << "the layer was used";
  EXPECT_LT(draws, drawsPlain) << "settled things come from the layer, not drawn again over it";
  size_t differ = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) differ += !near(plain.pixel(x, y), layered.pixel(x, y), 2);
  EXPECT_EQ(differ, 0u) << "pixels that differ from drawing everything";
  EXPECT_TRUE(near(layered.pixel(kW / 2, kH - 2), toRgba8(render().settings().skyTop), 6))
      << "the sky's top at the top";
  size_t blue = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) blue += near(layered.pixel(x, y), {0, 0, 255, 255});
  EXPECT_GT(blue, 100u) << "the settled quad in front of the mover hides it";
  EXPECT_EQ(inHook.width(), kW);
  size_t hookDiffer = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) hookDiffer += !near(inHook.pixel(x, y), layered.pixel(x, y), 2);
  EXPECT_EQ(hookDiffer, 0u) << "a read-back right after the camera sees the picture the right way up";
  // A settled thing that changes shows at once, and the layer is drawn again without it.
  front->setColor({0, 1, 0, 1});
  Image changed = screen();
  size_t green = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) green += near(changed.pixel(x, y), {0, 255, 0, 255});
  EXPECT_GT(green, 100u);
  gl().setSettledLayer(true);
}

// The retained UI that has settled is drawn into the layer with the still 3D: the pictures are the ones drawing
// it every frame gives, step by step, while a quad moves across the screen under a see-through panel (which,
// and the caption on it, must then be drawn over the quad every frame), beside still panels and text, next to
// a world canvas, a bar that fills a little more every frame, a badge whose texture changes once and settles
// again, and edges through the middle of pixels.
TEST_F(GlRender, SettledUiFromTheLayerGivesTheSamePicture) {
  auto badge = std::make_shared<Texture>("badge", Image(4, 4, {255, 0, 0, 255}));
  render().setTextureLibrary([badge](std::string_view name) { return name == "badge" ? badge : nullptr; });
  GameObject* mover = nullptr;
  UiImage* bar = nullptr;
  load("ui-layer", [&](Scene& s) {
    quadAt(s, "Floor", {0, 0, 4}, unlit({0.3f, 0.3f, 0.35f, 1}), {8, 8, 1});
    mover = &quadAt(s, "Mover", {-1.7f, 0, 3}, unlit({1, 0, 0, 1}), {0.4f, 0.4f, 1});
    GameObject& world = s.create("Sign");  // 100 x 60 units, 0.5 x 0.3 in the world, low on the left
    world.transform().setLocalPosition({-1.2f, -0.95f, 3});
    world.transform().setLocalScale(glm::vec3(0.005f));
    world.add<Canvas>().renderMode = CanvasRenderMode::World;
    world.add<UiRect>().sizeDelta = {100, 60};
    GameObject& sign = s.create("SignPanel", &world);
    sign.add<UiRect>().stretch();
    sign.add<UiImage>("", glm::vec4(0, 1, 0, 1));
    GameObject& canvas = s.create("Canvas");
    canvas.add<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
    // Layout pixels, y up from the bottom-left of the 320 x 240 window.
    auto at = [&](const char* name, glm::vec2 p, glm::vec2 size) -> GameObject& {
      GameObject& o = s.create(name, &canvas);
      o.add<UiRect>().place({0, 0}, p, size);
      o.get<UiRect>()->pivot = {0, 0};
      return o;
    };
    at("Card", {10, 170}, {90, 50}).add<UiImage>("", glm::vec4(1, 1, 1, 1)).frame = "rounded";
    at("CardText", {16, 182}, {80, 28}).add<UiText>("Hi Жя", 18).colour = {0.2f, 0.1f, 0.4f, 1};
    auto& glass = at("Glass", {120, 100}, {80, 40}).add<UiImage>("", glm::vec4(1, 1, 1, 0.6f));
    glass.frame = "rounded";
    at("GlassText", {172, 108}, {26, 24}).add<UiText>("Go", 16).colour = {0, 0, 0.6f, 1};
    at("OverSign", {70, 30}, {50, 30}).add<UiImage>("", glm::vec4(1, 0, 1, 1));
    bar = &at("Bar", {230, 180}, {80, 20}).add<UiImage>("", glm::vec4(1, 0.8f, 0, 1));
    bar->fill = UiFill::Horizontal;
    at("Badge", {230, 20}, {60, 30}).add<UiImage>("badge");
    // A plain rectangle whose edges run through the middle of pixel rows, and a mask whose edges fall inside
    // pixels cutting the caption in it: the same rows in the layer.
    at("Tie", {10, 150.5f}, {40, 12}).add<UiImage>("", glm::vec4(0, 0.5f, 1, 1));
    GameObject& mask = at("Mask", {230.5f, 60.4f}, {70, 15.3f});
    mask.get<UiRect>()->clipChildren = true;
    GameObject& cut = s.create("Cut", &mask);
    cut.add<UiRect>().place({0, 0}, {0, -6}, {70, 26});
    cut.get<UiRect>()->pivot = {0, 0};
    cut.add<UiText>("Cut", 22).colour = {1, 1, 1, 1};
  });
  // The badge changes at step 20, soon after it went in: it waits 32 steps before it goes in again.
  constexpr int kSteps = 64, kCrossed = 47;
  const std::vector<int> shots{3, 12, 17, 24, 30, 40, 47, 63};
  size_t drawnEachFrame = 0, fromLayer = 0, builds = 0;
  auto run = [&](bool layer) {
    gl().setSettledLayer(layer);
    badge->fill({1, 0, 0, 1});
    std::vector<Image> out;
    size_t buildsBefore = gl().layerBuilds();
    for (int i = 0; i < kSteps; ++i) {
      // Across the screen (under the glass from about step 12 to 36, under its left end only at step 17), then
      // trembling at the right edge.
      float x = -1.7f + 3.4f * static_cast<float>(std::min(i, kCrossed)) / kCrossed + 0.001f * static_cast<float>(i % 2);
      mover->transform().setLocalPosition({x, 0, 3});
      bar->fillAmount = 0.2f + 0.015f * static_cast<float>(i);
      if (i == 20) badge->fill({0, 1, 0, 1});
      Image img = screen();
      if (std::find(shots.begin(), shots.end(), i) != shots.end()) out.push_back(std::move(img));
      if (i == kSteps - 1) {
        drawnEachFrame = gl().uiItemsDrawn();
        fromLayer = gl().uiItemsFromLayer();
      }
    }
    builds = gl().layerBuilds() - buildsBefore;
    return out;
  };
  std::vector<Image> plain = run(false);
  size_t drawnPlain = drawnEachFrame;
  EXPECT_EQ(fromLayer, 0u);
  std::vector<Image> layered = run(true);
  EXPECT_EQ(drawnEachFrame + fromLayer, drawnPlain);
  EXPECT_EQ(drawnEachFrame, 2u) << "once the floor has settled and the quad is away, only the bar and the panel "
                                   "over the world canvas are drawn every frame";
  EXPECT_LT(builds, static_cast<size_t>(kSteps / 3)) << "the bar that changes every frame stays out of the layer";
  ASSERT_EQ(plain.size(), layered.size());
  for (size_t k = 0; k < plain.size(); ++k) {
    size_t differ = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) differ += !near(plain[k].pixel(x, y), layered[k].pixel(x, y), 2);
    EXPECT_EQ(differ, 0u) << "pixels that differ from drawing the UI every frame, at step " << shots[k];
  }
  // The pictures hold what they should (pixels from the bottom-left): the caption on the card, the quad through
  // the glass, the badge's new colour.
  const Image& last = layered.back();
  EXPECT_TRUE(near(layered[3].pixel(160, 120), {255, 153, 153, 255}, 20)) << "the quad under the glass, tinted";
  EXPECT_TRUE(near(last.pixel(260, 35), {0, 255, 0, 255})) << "the badge after its change";
  size_t ink = 0;
  for (int y = 182; y < 210; ++y)
    for (int x = 16; x < 96; ++x) ink += near(last.pixel(x, y), {51, 26, 102, 255}, 40);
  EXPECT_GT(ink, 20u) << "the card's caption";
  render().setTextureLibrary({});
  gl().setSettledLayer(true);
}

// The 3D drawn smaller and scaled up: the right way up and round, the same picture as at full size but for
// its edges, and the UI over it still at the window's own resolution. Following frame times, frames slower
// than the target draw smaller.
TEST_F(GlRender, ASmallerThreeDIsScaledUpUnderAFullSizeUi) {
  load("scaled", [](Scene& s) {
    quadAt(s, "Red", {-0.6f, 0.4f, 3}, unlit({1, 0, 0, 1}));
    GameObject& canvas = s.create("Canvas");
    canvas.add<Canvas>().scaleMode = CanvasScaleMode::ConstantPixelSize;
    GameObject& panel = s.create("Panel", &canvas);
    panel.add<UiRect>().place({0, 0}, {200, 20}, {60, 40});
    panel.get<UiRect>()->pivot = {0, 0};
    panel.add<UiImage>("", glm::vec4(0, 0, 1, 1));
  });
  Image full = screen();
  gl().resolution().fix(0.5);
  frames(2);
  Image half = screen();
  EXPECT_DOUBLE_EQ(gl().lastRenderScale(), 0.5);
  auto at = [](const Image& img) {
    int x = 0, y = 0, n = 0;
    for (int j = 0; j < kH; ++j)
      for (int i = 0; i < kW; ++i)
        if (near(img.pixel(i, j), {255, 0, 0, 255})) x += i, y += j, ++n;
    return glm::ivec3(n ? x / n : -1, n ? y / n : -1, n);
  };
  glm::ivec3 a = at(full), b = at(half);
  ASSERT_GT(a.z, 500) << "the quad is on screen";
  EXPECT_NEAR(b.x, a.x, 2) << "not mirrored or moved";
  EXPECT_NEAR(b.y, a.y, 2) << "not upside down";
  EXPECT_NEAR(b.z, a.z, a.z / 10);
  size_t differ = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) differ += !near(full.pixel(x, y), half.pixel(x, y), 2);
  EXPECT_LT(differ, static_cast<size_t>(kW * kH / 50)) << "only edges differ";
  EXPECT_TRUE(near(half.pixel(200, 30), {0, 0, 255, 255}) && near(half.pixel(259, 59), {0, 0, 255, 255}));
  EXPECT_TRUE(near(half.pixel(199, 30), {0, 0, 0, 255}) && near(half.pixel(260, 30), {0, 0, 0, 255}))
      << "the UI's edges fall on the window's pixels";
  // Frames slower than a target no frame meets: drawn smaller within a few windows, and still right.
  gl().resolution().follow(0.001);
  frames(static_cast<int>(DynamicResolution::kWindow) + 1);
  EXPECT_LT(gl().lastRenderScale(), 1.0);
  EXPECT_NEAR(at(screen()).x, a.x, 2);
  gl().resolution().fix(1.0);
  frames(1);
  EXPECT_DOUBLE_EQ(gl().lastRenderScale(), 1.0);
}

TEST_F(GlRender, CapturesAndReadBacksOfAnyRectangle) {
  load("capture", [](Scene& s) { quadAt(s, "Red", {0, 0, 3}, unlit({1, 0, 0, 1}), {10, 10, 1}); });
  std::filesystem::path file = dir_->path() / "shot.png";
  render().requestCapture(file);
  frames(1);
  Image shot;
  ASSERT_TRUE(shot.loadPng(file));
  EXPECT_EQ(shot.width(), kW);
  EXPECT_EQ(shot.height(), kH);
  EXPECT_TRUE(near(shot.pixel(5, 5), {255, 0, 0, 255}));
  EXPECT_TRUE(engine().log().contains("screen captured to"));
  render().drawFrame();
  Image part = render().readPixels({kW - 10, -10, 20, 20});  // half outside the screen
  EXPECT_TRUE(near(part.pixel(5, 15), {255, 0, 0, 255}));
  EXPECT_EQ(part.pixel(15, 15), Rgba8(0, 0, 0, 255));
  EXPECT_EQ(part.pixel(5, 5), Rgba8(0, 0, 0, 255));
  render().requestCapture("/proc/no-such-folder/x.png");
  frames(1);
  EXPECT_TRUE(engine().log().contains("failed"));
}

TEST_F(GlRender, MultisampledEdgesAreSmoothAndStillReadBack) {
  gl().setMultisample(4);
  load("msaa", [](Scene& s) {
    GameObject& o = quadAt(s, "Tilted", {0, 0, 3}, unlit({1, 1, 1, 1}));
    o.transform().setLocalEulerAngles({0, 0, 20});
  });
  Image img = screen();
  // Along a tilted edge some pixels are neither the quad's white nor the black background.
  int between = 0;
  for (int x = 0; x < kW; ++x) {
    Rgba8 p = img.pixel(x, kH / 2 + 30);
    between += p.r > 20 && p.r < 235;
  }
  gl().setMultisample(0);
  EXPECT_GT(between, 0);
  Image sharp = screen();
  int sharpBetween = 0;
  for (int x = 0; x < kW; ++x) {
    Rgba8 p = sharp.pixel(x, kH / 2 + 30);
    sharpBetween += p.r > 20 && p.r < 235;
  }
  EXPECT_EQ(sharpBetween, 0);
  EXPECT_EQ(gl().glErrorsSeen(), 0u);
}

TEST_F(GlRender, TheWindowResizesAndGoesFullscreen) {
  load("resize", [](Scene&) {});
  SDL_SetWindowSize(platform().window().handle(), 400, 300);
  for (int i = 0; i < 20 && engine().input().screenSize() != glm::ivec2(400, 300); ++i) {
    SDL_Delay(20);
    frames(1);
  }
  EXPECT_EQ(engine().input().screenSize(), glm::ivec2(400, 300));
  SDL_Event f11{};
  f11.type = SDL_KEYDOWN;
  f11.key.keysym.sym = SDLK_F11;
  SDL_PushEvent(&f11);
  frames(1);
  EXPECT_TRUE(platform().window().fullscreen());
  platform().window().setFullscreen(false);
  SDL_SetWindowSize(platform().window().handle(), kW, kH);
  for (int i = 0; i < 20 && engine().input().screenSize() != glm::ivec2(kW, kH); ++i) {
    SDL_Delay(20);
    frames(1);
  }
  EXPECT_EQ(gl().glErrorsSeen(), 0u);
}

}  // namespace
}  // namespace qv
