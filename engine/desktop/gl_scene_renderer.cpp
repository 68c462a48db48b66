// The 3D part of a frame.
#include "engine/desktop/gl_scene_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/desktop/gl_shaders.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/property_block.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace qv {

namespace {

constexpr int kCullBack = 0, kCullFront = 1, kCullOff = 2;

std::shared_ptr<Texture> makeSoftDot() {
  constexpr int kSide = 64;
  Image img(kSide, kSide, {255, 255, 255, 0});
  for (int y = 0; y < kSide; ++y)
    for (int x = 0; x < kSide; ++x) {
      glm::vec2 d = (glm::vec2(x, y) + 0.5f) / (kSide * 0.5f) - 1.0f;
      float a = std::clamp(1.0f - glm::length(d), 0.0f, 1.0f);
      img.setPixel(x, y, {255, 255, 255, toByte(a * a * (3.0f - 2.0f * a))});
    }
  auto t = std::make_shared<Texture>("soft-dot", std::move(img));
  t->setWrap(TextureWrap::Clamp);
  return t;
}

bool blendedMaterial(const Material& m) {
  return m.transparent() || m.shader() == ShaderKind::Sprite || m.shader() == ShaderKind::Transparent;
}

const Material& fallbackMaterial() {
  static const Material plain("Default-Material");  // immutable: only read
  return plain;
}

}  // namespace

struct GlSceneRenderer::Look {
  GLuint texture = 0, bump = 0;
  Color color{1.0f};
  glm::vec4 st{1, 1, 0, 0};
  glm::mat2 rotation{1.0f};
  bool lit = true, blended = false;
  int cull = kCullBack;
  float rim = 0.0f, outline = 0.0f;
  Color outlineColor{0.0f};
};

std::unique_ptr<GlSceneRenderer> GlSceneRenderer::create(GlTextureCache& textures, GlMeshCache& meshes,
                                                         std::string& error) {
  std::unique_ptr<GlSceneRenderer> r(new GlSceneRenderer(textures, meshes));
  struct Variant {
    std::unique_ptr<GlProgram>* slot;
    const char* name;
    const char* defines;
  };
  for (Variant v : {Variant{&r->unlit_, "unlit", ""}, Variant{&r->toon_, "toon", "#define LIT\n"},
                    Variant{&r->bumped_, "toon with a normal map", "#define LIT\n#define BUMP\n"},
                    Variant{&r->outline_, "outline", "#define OUTLINE\n"}}) {
    *v.slot = GlProgram::build(v.name, gl_shaders::kSceneVertex, gl_shaders::kSceneFragment, error, v.defines);
    if (!*v.slot) return nullptr;
    (*v.slot)->use();
    (*v.slot)->set("uMainTex", 0);
    (*v.slot)->set("uBumpMap", 1);
  }
  r->sky_ = GlProgram::build("sky", gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, error);
  if (!r->sky_) return nullptr;
  glGenVertexArrays(1, &r->skyVao_);
  r->softDot_ = makeSoftDot();
  return r;
}

void GlSceneRenderer::drawSky(Color horizon, Color top, bool behind) {
  use(*sky_);
  sky_->set("uHorizon", glm::vec3(horizon));
  sky_->set("uTop", glm::vec3(top));
  if (behind) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glDepthMask(GL_FALSE);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glBindVertexArray(skyVao_);
  glDrawArrays(GL_TRIANGLES, 0, 3);
  glBindVertexArray(0);
}

void GlSceneRenderer::beginPass(const RenderSystem& system, const Camera& camera, glm::ivec2 viewport) {
  current_ = nullptr;
  viewProj_ = camera.viewProjection();
  eye_ = camera.transform().position();
  right_ = camera.transform().right();
  up_ = camera.transform().up();
  viewport_ = glm::max(glm::vec2(viewport), glm::vec2(1.0f));
  // Frustum planes from the clip matrix (Gribb and Hartmann), for culling whole renderers.
  glm::mat4 m = glm::transpose(viewProj_);
  planes_[0] = m[3] + m[0];
  planes_[1] = m[3] - m[0];
  planes_[2] = m[3] + m[1];
  planes_[3] = m[3] - m[1];
  planes_[4] = m[3] + m[2];
  planes_[5] = m[3] - m[2];
  for (auto& p : planes_) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);

  std::vector<Light*> lights = system.activeLights();
  std::stable_sort(lights.begin(), lights.end(), [](const Light* a, const Light* b) {
    return (a->type() == LightType::Directional) > (b->type() == LightType::Directional);
  });
  int n = std::min<int>(static_cast<int>(lights.size()), gl_shaders::kMaxLights);
  glm::vec4 pos[gl_shaders::kMaxLights], dir[gl_shaders::kMaxLights], col[gl_shaders::kMaxLights];
  glm::vec2 cone[gl_shaders::kMaxLights];
  for (int i = 0; i < n; ++i) {
    const Light& l = *lights[static_cast<size_t>(i)];
    float type = l.type() == LightType::Directional ? 0.0f : l.type() == LightType::Point ? 1.0f : 2.0f;
    pos[i] = glm::vec4(l.position(), type);
    dir[i] = glm::vec4(l.direction(), l.range());
    col[i] = glm::vec4(glm::vec3(l.color()) * l.intensity(), 0.0f);
    float half = glm::radians(l.spotAngle() * 0.5f);
    cone[i] = {std::cos(half), std::cos(half * 0.8f)};
  }
  for (GlProgram* p : {unlit_.get(), toon_.get(), bumped_.get(), outline_.get()}) {
    use(*p);
    p->set("uViewProj", viewProj_);
    p->set("uEye", eye_);
    p->set("uViewport", viewport_);
    p->set("uAmbient", glm::vec3(system.settings().ambientColor));
    p->set("uLightCount", n);
    if (n > 0) {
      glUniform4fv(p->location("uLightPos"), n, &pos[0].x);
      glUniform4fv(p->location("uLightDir"), n, &dir[0].x);
      glUniform4fv(p->location("uLightColor"), n, &col[0].x);
      glUniform2fv(p->location("uLightCone"), n, &cone[0].x);
    }
  }
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(GL_CW);  // our meshes wind clockwise on screen
}

