// The desktop's render backend: draws each frame of the render system with OpenGL 3.3 core (keeping to what
// GL ES 3.0 has) into the window: every camera into the screen or its render texture, then world canvases,
// the retained UI and the immediate-mode GUI on top. Screen read-backs and captures read what was drawn.
#pragma once
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/bounds.h"
#include "engine/desktop/canvas_list.h"
#include "engine/desktop/canvas_renderer.h"
#include "engine/desktop/dynamic_resolution.h"
#include "engine/desktop/font_measurer.h"
#include "engine/desktop/gl_frame_target.h"
#include "engine/desktop/frame_profiler.h"
#include "engine/desktop/gl_mesh_cache.h"
#include "engine/desktop/gl_scene_renderer.h"
#include "engine/desktop/gl_texture_cache.h"
#include "engine/desktop/gl_upscaler.h"
#include "engine/desktop/glyph_atlas.h"
#include "engine/desktop/gui_drawer.h"
#include "engine/desktop/settled_layer.h"
#include "engine/desktop/text_painter.h"
#include "engine/desktop/ui_drawer.h"
#include "engine/desktop/ui_layer.h"
#include "engine/gui/gui_draw_list.h"
#include "engine/render/render_backend.h"
#include "engine/ui/ui_draw_list.h"

namespace qv {

class Texture;

struct GlFrameStats {
  SceneStats scene;
  size_t canvasDraws = 0;
  size_t textureUploads = 0;
};

class GlRenderBackend : public RenderBackend {
 public:
  using LogFn = std::function<void(std::string_view)>;
  using TextureByName = std::function<std::shared_ptr<Texture>(std::string_view)>;

  // Needs the window's GL context to be current. Null with the reason when a shader does not build.
  static std::unique_ptr<GlRenderBackend> create(std::shared_ptr<const FontMeasurer> measurer, std::string& error);
  ~GlRenderBackend() override;

  std::string name() const override { return "OpenGL"; }
  bool drawsEveryFrame() const override { return true; }
  void beginFrame(const RenderSystem& system) override;
  void drawCamera(const RenderSystem& system, const Camera& camera) override;
  void endFrame(const RenderSystem& system) override;
  Image readPixels(const PixelRect& rect) override;
  bool capture(const std::filesystem::path& path, glm::ivec2 screenSize, std::string* error) override;

