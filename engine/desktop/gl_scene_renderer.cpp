// The 3D part of a frame.
#include "engine/desktop/gl_scene_renderer.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>

#include "engine/core/game_object.h"
#include "engine/desktop/gl_shaders.h"
#include "engine/desktop/settled_layer.h"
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
constexpr size_t kMax = static_cast<size_t>(gl_shaders::kMaxLights);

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

// A variant's key: feature bits, then the numbers of directional and of point and spot lights it lights.
unsigned keyOf(unsigned features, size_t directional, size_t positional) {
  return features | static_cast<unsigned>(std::min(directional, kMax)) << 8 |
         static_cast<unsigned>(std::min(positional, kMax)) << 12;
}

std::string definesFor(unsigned key) {
  std::string d;
  if (key & 1) d += "#define TEX\n";
  if (key & 2) d += "#define LIT\n";
  if (key & 8) d += "#define BUMP\n";
  if (key & 16) d += "#define OUTLINE\n";
  d += "#define DIRS " + std::to_string((key >> 8) & 0xF) + "\n";
  d += "#define POSITIONALS " + std::to_string((key >> 12) & 0xF) + "\n";
  return d;
}

uint64_t mixFloats(uint64_t h, const float* v, size_t n) {
  for (size_t i = 0; i < n; ++i) h = mixHash(h, std::bit_cast<uint32_t>(v[i]));
  return h;
}

uint64_t mixPointer(uint64_t h, const void* p) { return mixHash(h, std::bit_cast<uintptr_t>(p)); }

}  // namespace

struct GlSceneRenderer::Look {
  GLuint texture = 0, bump = 0;
  Color color{1.0f};
  glm::vec4 st{1, 1, 0, 0};
  glm::mat2 rotation{1.0f};
  bool textured = false, lit = true, blended = false;
  int cull = kCullBack;
  float rim = 0.0f, outline = 0.0f;
  bool outlineAsked = false;  // the material sets its own width
  Color outlineColor{0.0f};
};

std::unique_ptr<GlSceneRenderer> GlSceneRenderer::create(GlTextureCache& textures, GlMeshCache& meshes,
                                                         std::string& error) {
  std::unique_ptr<GlSceneRenderer> r(new GlSceneRenderer(textures, meshes));
  // The variants nearly every scene draws with, built now so the first frames do not stall on them.
  for (unsigned f : {keyOf(kTex, 0, 0), keyOf(kLit | kTex, 1, 0), keyOf(kOutline, 0, 0)})
    if (!r->variant(f)) {
      error = r->buildError_;
      return nullptr;
    }
  r->sky_ = GlProgram::build("sky", gl_shaders::kSkyVertex, gl_shaders::kSkyFragment, error);
  if (!r->sky_) return nullptr;
  glGenVertexArrays(1, &r->skyVao_);
  r->softDot_ = makeSoftDot();
  return r;
}

GlProgram* GlSceneRenderer::variant(unsigned features) {
  auto it = variants_.find(features);
  if (it != variants_.end()) return it->second.program.get();
  std::string error;
  auto p = GlProgram::build("scene", gl_shaders::kSceneVertex, gl_shaders::kSceneFragment, error, definesFor(features));
  if (!p) {
    buildError_ = error;
    return nullptr;
  }
  p->use();
  p->set("uMainTex", 0);
  p->set("uBumpMap", 1);
  current_ = p.get();
  GlProgram* raw = p.get();
  variants_[features].program = std::move(p);
  stats_.programs = variants_.size();
  return raw;
}

void GlSceneRenderer::resetStats() {
  stats_ = {};
  upsideDown_ = false;
  stats_.programs = variants_.size();
  current_ = nullptr;
}

void GlSceneRenderer::use(GlProgram& p) {
  if (current_ == &p) return;
  p.use();
  current_ = &p;
}

