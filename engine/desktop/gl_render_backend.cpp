// The desktop frame: cameras, world canvases, UI, GUI, read-backs.
#include "engine/desktop/gl_render_backend.h"

#include <algorithm>
#include <bit>
#include <chrono>
#include <cstdio>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/engine.h"
#include "engine/desktop/screen_probes.h"
#include "engine/gui/gui.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/render_system.h"
#include "engine/render/renderer.h"
#include "engine/render/texture.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_system.h"

namespace qv {

std::unique_ptr<GlRenderBackend> GlRenderBackend::create(std::shared_ptr<const FontMeasurer> measurer,
                                                         std::string& error) {
  std::unique_ptr<GlRenderBackend> b(new GlRenderBackend());
  b->measurer_ = std::move(measurer);
  // A quarter of the largest atlas holds a screen of Latin text; Japanese and many sizes grow it.
  b->atlas_ = std::make_unique<GlyphAtlas>(
      std::shared_ptr<const TrueTypeFont>(b->measurer_, &b->measurer_->font()), 1024, 2048);
  b->textures_ = std::make_unique<GlTextureCache>();
  b->meshes_ = std::make_unique<GlMeshCache>();
  b->scene_ = GlSceneRenderer::create(*b->textures_, *b->meshes_, error);
  if (!b->scene_) return nullptr;
  b->canvas_ = CanvasRenderer::create(b->textures_->white(), error);
  if (!b->canvas_) return nullptr;
  // The glyph atlas is coverage only; swizzled so that sampling it gives white with that coverage as alpha.
  glGenTextures(1, &b->atlasTexture_);
  glBindTexture(GL_TEXTURE_2D, b->atlasTexture_);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  b->uploadAtlas();
  b->text_ = std::make_unique<TextPainter>(*b->atlas_, *b->measurer_, toImTexture(b->atlasTexture_));
  GlRenderBackend* self = b.get();
  DrawTextureLookup lookup = [self](std::string_view name) { return self->lookup(name); };
  b->uiDrawer_ = std::make_unique<UiDrawer>(*b->text_, lookup);
  b->guiDrawer_ = std::make_unique<GuiDrawer>(*b->text_, lookup);
  return b;
}

GlRenderBackend::~GlRenderBackend() {
  if (atlasTexture_) glDeleteTextures(1, &atlasTexture_);
  dropLayer();
  setMultisample(0);
}

void GlRenderBackend::setMultisample(int samples) {
  GLint most = 0;
  glGetIntegerv(GL_MAX_SAMPLES, &most);
  msaa_ = std::clamp(samples, 0, static_cast<int>(most));
  if (msaa_ == 0) msaaTarget_.release();
}

GLuint GlRenderBackend::screenTarget() {
  if (msaa_ > 0) {
    if (msaaTarget_.ensure(screen_, msaa_)) return msaaTarget_.framebuffer();
    say("renderer: smoothing with " + std::to_string(msaa_) + " samples is not available; edges stay sharp");
    setMultisample(0);
    return 0;
  }
  return offscreen_ ? sceneTarget_.framebuffer() : 0;
}

void GlRenderBackend::resolve() {
  GLuint from = msaa_ > 0 ? msaaTarget_.framebuffer() : offscreen_ ? sceneTarget_.framebuffer() : 0;
  if (from == 0) return;
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
  // The offscreen frame was drawn upside down, and the window keeps its rows the other way round from an
  // offscreen buffer: turned over once more, the copy is row for row, which drivers do as a memory copy instead
  // of drawing a textured quad over the whole window.
  if (offscreen_ && msaa_ == 0)
    glBlitFramebuffer(0, 0, screen_.x, screen_.y, 0, screen_.y, screen_.x, 0, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  else
    glBlitFramebuffer(0, 0, screen_.x, screen_.y, 0, 0, screen_.x, screen_.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

void GlRenderBackend::setProfiling(bool on) {
  if (!on) {
    queries_.reset();
    profiler_.reset();
    return;
  }
  if (profiler_) return;
  profiler_ = std::make_unique<FrameProfiler>([] {
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  });
  queries_ = std::make_unique<GlPassQueries>();
}

void GlRenderBackend::beginPass(std::string_view name) {
  if (!profiler_) return;
  endPass();
  passDraws_ = scene_->stats().drawCalls + canvas_->drawCalls();
  passTriangles_ = scene_->stats().triangles + canvas_->triangles();
  queries_->beginPass(profiler_->beginPass(name));
}

void GlRenderBackend::endPass() {
  if (!profiler_) return;
  queries_->endPass();
  profiler_->endPass(scene_->stats().drawCalls + canvas_->drawCalls() - passDraws_,
                     scene_->stats().triangles + canvas_->triangles() - passTriangles_);
}

void GlRenderBackend::setSettledLayer(bool on) {
  layerWanted_ = on;
  if (!on) dropLayer();
}

void GlRenderBackend::dropLayer() {
  layerTarget_.release();
  sceneTarget_.release();
  layerKey_ = stillKey_ = 0;
  offscreen_ = false;
}

bool GlRenderBackend::frameFits(const Camera& camera, GLuint fb) const {
  // The first camera to draw on the screen, over all of it, clearing it.
  return fb == 0 && msaa_ == 0 && !camera.targetTexture() && !cameraDrew_ && camera.rect() == ViewportRect{} &&
         (camera.clearFlags() == CameraClear::SolidColor || camera.clearFlags() == CameraClear::Skybox);
}

const Bounds& GlRenderBackend::boundsOf(const Renderer& r) {
  // Once a camera: a skinned mesh's bounds come from deforming all of it on the CPU.
  auto [at, added] = bounds_.try_emplace(&r);
  if (added) at->second = r.worldBounds();
  return at->second;
}

ScreenBox GlRenderBackend::onScreen(const Camera& camera, const Bounds& b) const {
  // The box's corners on screen (y down), with room for an outline; anything reaching behind the eye counts
  // as everywhere.
  glm::mat4 vp = camera.viewProjection();
  ScreenBox s{glm::vec2(1e9f), glm::vec2(-1e9f)};
  for (int i = 0; i < 8; ++i) {
    glm::vec3 corner = b.center + b.extents * glm::vec3(i & 1 ? 1 : -1, i & 2 ? 1 : -1, i & 4 ? 1 : -1);
    glm::vec4 c = vp * glm::vec4(corner, 1.0f);
    if (c.w <= 1e-4f) return {glm::vec2(-1e9f), glm::vec2(1e9f)};
    glm::vec2 p((c.x / c.w * 0.5f + 0.5f) * screen_.x, (0.5f - c.y / c.w * 0.5f) * screen_.y);
    s.lo = glm::min(s.lo, p);
    s.hi = glm::max(s.hi, p);
  }
  return {s.lo - 8.0f, s.hi + 8.0f};
}

bool GlRenderBackend::underOpaqueUi(const Camera& camera, const Renderer& r) {
  ScreenBox s = onScreen(camera, boundsOf(r));
  return std::any_of(opaqueUi_.begin(), opaqueUi_.end(), [&s](const ScreenBox& o) { return o.holds(s); });
}

bool GlRenderBackend::uiFitsLayer(const Camera& camera) const {
  // The layer goes straight into the window (no smaller 3D, no multisampling), nothing reads the picture
  // between the camera and the UI, and no other camera draws on the screen in between.
  return uiInLayerWanted_ && inner_ == screen_ && !camera.onRendered() && screenCameras_ == 1;
}

std::vector<ScreenBox> GlRenderBackend::drawnOverLayer(const Camera& camera, const std::vector<Renderer*>& moving,
                                                       std::vector<Renderer*>::const_iterator blended,
                                                       std::vector<Renderer*>::const_iterator end) {
  std::vector<ScreenBox> out;
  auto add = [&](const Renderer& r) {
    Bounds b = boundsOf(r);
    // A particle's square turns to face the eye: its corners reach past the box around its centre.
    if (r.kind() == RendererKind::Particles) b.extents *= 1.5f;
    out.push_back(onScreen(camera, b));
  };
  for (const Renderer* r : moving) add(*r);
  for (auto it = blended; it != end; ++it) add(**it);
  // World canvases: every item's rectangle and text, through the canvas's place in the world.
  for (const UiDrawBatch& batch : lastUi_.batches) {
    if (!batch.world || batch.items.empty()) continue;
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const UiDrawItem& it : batch.items) {
      float margin = UiDrawer::reachMargin(it.fontSize);
      lo = glm::min(lo, glm::vec2(it.rect.x, it.rect.y) - margin);
      hi = glm::max(hi, glm::vec2(it.rect.xMax(), it.rect.yMax()) + margin);
      for (const UiTextLine& l : it.lines) {
        lo = glm::min(lo, glm::vec2(l.topLeft.x, l.topLeft.y - it.fontSize * 1.5f) - margin);
        hi = glm::max(hi, glm::vec2(l.topLeft.x + l.width, l.topLeft.y) + margin);
      }
    }
    glm::vec3 wlo(1e30f), whi(-1e30f);
    for (glm::vec2 c : {lo, hi, glm::vec2(lo.x, hi.y), glm::vec2(hi.x, lo.y)}) {
      glm::vec3 w(batch.worldMatrix * glm::vec4(c, 0.0f, 1.0f));
      wlo = glm::min(wlo, w);
      whi = glm::max(whi, w);
    }
    out.push_back(onScreen(camera, Bounds{(wlo + whi) * 0.5f, (whi - wlo) * 0.5f}));
  }
  return out;
}

bool GlRenderBackend::layerFits(const Camera& camera, GLuint fb) const {
  return layerWanted_ && frameFits(camera, fb);
}

bool GlRenderBackend::copyLayer(const RenderSystem& system, const Camera& camera,
                                const std::vector<Renderer*>& settled) {
  if (layerTarget_.size() != frameSize_) layerKey_ = 0;
  const bool intoWindow = frameSize_ == screen_;
  if (!layerTarget_.ensure(frameSize_, 0) || (!intoWindow && !sceneTarget_.ensure(frameSize_, 0))) {
    say("renderer: no layer for settled things on this driver; everything is drawn every frame");
    setSettledLayer(false);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return false;
  }
  const uint64_t key = mixHash(settled_.key(), uiLayer_.key());
  if (key != layerKey_) {
    // Drawn as the camera would: its clear, the settled things nearest first, the sky where nothing is.
    glBindFramebuffer(GL_FRAMEBUFFER, layerTarget_.framebuffer());
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    Color c = camera.clearFlags() == CameraClear::SolidColor ? camera.backgroundColor() : Color(0, 0, 0, 1);
    glClearColor(c.r, c.g, c.b, c.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    for (Renderer* r : settled) {
      scene_->draw(*r);
      flushNowAndThen();
    }
    if (camera.clearFlags() == CameraClear::Skybox) drawSkyBehind(system);
    layerKey_ = key;
    if (uiLayer_.count() > 0) drawUiIntoLayer(system);
    ++layerBuilds_;
  }
  glDisable(GL_SCISSOR_TEST);
  glBindFramebuffer(GL_READ_FRAMEBUFFER, layerTarget_.framebuffer());
  if (intoWindow) {
    // Straight into the window, colour, depth and stencil: it keeps its rows the other way round from the
    // layer, which was drawn upside down, so the turned-over copy is row for row, a copy of memory. What moves
    // is then drawn into the window the right way up: no frame of its own, no copy at the end.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glBlitFramebuffer(0, 0, frameSize_.x, frameSize_.y, 0, frameSize_.y, frameSize_.x, 0,
                      GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    return true;
  }
  // A smaller frame (see DynamicResolution): the same size, kind and orientation, a copy of memory.
  offscreen_ = true;
  stillKey_ = 0;  // the frame target holds this frame now
  glBindFramebuffer(GL_DRAW_FRAMEBUFFER, sceneTarget_.framebuffer());
  glBlitFramebuffer(0, 0, frameSize_.x, frameSize_.y, 0, 0, frameSize_.x, frameSize_.y,
                    GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT, GL_NEAREST);
  glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_.framebuffer());
  return true;
}

void GlRenderBackend::drawUiIntoLayer(const RenderSystem& system) {
  // Over the still 3D as the frame's UI pass would draw them, upside down like the layer, leaving its depth
  // the 3D's.
  std::vector<uint8_t> elsewhere(uiLayer_.inLayer().size());
  for (size_t i = 0; i < elsewhere.size(); ++i) elsewhere[i] = uiLayer_.inLayer()[i] ? 0 : 1;
  glm::vec2 size(frameSize_);
  layerUi_.begin(size, toImTexture(textures_->white()), atlas_->whiteUv());
  uiDrawer_->draw(uiPlan_, layerUi_.list(), size, system.engine().time().realtimeSinceStartup, &elsewhere);
  uploadAtlas();  // the glyphs just laid out, before they are drawn
  canvas_->drawOverlay(layerUi_.list(), frameSize_, true);
  // A glyph the full atlas could not take is missing from this picture: the layer is drawn again next frame,
  // once the atlas has made room.
  if (atlas_->overflowed()) layerKey_ = 0;
}

void GlRenderBackend::say(const std::string& line) const {
  if (log_) log_(line);
}

DrawTexture GlRenderBackend::lookup(std::string_view name) {
  std::shared_ptr<Texture> t = byName_ ? byName_(name) : nullptr;
  if (!t) {
    if (std::find(missingTextures_.begin(), missingTextures_.end(), name) == missingTextures_.end()) {
      missingTextures_.emplace_back(name);
      say("ui: no texture named '" + std::string(name) + "'; drawn as its plain colour");
    }
    return {};
  }
  // A picture that can change without the draw list changing (a camera's, a webcam's) changes the frame.
  overlayTextures_ = mixHash(overlayTextures_, textures_->isTarget(t.get()) ? frameCount_ : t->revision());
  overlayTextures_ = mixHash(overlayTextures_, std::bit_cast<uintptr_t>(t.get()));
  return {toImTexture(textures_->get(t)), t};
}

uint64_t GlRenderBackend::textureState(std::string_view name) const {
  std::shared_ptr<Texture> t = byName_ ? byName_(name) : nullptr;
  if (!t) return 0;
  return mixHash(textures_->isTarget(t.get()) ? frameCount_ : t->revision(), std::bit_cast<uintptr_t>(t.get()));
}

void GlRenderBackend::beginFrame(const RenderSystem& system) {
  screen_ = system.screenSize();
  textures_->collect();
  meshes_->collect(system.renderers());
  atlas_->beginFrame();
  scene_->resetStats();
  flushedAt_ = {};
  canvas_->resetStats();
  if (profilingRequest_ >= 0) {
    setProfiling(profilingRequest_ == 1);
    profilingRequest_ = -1;
  }
  if (profiler_) queries_->beginFrame(profiler_->beginFrame(static_cast<double>(screen_.x) * screen_.y), *profiler_);
  // How long the last frame kept the machine busy (the cap's sleep left out) sets this one's 3D scale.
  double now = std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
  double slept = slept_ ? slept_() : 0.0;
  if (frameStart_ >= 0.0) resolution_.frame((now - frameStart_ - (slept - sleptAtStart_)) * 1000.0);
  frameStart_ = now;
  sleptAtStart_ = slept;
  double scale = msaa_ > 0 ? 1.0 : resolution_.scale();
  inner_ = {DynamicResolution::scaled(screen_.x, scale), DynamicResolution::scaled(screen_.y, scale)};
  frameSize_ = screen_;
  drawnScale_ = 1.0;
  offscreen_ = false;  // until a camera draws over the layer
  clearOnly_ = false;
  ++frameCount_;
  glBindFramebuffer(GL_FRAMEBUFFER, screenTarget());
  glViewport(0, 0, screen_.x, screen_.y);
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  // When the first camera to draw on the screen covers it and clears it, it does the clearing: doing it twice
  // costs a frame's worth of memory writes.
  const Camera* first = nullptr;
  screenCameras_ = 0;
  for (const Camera* c : system.camerasInDrawOrder())
    if (!c->targetTexture()) {
      if (!first) first = c;
      ++screenCameras_;
    }
  bool cleared = first && first->rect() == ViewportRect{} &&
                 (first->clearFlags() == CameraClear::Skybox || first->clearFlags() == CameraClear::SolidColor);
  if (!cleared) {
    beginPass("clear");
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  }
  readFramebuffer_ = 0;
  readSize_ = screen_;
  cameraDrew_ = false;
  // The UI is drawn over the 3D: what its opaque panels cover wholly need not be drawn (the room under the shop).
  auto* ui = system.engine().system<UiSystem>();
  lastUi_ = ui ? ui->drawList() : UiDrawList{};
  opaqueUi_ = UiDrawer::opaqueAreas(lastUi_, glm::vec2(screen_));
  if (opaqueUi_.size() > 4) opaqueUi_.resize(4);
  hiddenByUi_ = 0;
  // What each overlay item will draw; those that keep drawing the same may go into the layer.
  uiPlan_ = planScreenOverlay(lastUi_, glm::vec2(screen_));
  uiLayer_.beginFrame(uiPlan_, [this](std::string_view name) { return textureState(name); });
  uiFromLayerNow_ = false;
  buildsAtStart_ = layerBuilds_;
  guiBoxes_.clear();
  if (auto* gui = system.engine().system<Gui>())
    for (const GuiDrawCommand& c : gui->drawList().commands) guiBoxes_.push_back(UiLayerChoice::guiReach(c, glm::vec2(screen_)));
  size_t before = textures_->uploads();
  last_.textureUploads = before;
}

void GlRenderBackend::drawCamera(const RenderSystem& system, const Camera& camera) {
  GLuint fb = screenTarget();
  glm::ivec2 size = screen_;
  if (const auto& target = camera.targetTexture()) {
    const GlTextureCache::Target& t = textures_->target(target);
    fb = t.framebuffer;
    size = {t.width, t.height};
  }
  glBindFramebuffer(GL_FRAMEBUFFER, fb);
  beginPass(camera.gameObject().name());
  PixelRect px = camera.pixelRect();
  // The camera that fills the screen draws at this frame's scale, offscreen; endFrame scales it up.
  bool scaled = inner_ != screen_ && frameFits(camera, fb) && !camera.onRendered();
  bool intoFrame = false;  // a later camera drawing into the offscreen frame of the first
  if (scaled) {
    px = {0, 0, inner_.x, inner_.y};
    frameSize_ = inner_;
  } else if (offscreen_ && fb == sceneTarget_.framebuffer()) {
    // That frame is upside down and perhaps smaller: the camera's rectangle in it.
    glm::dvec2 k = glm::dvec2(sceneTarget_.size()) / glm::dvec2(screen_);
    auto at = [](double v) { return static_cast<int>(std::lround(v)); };
    px = {at(px.x * k.x), at((screen_.y - px.y - px.height) * k.y), at(px.width * k.x), at(px.height * k.y)};
    intoFrame = true;
  }
  scene_->beginPass(system, camera, {px.width, px.height}, intoFrame);
  bounds_.clear();
  std::vector<Renderer*> list = system.visibleRenderers(camera);
  if (frameFits(camera, fb) && !camera.onRendered() && !opaqueUi_.empty()) {
    size_t before = list.size();
    std::erase_if(list, [&](const Renderer* r) { return underOpaqueUi(camera, *r); });
    hiddenByUi_ += before - list.size();
  }
  auto firstBlended = std::find_if(list.begin(), list.end(), [](const Renderer* r) {
    return RenderSystem::renderQueue(*r) >= Material::kQueueFirstTransparent;
  });
  // Opaque things nearest first within their queue: hidden pixels then fail the depth test before shading.
  glm::vec3 eye = camera.transform().position();
  for (auto it = list.begin(); it != firstBlended; ++it) boundsOf(**it);
  std::stable_sort(list.begin(), firstBlended, [&eye, this](const Renderer* a, const Renderer* b) {
    int qa = RenderSystem::renderQueue(*a), qb = RenderSystem::renderQueue(*b);
    if (qa != qb) return qa < qb;
    return glm::distance(eye, bounds_.at(a).center) < glm::distance(eye, bounds_.at(b).center);
  });
  // What has settled comes from the layer; the rest is drawn over it.
  glViewport(px.x, px.y, px.width, px.height);
  if (list.empty() && layerFits(camera, fb) && !camera.onRendered() &&
      camera.clearFlags() == CameraClear::SolidColor) {
    // Only a clear (a menu's backdrop colour): done with the UI in endFrame, which can then keep the frame still.
    clearOnly_ = true;
    clearColour_ = camera.backgroundColor();
    cameraDrew_ = true;
    endPass();
    return;
  }
  std::vector<Renderer*> moving(list.begin(), firstBlended), still;
  bool layered = false;
  if (layerFits(camera, fb)) {
    Color bg = camera.backgroundColor();
    glm::vec3 sky[2] = {glm::vec3(system.settings().skyHorizon), glm::vec3(system.settings().skyTop)};
    uint64_t pass = mixHash(scene_->passSignature(), static_cast<uint64_t>(camera.clearFlags()));
    for (float v : {bg.r, bg.g, bg.b, bg.a, sky[0].x, sky[0].y, sky[0].z, sky[1].x, sky[1].y, sky[1].z})
      pass = mixHash(pass, std::bit_cast<uint32_t>(v));
    settled_.beginFrame(pass);
    moving.clear();
    for (auto it = list.begin(); it != firstBlended; ++it)
      (settled_.settled(*it, scene_->signature(**it)) ? still : moving).push_back(*it);
    settled_.endFrame();
    // The UI that has settled goes into the layer too, where nothing drawn over the layer meets it.
    if (uiFitsLayer(camera)) uiLayer_.choose(drawnOverLayer(camera, moving, firstBlended, list.end()), guiBoxes_);
    if (!still.empty() || uiLayer_.count() > 0) {
      // The layer and the frame over it are drawn upside down (see resolve).
      scene_->beginPass(system, camera, {px.width, px.height}, true);
      layered = copyLayer(system, camera, still);
      // In the window, what moves is drawn the right way up; in a frame of its own, upside down like the layer.
      if (!layered || !offscreen_) scene_->beginPass(system, camera, {px.width, px.height});
    }
    uiFromLayerNow_ = layered && !offscreen_ && uiLayer_.count() > 0;
    if (!uiFromLayerNow_) uiLayer_.clear();
    if (!layered) moving.assign(list.begin(), firstBlended);
    else if (offscreen_) fb = sceneTarget_.framebuffer();
  }
  if (scaled && !layered) {
    if (sceneTarget_.ensure(frameSize_, 0)) {
      scene_->beginPass(system, camera, {px.width, px.height}, true);
      offscreen_ = true;
      stillKey_ = 0;
      fb = sceneTarget_.framebuffer();
      glBindFramebuffer(GL_FRAMEBUFFER, fb);
    } else {
      say("renderer: no offscreen frame for a smaller 3D on this driver; it is drawn at full size");
      resolution_.fix(1.0);
      scaled = false;
      px = camera.pixelRect();
      frameSize_ = screen_;
      glViewport(px.x, px.y, px.width, px.height);
      scene_->beginPass(system, camera, {px.width, px.height});
    }
  }
  if (scaled) {
    size = inner_;
    drawnScale_ = resolution_.scale();
  } else if (intoFrame) {
    size = sceneTarget_.size();
  }
  if (!layered) {
    glScissor(px.x, px.y, px.width, px.height);
    glEnable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    switch (camera.clearFlags()) {
      case CameraClear::Skybox: glClear(GL_DEPTH_BUFFER_BIT); break;  // the sky goes in behind the opaque things
      case CameraClear::SolidColor: {
        Color c = camera.backgroundColor();
        glClearColor(c.r, c.g, c.b, c.a);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        break;
      }
      case CameraClear::DepthOnly: glClear(GL_DEPTH_BUFFER_BIT); break;
      case CameraClear::Nothing: break;
    }
    glDisable(GL_SCISSOR_TEST);
  }
  for (Renderer* r : moving) {
    scene_->draw(*r);
    flushNowAndThen();
  }
  if (camera.clearFlags() == CameraClear::Skybox && !layered) {
    beginPass("sky");
    drawSkyBehind(system);
  }
  if (firstBlended != list.end()) beginPass("blended");
  for (auto it = firstBlended; it != list.end(); ++it) {
    scene_->draw(**it);
    flushNowAndThen();
  }
  glFlush();
  endPass();
  if (const auto& target = camera.targetTexture()) target->countFrame();
  else cameraDrew_ = true;
  readFramebuffer_ = fb;
  readSize_ = size;
  checkErrors("drawing a camera");
}

void GlRenderBackend::flushNowAndThen() {
  // A software driver (llvmpipe) draws a batch of commands only once it is flushed, and meanwhile this thread
  // prepares the next: flushing every few draws keeps both busy instead of one waiting for the other. It
  // took the room from about 39 to about 60 frames a second on two raster threads; a GPU does not mind.
  // Each flush starts a new batch that the driver keeps with its own bins and blocks of data until it is
  // drawn, so the spacing is memory too: every 32 draws (or 8000 triangles) draws the room as fast as every
  // 8 did, in about 5 MB less, and every 8000 triangles alone was slower.
  const SceneStats& now = scene_->stats();
  if (now.drawCalls - flushedAt_.drawCalls < static_cast<size_t>(flushDraws_) &&
      now.triangles - flushedAt_.triangles < static_cast<size_t>(flushTriangles_))
    return;
  glFlush();
  flushedAt_ = now;
}

void GlRenderBackend::drawSkyBehind(const RenderSystem& system) {
  scene_->drawSky(system.settings().skyHorizon, system.settings().skyTop, true);
}

void GlRenderBackend::endFrame(const RenderSystem& system) {
  // The 3D was drawn smaller than the window: it is scaled up into it, then the UI drawn over at full size.
  const bool upscale = offscreen_ && msaa_ == 0 && sceneTarget_.size() != screen_;
  glBindFramebuffer(GL_FRAMEBUFFER, screenTarget());
  glm::ivec2 viewport = upscale ? sceneTarget_.size() : screen_;
  glViewport(0, 0, viewport.x, viewport.y);
  beginPass("UI");
  buildOverlay(system);
  bool worldCanvases = std::any_of(lastUi_.batches.begin(), lastUi_.batches.end(),
                                   [](const UiDrawBatch& b) { return b.world && !b.items.empty(); });
  auto background = [this, &system] {
    if (!clearOnly_) {
      scene_->drawSky(system.settings().skyHorizon, system.settings().skyTop);  // rather than black
      return;
    }
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clearColour_.r, clearColour_.g, clearColour_.b, clearColour_.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
  };
  bool uiOnly = !cameraDrew_ || clearOnly_;
  if (uiOnly && layerWanted_ && msaa_ == 0 && !worldCanvases && sceneTarget_.ensure(screen_, 0)) {
    // A scene of UI only (a menu): when nothing in it changed, the last frame is copied as it stands.
    uint64_t key = mixHash(overlayKey(system), clearOnly_ ? 1 : 2);
    for (float c : {clearColour_.r, clearColour_.g, clearColour_.b, clearColour_.a})
      key = mixHash(key, std::bit_cast<uint32_t>(clearOnly_ ? c : 0.0f));
    if (key != stillKey_) {
      glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget_.framebuffer());
      scene_->setUpsideDown(true);
      background();
      canvas_->drawOverlay(overlay_.list(), screen_, true);
      scene_->setUpsideDown(false);
      stillKey_ = key;
    } else {
      ++stillFrames_;
    }
    offscreen_ = true;
    resolve();
    offscreen_ = false;
  } else {
    if (uiOnly) {
      beginPass("sky");
      background();
    }
    drawWorldCanvases(system);  // depth-tested against the scene, so before the resolve
    if (upscale) {
      beginPass("upscale");
      glBindFramebuffer(GL_FRAMEBUFFER, 0);
      glViewport(0, 0, screen_.x, screen_.y);
      if (!upscaler_) {  // built when first needed: a cold start compiles no shader it does not use
        std::string error;
        upscaler_ = GlUpscaler::create(error);
        if (!upscaler_) {
          say("renderer: no upscale shader (" + error + "); the 3D is drawn at full size");
          resolution_.fix(1.0);
        }
      }
      if (upscaler_) {
        upscaler_->draw(sceneTarget_.colorTexture(), sceneTarget_.size(), screen_);
      } else {  // this frame only: a plain stretch
        glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget_.framebuffer());
        glBlitFramebuffer(0, 0, sceneTarget_.size().x, sceneTarget_.size().y, 0, screen_.y, screen_.x, 0,
                          GL_COLOR_BUFFER_BIT, GL_LINEAR);
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
      }
      beginPass("UI");
      canvas_->drawOverlay(overlay_.list(), screen_);
    } else if (offscreen_ && msaa_ == 0) {
      // Over the offscreen frame, before the one copy into the window: the UI is sent while the rasteriser
      // still draws the scene, instead of after waiting for it.
      beginPass("UI");
      canvas_->drawOverlay(overlay_.list(), screen_, true);
      beginPass("to the window");
      resolve();
    } else {
      if (msaa_ > 0) beginPass("resolve");
      resolve();
      beginPass("UI");
      canvas_->drawOverlay(overlay_.list(), screen_);
    }
  }
  if (topLayer_) {
    // Into the window itself, after any copy of a still frame: the panel is never part of a kept layer. Its
    // time counts in the last pass.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, screen_.x, screen_.y);
    topLayer_(screen_);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);  // whatever the layer left bound, captures read the window
  }
  readFramebuffer_ = 0;
  readSize_ = screen_;
  endPass();
  if (profiler_) {
    profiler_->setRenderScale(drawnScale_);
    profiler_->setLayerFigures(uiDrawn_, uiFromLayer_, layerBuilds_ != buildsAtStart_);
    profiler_->endFrame();
  }
  last_.scene = scene_->stats();
  last_.canvasDraws = canvas_->drawCalls();
  last_.textureUploads = textures_->uploads() - last_.textureUploads;
  checkErrors("drawing the frame");
}

