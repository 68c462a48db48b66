// What draws the frame the render system describes: the headless software raster here, the GL renderer on
// the desktop. The system drives it camera by camera, so that a camera's rendered hook (a mirror copying
// the picture) runs between that camera and the next one:
//
//   beginFrame(system)                      the screen's size is system.screenSize()
//   for each camera of system.camerasInDrawOrder():
//     drawCamera(system, camera)            clear as the camera says, draw system.visibleRenderers(camera)
//     camera.onRendered()(camera, system)   readPixels() now reads this camera's picture
//   endFrame(system)                        overlays (UI) and anything else that ends the picture
//
// Shading rules every backend follows, so that the game looks the same on all of them: colour = material
// "_Color" (or the renderer's override) x vertex colour x main texture x lighting; Toon bands the diffuse
// light of directional, point and spot lights over the ambient colour, at most 1 per channel (the lit band
// shows the surface's own colour, a pale one never clips to white); Unlit, Sprite and Transparent ignore
// lights; Sprite and Transparent blend by alpha, drawn after opaque ones. Texture coordinates are turned
// about (0.5, 0.5) by the upper-left 2x2 of "_TextureRotation", then scaled and offset by "_MainTex"'s
// scale and offset. Front faces wind clockwise on screen (see mesh.h).
#pragma once
#include <filesystem>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/image.h"

namespace qv {

class Camera;
class RenderSystem;

class RenderBackend {
 public:
  virtual ~RenderBackend() = default;
  virtual std::string name() const = 0;
  // True when it must draw every frame (a window); false when it draws only when a picture is asked for.
  virtual bool drawsEveryFrame() const = 0;

  virtual void beginFrame(const RenderSystem& system) = 0;
  virtual void drawCamera(const RenderSystem& system, const Camera& camera) = 0;
  virtual void endFrame(const RenderSystem& system) = 0;

  // Pixels from the bottom-left of the picture drawn last: during a camera's rendered hook that camera's
  // target, otherwise the screen. The result has the rectangle's size; parts outside the picture are black.
  virtual Image readPixels(const PixelRect& rect) = 0;
  // Writes the whole screen as drawn last to a PNG file (24-bit). False with the reason in `error`.
  // The default reads the screen back with readPixels.
  virtual bool capture(const std::filesystem::path& path, glm::ivec2 screenSize, std::string* error);
};

}  // namespace qv
