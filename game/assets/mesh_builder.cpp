// Vertex and triangle collection for procedural models.
#include "game/assets/mesh_builder.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <tuple>

namespace game {

// Gathers vertices in parallel arrays and triangles in one index list per sub-mesh, then joins the
// lists into a single index buffer. Indices come from vertex() and go to triangle() or quad(),
// while add() does both for a whole mesh. build() copies what was gathered, so the builder can be
// extended and built again. A count below 1 becomes one sub-mesh, which leaves the clamp in
// triangle() a list to pick.
MeshBuilder::MeshBuilder(int subMeshes) : subs_(static_cast<size_t>(std::max(subMeshes, 1))) {}

uint32_t MeshBuilder::vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv, qv::Color colour) {
  positions_.push_back(position);
  float len = glm::length(normal);
  // A near-zero normal becomes straight up, since dividing by its length would give NaN or huge
  // values.
  normals_.push_back(len > 1e-9f ? normal / len : glm::vec3(0, 1, 0));
  uvs_.push_back(uv);
  colours_.push_back(colour);
  return static_cast<uint32_t>(positions_.size() - 1);
}

void MeshBuilder::triangle(int subMesh, uint32_t a, uint32_t b, uint32_t c) {
  // An out-of-range sub-mesh lands in the nearest one: with three, 7 goes to 2 and -1 to 0.
  auto& list = subs_[static_cast<size_t>(std::clamp(subMesh, 0, subMeshCount() - 1))];
  list.insert(list.end(), {a, b, c});
}

void MeshBuilder::quad(int subMesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
  triangle(subMesh, a, b, c);
  triangle(subMesh, a, c, d);
}

void MeshBuilder::add(const qv::Mesh& mesh, const glm::mat4& transform, int subMesh, qv::Color tint) {
  // The mesh counts its vertices from 0, so its indices shift by those already held: after 24
  // vertices, its index 5 becomes 29.
  uint32_t base = static_cast<uint32_t>(positions_.size());
  // The inverse transpose keeps normals perpendicular to the surface under uneven scaling; it
  // needs a transform without a zero scale.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  const auto& p = mesh.positions();
  for (size_t i = 0; i < p.size(); ++i) {
    glm::vec3 n = i < mesh.normals().size() ? normalMatrix * mesh.normals()[i] : glm::vec3(0, 1, 0);
    glm::vec2 uv = i < mesh.uvs().size() ? mesh.uvs()[i] : glm::vec2(0.0f);
    qv::Color c = i < mesh.colors().size() ? mesh.colors()[i] * tint : tint;
    vertex(glm::vec3(transform * glm::vec4(p[i], 1.0f)), n, uv, c);
  }
  // A mirroring transform turns the triangles inside out unless their winding flips too.
  bool flip = glm::determinant(glm::mat3(transform)) < 0.0f;
  const auto& idx = mesh.indices();
  for (size_t t = 0; t + 2 < idx.size(); t += 3) {
    if (flip) triangle(subMesh, base + idx[t], base + idx[t + 2], base + idx[t + 1]);
    else triangle(subMesh, base + idx[t], base + idx[t + 1], base + idx[t + 2]);
  }
}

std::shared_ptr<qv::Mesh> MeshBuilder::build(std::string name, bool weld) const {
  auto mesh = qv::Mesh::create(std::move(name));
  std::vector<glm::vec3> normals = normals_;
  if (weld) weldNormals(normals, positions_);
  mesh->setPositions(positions_);
  mesh->setNormals(std::move(normals));
  mesh->setUvs(uvs_);
  mesh->setColors(colours_);
  std::vector<uint32_t> all;
  std::vector<qv::SubMesh> ranges;
  for (const auto& s : subs_) {
    // The start is read before the list is appended: lists of 6 and 3 indices give {0, 6} and {6,
    // 3}. An empty list still gets a range, which keeps the sub-mesh numbers in place.
    ranges.push_back({static_cast<uint32_t>(all.size()), static_cast<uint32_t>(s.size())});
    all.insert(all.end(), s.begin(), s.end());
  }
  mesh->setIndices(std::move(all));
  mesh->setSubMeshes(std::move(ranges));
  mesh->recalculateBounds();
  return mesh;
}

void weldNormals(std::vector<glm::vec3>& normals, const std::vector<glm::vec3>& positions) {
  constexpr float kCell = 1e-4f;
  std::map<std::tuple<long, long, long>, glm::vec3> sums;
  auto key = [&](const glm::vec3& p) {
    return std::make_tuple(std::lround(p.x / kCell), std::lround(p.y / kCell), std::lround(p.z / kCell));
  };
  for (size_t i = 0; i < positions.size() && i < normals.size(); ++i) sums[key(positions[i])] += normals[i];
  for (size_t i = 0; i < positions.size() && i < normals.size(); ++i) {
    glm::vec3 n = sums[key(positions[i])];
    float len = glm::length(n);
    // Opposite normals, as on the two sides of a thin sheet, cancel out; each vertex then keeps
    // its own.
    if (len > 1e-6f) normals[i] = n / len;
  }
}

}  // namespace game
