// Draws a mesh with the renderer's materials, one per sub-mesh.
#pragma once
#include <memory>

#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace qv {

class MeshRenderer : public Renderer {
 public:
  MeshRenderer() = default;
  explicit MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material = nullptr);
  std::unique_ptr<Component> clone() const override;
  RendererKind kind() const override { return RendererKind::Mesh; }

  const std::shared_ptr<Mesh>& sharedMesh() const { return mesh_; }
  void setSharedMesh(std::shared_ptr<Mesh> m) {
    mesh_ = std::move(m);
    ownsMesh_ = false;
  }
  // The renderer's own copy of the mesh, made on first call, to edit without touching other renderers.
  const std::shared_ptr<Mesh>& mesh();

  Bounds localBounds() const override { return mesh_ ? mesh_->bounds() : Bounds{}; }

 protected:
  MeshRenderer(const MeshRenderer& other, int copyTag);

 private:
  std::shared_ptr<Mesh> mesh_;
  bool ownsMesh_ = false;
};

}  // namespace qv
