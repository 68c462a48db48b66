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

  void drawSky(Color horizon, Color top);
  // Sets up the camera's matrices and the scene's lights for the draws that follow.
  void beginPass(const RenderSystem& system, const Camera& camera, glm::ivec2 viewport);
  void draw(const Renderer& r);
  const glm::mat4& viewProjection() const { return viewProj_; }

  const SceneStats& stats() const { return stats_; }
  void resetStats() { stats_ = {}; }

 private:
  GlSceneRenderer(GlTextureCache& t, GlMeshCache& m) : textures_(t), meshes_(m) {}
  struct Look;  // a material resolved for one draw
  Look lookOf(const Material& m, const PropertyBlock& block) const;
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
  std::unique_ptr<GlProgram> scene_, sky_;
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