void GlRenderBackend::uploadAtlas() {
  std::optional<AtlasRect> dirty = atlas_->takeDirty();
  if (!dirty) return;
  glBindTexture(GL_TEXTURE_2D, atlasTexture_);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  if (atlasSide_ != atlas_->side()) {  // new, or grown: the whole atlas goes up
    atlasSide_ = atlas_->side();
    glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, atlasSide_, atlasSide_, 0, GL_RED, GL_UNSIGNED_BYTE, atlas_->pixels().data());
    return;
  }
  glPixelStorei(GL_UNPACK_ROW_LENGTH, atlas_->side());
  const uint8_t* start = atlas_->pixels().data() + static_cast<size_t>(dirty->y) * atlas_->side() + dirty->x;
  glTexSubImage2D(GL_TEXTURE_2D, 0, dirty->x, dirty->y, dirty->width, dirty->height, GL_RED, GL_UNSIGNED_BYTE, start);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
}

void GlRenderBackend::drawWorldCanvases(const RenderSystem& system) {
  Camera* cam = Camera::main(system.engine());
  if (!cam) return;
  for (const UiDrawBatch& batch : lastUi_.batches) {
    if (!batch.world || batch.items.empty()) continue;
    beginPass("world canvases");
    world_.begin({1e6f, 1e6f}, toImTexture(textures_->white()), atlas_->whiteUv());
    uiDrawer_->drawWorld(batch, world_.list());
    uploadAtlas();
    glm::mat4 flip = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, -1.0f, 1.0f));
    canvas_->drawInWorld(world_.list(), scene_->flipped(cam->viewProjection()) * batch.worldMatrix * flip);
  }
}

