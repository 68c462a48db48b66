// Draws what one camera sees: the sky it clears to, then meshes (toon-lit with a soft rim light and an
// outline, or unlit), skinned meshes deformed on the CPU, sprites and particles, following the shading rules
// every render backend shares (engine/render/render_backend.h).
//
// Material properties read here besides the shared ones: "_BumpMap" (normal map), "_TextureRotation",
// "_OutlineWidth" (pixels at 720 lines; 0 turns the outline off), "_OutlineColor", "_Rim" (rim strength).
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/desktop/gl_mesh_cache.h"
#include "engine/desktop/gl_program.h"
#include "engine/desktop/gl_texture_cache.h"
#include "engine/render/color.h"
#include "engine/render/mesh_deformer.h"

namespace qv {

class Camera;
class Material;
class PropertyBlock;
class RenderSystem;
class Renderer;
class Texture;

struct SceneStats {
  size_t drawCalls = 0, triangles = 0, culled = 0;
};

class GlSceneRenderer {
 public:
  static std::unique_ptr<GlSceneRenderer> create(GlTextureCache& textures, GlMeshCache& meshes, std::string& error);

  // The sky over the whole viewport, or (behind = true) only where the pass drew nothing, tested at the far plane.
  void drawSky(Color horizon, Color top, bool behind = false);
  // Sets up the camera's matrices and the scene's lights for the draws that follow.
  void beginPass(const RenderSystem& system, const Camera& camera, glm::ivec2 viewport);
  void draw(const Renderer& r);
  const glm::mat4& viewProjection() const { return viewProj_; }

  const SceneStats& stats() const { return stats_; }
  // At the start of a frame: counters to zero, and no program assumed bound (others drew in between).
  void resetStats() {
    stats_ = {};
    current_ = nullptr;
  }

 private:
  GlSceneRenderer(GlTextureCache& t, GlMeshCache& m) : textures_(t), meshes_(m) {}
  struct Look;  // a material resolved for one draw
  Look lookOf(const Material& m, const PropertyBlock& block) const;
  GlProgram& programFor(const Look& look);
  void use(GlProgram& p);
  void apply(const Look& look, const glm::mat4& model, bool mirrored);
  void drawMesh(const Renderer& r, const GlMesh& gl, const std::vector<uint32_t>& subStarts,
                const std::vector<uint32_t>& subCounts);
  void drawSprite(const Renderer& r);
  void drawParticles(const Renderer& r);
  bool outsideView(const Renderer& r) const;
  void setBlend(bool blended);
  void setCull(int mode, bool mirrored);

  GlTextureCache& textures_;
  GlMeshCache& meshes_;
  // One program per kind of surface: branches in one big shader cost every pixel on a software rasteriser.
  std::unique_ptr<GlProgram> unlit_, toon_, bumped_, outline_, sky_;
  GlProgram* current_ = nullptr;
  GLuint skyVao_ = 0;
  std::shared_ptr<Texture> softDot_;  // particles without a texture are soft round dots, not squares
  glm::mat4 viewProj_{1.0f};
  glm::vec3 eye_{0.0f}, right_{1, 0, 0}, up_{0, 1, 0};
  glm::vec4 planes_[6];
  glm::vec2 viewport_{1.0f};
  DeformedVertices baked_;
  std::vector<StreamVertex> quads_;
  SceneStats stats_;
};

}  // namespace qv
