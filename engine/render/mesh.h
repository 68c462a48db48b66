// A triangle mesh shared by renderers: vertices (positions, normals, uvs, colours), indices split into
// sub-meshes (one material each), bone weights and bind poses for skinning, and named blend shapes.
//
// Winding: a triangle (a, b, c) faces the side cross(b - a, c - a) points to. Seen through a camera (x right,
// y up, looking along +z) front faces wind clockwise on screen; a GL backend sets glFrontFace(GL_CW).
// Texture coordinates run from the bottom-left (0, 0) of a texture to its top-right (1, 1).
#pragma once
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/bounds.h"
#include "engine/render/color.h"
#include "engine/render/revision.h"

namespace qv {

struct SubMesh {
  uint32_t indexStart = 0;
  uint32_t indexCount = 0;
};

// Up to four bones per vertex; weights sum to 1 (normalised when set).
struct BoneWeight {
  std::array<int, 4> bone{0, 0, 0, 0};
  std::array<float, 4> weight{1, 0, 0, 0};
};

// One frame of vertex offsets, reached at weight 100.
struct BlendShape {
  std::string name;
  std::vector<glm::vec3> deltaPositions;
  std::vector<glm::vec3> deltaNormals;  // empty: normals do not move
};

class Mesh {
 public:
  explicit Mesh(std::string name = "mesh") : name_(std::move(name)) {}
  static std::shared_ptr<Mesh> create(std::string name) { return std::make_shared<Mesh>(std::move(name)); }
  // An independent copy (a mesh to edit without touching the shared one).
  std::shared_ptr<Mesh> copy() const { return std::make_shared<Mesh>(*this); }

  const std::string& name() const { return name_; }
  void setName(std::string n) { name_ = std::move(n); }
  uint64_t revision() const { return revision_; }

  // --- vertices. Setting positions keeps the other streams only if they still match in length. ---
  size_t vertexCount() const { return positions_.size(); }
  const std::vector<glm::vec3>& positions() const { return positions_; }
  const std::vector<glm::vec3>& normals() const { return normals_; }
  const std::vector<glm::vec2>& uvs() const { return uvs_; }
  const std::vector<Color>& colors() const { return colors_; }
  void setPositions(std::vector<glm::vec3> p);
  bool setNormals(std::vector<glm::vec3> n);   // false when the length differs from the positions'
  bool setUvs(std::vector<glm::vec2> uv);
  bool setColors(std::vector<Color> c);

  // --- triangles. Indices out of range are refused. One sub-mesh covers them all unless set otherwise. ---
  const std::vector<uint32_t>& indices() const { return indices_; }
  bool setIndices(std::vector<uint32_t> indices);
  size_t triangleCount() const { return indices_.size() / 3; }
  const std::vector<SubMesh>& subMeshes() const { return subMeshes_; }
  size_t subMeshCount() const { return subMeshes_.size(); }
  // Sub-meshes must lie inside the indices and hold whole triangles.
  bool setSubMeshes(std::vector<SubMesh> subs);
  // Adds triangles as a new sub-mesh (for building several-material models).
  bool addSubMesh(const std::vector<uint32_t>& indices);

  // --- skinning ---
  const std::vector<BoneWeight>& boneWeights() const { return boneWeights_; }
  bool setBoneWeights(std::vector<BoneWeight> w);       // one per vertex; bone indices must be >= 0
  const std::vector<glm::mat4>& bindPoses() const { return bindPoses_; }
  void setBindPoses(std::vector<glm::mat4> b);            // bone i's world-to-bone matrix at bind time
  bool skinned() const { return !boneWeights_.empty() && !bindPoses_.empty(); }

  // --- blend shapes ---
  size_t blendShapeCount() const { return blendShapes_.size(); }
  const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }
  int blendShapeIndex(std::string_view name) const;   // -1 when absent
  std::string blendShapeName(size_t index) const;     // empty when out of range
  // False (nothing added) for a duplicate or empty name or deltas of the wrong length.
  bool addBlendShape(std::string name, std::vector<glm::vec3> deltaPositions, std::vector<glm::vec3> deltaNormals = {});
  void clearBlendShapes();

  // --- derived data ---
  const Bounds& bounds() const { return bounds_; }
  void recalculateBounds();
  // Smooth normals from the triangles (area weighted); vertices on no triangle get (0, 1, 0).
  void recalculateNormals();
  // Why the mesh cannot be drawn as it is (empty when it can): stream lengths, index range, sub-meshes.
  std::string validate() const;
  // Appends another mesh's geometry (positions moved by `transform`) as part of its last sub-mesh.
  void append(const Mesh& other, const glm::mat4& transform = glm::mat4(1.0f));
  // Drops every vertex and triangle.
  void clear();

 private:
  void changed() { ++revision_; }
  void fitStreams();

  std::string name_;
  uint64_t revision_ = firstRevision();
  std::vector<glm::vec3> positions_;
  std::vector<glm::vec3> normals_;
  std::vector<glm::vec2> uvs_;
  std::vector<Color> colors_;
  std::vector<uint32_t> indices_;
  std::vector<SubMesh> subMeshes_;
  std::vector<BoneWeight> boneWeights_;
  std::vector<glm::mat4> bindPoses_;
  std::vector<BlendShape> blendShapes_;
  Bounds bounds_;
};

}  // namespace qv
