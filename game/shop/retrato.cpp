// The item pictures' rasteriser: every mesh of the pieces in one frame of reference, fitted into the square
// with a margin, lit by one light from the upper left in two bands, then outlined where the picture meets
// the transparent background.
#include "game/shop/retrato.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/software_rasterizer.h"
#include "engine/render/texture.h"

namespace game::shop {
namespace {

struct Dibujo {
  const qv::Renderer* renderer;
  const qv::Mesh* mesh;
  glm::mat4 model;
};

void collect(const qv::GameObject& o, bool children, std::vector<Dibujo>& out) {
  for (const qv::Renderer* r : o.getAll<qv::Renderer>()) {
    const qv::Mesh* mesh = nullptr;
    if (r->kind() == qv::RendererKind::Mesh) mesh = static_cast<const qv::MeshRenderer*>(r)->sharedMesh().get();
    if (r->kind() == qv::RendererKind::SkinnedMesh)
      mesh = static_cast<const qv::SkinnedMeshRenderer*>(r)->sharedMesh().get();  // at rest: the bind pose
    if (mesh && mesh->vertexCount() > 0) out.push_back({r, mesh, o.transform().localToWorld()});
  }
  if (!children) return;
  for (const qv::Transform* c : o.transform().children()) collect(c->gameObject(), true, out);
}

bool blended(const qv::Material& m) {
  return m.shader() == qv::ShaderKind::Transparent || m.shader() == qv::ShaderKind::Sprite;
}

// Pixels next to the picture but outside it get the outline colour, fading with the distance.
void outline(qv::Image& img, glm::vec4 colour) {
  const qv::Image src = img;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) {
      if (src.pixel(x, y).a > 40) continue;
      int best = 0;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          if (dx * dx + dy * dy > 5) continue;
          int a = src.pixel(x + dx, y + dy).a;
          if (a > 40) best = std::max(best, dx * dx + dy * dy <= 2 ? 255 : 150);
        }
      if (best > 0) img.setPixel(x, y, qv::toRgba8(glm::vec4(glm::vec3(colour), best / 255.0f)));
    }
}

}  // namespace

qv::Image pintaRetrato(const Retrato& retrato, int size) {
  std::vector<Dibujo> dibujos;
  for (const Retrato::Pieza& p : retrato.piezas)
    if (p.objeto) collect(*p.objeto, p.hijos, dibujos);
  if (dibujos.empty() || size <= 0) return {};

  // Camera space as the room's camera sees her (she faces +z; the camera looks back along -z), turned by
  // the picture's angles: x right, y up, z away from the viewer.
  glm::mat4 view = glm::rotate(glm::mat4(1.0f), glm::radians(retrato.inclina), glm::vec3(1, 0, 0)) *
                   glm::rotate(glm::mat4(1.0f), glm::radians(180.0f + retrato.giro), glm::vec3(0, 1, 0));
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  for (const Dibujo& d : dibujos)
    for (const glm::vec3& p : d.mesh->positions()) {
      glm::vec3 v(view * d.model * glm::vec4(p, 1.0f));
      lo = glm::min(lo, v);
      hi = glm::max(hi, v);
    }
  glm::vec3 centre = (lo + hi) * 0.5f;
  float half = std::max(hi.x - lo.x, hi.y - lo.y) * 0.5f / 0.84f;  // a margin for the outline
  float depth = std::max(hi.z - lo.z, 1e-4f) * 0.5f * 1.02f;
  if (!(half > 1e-6f)) return {};

  qv::Image img(size, size);
  qv::SoftwareRasterizer raster;
  raster.begin(img, {0, 0, size, size});
  raster.clearColor(glm::vec4(0.0f));
  raster.clearDepth();
  const glm::vec3 toLight = glm::normalize(glm::vec3(-0.45f, 0.7f, -0.55f));  // camera space: up left, in front

  auto draw = [&](const Dibujo& d, bool transparentPass) {
    glm::mat4 toView = view * d.model;
    glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(toView)));
    const auto& pos = d.mesh->positions();
    const auto& nrm = d.mesh->normals();
    const auto& uvs = d.mesh->uvs();
    const auto& cols = d.mesh->colors();
    const auto& idx = d.mesh->indices();
    const auto& subs = d.mesh->subMeshes();
    for (size_t s = 0; s < subs.size() && s < d.renderer->materialCount(); ++s) {
      const qv::Material* m = d.renderer->sharedMaterial(s).get();
      if (!m || blended(*m) != transparentPass) continue;
      qv::SoftwareRasterizer::Shading sh;
      auto swap = retrato.texturas.find(m);
      sh.texture = swap != retrato.texturas.end() ? swap->second.get() : m->mainTexture().get();
      sh.uvST = glm::vec4(m->mainTextureScale(), m->mainTextureOffset());
      sh.cull = m->cull();
      sh.blend = transparentPass;
      const bool lit = m->shader() == qv::ShaderKind::Toon;
      const glm::vec4 tint = m->color();
      auto vertex = [&](uint32_t i) {
        glm::vec3 v = glm::vec3(toView * glm::vec4(pos[i], 1.0f)) - centre;
        glm::vec4 c = tint;
        if (lit) {
          glm::vec3 n = i < nrm.size() ? glm::normalize(normals * nrm[i]) : glm::vec3(0, 0, -1);
          float ndl = glm::dot(n, toLight);
          float band = ndl > 0.25f ? 1.0f : (ndl > -0.2f ? 0.82f : 0.68f);
          c = glm::vec4(glm::vec3(c) * band, c.a);
        }
        if (i < cols.size()) c *= cols[i];
        glm::vec2 uv = i < uvs.size() ? uvs[i] : glm::vec2(0.0f);
        return qv::SoftwareRasterizer::Vertex{glm::vec4(v.x / half, v.y / half, v.z / depth, 1.0f), uv, c};
      };
      uint64_t end = std::min<uint64_t>(static_cast<uint64_t>(subs[s].indexStart) + subs[s].indexCount, idx.size());
      for (uint64_t t = subs[s].indexStart; t + 3 <= end; t += 3)
        if (idx[t] < pos.size() && idx[t + 1] < pos.size() && idx[t + 2] < pos.size())
          raster.drawTriangle(vertex(idx[t]), vertex(idx[t + 1]), vertex(idx[t + 2]), sh);
    }
  };
  for (const Dibujo& d : dibujos) draw(d, false);
  for (const Dibujo& d : dibujos) draw(d, true);
  outline(img, retrato.contorno);
  return img;
}

}  // namespace game::shop
