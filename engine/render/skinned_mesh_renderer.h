// Draws a mesh deformed by blend shapes (weights 0..100, added together) and by bones. The deformation is
// computed on the CPU by bakeMesh(); a backend may do the same on the GPU from the same data.
//
// Animated properties: "blendShape.<name>" (a weight) and everything a Renderer offers.
#pragma once
#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_deformer.h"
#include "engine/render/renderer.h"

namespace qv {

class SkinnedMeshRenderer : public Renderer {
 public:
  static constexpr float kMaxWeight = 100.0f;

  SkinnedMeshRenderer() = default;
  explicit SkinnedMeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);
  std::unique_ptr<Component> clone() const override;
  RendererKind kind() const override { return RendererKind::SkinnedMesh; }

  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  // Weights of shapes that the new mesh also has (by index) are kept; the rest start at 0.
  void setSharedMesh(std::shared_ptr<Mesh> m);

  // Bones in the order of the mesh's bind poses. A destroyed bone leaves its vertices in their bind pose.
  const std::vector<ObjectRef>& bones() const { return bones_; }
  void setBones(std::vector<ObjectRef> bones) { bones_ = std::move(bones); }
  GameObject* rootBone() const { return rootBone_.get(); }
  void setRootBone(GameObject* bone) { rootBone_ = ObjectRef(bone); }

  // --- blend shapes ---
  size_t blendShapeCount() const { return mesh_ ? mesh_->blendShapeCount() : 0; }
  int blendShapeIndex(std::string_view name) const { return mesh_ ? mesh_->blendShapeIndex(name) : -1; }
  // Clamped to 0..100. An index the mesh does not have, or a NaN weight, is refused: false and one log line.
  bool setBlendShapeWeight(size_t index, float weight);
  bool setBlendShapeWeight(std::string_view name, float weight);
  float blendShapeWeight(size_t index) const { return index < weights_.size() ? weights_[index] : 0.0f; }
  float blendShapeWeight(std::string_view name) const;
  const std::vector<float>& blendShapeWeights() const { return weights_; }
  // Bumped whenever a weight changes (bones move without it: skinned meshes are re-baked every frame).
  uint64_t weightsRevision() const { return weightsRevision_; }

  // The vertices as drawn, in this renderer's own space: morphed, then skinned when the mesh has bones.
  void bakeMesh(DeformedVertices& out) const;
  // The bone matrices bakeMesh uses: renderer-from-bone times the bind pose, one per bind pose.
  std::vector<glm::mat4> boneMatrices() const;

  Bounds localBounds() const override;

  bool setAnimatedValue(std::string_view property, float value) override;
  std::optional<float> animatedValue(std::string_view property) const override;

 protected:
  SkinnedMeshRenderer(const SkinnedMeshRenderer& other, int copyTag);

 private:
  bool refuse(const std::string& what);

  std::shared_ptr<Mesh> mesh_;
  std::vector<ObjectRef> bones_;
  ObjectRef rootBone_;
  std::vector<float> weights_;
  uint64_t weightsRevision_ = 1;
  bool warned_ = false;
};

}  // namespace qv
