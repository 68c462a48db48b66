// Meshes: vertex streams, sub-meshes, skinning data, blend shapes and their consistency checks.
#include "engine/render/mesh.h"

#include <algorithm>
#include <cmath>

namespace qv {

namespace {

// Keeps a mesh's vertex streams, triangles, skinning data and blend shapes consistent with its
// positions. The position count is the reference: the per-vertex setters refuse data of another
// length, and setPositions() runs fitStreams() to drop what no longer matches. Stored indices stay
// below that count, which recalculateNormals() relies on when it looks up positions unchecked.
// Changes to geometry, skinning or shapes end in changed(), so a reader can compare revision() to
// notice them; a refused call leaves mesh and revision as they were.
template <class T>
void keepIfFits(std::vector<T>& stream, size_t n) {
  if (stream.size() != n) stream.clear();
}

bool indicesFit(const std::vector<uint32_t>& idx, size_t vertexCount) {
  return std::all_of(idx.begin(), idx.end(), [&](uint32_t i) { return i < vertexCount; });
}

}  // namespace

void Mesh::fitStreams() {
  size_t n = positions_.size();
  keepIfFits(normals_, n);
  keepIfFits(uvs_, n);
  keepIfFits(colors_, n);
  keepIfFits(boneWeights_, n);
  // Judging a shape by its position deltas is enough: addBlendShape() and append() keep the normal
  // deltas either empty or of the same length.
  std::erase_if(blendShapes_, [n](const BlendShape& s) { return s.deltaPositions.size() != n; });
  // Going from 8 vertices to 4, a single index 5 drops every triangle, while indices that all lie
  // in 0..3 survive. Sub-meshes go too, because their ranges point into the dropped indices.
  if (!indicesFit(indices_, n)) {
    indices_.clear();
    subMeshes_.clear();
  }
}

void Mesh::setPositions(std::vector<glm::vec3> p) {
  positions_ = std::move(p);
  fitStreams();
  recalculateBounds();
  changed();
}

bool Mesh::setNormals(std::vector<glm::vec3> n) {
  if (n.size() != positions_.size()) return false;
  normals_ = std::move(n);
  changed();
  return true;
}

bool Mesh::setUvs(std::vector<glm::vec2> uv) {
  if (uv.size() != positions_.size()) return false;
  uvs_ = std::move(uv);
  changed();
  return true;
}

bool Mesh::setColors(std::vector<Color> c) {
  if (c.size() != positions_.size()) return false;
  colors_ = std::move(c);
  changed();
  return true;
}

// Replaces any earlier sub-mesh split with one range over the whole list. An empty list is
// accepted and leaves one sub-mesh of zero indices.
bool Mesh::setIndices(std::vector<uint32_t> indices) {
  if (indices.size() % 3 != 0 || !indicesFit(indices, positions_.size())) return false;
  indices_ = std::move(indices);
  subMeshes_ = {SubMesh{0, static_cast<uint32_t>(indices_.size())}};
  changed();
  return true;
}

bool Mesh::setSubMeshes(std::vector<SubMesh> subs) {
  // The sum is taken in 64 bits: a start of 4294967295 (a multiple of 3) plus a count of 3 would
  // wrap to 2 in 32 bits and pass the range check.
  for (const SubMesh& s : subs)
    if (s.indexCount % 3 != 0 || s.indexStart % 3 != 0 ||
        static_cast<uint64_t>(s.indexStart) + s.indexCount > indices_.size())
      return false;
  subMeshes_ = std::move(subs);
  changed();
  return true;
}

bool Mesh::addSubMesh(const std::vector<uint32_t>& indices) {
  if (indices.size() % 3 != 0 || !indicesFit(indices, positions_.size())) return false;
  // The start must be read before the insert below: with 6 indices stored and 3 added, the new
  // range is {6, 3}.
  subMeshes_.push_back({static_cast<uint32_t>(indices_.size()), static_cast<uint32_t>(indices.size())});
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  changed();
  return true;
}

// An empty list removes the weights. The list is a by-value parameter, so a refusal halfway
// through the loop leaves the stored weights unchanged. Bones are not compared with the bind poses
// here; validate() does that.
bool Mesh::setBoneWeights(std::vector<BoneWeight> w) {
  if (!w.empty() && w.size() != positions_.size()) return false;
  for (BoneWeight& b : w) {
    float sum = 0.0f;
    for (int i = 0; i < 4; ++i) {
      if (b.bone[i] < 0 || !std::isfinite(b.weight[i]) || b.weight[i] < 0.0f) return false;
      sum += b.weight[i];
    }
    // A vertex with no weight at all is refused, since the division below needs a positive sum.
    // Weights 2, 2, 0, 0 become 0.5, 0.5, 0, 0.
    if (sum <= 0.0f) return false;
    for (float& x : b.weight) x /= sum;
  }
  boneWeights_ = std::move(w);
  changed();
  return true;
}

void Mesh::setBindPoses(std::vector<glm::mat4> b) {
  bindPoses_ = std::move(b);
  changed();
}

int Mesh::blendShapeIndex(std::string_view name) const {
  for (size_t i = 0; i < blendShapes_.size(); ++i)
    if (blendShapes_[i].name == name) return static_cast<int>(i);
  return -1;
}

std::string Mesh::blendShapeName(size_t index) const {
  return index < blendShapes_.size() ? blendShapes_[index].name : std::string();
}

bool Mesh::addBlendShape(std::string name, std::vector<glm::vec3> deltaPositions, std::vector<glm::vec3> deltaNormals) {
  // Refusing duplicates keeps names unique, so the first match blendShapeIndex() finds is the only
  // one.
  if (name.empty() || blendShapeIndex(name) >= 0) return false;
  if (deltaPositions.size() != positions_.size()) return false;
  if (!deltaNormals.empty() && deltaNormals.size() != positions_.size()) return false;
  blendShapes_.push_back({std::move(name), std::move(deltaPositions), std::move(deltaNormals)});
  changed();
  return true;
}

void Mesh::clearBlendShapes() {
  blendShapes_.clear();
  changed();
}

void Mesh::recalculateBounds() { bounds_ = Bounds::around(positions_); }

void Mesh::recalculateNormals() {
  std::vector<glm::vec3> n(positions_.size(), glm::vec3(0.0f));
  // Cross products are summed unnormalised, so a right triangle with legs of 2 (length 4) pulls
  // four times as hard as one with legs of 1. Smoothing follows shared indices: two vertices at
  // the same position stay separate.
  for (size_t t = 0; t + 2 < indices_.size(); t += 3) {
    uint32_t a = indices_[t], b = indices_[t + 1], c = indices_[t + 2];
    glm::vec3 face = glm::cross(positions_[b] - positions_[a], positions_[c] - positions_[a]);  // length = 2 x area
    n[a] += face;
    n[b] += face;
    n[c] += face;
  }
  for (glm::vec3& v : n) {
    float len = glm::length(v);
    v = len > 1e-12f ? v / len : glm::vec3(0, 1, 0);
  }
  normals_ = std::move(n);
  changed();
}

// Returns the first problem found, in the order of the checks.
std::string Mesh::validate() const {
  size_t n = positions_.size();
  if (!normals_.empty() && normals_.size() != n) return "normals do not match the vertices";
  if (!uvs_.empty() && uvs_.size() != n) return "uvs do not match the vertices";
  if (!colors_.empty() && colors_.size() != n) return "colours do not match the vertices";
  if (indices_.size() % 3 != 0) return "indices are not whole triangles";
  if (!indicesFit(indices_, n)) return "an index points past the vertices";
  for (const SubMesh& s : subMeshes_)
    if (static_cast<uint64_t>(s.indexStart) + s.indexCount > indices_.size()) return "a sub-mesh runs past the indices";
  // Only slots with weight count, so an unused slot may name any bone. Weights without any bind
  // poses are reported too.
  for (const BoneWeight& b : boneWeights_)
    for (int i = 0; i < 4; ++i)
      if (b.weight[i] > 0.0f && static_cast<size_t>(b.bone[i]) >= bindPoses_.size())
        return "a bone weight names a bone without a bind pose";
  for (const BlendShape& s : blendShapes_)
    if (s.deltaPositions.size() != n || (!s.deltaNormals.empty() && s.deltaNormals.size() != n))
      return "blend shape '" + s.name + "' does not match the vertices";
  return {};
}

void Mesh::append(const Mesh& other, const glm::mat4& transform) {
  size_t base = positions_.size(), added = other.positions_.size();
  // The inverse transpose keeps normals perpendicular to their surface when the transform scales
  // unevenly.
  glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(transform)));
  bool hadVertices = base > 0;
  // Extends one stream by the added vertices and, if this mesh lacked that stream, first fills in
  // blanks for its old vertices. With 4 old vertices without uvs and 3 new ones with them, the
  // result is 4 zeros and then the 3 uvs.
  auto grow = [&](auto& mine, const auto& theirs, auto blank, bool keep) {
    if (!keep) return;
    if (mine.empty() && hadVertices) mine.assign(base, blank);
    if (theirs.empty()) mine.insert(mine.end(), added, blank);
    else mine.insert(mine.end(), theirs.begin(), theirs.end());
  };
  bool wantNormals = !normals_.empty() || !other.normals_.empty();
  bool wantUvs = !uvs_.empty() || !other.uvs_.empty();
  bool wantColors = !colors_.empty() || !other.colors_.empty();
  for (const glm::vec3& p : other.positions_) positions_.push_back(glm::vec3(transform * glm::vec4(p, 1.0f)));
  if (wantNormals) {
    // Found before grow() runs, which may put blanks for the old vertices in front; only normals
    // from here on are transformed.
    size_t from = normals_.size() + (normals_.empty() && hadVertices ? base : 0);
    grow(normals_, other.normals_, glm::vec3(0, 1, 0), true);
    for (size_t i = from; i < normals_.size(); ++i) {
      glm::vec3 v = normalMatrix * normals_[i];
      float len = glm::length(v);
      normals_[i] = len > 1e-12f ? v / len : glm::vec3(0, 1, 0);
    }
  }
  grow(uvs_, other.uvs_, glm::vec2(0.0f), wantUvs);
  grow(colors_, other.colors_, colors::white, wantColors);
  // Added vertices follow bone 0 with full weight, the BoneWeight default; the other mesh's own
  // weights are not taken over.
  if (!boneWeights_.empty()) boneWeights_.insert(boneWeights_.end(), added, BoneWeight{});
  for (BlendShape& s : blendShapes_) {
    s.deltaPositions.insert(s.deltaPositions.end(), added, glm::vec3(0.0f));
    if (!s.deltaNormals.empty()) s.deltaNormals.insert(s.deltaNormals.end(), added, glm::vec3(0.0f));
  }
  // Made before the new indices arrive, so it counts only the old ones; the new count is added
  // once, below.
  if (subMeshes_.empty()) subMeshes_.push_back({0, static_cast<uint32_t>(indices_.size())});
  for (uint32_t i : other.indices_) indices_.push_back(static_cast<uint32_t>(base + i));
  subMeshes_.back().indexCount += static_cast<uint32_t>(other.indices_.size());
  recalculateBounds();
  changed();
}

void Mesh::clear() {
  positions_.clear();
  // With no positions left, this empties the per-vertex streams. The clears below also catch
  // sub-meshes that had no indices and shapes that had no deltas. Bind poses are kept.
  fitStreams();
  indices_.clear();
  subMeshes_.clear();
  blendShapes_.clear();
  recalculateBounds();
  changed();
}

}  // namespace qv