void GlSceneRenderer::drawSky(Color horizon, Color top, bool behind) {
  use(*sky_);
  sky_->set("uFlipY", upsideDown_ ? -1.0f : 1.0f);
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

glm::mat4 GlSceneRenderer::flipped(const glm::mat4& viewProjection) const {
  if (!upsideDown_) return viewProjection;
  glm::mat4 flip(1.0f);
  flip[1][1] = -1.0f;
  return flip * viewProjection;
}

void GlSceneRenderer::beginPass(const RenderSystem& system, const Camera& camera, glm::ivec2 viewport,
                                bool upsideDown) {
  ++pass_;
  current_ = nullptr;
  upsideDown_ = upsideDown;
  viewProj_ = flipped(camera.viewProjection());
  eye_ = camera.transform().position();
  right_ = camera.transform().right();
  up_ = camera.transform().up();
  viewport_ = glm::max(glm::vec2(viewport), glm::vec2(1.0f));
  ambient_ = glm::vec3(system.settings().ambientColor);
  // Frustum planes from the clip matrix (Gribb and Hartmann), for culling whole renderers.
  glm::mat4 m = glm::transpose(viewProj_);
  planes_[0] = m[3] + m[0];
  planes_[1] = m[3] - m[0];
  planes_[2] = m[3] + m[1];
  planes_[3] = m[3] - m[1];
  planes_[4] = m[3] + m[2];
  planes_[5] = m[3] - m[2];
  for (auto& p : planes_) p /= std::max(glm::length(glm::vec3(p)), 1e-12f);
  directional_.clear();
  positional_.clear();
  for (const Light* l : system.activeLights())
    (l->type() == LightType::Directional ? directional_ : positional_).push_back(l);
  if (directional_.size() > kMax) directional_.resize(kMax);
  uint64_t h = mixFloats(0, &viewProj_[0][0], 16);
  h = mixFloats(h, &eye_.x, 3);
  h = mixFloats(h, &viewport_.x, 2);
  h = mixFloats(h, &ambient_.x, 3);
  h = mixHash(h, outlinesEverywhere_ ? 1 : 2);
  for (const Light* l : system.activeLights()) {
    glm::vec3 pos = l->position(), dir = l->direction();
    Color c = l->color();
    float more[3] = {l->intensity(), l->range(), l->spotAngle()};
    h = mixHash(h, static_cast<uint64_t>(l->type()) + 1);
    h = mixFloats(mixFloats(mixFloats(mixFloats(h, &pos.x, 3), &dir.x, 3), &c.r, 4), more, 3);
  }
  passSignature_ = h;
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glFrontFace(upsideDown ? GL_CCW : GL_CW);  // our meshes wind clockwise on screen; reversed rows turn that around
}

void GlSceneRenderer::uploadPass(GlProgram& p) {
  p.set("uViewProj", viewProj_);
  p.set("uEye", eye_);
  p.set("uViewport", viewport_);
  p.set("uFlipY", upsideDown_ ? -1.0f : 1.0f);
  p.set("uAmbient", ambient_);
  glm::vec4 dir[kMax], col[kMax];
  size_t n = directional_.size();
  for (size_t i = 0; i < n; ++i) {
    dir[i] = glm::vec4(directional_[i]->direction(), 0.0f);
    col[i] = glm::vec4(glm::vec3(directional_[i]->color()) * directional_[i]->intensity(), 0.0f);
  }
  if (n > 0) {
    glUniform4fv(p.location("uDir"), static_cast<GLsizei>(n), &dir[0].x);
    glUniform4fv(p.location("uDirColor"), static_cast<GLsizei>(n), &col[0].x);
  }
}

void GlSceneRenderer::uploadPositional(GlProgram& p, const std::vector<const Light*>& lights) {
  glm::vec4 pos[kMax], dir[kMax], col[kMax];
  glm::vec2 cone[kMax];
  size_t n = std::min(lights.size(), kMax);
  for (size_t i = 0; i < n; ++i) {
    const Light& l = *lights[i];
    pos[i] = glm::vec4(l.position(), l.type() == LightType::Spot ? 2.0f : 1.0f);
    dir[i] = glm::vec4(l.direction(), 1.0f / (l.range() * l.range()));
    col[i] = glm::vec4(glm::vec3(l.color()) * l.intensity(), 0.0f);
    // The cone's 0..1 ramp from the rim to 80% of its half angle, as cos(angle) * scale + offset.
    float half = glm::radians(l.spotAngle() * 0.5f);
    float outer = std::cos(half), inner = std::cos(half * 0.8f);
    float scale = 1.0f / std::max(inner - outer, 1e-4f);
    cone[i] = {scale, -outer * scale};
  }
  if (n == 0) return;
  glUniform4fv(p.location("uPos"), static_cast<GLsizei>(n), &pos[0].x);
  glUniform4fv(p.location("uPosDir"), static_cast<GLsizei>(n), &dir[0].x);
  glUniform4fv(p.location("uPosColor"), static_cast<GLsizei>(n), &col[0].x);
  glUniform2fv(p.location("uPosCone"), static_cast<GLsizei>(n), &cone[0].x);
}

GlProgram& GlSceneRenderer::prepare(unsigned features, const std::vector<const Light*>& positional) {
  bool lit = features & (kLit | kBump);
  unsigned key = keyOf(features, lit ? directional_.size() : 0, lit ? positional.size() : 0);
  GlProgram* p = variant(key);
  if (!p) p = variant(key = keyOf(features & kTex, 0, 0));  // one that will not build: drawn unlit, not lost
  if (!p) p = variants_.begin()->second.program.get();
  Variant& v = variants_[key];
  use(*p);
  if (v.pass != pass_) {
    uploadPass(*p);
    v.pass = pass_;
  }
  // The lights in reach differ from one object to the next; there are few of them.
  if (lit && !positional.empty()) uploadPositional(*p, positional);
  return *p;
}

std::vector<const Light*> GlSceneRenderer::lightsReaching(const Renderer& r) const {
  std::vector<const Light*> out;
  if (positional_.empty()) return out;
  Bounds b = r.worldBounds();
  float radius = glm::length(b.extents);
  for (const Light* l : positional_)
    if (glm::distance(l->position(), b.center) < l->range() + radius) out.push_back(l);
  return out;
}

GlSceneRenderer::Look GlSceneRenderer::lookOf(const Material& m, const PropertyBlock& block) const {
  Look k;
  k.textured = m.mainTexture() != nullptr;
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
    k.outlineAsked = m.hasFloat("_OutlineWidth") || block.getFloat("_OutlineWidth").has_value();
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

uint64_t GlSceneRenderer::poseOf(const SkinnedMeshRenderer& r) {
  // What a skinned mesh's deformation depends on: its weights and, with bones, where they are relative to it.
  uint64_t h = r.weightsRevision() * 0x9E3779B97F4A7C15ull;
  if (r.sharedMesh() && r.sharedMesh()->skinned())
    for (const glm::mat4& m : r.boneMatrices())
      for (int c = 0; c < 4; ++c)
        for (int k = 0; k < 4; ++k) {
          uint32_t bits;
          std::memcpy(&bits, &m[c][k], sizeof bits);
          h = (h ^ bits) * 0x100000001B3ull;
        }
  return h;
}

float GlSceneRenderer::bandSharpness(const Renderer& r) const {
  // N.L runs from 1 to 0 across about a radius of a rounded object: over that many pixels on screen.
  Bounds b = r.worldBounds();
  float radius = std::max(glm::length(b.extents), 1e-4f);
  glm::vec4 c = viewProj_ * glm::vec4(b.center, 1.0f);
  float depth = std::max(c.w, 1e-3f);
  float pixels = radius * std::abs(viewProj_[1][1]) * viewport_.y * 0.5f / depth;  // upside down or not
  return std::clamp(pixels / 1.5f, 4.0f, 400.0f);
}

GlProgram& GlSceneRenderer::apply(const Look& k, const glm::mat4& model, bool mirrored,
                                  const std::vector<const Light*>& positional) {
  // Lit surfaces without a texture sample the plain white one (the same colour) with the textured program:
  // llvmpipe generates code for every program and every kind of sampling it meets, which was a third of a cold
  // start's first frame, and the lit shading dwarfs one more texture read (the room ran as fast). Unlit ones
  // keep their own program: for them the read was about a twentieth of the room's frame.
  unsigned features = (k.textured || k.lit ? kTex : 0u) | (k.lit ? kLit : 0u) | (k.lit && k.bump ? kBump : 0u);
  GlProgram& p = prepare(features, k.lit ? positional : noLights_);
  p.set("uModel", model);
  p.set("uNormalMatrix", glm::mat3(glm::transpose(glm::inverse(model))));
  p.set("uColor", glm::vec4(k.color));
  p.set("uUvST", k.st);
  p.set("uUvRotation", k.rotation);
  if (k.lit) {
    p.set("uRim", k.rim);
    p.set("uBandSharpness", sharpness_);
  }
  if (k.bump) {
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, k.bump);
    glActiveTexture(GL_TEXTURE0);
  }
  glBindTexture(GL_TEXTURE_2D, k.texture);
  setBlend(k.blended);
  setCull(k.cull, mirrored);
  return p;
}

uint64_t GlSceneRenderer::signature(const Renderer& r) const {
  std::shared_ptr<Mesh> mesh;
  // The object's id, not only the renderer's address: a new renderer may take the address of an old one.
  uint64_t h = mixHash(mixHash(0, static_cast<uint64_t>(r.kind()) + 1), r.gameObject().id());
  if (r.kind() == RendererKind::Mesh) {
    mesh = static_cast<const MeshRenderer&>(r).sharedMesh();
  } else if (r.kind() == RendererKind::SkinnedMesh) {
    const auto& sr = static_cast<const SkinnedMeshRenderer&>(r);
    mesh = sr.sharedMesh();
    h = mixHash(h, poseOf(sr));
  } else {
    return 0;
  }
  if (!mesh) return 0;
  h = mixHash(mixPointer(h, mesh.get()), mesh->revision());
  glm::mat4 model = r.transform().localToWorld();
  h = mixFloats(h, &model[0][0], 16);
  h = mixHash(h, r.propertyBlock().revision());
  for (const std::shared_ptr<Material>& m : r.sharedMaterials()) {
    if (!m) {
      h = mixHash(h, 7);
      continue;
    }
    h = mixHash(mixPointer(h, m.get()), m->revision());
    for (const auto& [name, slot] : m->textures()) {
      if (!slot.texture) continue;
      if (textures_.isTarget(slot.texture.get())) return 0;
      h = mixHash(mixPointer(h, slot.texture.get()), slot.texture->revision());
    }
  }
  return h == 0 ? 1 : h;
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
      const GlMesh* gl = meshes_.deformed(r, sr.sharedMesh(), poseOf(sr), [&sr](DeformedVertices& v) { sr.bakeMesh(v); });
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
  glm::mat3 normals = glm::mat3(glm::transpose(glm::inverse(model)));
  bool mirrored = glm::determinant(glm::mat3(model)) < 0.0f;
  std::vector<const Light*> reaching = lightsReaching(r);
  sharpness_ = bandSharpness(r);
  // Flat things (floors, rugs, walls, cards) show no silhouette worth a line, and their hulls are the largest
  // on screen: by default only solid shapes are outlined.
  glm::vec3 size = r.localBounds().size() * glm::abs(glm::vec3(glm::length(model[0]), glm::length(model[1]),
                                                                 glm::length(model[2])));
  bool solid = std::min({size.x, size.y, size.z}) > 0.05f * std::max({size.x, size.y, size.z});
  glBindVertexArray(gl.vao);
  for (size_t i = 0; i < starts.size(); ++i) {
    const Material* m = r.materialCount() == 0 ? &fallbackMaterial() : r.sharedMaterial(i).get();
    if (!m || counts[i] == 0) continue;  // a sub-mesh without a material is not drawn
    if (showsNothing(*m, r.propertyBlock())) continue;  // blended and wholly clear: its triangles cost for nothing
    Look k = lookOf(*m, r.propertyBlock());
    apply(k, model, mirrored, reaching);
    auto* offset = reinterpret_cast<void*>(static_cast<uintptr_t>(starts[i]) * sizeof(uint32_t));
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(counts[i]), GL_UNSIGNED_INT, offset);
    ++stats_.drawCalls;
    stats_.triangles += counts[i] / 3;
    if (k.outline > 0.0f && k.outlineColor.a > 0.0f && ((solid && outlinesEverywhere_) || k.outlineAsked)) {
      // The inverted hull: back faces pushed out, so a rim of them shows around the silhouette.
      GlProgram& o = prepare(kOutline, noLights_);
      o.set("uModel", model);
      o.set("uNormalMatrix", normals);
      o.set("uOutlineWidth", k.outline);
      o.set("uOutlineColor", glm::vec4(k.outlineColor));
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
  k.textured = sr.sprite()->texture != nullptr;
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
  apply(k, model, false, noLights_);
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
  k.textured = true;
  k.lit = false;
  k.blended = true;
  k.cull = kCullOff;
  k.outline = 0.0f;
  static constexpr glm::vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  quads_.clear();
  const glm::vec3 facing = -glm::cross(right_, up_);
  for (const Particle& p : e.particles()) {
    glm::vec3 c = e.worldPosition(p);
    glm::vec3 dx = right_ * (p.size * 0.5f), dy = up_ * (p.size * 0.5f);
    glm::vec3 corner[4] = {c - dx - dy, c + dx - dy, c + dx + dy, c - dx + dy};
    Rgba8 col = toRgba8(p.color);
    for (int i : {0, 2, 1, 0, 3, 2}) quads_.push_back({corner[i], facing, kUv[i], col});
  }
  apply(k, glm::mat4(1.0f), false, noLights_);
  meshes_.stream(quads_);
  glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(quads_.size()));
  glBindVertexArray(0);
  ++stats_.drawCalls;
  stats_.triangles += quads_.size() / 3;
}

}  // namespace qv