GlSceneRenderer::Look GlSceneRenderer::lookOf(const Material& m, const PropertyBlock& block) const {
  Look k;
  k.texture = textures_.get(m.mainTexture());
  if (const auto& bump = m.texture("_BumpMap")) k.bump = textures_.get(bump);
  k.color = block.resolvedColor(m, Material::kColor);
  k.st = block.resolvedTextureST(m, Material::kMainTex);
  glm::mat4 rot = m.getMatrix("_TextureRotation");
  k.rotation = glm::mat2(glm::vec2(rot[0]), glm::vec2(rot[1]));
  k.lit = m.shader() == ShaderKind::Toon;
  k.blended = blendedMaterial(m);
  k.cull = m.cull() == CullMode::Back ? kCullBack : m.cull() == CullMode::Front ? kCullFront : kCullOff;
  if (k.lit && !k.blended) {
    k.rim = block.resolvedFloat(m, "_Rim", 0.22f);
    // About a pixel and a half at 720 lines, growing with the window so it keeps its look.
    k.outline = block.resolvedFloat(m, "_OutlineWidth", 1.4f) * std::clamp(viewport_.y / 720.0f, 0.6f, 2.5f);
    Color base = k.color;
    if (const auto& t = m.mainTexture()) base *= t->averageColor();
    // A deeper shade of the surface's own colour: softer than black lines.
    Color fallback(glm::mix(glm::vec3(base) * 0.35f, glm::vec3(0.22f, 0.12f, 0.2f), 0.35f), 1.0f);
    k.outlineColor = block.resolvedColor(m, "_OutlineColor", fallback);
  }
  return k;
}

void GlSceneRenderer::setBlend(bool blended) {
  if (blended) {
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glDepthMask(GL_FALSE);
  } else {
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
  }
}

void GlSceneRenderer::setCull(int mode, bool mirrored) {
  if (mode == kCullOff) {
    glDisable(GL_CULL_FACE);
    return;
  }
  glEnable(GL_CULL_FACE);
  // A mirrored object (negative scale) turns its triangles' winding around.
  bool back = (mode == kCullBack) != mirrored;
  glCullFace(back ? GL_BACK : GL_FRONT);
}

void GlSceneRenderer::use(GlProgram& p) {
  if (current_ == &p) return;
  p.use();
  current_ = &p;
}

GlProgram& GlSceneRenderer::programFor(const Look& k) {
  if (!k.lit) return *unlit_;
  return k.bump ? *bumped_ : *toon_;
}

void GlSceneRenderer::apply(const Look& k, const glm::mat4& model, bool mirrored) {
  GlProgram& p = programFor(k);
  use(p);
  p.set("uModel", model);
  p.set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(model))));
  p.set("uColor", glm::vec4(k.color));
  p.set("uUvST", k.st);
  p.set("uUvRotation", k.rotation);
  if (k.lit) p.set("uRim", k.rim);
  glActiveTexture(GL_TEXTURE1);
  glBindTexture(GL_TEXTURE_2D, k.bump ? k.bump : textures_.flatNormal());
  glActiveTexture(GL_TEXTURE0);
  glBindTexture(GL_TEXTURE_2D, k.texture);
  setBlend(k.blended);
  setCull(k.cull, mirrored);
}

bool GlSceneRenderer::outsideView(const Renderer& r) const {
  Bounds b = r.worldBounds();
  float radius = glm::length(b.extents);
  for (const glm::vec4& p : planes_)
    if (glm::dot(glm::vec3(p), b.center) + p.w < -radius) return true;
  return false;
}