  void setLog(LogFn log) { log_ = std::move(log); }
  // How UI and GUI texture names become textures. Unknown names draw the plain colour.
  void setTextureLookup(TextureByName lookup) { byName_ = std::move(lookup); }
  // Drawn last, over the retained UI and the GUI, into the frame that screen captures read (the developer
  // panel). It gets the window's size in pixels.
  void setTopLayer(std::function<void(glm::ivec2)> draw) { topLayer_ = std::move(draw); }
  // Smooths the 3D edges with this many samples a pixel (0: none), clamped to what the driver offers. The UI
  // is drawn after the resolve, at one sample: its edges are smoothed already.
  void setMultisample(int samples);
  int multisample() const { return msaa_; }
  // Outlines on every solid toon surface, or only where a material sets "_OutlineWidth". They cost about a
  // fifth of a frame on a software rasteriser.
  void setOutlines(bool everywhere) { scene_->setOutlines(everywhere); }
  // Draws the solid things that have stopped changing once into a layer and copies it in each frame (see
  // SettledSet); for the first camera that fills the screen, without multisampling. Same picture, far fewer
  // pixels shaded on a software rasteriser.
  void setSettledLayer(bool on);
  bool settledLayer() const { return layerWanted_; }
  // How often the layer was drawn (the rest of the frames copied it).
  size_t layerBuilds() const { return layerBuilds_; }
  // The retained UI's items that have settled are drawn into the same layer, over its still 3D, where nothing
  // drawn every frame meets them (see UiLayerChoice), and left out of the frame's UI after that; only where
  // the layer is copied straight into the window and the UI follows at once. On by default with the layer.
  void setUiInLayer(bool on) { uiInLayerWanted_ = on; }
  bool uiInLayer() const { return uiInLayerWanted_; }
  // The last frame's retained-UI items: how many came from the layer, how many were drawn over it.
  size_t uiItemsFromLayer() const { return uiFromLayer_; }
  size_t uiItemsDrawn() const { return uiDrawn_; }
  // Renderers left out of the last frame because an opaque UI panel covered all of them.
  size_t hiddenByUi() const { return hiddenByUi_; }
  // Frames of UI only that were copied whole from the last one drawn (same picture).
  size_t stillFrames() const { return stillFrames_; }
  // The 3D of the camera that fills the window is drawn at this scale of the window's size, offscreen, and
  // scaled up into it; the UI stays at the window's resolution. Fixed, or following the frame times toward a
  // target (see DynamicResolution). Without multisampling, and not for a camera that reads its picture back
  // as it is drawn (onRendered).
  DynamicResolution& resolution() { return resolution_; }
  // The seconds the frame cap has slept in all: the time between two frames less what it slept in between is
  // what the dynamic resolution follows. Without it the whole time between frames counts.
  void setSleptClock(std::function<double()> slept) { slept_ = std::move(slept); }
  // The scale the last frame's 3D was drawn at (1 for a frame without 3D).
  double lastRenderScale() const { return drawnScale_; }
  // Writes "<capture>.probes" next to every capture (the windowed smoke test's pixel probes).
  void setWriteProbes(bool on) { writeProbes_ = on; }
  const GlFrameStats& lastFrame() const { return last_; }
  // How much is sent between flushes (see flushNowAndThen).
  void setFlushEvery(int draws, int triangles) {
    flushDraws_ = std::max(draws, 1);
    flushTriangles_ = std::max(triangles, 1);
  }
  size_t glErrorsSeen() const { return glErrors_; }
  // The frame profiler: off by default (its queries cost a little); null while off.
  void setProfiling(bool on);
  // The same from inside a frame (the debug panel draws in one): takes effect when the next frame starts.
  void requestProfiling(bool on) { profilingRequest_ = on ? 1 : 0; }
  bool profilingRequested() const { return profilingRequest_ >= 0 ? profilingRequest_ == 1 : profiler_ != nullptr; }
  const FrameProfiler* profiler() const { return profiler_.get(); }
  // Whether the driver answers GPU time and fragment counts for the profiler (once it is on).
  bool profilerTimesGpu() const { return queries_ && queries_->timers(); }
  bool profilerCountsFragments() const { return queries_ && queries_->fragments(); }

 private:
  GlRenderBackend() = default;
  DrawTexture lookup(std::string_view name);
  void uploadAtlas();
  void buildOverlay(const RenderSystem& system);
  uint64_t overlayKey(const RenderSystem& system) const;
  void drawSkyBehind(const RenderSystem& system);
  void flushNowAndThen();
  GLuint screenTarget();  // where cameras that draw on the screen draw
  void resolve();
  void drawWorldCanvases(const RenderSystem& system);
  void checkErrors(const char* where);
  void beginPass(std::string_view name);
  void endPass();
  bool frameFits(const Camera& camera, GLuint fb) const;
  bool layerFits(const Camera& camera, GLuint fb) const;
  const Bounds& boundsOf(const Renderer& r);
  ScreenBox onScreen(const Camera& camera, const Bounds& b) const;
  bool underOpaqueUi(const Camera& camera, const Renderer& r);
  bool uiFitsLayer(const Camera& camera) const;
  std::vector<ScreenBox> drawnOverLayer(const Camera& camera, const std::vector<Renderer*>& moving,
                                        std::vector<Renderer*>::const_iterator blended,
                                        std::vector<Renderer*>::const_iterator end);
  void drawUiIntoLayer(const RenderSystem& system);
  uint64_t textureState(std::string_view name) const;
  bool copyLayer(const RenderSystem& system, const Camera& camera, const std::vector<Renderer*>& settled);
  void dropLayer();
  void say(const std::string& line) const;

