// Collects vertices and triangles for a procedural model, in several sub-meshes (one material each), and
// turns them into an engine mesh with smooth normals across uv seams.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/color.h"
#include "engine/render/mesh.h"

namespace game {

// A colour from 0..255 channels, as the models' palettes are written.
constexpr qv::Color rgb(int r, int g, int b, int a = 255) {
  return qv::Color(r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f);
}

// Where a part sits in its model: a position, Euler angles in degrees (y, then x, then z) and a scale.
inline glm::mat4 place(glm::vec3 p, glm::vec3 euler = glm::vec3(0.0f), glm::vec3 scale = glm::vec3(1.0f)) {
  glm::mat4 m = glm::translate(glm::mat4(1.0f), p);
  m = glm::rotate(m, glm::radians(euler.y), {0, 1, 0});
  m = glm::rotate(m, glm::radians(euler.x), {1, 0, 0});
  m = glm::rotate(m, glm::radians(euler.z), {0, 0, 1});
  return glm::scale(m, scale);
}

class MeshBuilder {
 public:
  explicit MeshBuilder(int subMeshes = 1);

  uint32_t vertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv, qv::Color colour = qv::colors::white);
  // A triangle facing the side cross(b - a, c - a) points to.
  void triangle(int subMesh, uint32_t a, uint32_t b, uint32_t c);
  // Two triangles a-b-c and a-c-d.
  void quad(int subMesh, uint32_t a, uint32_t b, uint32_t c, uint32_t d);
  // Every triangle of `mesh`, moved by `transform`, into one sub-mesh; vertex colours multiplied by `tint`.
  void add(const qv::Mesh& mesh, const glm::mat4& transform, int subMesh = 0, qv::Color tint = qv::colors::white);

  size_t vertexCount() const { return positions_.size(); }
  const std::vector<glm::vec3>& positions() const { return positions_; }
  std::vector<glm::vec3>& positions() { return positions_; }
  int subMeshCount() const { return static_cast<int>(subs_.size()); }

  // The mesh. With `weldNormals`, vertices that share a position share one normal (no shading seams).
  std::shared_ptr<qv::Mesh> build(std::string name, bool weldNormals = true) const;

 private:
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<qv::Color> colours_;
  std::vector<std::vector<uint32_t>> subs_;
};

// Averages the normals of vertices at the same position (within a small distance).
void weldNormals(std::vector<glm::vec3>& normals, const std::vector<glm::vec3>& positions);

}  // namespace game
