// The headless backend: the software raster of every camera's view, on demand.
#include "engine/render/headless_render_backend.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/light.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/particle_emitter.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"

namespace qv {

// Draws camera views in software into images in memory. A frame starts with a new screen image;
// for each camera the backend picks the screen or the target texture's picture, clears it as asked
// and sends the visible renderers down the mesh, sprite or particle path, which all end in
// clip-space triangles for raster_. Pass carries what stays the same for one camera's draws.
// current_ follows the picture drawn last, and readPixels copies from it, so its result depends on
// when it is called.
struct HeadlessRenderBackend::Pass {
  const Camera& camera;
  glm::mat4 viewProjection;
  std::vector<Light*> lights;
  Color ambient;
};

namespace {

bool blended(const Material& m) {
  return m.transparent() || m.shader() == ShaderKind::Sprite || m.shader() == ShaderKind::Transparent;
}

const Material& fallbackMaterial() {
  static const Material plain("Default-Material");  // immutable: read only
  return plain;
}

}  // namespace

void HeadlessRenderBackend::beginFrame(const RenderSystem& system) {
  glm::ivec2 s = system.screenSize();
  screen_ = Image(s.x, s.y, {0, 0, 0, 255});
  current_ = &screen_;
}

// After the frame readPixels sees the screen again, even if the last camera drew into a texture.
void HeadlessRenderBackend::endFrame(const RenderSystem&) { current_ = &screen_; }

void HeadlessRenderBackend::drawCamera(const RenderSystem& system, const Camera& camera) {
  const auto& target = camera.targetTexture();
  Image* picture = &screen_;
  if (target) {
    // Starts from the texture's present picture, so whatever the camera neither clears nor covers
    // is still there when storePicture writes it back.
    targetPicture_ = target->pixels();
    picture = &targetPicture_;
  }
  raster_.begin(*picture, camera.pixelRect());
  switch (camera.clearFlags()) {
    case CameraClear::Skybox: raster_.clearGradient(system.settings().skyHorizon, system.settings().skyTop); break;
    case CameraClear::SolidColor: raster_.clearColor(camera.backgroundColor()); break;
    case CameraClear::DepthOnly:
    case CameraClear::Nothing: break;
  }
  // DepthOnly keeps the colours but resets depth, so this camera's objects are not hidden by those
  // of an earlier one.
  if (camera.clearFlags() != CameraClear::Nothing) raster_.clearDepth();
  Pass pass{camera, camera.viewProjection(), system.activeLights(), system.settings().ambientColor};
  for (Renderer* r : system.visibleRenderers(camera)) drawRenderer(pass, *r);
  if (target) target->storePicture(*picture);
  // targetPicture_ is a member, so this pointer outlives the call; the next camera with a texture
  // overwrites the picture.
  current_ = picture;
}

Image HeadlessRenderBackend::readPixels(const PixelRect& rect) {
  if (rect.empty() || rect.width > Image::kMaxSide || rect.height > Image::kMaxSide) return {};
  Image out(rect.width, rect.height, {0, 0, 0, 255});
  // Moves the picture so that the rectangle's corner lands on the output's origin: a rectangle at
  // (10, 20) blits at (-10, -20).
  out.blit(*current_, -rect.x, -rect.y);
  return out;
}

void HeadlessRenderBackend::drawRenderer(const Pass& pass, const Renderer& r) {
  switch (r.kind()) {
    case RendererKind::Sprite: drawSprite(pass, r); return;
    case RendererKind::Particles: drawParticles(pass, r); return;
    case RendererKind::Mesh:
    case RendererKind::SkinnedMesh: break;
  }
  // Must live to the end of the method, because for skinned meshes s points into it while the
  // submeshes are drawn.
  DeformedVertices baked;
  const Mesh* mesh = nullptr;
  Surface s{};
  if (r.kind() == RendererKind::Mesh) {
    mesh = static_cast<const MeshRenderer&>(r).sharedMesh().get();
    if (mesh) s = {&mesh->positions(), &mesh->normals(), &mesh->uvs(), &mesh->colors()};
  } else {
    const auto& skinned = static_cast<const SkinnedMeshRenderer&>(r);
    mesh = skinned.sharedMesh().get();
    if (mesh) {
      skinned.bakeMesh(baked);
      // Only positions and normals come from the bake; texture coordinates and colours are still
      // the shared mesh's own.
      s = {&baked.positions, &baked.normals, &mesh->uvs(), &mesh->colors()};
    }
  }
  // drawSurface looks up positions by index without a bounds check, so a mesh with any validation
  // message is left out.
  if (!mesh || !mesh->validate().empty()) return;
  const auto& subs = mesh->subMeshes();
  for (size_t i = 0; i < subs.size(); ++i) {
    // The fallback is for a renderer with no material slots at all; a slot that exists but is
    // empty draws nothing.
    const Material* m = r.materialCount() == 0 ? &fallbackMaterial() : r.sharedMaterial(i).get();
    if (!m || showsNothing(*m, r.propertyBlock())) continue;  // no material, or blended and wholly clear
    drawSurface(pass, r, s, mesh->indices(), subs[i].indexStart, subs[i].indexCount, *m);
  }
}

SoftwareRasterizer::Shading HeadlessRenderBackend::shadingFor(const Material& m, const PropertyBlock& block) {
  SoftwareRasterizer::Shading sh;
  sh.texture = m.mainTexture().get();
  glm::mat4 rot = m.getMatrix("_TextureRotation");
  sh.uvRotation = glm::mat2(glm::vec2(rot[0]), glm::vec2(rot[1]));
  sh.uvST = block.resolvedTextureST(m, Material::kMainTex);
  sh.cull = m.cull();
  sh.blend = blended(m);
  return sh;
}

Color HeadlessRenderBackend::light(const Pass& pass, const Material& m, glm::vec3 position, glm::vec3 normal) const {
  // Only the toon shader is lit. White leaves the tint unchanged for the others.
  if (m.shader() != ShaderKind::Toon) return colors::white;
  glm::vec3 sum(pass.ambient);
  for (const Light* l : pass.lights) {
    bool directional = l->type() == LightType::Directional;
    glm::vec3 toLight = directional ? -l->direction() : l->position() - position;
    float len = glm::length(toLight);
    // A point light sitting on the vertex has no direction, and dividing by its length would give
    // NaN.
    if (len < 1e-6f) continue;
    float ndl = glm::dot(normal, toLight / len);
    // Two toon bands over the ambient; the lit band shows the surface's own colour and no more.
    float band = ndl > 0.4f ? 0.65f : (ndl > 0.0f ? 0.3f : 0.0f);
    sum += glm::vec3(l->color()) * l->attenuation(position) * band;
  }
  // With ambient 0.2, one white light at full strength gives 0.2 + 0.65 = 0.85, and a second would
  // give 1.5, cut to 1. Alpha stays 1 so that light never changes transparency.
  return Color(glm::min(sum, glm::vec3(1.0f)), 1.0f);
}

void HeadlessRenderBackend::drawSurface(const Pass& pass, const Renderer& r, const Surface& s,
                                        const std::vector<uint32_t>& indices, uint32_t start, uint32_t count,
                                        const Material& m) {
  glm::mat4 model = r.transform().localToWorld();
  // The inverse transpose keeps normals perpendicular to the surface under uneven scale, where the
  // model matrix itself would tilt them.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(model)));
  const PropertyBlock& block = r.propertyBlock();
  Color tint = block.resolvedColor(m, Material::kColor);
  SoftwareRasterizer::Shading sh = shadingFor(m, block);
  auto vertex = [&](uint32_t i) {
    glm::vec3 world(model * glm::vec4((*s.positions)[i], 1.0f));
    // Vertex data may be shorter than the positions: a missing normal points up, a missing colour
    // leaves the tint alone, and missing texture coordinates are zero.
    glm::vec3 n = s.normals->size() > i ? glm::normalize(normalMatrix * (*s.normals)[i]) : glm::vec3(0, 1, 0);
    Color c = tint * light(pass, m, world, n);
    if (s.colors->size() > i) c *= (*s.colors)[i];
    glm::vec2 uv = s.uvs->size() > i ? (*s.uvs)[i] : glm::vec2(0.0f);
    return SoftwareRasterizer::Vertex{pass.viewProjection * glm::vec4(world, 1.0f), uv, c};
  };
  // Added in 64 bits, so a large start plus count cannot wrap round, then cut to the indices that
  // exist. A leftover is dropped: 7 indices make two triangles.
  uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(start) + count, indices.size());
  for (uint64_t t = start; t + 3 <= end; t += 3)
    raster_.drawTriangle(vertex(indices[t]), vertex(indices[t + 1]), vertex(indices[t + 2]), sh);
}