void GlSceneRenderer::draw(const Renderer& r) {
  switch (r.kind()) {
    case RendererKind::Sprite: drawSprite(r); return;
    case RendererKind::Particles: drawParticles(r); return;
    case RendererKind::Mesh: {
      const auto& mr = static_cast<const MeshRenderer&>(r);
      if (outsideView(r)) {
        ++stats_.culled;
        return;
      }
      const GlMesh* gl = meshes_.get(mr.sharedMesh());
      if (!gl) return;
      std::vector<uint32_t> starts, counts;
      for (const SubMesh& s : mr.sharedMesh()->subMeshes()) {
        starts.push_back(s.indexStart);
        counts.push_back(s.indexCount);
      }
      drawMesh(r, *gl, starts, counts);
      return;
    }
    case RendererKind::SkinnedMesh: {
      const auto& sr = static_cast<const SkinnedMeshRenderer&>(r);
      if (!sr.sharedMesh()) return;
      sr.bakeMesh(baked_);
      const GlMesh* gl = meshes_.deformed(r, sr.sharedMesh(), baked_);
      if (!gl) return;
      std::vector<uint32_t> starts, counts;
      for (const SubMesh& s : sr.sharedMesh()->subMeshes()) {
        starts.push_back(s.indexStart);
        counts.push_back(s.indexCount);
      }
      drawMesh(r, *gl, starts, counts);
      return;
    }
  }
}

void GlSceneRenderer::drawMesh(const Renderer& r, const GlMesh& gl, const std::vector<uint32_t>& starts,
                               const std::vector<uint32_t>& counts) {
  glm::mat4 model = r.transform().localToWorld();
  bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
  glBindVertexArray(gl.vao);
  for (size_t i = 0; i < starts.size(); ++i) {
    const Material* m = r.materialCount() == 0 ? &fallbackMaterial() : r.sharedMaterial(i).get();
    if (!m || counts[i] == 0) continue;  // a sub-mesh without a material is not drawn
    Look k = lookOf(*m, r.propertyBlock());
    apply(k, model, mirrored);
    auto* offset = reinterpret_cast<void*>(static_cast<uintptr_t>(starts[i]) * sizeof(uint32_t));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(counts[i]), GL_UNSIGNED_INT, offset);
    ++stats_.drawCalls;
    stats_.triangles += counts[i] / 3;
    if (k.outline > 0.0f && k.outlineColor.a > 0.0f) {
      // The inverted hull: back faces pushed out, so a rim of them shows around the silhouette.
      use(*outline_);
      outline_->set("uModel", model);
      outline_->set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(model))));
      outline_->set("uOutlineWidth", k.outline);
      outline_->set("uOutlineColor", glm::vec4(k.outlineColor));
      setCull(kCullFront, mirrored);
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(counts[i]), GL_UNSIGNED_INT, offset);
      ++stats_.drawCalls;
    }
  }
  glBindVertexArray(0);
}

void GlSceneRenderer::drawSprite(const Renderer& r) {
  const auto& sr = static_cast<const SpriteRenderer&>(r);
  if (!sr.sprite()) return;
  const Material& m = sr.sharedMaterial() ? *sr.sharedMaterial() : fallbackMaterial();
  Look k;
  k.texture = textures_.get(sr.sprite()->texture);
  k.color = sr.color() * r.propertyBlock().resolvedColor(m, Material::kColor);
  k.lit = false;
  k.blended = true;
  k.cull = kCullOff;
  glm::mat4 model = r.transform().localToWorld();
  auto c = sr.corners();
  quads_.clear();
  for (int i : {0, 2, 1, 0, 3, 2})
    quads_.push_back({c[static_cast<size_t>(i)].position, {0, 0, -1}, c[static_cast<size_t>(i)].uv, Rgba8(255)});
  apply(k, model, false);
  meshes_.stream(quads_);
  glDrawArrays(GL_TRIANGLES, 0, 6);
  glBindVertexArray(0);
  ++stats_.drawCalls;
  stats_.triangles += 2;
}

void GlSceneRenderer::drawParticles(const Renderer& r) {
  const auto& e = static_cast<const ParticleEmitter&>(r);
  if (e.particles().empty()) return;
  const Material& m = e.sharedMaterial() ? *e.sharedMaterial() : fallbackMaterial();
  Look k = lookOf(m, r.propertyBlock());
  if (!m.mainTexture()) k.texture = textures_.get(softDot_);
  k.lit = false;
  k.blended = true;
  k.cull = kCullOff;
  k.outline = 0.0f;
  static constexpr glm::vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  quads_.clear();
  for (const Particle& p : e.particles()) {
    glm::vec3 c = e.worldPosition(p);
    glm::vec3 dx = right_ * (p.size * 0.5f), dy = up_ * (p.size * 0.5f);
    glm::vec3 corner[4] = {c - dx - dy, c + dx - dy, c + dx + dy, c - dx + dy};
    Rgba8 col = toRgba8(p.color);
    for (int i : {0, 2, 1, 0, 3, 2}) quads_.push_back({corner[i], -glm::cross(right_, up_), kUv[i], col});
  }
  apply(k, glm::mat4(1.0f), false);
  meshes_.stream(quads_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads_.size()));
  glBindVertexArray(0);
  ++stats_.drawCalls;
  stats_.triangles += quads_.size() / 3;
}

}  // namespace qv
