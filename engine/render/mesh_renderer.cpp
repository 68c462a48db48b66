// Mesh renderers.
#include "engine/render/mesh_renderer.h"

namespace qv {

// Holds a mesh that may be shared, until mesh() replaces it with a copy once and remembers that in
// ownsMesh_.
MeshRenderer::MeshRenderer(std::shared_ptr<Mesh> mesh, std::shared_ptr<Material> material) : mesh_(std::move(mesh)) {
  if (material) setSharedMaterial(std::move(material));
}

// ownsMesh_ stays false in the clone, so its first mesh() call makes a copy.
MeshRenderer::MeshRenderer(const MeshRenderer& o, int copyTag) : Renderer(o, copyTag), mesh_(o.mesh_) {}

std::unique_ptr<Component> MeshRenderer::clone() const {
  return std::unique_ptr<Component>(new MeshRenderer(*this, 0));
}

const std::shared_ptr<Mesh>& MeshRenderer::mesh() {
  if (!ownsMesh_) {
    mesh_ = mesh_ ? mesh_->copy() : Mesh::create("mesh");
    ownsMesh_ = true;
  }
  return mesh_;
}

}  // namespace qv
