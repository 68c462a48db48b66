// Draws what one camera sees: the sky it clears to, then meshes (toon-lit with a soft rim light and an
// outline, or unlit), skinned meshes deformed on the CPU, sprites and particles, following the shading rules
// every render backend shares (engine/render/render_backend.h).
//
// Each surface is drawn with the shader variant it needs (texture or not, lit or not, point and spot lights
// in reach or not, normal map or not): on a software rasteriser unused shader work still costs every pixel.
// Lit surfaces without a texture are the exception: they read a plain white one, as the shading costs far more
// than the read, and a variant less is less code for llvmpipe to generate on a cold start. Variants are built
// on first use; the common ones at start.
//
// Material properties read here besides the shared ones: "_BumpMap" (normal map), "_TextureRotation",
// "_OutlineWidth" (pixels at 720 lines; 0 turns the outline off), "_OutlineColor", "_Rim" (rim strength).
#pragma once
#include <map>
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
class Light;
class Material;
class PropertyBlock;
class RenderSystem;
class Renderer;
class SkinnedMeshRenderer;
class Texture;

struct SceneStats {
  size_t drawCalls = 0, triangles = 0, culled = 0, programs = 0;
};

class GlSceneRenderer {
 public:
  static std::unique_ptr<GlSceneRenderer> create(GlTextureCache& textures, GlMeshCache& meshes, std::string& error);

  // The sky over the whole viewport, or (behind = true) only where the pass drew nothing, tested at the far plane.
  void drawSky(Color horizon, Color top, bool behind = false);
  // Sets up the camera's matrices and the scene's lights for the draws that follow. `upsideDown` draws the
  // picture with its rows reversed (see GlRenderBackend: a target the window can then take as a plain copy);
  // the sky drawn after it follows.
  void beginPass(const RenderSystem& system, const Camera& camera, glm::ivec2 viewport, bool upsideDown = false);
  // For the sky of a frame without a camera pass.
  void setUpsideDown(bool on) { upsideDown_ = on; }
  // Turns a camera's view-projection upside down when this pass draws so.
  glm::mat4 flipped(const glm::mat4& viewProjection) const;
  void draw(const Renderer& r);
  // What the picture of this pass depends on besides its renderers: the camera, the lights, the settings.
  uint64_t passSignature() const { return passSignature_; }
  // A hash of everything that decides how this renderer looks in this pass (see SettledSet); 0 for what can
  // change without a trace here (particles, sprites, surfaces showing a camera's picture).
  uint64_t signature(const Renderer& r) const;

  // Outlines for every solid toon surface (true) or only where a material asks for one with "_OutlineWidth".
  void setOutlines(bool everywhere) { outlinesEverywhere_ = everywhere; }
  bool outlines() const { return outlinesEverywhere_; }

  const SceneStats& stats() const { return stats_; }
  // At the start of a frame: counters to zero, and no program assumed bound (others drew in between).
  void resetStats();

 private:
  enum Feature : unsigned { kTex = 1, kLit = 2, kBump = 8, kOutline = 16 };
  struct Variant {
    std::unique_ptr<GlProgram> program;
    uint64_t pass = 0;  // the pass whose camera and lights it holds
  };
  struct Look;        // a material resolved for one draw
  struct PassLights;  // this pass's lights in the form the shaders take

  GlSceneRenderer(GlTextureCache& t, GlMeshCache& m) : textures_(t), meshes_(m) {}
  GlProgram* variant(unsigned key);
  GlProgram& prepare(unsigned features, const std::vector<const Light*>& positional);
  void uploadPass(GlProgram& p);
  void uploadPositional(GlProgram& p, const std::vector<const Light*>& positional);
  std::vector<const Light*> lightsReaching(const Renderer& r) const;
  Look lookOf(const Material& m, const PropertyBlock& block) const;
  GlProgram& apply(const Look& look, const glm::mat4& model, bool mirrored, const std::vector<const Light*>& positional);
  void drawMesh(const Renderer& r, const GlMesh& gl, const std::vector<uint32_t>& starts,
                const std::vector<uint32_t>& counts);
  void drawSprite(const Renderer& r);
  void drawParticles(const Renderer& r);
  bool outsideView(const Renderer& r) const;
  float bandSharpness(const Renderer& r) const;
  static uint64_t poseOf(const SkinnedMeshRenderer& r);
  void use(GlProgram& p);
  void setBlend(bool blended);
  void setCull(int mode, bool mirrored);

  GlTextureCache& textures_;
  GlMeshCache& meshes_;
  std::map<unsigned, Variant> variants_;
  std::unique_ptr<GlProgram> sky_;
  std::string buildError_;
  GlProgram* current_ = nullptr;
  GLuint skyVao_ = 0;
  std::shared_ptr<Texture> softDot_;  // particles without a texture are soft round dots, not squares
  // This pass.
  uint64_t pass_ = 0;
  glm::mat4 viewProj_{1.0f};
  glm::vec3 eye_{0.0f}, right_{1, 0, 0}, up_{0, 1, 0};
  glm::vec4 planes_[6];
  glm::vec2 viewport_{1.0f};
  bool upsideDown_ = false;
  glm::vec3 ambient_{0.0f};
  float sharpness_ = 40.0f;
  bool outlinesEverywhere_ = true;
  uint64_t passSignature_ = 0;
  std::vector<const Light*> directional_, positional_;
  std::vector<StreamVertex> quads_;
  std::vector<const Light*> noLights_;
  SceneStats stats_;
};

}  // namespace qv
