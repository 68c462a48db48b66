// CPU deformation of a mesh: blend shapes (weights 0..100 per shape, added together) and then skinning by bone
// matrices. The headless raster and, where a GPU path is not worth it, the desktop renderer draw the result.
#pragma once
#include <span>
#include <vector>

#include <glm/glm.hpp>

namespace qv {

class Mesh;

struct DeformedVertices {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;  // empty when the mesh has none
};

class MeshDeformer {
 public:
  // Rest vertices plus each shape's deltas times weight / 100. Missing weights count as 0; normals are
  // renormalised where a shape moved them.
  static void morph(const Mesh& mesh, std::span<const float> weights, DeformedVertices& out);
  // Skins `v` in place: each vertex goes through the weighted sum of boneMatrices[i] (bone-to-target space
  // times the bind pose). Bones without a matrix leave their share of the vertex where it is.
  static void skin(const Mesh& mesh, std::span<const glm::mat4> boneMatrices, DeformedVertices& v);
};

}  // namespace qv
