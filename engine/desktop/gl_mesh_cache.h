// GPU copies of meshes: positions and normals in one buffer, uvs and colours in another, 32-bit indices.
// A skinned renderer gets its own position buffer, refilled each frame from the CPU-deformed vertices, next
// to the mesh's shared uvs, colours and indices. Sprites and particles stream quads through one buffer.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include <epoxy/gl.h>
#include <glm/glm.hpp>

#include "engine/render/color.h"
#include "engine/render/mesh_deformer.h"

namespace qv {

class Mesh;
class Renderer;

struct GlMesh {
  GLuint vao = 0;
  GLuint surface = 0;   // positions and normals
  GLuint details = 0;   // uvs and colours
  GLuint indices = 0;
  uint64_t revision = 0;
  bool drawable = false;  // the mesh validated; an invalid one is skipped, not drawn half
};

// One vertex of streamed geometry.
struct StreamVertex {
  glm::vec3 position;
  glm::vec3 normal;
  glm::vec2 uv;
  Rgba8 color;
};

class GlMeshCache {
 public:
  GlMeshCache();
  ~GlMeshCache();
  GlMeshCache(const GlMeshCache&) = delete;
  GlMeshCache& operator=(const GlMeshCache&) = delete;

  // Null when the mesh has nothing drawable.
  const GlMesh* get(const std::shared_ptr<Mesh>& mesh);
  // The renderer's deformed copy of `mesh`. `pose` sums up what the deformation depends on (weights, bone
  // matrices): while it stays the same the last upload is drawn again and `bake` is not called.
  const GlMesh* deformed(const Renderer& owner, const std::shared_ptr<Mesh>& mesh, uint64_t pose,
                         const std::function<void(DeformedVertices&)>& bake);
  // Uploads streamed triangles and binds their vertex array; draw with glDrawArrays(GL_TRIANGLES, 0, n).
  void stream(const std::vector<StreamVertex>& vertices);

  // Drops meshes that are gone and deformed copies of renderers no longer in `alive`.
  void collect(const std::vector<Renderer*>& alive);
  size_t size() const { return meshes_.size(); }

 private:
  struct MeshEntry {
    std::weak_ptr<const Mesh> alive;
    GlMesh gl;
  };
  struct DeformedEntry {
    std::weak_ptr<const Mesh> mesh;
    uint64_t meshRevision = 0;
    uint64_t pose = 0;
    bool filled = false;
    GlMesh gl;
  };
  void upload(const Mesh& m, GlMesh& gl);
  static void bindLayout(GLuint surface, GLuint details);
  static void release(const GlMesh& gl, bool sharedParts);

  std::unordered_map<const Mesh*, MeshEntry> meshes_;
  std::unordered_map<const Renderer*, DeformedEntry> deformed_;
  GLuint streamVao_ = 0, streamVbo_ = 0;
  size_t streamCapacity_ = 0;
  std::vector<glm::vec3> scratch_;
  DeformedVertices baked_;
};

}  // namespace qv