void GlRenderBackend::buildOverlay(const RenderSystem& system) {
  Engine& engine = system.engine();
  auto* gui = engine.system<Gui>();
  glm::vec2 size(screen_);
  double seconds = engine.time().realtimeSinceStartup;
  overlayTextures_ = 0;
  overlay_.begin(size, toImTexture(textures_->white()), atlas_->whiteUv());
  const std::vector<uint8_t>* inLayer = uiFromLayerNow_ ? &uiLayer_.inLayer() : nullptr;
  drawScreenOverlay(*uiDrawer_, uiPlan_, *guiDrawer_, gui ? &gui->drawList() : nullptr, overlay_.list(), size, seconds,
                    inLayer);
  uiFromLayer_ = inLayer ? uiLayer_.count() : 0;
  uiDrawn_ = 0;
  for (const UiPlannedItem& e : uiPlan_) uiDrawn_ += e.shown != UiPlannedItem::Shown::Hidden;
  uiDrawn_ -= uiFromLayer_;
  uploadAtlas();
  if (writeProbes_) lastGui_ = gui ? gui->drawList() : GuiDrawList{};
}

uint64_t GlRenderBackend::overlayKey(const RenderSystem& system) const {
  // Everything the picture is made of: the shapes, their textures' contents, the sky, the size.
  const ImDrawList& list = overlay_.list();
  uint64_t h = mixHash(mixHash(overlayTextures_, static_cast<uint64_t>(screen_.x)), static_cast<uint64_t>(screen_.y));
  auto bytes = [&h](const void* data, size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (; n >= 8; p += 8, n -= 8) {
      uint64_t v;
      std::memcpy(&v, p, 8);
      h = mixHash(h, v);
    }
    for (; n > 0; ++p, --n) h = mixHash(h, *p);
  };
  bytes(list.VtxBuffer.Data, static_cast<size_t>(list.VtxBuffer.size_in_bytes()));
  bytes(list.IdxBuffer.Data, static_cast<size_t>(list.IdxBuffer.size_in_bytes()));
  for (const ImDrawCmd& c : list.CmdBuffer) {
    bytes(&c.ClipRect, sizeof c.ClipRect);
    h = mixHash(mixHash(mixHash(h, reinterpret_cast<uintptr_t>(c.TextureId)), c.ElemCount), c.IdxOffset + c.VtxOffset);
  }
  glm::vec4 sky[2] = {glm::vec4(system.settings().skyHorizon), glm::vec4(system.settings().skyTop)};
  bytes(sky, sizeof sky);
  return h == 0 ? 1 : h;
}

