// Skinned mesh renderers: blend-shape weights, bones and the CPU bake.
#include "engine/render/skinned_mesh_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/engine.h"

namespace qv {

namespace {
// Keeps the blend-shape weights and bones of a mesh and computes the deformed vertices from them.
// Weights are matched to shapes by index, so the list is resized when a mesh is set and again when
// a weight is written after the shape count changed. bakeMesh() morphs first and then skins the
// same output, and the bounds of a skinned mesh come from such a bake. Animated names with this
// prefix are handled here; the rest go to Renderer.
constexpr std::string_view kBlendPrefix = "blendShape.";
}  // namespace

SkinnedMeshRenderer::SkinnedMeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) {
  setSharedMesh(std::move(mesh));
  // Without a material no slot is made; material() creates one when first asked.
  if (material) setSharedMaterial(std::move(material));
}

SkinnedMeshRenderer::SkinnedMeshRenderer(const SkinnedMeshRenderer& o, int copyTag)
    : Renderer(o, copyTag), mesh_(o.mesh_), bones_(o.bones_), rootBone_(o.rootBone_), weights_(o.weights_) {}

std::unique_ptr<Component> SkinnedMeshRenderer::clone() const {
  return std::unique_ptr<Component>(new SkinnedMeshRenderer(*this, 0));
}

void SkinnedMeshRenderer::setSharedMesh(std::shared_ptr<Mesh> m) {
  mesh_ = std::move(m);
  weights_.resize(mesh_ ? mesh_->blendShapeCount() : 0, 0.0f);
  // Raised even when the weights stay equal, because the same weights now apply to another mesh's
  // shapes.
  ++weightsRevision_;
}

bool SkinnedMeshRenderer::refuse(const std::string& what) {
  if (!warned_) say(what);  // once: a clip or a per-frame step would otherwise fill the log
  // One flag covers all reasons, so after the first refusal a different one is not logged either.
  warned_ = true;
  return false;
}

bool SkinnedMeshRenderer::setBlendShapeWeight(size_t index, float weight) {
  // The mesh may have gained shapes since it was set.
  if (mesh_ && weights_.size() != mesh_->blendShapeCount()) weights_.resize(mesh_->blendShapeCount(), 0.0f);
  if (index >= weights_.size())
    return refuse("no blend shape " + std::to_string(index) + " (the mesh has " + std::to_string(weights_.size()) + ")");
  // Must come before the clamp, which lets NaN through. Infinity needs no check: it becomes 100.
  if (std::isnan(weight)) return refuse("blend shape weight is not a number");
  float w = std::clamp(weight, 0.0f, kMaxWeight);
  if (weights_[index] != w) {
    weights_[index] = w;
    ++weightsRevision_;
  }
  return true;
}

bool SkinnedMeshRenderer::setBlendShapeWeight(std::string_view name, float weight) {
  int i = blendShapeIndex(name);
  if (i < 0) return refuse("no blend shape named '" + std::string(name) + "'");
  return setBlendShapeWeight(static_cast<size_t>(i), weight);
}

float SkinnedMeshRenderer::blendShapeWeight(std::string_view name) const {
  int i = blendShapeIndex(name);
  return i < 0 ? 0.0f : blendShapeWeight(static_cast<size_t>(i));
}

std::vector<glm::mat4> SkinnedMeshRenderer::boneMatrices() const {
  std::vector<glm::mat4> out;
  if (!mesh_) return out;
  glm::mat4 toRenderer = transform().worldToLocal();
  const auto& binds = mesh_->bindPoses();
  out.reserve(binds.size());
  for (size_t i = 0; i < binds.size(); ++i) {
    GameObject* bone = i < bones_.size() ? bones_[i].get() : nullptr;
    // Read from right to left: the bind pose takes a vertex into bone space, the bone takes it to
    // the world, and toRenderer brings it into this renderer's space.
    out.push_back(bone ? toRenderer * bone->transform().localToWorld() * binds[i] : glm::mat4(1.0f));
  }
  return out;
}

void SkinnedMeshRenderer::bakeMesh(DeformedVertices& out) const {
  out.positions.clear();
  out.normals.clear();
  if (!mesh_) return;
  MeshDeformer::morph(*mesh_, weights_, out);
  if (mesh_->skinned()) {
    std::vector<glm::mat4> bones = boneMatrices();
    MeshDeformer::skin(*mesh_, bones, out);
  }
}

Bounds SkinnedMeshRenderer::localBounds() const {
  if (!mesh_) return {};
  if (!mesh_->skinned()) {
    // Grow the rest bounds by how far the active shapes can move a vertex.
    Bounds b = mesh_->bounds();
    const auto& shapes = mesh_->blendShapes();
    for (size_t s = 0; s < shapes.size() && s < weights_.size(); ++s) {
      if (weights_[s] <= 0.0f) continue;
      glm::vec3 reach(0.0f);
      for (const glm::vec3& d : shapes[s].deltaPositions) reach = glm::max(reach, glm::abs(d));
      // Adds each shape's largest move per axis: 0.2 along x at weight 50 widens the x extent by
      // 0.1. Shapes that pull in opposite directions still add up, so the box can be larger than
      // needed.
      b.extents += reach * (weights_[s] / kMaxWeight);
    }
    return b;
  }
  // Bones can carry vertices far from the rest bounds, so each call pays for a full bake.
  DeformedVertices v;
  bakeMesh(v);
  return Bounds::around(v.positions);
}

bool SkinnedMeshRenderer::setAnimatedValue(std::string_view property, float value) {
  if (property.starts_with(kBlendPrefix)) {
    int i = blendShapeIndex(property.substr(kBlendPrefix.size()));
    if (i < 0) return false;
    // NaN is skipped here so that a broken key neither counts as an unknown property nor uses up
    // the single log line.
    if (!std::isnan(value)) setBlendShapeWeight(static_cast<size_t>(i), value);
    return true;
  }
  return Renderer::setAnimatedValue(property, value);
}

std::optional<float> SkinnedMeshRenderer::animatedValue(std::string_view property) const {
  if (property.starts_with(kBlendPrefix)) {
    int i = blendShapeIndex(property.substr(kBlendPrefix.size()));
    if (i < 0) return std::nullopt;
    return blendShapeWeight(static_cast<size_t>(i));
  }
  return Renderer::animatedValue(property);
}

}  // namespace qv