  std::shared_ptr<const FontMeasurer> measurer_;
  std::unique_ptr<GlyphAtlas> atlas_;
  std::unique_ptr<TextPainter> text_;
  std::unique_ptr<GlTextureCache> textures_;
  std::unique_ptr<GlMeshCache> meshes_;
  std::unique_ptr<GlSceneRenderer> scene_;
  std::unique_ptr<CanvasRenderer> canvas_;
  std::unique_ptr<UiDrawer> uiDrawer_;
  std::unique_ptr<GuiDrawer> guiDrawer_;
  CanvasList overlay_, world_;
  GLuint atlasTexture_ = 0;
  uint64_t atlasGeneration_ = 0;
  int atlasSide_ = 0;
  TextureByName byName_;
  std::function<void(glm::ivec2)> topLayer_;
  LogFn log_;
  glm::ivec2 screen_{1};
  GLuint readFramebuffer_ = 0;  // what readPixels reads: the screen, or the camera just drawn
  glm::ivec2 readSize_{1};
  bool cameraDrew_ = false;
  bool writeProbes_ = false;
  UiDrawList lastUi_;                // this frame's, taken when it begins
  std::vector<UiPlannedItem> uiPlan_;  // what each of its overlay items draws, and where
  std::vector<ScreenBox> opaqueUi_;  // where its opaque panels hide the 3D
  std::vector<ScreenBox> guiBoxes_;  // where the immediate-mode GUI draws this frame
  UiLayerChoice uiLayer_;
  CanvasList layerUi_;               // the UI items drawn into the layer when it is drawn
  bool uiInLayerWanted_ = true;
  bool uiFromLayerNow_ = false;      // this frame's UI leaves out what the layer holds
  size_t uiFromLayer_ = 0, uiDrawn_ = 0;
  int screenCameras_ = 0;            // cameras drawing on the screen this frame
  std::unordered_map<const Renderer*, Bounds> bounds_;  // this camera's renderers' world bounds
  size_t hiddenByUi_ = 0;
  GuiDrawList lastGui_;
  int msaa_ = 0;
  GlFrameTarget msaaTarget_;
  // This frame's 3D goes to sceneTarget_ (copied from the layer, then drawn over) instead of the window.
  bool offscreen_ = false;
  GlFrameTarget sceneTarget_, layerTarget_;
  GlFrameStats last_;
  SceneStats flushedAt_;
  int flushDraws_ = 32, flushTriangles_ = 8000;
  size_t glErrors_ = 0;
  std::vector<std::string> missingTextures_;
  bool layerWanted_ = false;
  SettledSet settled_;
  uint64_t layerKey_ = 0;
  // A frame of UI only that has not changed is copied from sceneTarget_, where it was drawn (upside down).
  uint64_t stillKey_ = 0, overlayTextures_ = 0;
  size_t stillFrames_ = 0;
  uint64_t frameCount_ = 0;
  bool clearOnly_ = false;  // the screen camera had nothing to draw: its clear waits for the UI
  Color clearColour_{0.0f};
  size_t layerBuilds_ = 0, buildsAtStart_ = 0;
  std::unique_ptr<FrameProfiler> profiler_;
  int profilingRequest_ = -1;  // below 0: none pending
  std::unique_ptr<GlPassQueries> queries_;
  DynamicResolution resolution_;
  std::unique_ptr<GlUpscaler> upscaler_;
  std::function<double()> slept_;
  double frameStart_ = -1.0, sleptAtStart_ = 0.0;
  glm::ivec2 inner_{1};      // the size this frame's 3D is drawn at when it is scaled
  glm::ivec2 frameSize_{1};  // the size of the offscreen frame (and layer) the first camera draws into
  double drawnScale_ = 1.0;
  size_t passDraws_ = 0, passTriangles_ = 0;  // the counters when the open pass began
};

}  // namespace qv
