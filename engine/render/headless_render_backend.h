// The headless backend: draws a frame only when a picture is asked for (a capture or a read-back), with the
// software rasteriser: lit, textured triangles of the visible meshes, sprites and particles. Good enough for
// screenshots of automation runs and for tests that probe pixels; not meant to be pretty.
#pragma once
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/render_backend.h"
#include "engine/render/software_rasterizer.h"

namespace qv {

class Light;
class Material;
class PropertyBlock;
class Renderer;

class HeadlessRenderBackend : public RenderBackend {
 public:
  std::string name() const override { return "headless"; }
  bool drawsEveryFrame() const override { return false; }

  void beginFrame(const RenderSystem& system) override;
  void drawCamera(const RenderSystem& system, const Camera& camera) override;
  void endFrame(const RenderSystem& system) override;
  Image readPixels(const PixelRect& rect) override;

  const Image& screen() const { return screen_; }
  size_t trianglesDrawn() const { return raster_.trianglesDrawn(); }

 private:
  struct Pass;  // what one camera's drawing needs: matrices, lights, ambient
  struct Surface {
    const std::vector<glm::vec3>* positions;
    const std::vector<glm::vec3>* normals;
    const std::vector<glm::vec2>* uvs;
    const std::vector<Color>* colors;
  };

  void drawRenderer(const Pass& pass, const Renderer& r);
  void drawSurface(const Pass& pass, const Renderer& r, const Surface& s, const std::vector<uint32_t>& indices,
                   uint32_t start, uint32_t count, const Material& m);
  void drawSprite(const Pass& pass, const Renderer& r);
  void drawParticles(const Pass& pass, const Renderer& r);
  void quad(const Pass& pass, const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4], const Color& color,
            const SoftwareRasterizer::Shading& shading);
  Color light(const Pass& pass, const Material& m, glm::vec3 position, glm::vec3 normal) const;
  static SoftwareRasterizer::Shading shadingFor(const Material& m, const PropertyBlock& block);

  SoftwareRasterizer raster_;
  Image screen_;
  Image targetPicture_;
  const Image* current_ = &screen_;
};

}  // namespace qv