void HeadlessRenderBackend::quad(const Pass& pass, const glm::vec3 (&corners)[4], const glm::vec2 (&uvs)[4],
                                 const Color& color, const SoftwareRasterizer::Shading& shading) {
  SoftwareRasterizer::Vertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {pass.viewProjection * glm::vec4(corners[i], 1.0f), uvs[i], color};
  // The two triangles share the diagonal from corner 0 to corner 2, so the corners must be given
  // in order around the edge. Both callers turn culling off, so the winding does not matter.
  raster_.drawTriangle(v[0], v[2], v[1], shading);
  raster_.drawTriangle(v[0], v[3], v[2], shading);
}

void HeadlessRenderBackend::drawSprite(const Pass& pass, const Renderer& r) {
  const auto& sr = static_cast<const SpriteRenderer&>(r);
  if (!sr.sprite()) return;
  const Material& m = sr.sharedMaterial() ? *sr.sharedMaterial() : fallbackMaterial();
  SoftwareRasterizer::Shading sh;
  sh.texture = sr.sprite()->texture.get();
  sh.cull = CullMode::Off;
  sh.blend = true;
  glm::mat4 model = r.transform().localToWorld();
  auto c = sr.corners();
  glm::vec3 pos[4];
  glm::vec2 uv[4];
  for (int i = 0; i < 4; ++i) {
    // Corners go to world space here, since quad applies only the view and projection.
    pos[i] = glm::vec3(model * glm::vec4(c[i].position, 1.0f));
    uv[i] = c[i].uv;
  }
  quad(pass, pos, uv, sr.color() * r.propertyBlock().resolvedColor(m, Material::kColor), sh);
}

void HeadlessRenderBackend::drawParticles(const Pass& pass, const Renderer& r) {
  const auto& e = static_cast<const ParticleEmitter&>(r);
  const Material& m = e.sharedMaterial() ? *e.sharedMaterial() : fallbackMaterial();
  SoftwareRasterizer::Shading sh = shadingFor(m, r.propertyBlock());
  // Particles are drawn two-sided and blended whatever their material says.
  sh.cull = CullMode::Off;
  sh.blend = true;
  Color tint = r.propertyBlock().resolvedColor(m, Material::kColor);
  glm::vec3 right = pass.camera.transform().right(), up = pass.camera.transform().up();
  static constexpr glm::vec2 uv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Particle& p : e.particles()) {
    glm::vec3 c = e.worldPosition(p);
    // The quad is spanned by the camera's own right and up, so particles face the camera whichever
    // way it turns. A particle of size 2 reaches 1 unit to each side of its centre.
    glm::vec3 dx = right * (p.size * 0.5f), dy = up * (p.size * 0.5f);
    glm::vec3 pos[4] = {c - dx - dy, c + dx - dy, c + dx + dy, c - dx + dy};
    quad(pass, pos, uv, p.color * tint, sh);
  }
}

}  // namespace qv
