// Blend-shape morphing and linear blend skinning on the CPU.
#include "engine/render/mesh_deformer.h"

#include <cmath>

#include "engine/render/mesh.h"

namespace qv {

// Deforms vertices in two steps that share one DeformedVertices: morph() fills it from the rest
// mesh plus weighted shape deltas, then skin() moves it in place by blended bone matrices. morph()
// must come first, as it overwrites the output. A shape weight of 50 adds half its deltas, and
// zero or non-finite weights are skipped.
void MeshDeformer::morph(const Mesh& mesh, std::span<const float> weights, DeformedVertices& out) {
  out.positions = mesh.positions();
  out.normals = mesh.normals();
  bool normalsMoved = false;
  const auto& shapes = mesh.blendShapes();
  for (size_t s = 0; s < shapes.size() && s < weights.size(); ++s) {
    float w = weights[s] / 100.0f;
    if (w == 0.0f || !std::isfinite(w)) continue;
    const BlendShape& shape = shapes[s];
    for (size_t i = 0; i < out.positions.size() && i < shape.deltaPositions.size(); ++i)
      out.positions[i] += shape.deltaPositions[i] * w;
    if (!out.normals.empty() && !shape.deltaNormals.empty()) {
      for (size_t i = 0; i < out.normals.size() && i < shape.deltaNormals.size(); ++i)
        out.normals[i] += shape.deltaNormals[i] * w;
      normalsMoved = true;
    }
  }
  if (!normalsMoved) return;
  for (glm::vec3& n : out.normals) {
    float len = glm::length(n);
    if (len > 1e-12f) n /= len;
  }
}

void MeshDeformer::skin(const Mesh& mesh, std::span<const glm::mat4> boneMatrices, DeformedVertices& v) {
  const auto& weights = mesh.boneWeights();
  // A mesh without one weight per vertex, such as an unskinned one, leaves the vertices as they
  // are.
  if (weights.size() != v.positions.size()) return;
  bool withNormals = v.normals.size() == v.positions.size();
  for (size_t i = 0; i < v.positions.size(); ++i) {
    glm::mat4 m(0.0f);
    for (int k = 0; k < 4; ++k) {
      float w = weights[i].weight[k];
      if (w <= 0.0f) continue;
      size_t b = static_cast<size_t>(weights[i].bone[k]);
      // The identity stands in for a missing matrix, so the blend still adds up to the full
      // weight.
      m += (b < boneMatrices.size() ? boneMatrices[b] : glm::mat4(1.0f)) * w;
    }
    v.positions[i] = glm::vec3(m * glm::vec4(v.positions[i], 1.0f));
    if (withNormals) {
      glm::vec3 n = glm::transpose(glm::inverse(glm::mat3(m))) * v.normals[i];
      float len = glm::length(n);
      // A normal that collapses to near zero keeps its previous value instead of being divided by
      // its length.
      v.normals[i] = len > 1e-12f ? n / len : v.normals[i];
    }
  }
}

}  // namespace qv
