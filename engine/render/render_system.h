// The render system: the cameras, renderers, lights and particle emitters of the loaded scene (and of kept
// objects), registered by the components themselves; the particle step of each frame; the frame plan a
// backend draws (cameras in order, what each one sees, in what order); screen captures and read-backs.
//
// Frame: animate(dt) steps every emitter on an active object. endOfFrame() draws when the backend draws
// every frame (a window) or when a capture is due; then it writes the captures asked for this frame.
// readPixels() during the frame (an end-of-frame routine grabbing the screen) draws the frame at once if it
// has not been drawn yet, so the picture holds the frame's state at that moment.
#pragma once
#include <functional>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/system.h"
#include "engine/render/color.h"
#include "engine/render/image.h"
#include "engine/render/render_backend.h"

namespace qv {

class Texture;

class Camera;
class Engine;
class Light;
class ParticleEmitter;
class Renderer;

struct RenderSettings {
  Color ambientColor{0.4f, 0.4f, 0.45f, 1.0f};
  // The sky a camera clearing to "skybox" shows: a gradient from the horizon up.
  Color skyHorizon{0.85f, 0.9f, 1.0f, 1.0f};
  Color skyTop{0.45f, 0.62f, 0.9f, 1.0f};
  // Sorting layers from back to front; a name not listed sorts as the first.
  std::vector<std::string> sortingLayers{"Default"};
  // Draw every frame even on a backend that draws only on demand (runs the cameras' rendered hooks headless).
  bool drawEveryFrame = false;
};

class RenderSystem : public System {
 public:
  // Without a backend the headless software raster is used.
  explicit RenderSystem(Engine& engine, std::unique_ptr<RenderBackend> backend = nullptr, RenderSettings settings = {});
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  Engine& engine() const { return engine_; }
  RenderBackend& backend() const { return *backend_; }
  void setBackend(std::unique_ptr<RenderBackend> backend);
  RenderSettings& settings() { return settings_; }
  const RenderSettings& settings() const { return settings_; }
  glm::ivec2 screenSize() const;

  // Everything registered, in the order it was added (enabled or not).
  const std::vector<Camera*>& cameras() const { return cameras_; }
  const std::vector<Renderer*>& renderers() const { return renderers_; }
  const std::vector<Light*>& lights() const { return lights_; }
  const std::vector<ParticleEmitter*>& emitters() const { return emitters_; }

  // --- the frame plan ---
  // Enabled cameras on active objects, by increasing depth (ties keep their order).
  std::vector<Camera*> camerasInDrawOrder() const;
  // Enabled renderers on active objects on a layer the camera sees: opaque ones by render queue, then the
  // blended ones by queue, sorting layer, sorting order and distance from the camera (far first).
  std::vector<Renderer*> visibleRenderers(const Camera& camera) const;
  std::vector<Light*> activeLights() const;
  int sortingLayerOrder(std::string_view layer) const;
  static int renderQueue(const Renderer& r);

  // --- pictures ---
  // A PNG of the screen written at the end of this frame. A relative path is taken from the data folder.
  // `done` (optional) hears whether the file was written, with the reason when it was not.
  using CaptureDone = std::function<void(bool written, const std::string& error)>;
  void requestCapture(std::filesystem::path path, CaptureDone done = {});

  // --- textures by name (UI images and GUI textures name theirs) ---
  using TextureLibrary = std::function<std::shared_ptr<Texture>(std::string_view name)>;
  // The game's texture library answers names; null when it has no such texture.
  void setTextureLibrary(TextureLibrary library) { library_ = std::move(library); }
  std::shared_ptr<Texture> textureByName(std::string_view name) const { return library_ ? library_(name) : nullptr; }
  size_t pendingCaptures() const { return captures_.size(); }
  // The screen (or, inside a camera's rendered hook, that camera's picture) from the bottom-left.
  Image readPixels(const PixelRect& rect);
  // Draws a whole frame now (read-backs, tests). Not from inside drawing.
  void drawFrame();
  uint64_t framesDrawn() const { return framesDrawn_; }
  bool drawing() const { return drawing_; }

  // --- frame hooks ---
  void animate(float dt) override;
  void endOfFrame() override;

  // --- registration, by the components ---
  void add(Camera& c);
  void remove(Camera& c);
  void add(Renderer& r);
  void remove(Renderer& r);
  void add(Light& l);
  void remove(Light& l);

 private:
  void writeCaptures();

  Engine& engine_;
  std::unique_ptr<RenderBackend> backend_;
  RenderSettings settings_;
  std::vector<Camera*> cameras_;
  std::vector<Renderer*> renderers_;
  std::vector<Light*> lights_;
  std::vector<ParticleEmitter*> emitters_;
  struct PendingCapture {
    std::filesystem::path path;
    CaptureDone done;
  };
  std::vector<PendingCapture> captures_;
  uint64_t framesDrawn_ = 0;
  uint64_t drawnInFrame_ = UINT64_MAX;  // the engine frame last drawn
  bool drawing_ = false;
  TextureLibrary library_;
};

}  // namespace qv