Image GlRenderBackend::readPixels(const PixelRect& rect) {
  if (rect.empty() || rect.width > Image::kMaxSide || rect.height > Image::kMaxSide) return {};
  Image out(rect.width, rect.height, {0, 0, 0, 255});
  // Only the part inside the picture is read; the rest stays black.
  int x0 = std::max(rect.x, 0), y0 = std::max(rect.y, 0);
  int x1 = std::min(rect.x + rect.width, readSize_.x), y1 = std::min(rect.y + rect.height, readSize_.y);
  if (x1 <= x0 || y1 <= y0) return out;
  Image part(x1 - x0, y1 - y0);
  GLuint from = readFramebuffer_;
  if (from != 0 && from == msaaTarget_.framebuffer()) {
    resolve();  // samples cannot be read back; their average can
    from = 0;
    glBindFramebuffer(GL_FRAMEBUFFER, msaaTarget_.framebuffer());
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, from);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  // The offscreen frame holds its rows upside down: read the mirrored band and turn it over.
  bool upsideDown = from != 0 && from == sceneTarget_.framebuffer();
  int readY = upsideDown ? readSize_.y - y1 : y0;
  glReadPixels(x0, readY, part.width(), part.height(), GL_RGBA, GL_UNSIGNED_BYTE, part.mutablePixels().data());
  if (upsideDown) {
    std::vector<Rgba8>& px = part.mutablePixels();
    const auto w = static_cast<ptrdiff_t>(part.width());
    for (ptrdiff_t top = 0, bottom = part.height() - 1; top < bottom; ++top, --bottom)
      std::swap_ranges(px.begin() + top * w, px.begin() + (top + 1) * w, px.begin() + bottom * w);
  }
  glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
  // The window has no alpha channel; what was read there is opaque.
  if (from == 0) part.makeOpaque();
  out.blit(part, x0 - rect.x, y0 - rect.y);
  checkErrors("reading pixels");
  return out;
}

bool GlRenderBackend::capture(const std::filesystem::path& path, glm::ivec2 screenSize, std::string* error) {
  if (!RenderBackend::capture(path, screenSize, error)) return false;
  if (!writeProbes_) return true;
  std::vector<ScreenProbe> probes =
      ScreenProbes::plan(lastUi_, lastGui_, [this](std::string_view n) { return lookup(n); }, screenSize);
  std::filesystem::path file = path;
  file += ".probes";
  return ScreenProbes::write(file, probes, error);
}

void GlRenderBackend::checkErrors(const char* where) {
  for (GLenum e = glGetError(); e != GL_NO_ERROR; e = glGetError()) {
    ++glErrors_;
    if (glErrors_ > 20) continue;
    char code[16];
    std::snprintf(code, sizeof code, "0x%04x", e);
    say(std::string("GL error ") + code + " while " + where + (glErrors_ == 20 ? " (further GL errors not logged)" : ""));
  }
}

}  // namespace qv
