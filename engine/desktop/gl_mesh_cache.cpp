// Mesh uploads.
#include "engine/desktop/gl_mesh_cache.h"

#include <algorithm>
#include <cstddef>

#include "engine/render/mesh.h"
#include "engine/render/mesh_deformer.h"
#include "engine/render/renderer.h"

namespace qv {

namespace {

// The per-vertex data that a deformation leaves alone. It has its own buffer so that deformed
// copies can share it and upload only positions and normals.
struct Detail {
  glm::vec2 uv;
  Rgba8 color;
};

template <class T>
void fill(GLenum target, GLuint buffer, const std::vector<T>& data, GLenum usage) {
  glBindBuffer(target, buffer);
  glBufferData(target, static_cast<GLsizeiptr>(data.size() * sizeof(T)), data.empty() ? nullptr : data.data(), usage);
}

// Writes position and normal in turn, so vertex i sits at 2i and 2i + 1. A vertex without a normal
// gets one pointing up.
void interleave(const std::vector<glm::vec3>& p, const std::vector<glm::vec3>& n, std::vector<glm::vec3>& out) {
  out.resize(p.size() * 2);
  for (size_t i = 0; i < p.size(); ++i) {
    out[2 * i] = p[i];
    out[2 * i + 1] = i < n.size() ? n[i] : glm::vec3(0, 1, 0);
  }
}

}  // namespace

// Sets up the vertex array for streamed vertices once. It remembers the buffer's name, not its
// storage, so stream() can reallocate the buffer without describing the layout again.
GlMeshCache::GlMeshCache() {
  glGenVertexArrays(1, &streamVao_);
  glGenBuffers(1, &streamVbo_);
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  const auto stride = static_cast<GLsizei>(sizeof(StreamVertex));
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StreamVertex, position)));
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StreamVertex, normal)));
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<void*>(offsetof(StreamVertex, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, reinterpret_cast<void*>(offsetof(StreamVertex, color)));
  glBindVertexArray(0);
}

GlMeshCache::~GlMeshCache() {
  for (auto& [m, e] : meshes_) release(e.gl, false);
  for (auto& [r, e] : deformed_) release(e.gl, true);
  glDeleteBuffers(1, &streamVbo_);
  glDeleteVertexArrays(1, &streamVao_);
}

// `sharedParts` is true for deformed entries, whose details and indices belong to the base mesh;
// deleting them here would take them from a mesh still being drawn.
void GlMeshCache::release(const GlMesh& gl, bool sharedParts) {
  if (!gl.vao) return;
  glDeleteVertexArrays(1, &gl.vao);
  glDeleteBuffers(1, &gl.surface);
  if (!sharedParts) {
    glDeleteBuffers(1, &gl.details);
    glDeleteBuffers(1, &gl.indices);
  }
}

// Records the attributes in whichever vertex array is bound, so the caller binds one first.
// Locations 0 to 3 carry the same things as in the stream layout.
void GlMeshCache::bindLayout(GLuint surface, GLuint details) {
  glBindBuffer(GL_ARRAY_BUFFER, surface);
  glEnableVertexAttribArray(0);
  glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec3), nullptr);
  glEnableVertexAttribArray(1);
  glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, 2 * sizeof(glm::vec3), reinterpret_cast<void*>(sizeof(glm::vec3)));
  glBindBuffer(GL_ARRAY_BUFFER, details);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(Detail), reinterpret_cast<void*>(offsetof(Detail, uv)));
  glEnableVertexAttribArray(3);
  glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Detail), reinterpret_cast<void*>(offsetof(Detail, color)));
}

void GlMeshCache::upload(const Mesh& m, GlMesh& gl) {
  // Recorded before the check, so a mesh that cannot be drawn is not validated again until its
  // revision changes.
  gl.revision = m.revision();
  gl.drawable = m.vertexCount() > 0 && m.triangleCount() > 0 && m.validate().empty();
  if (!gl.drawable) return;
  // Names are made once and refilled on later revisions, so deformed entries that borrowed them
  // keep pointing at live buffers.
  if (!gl.vao) {
    glGenVertexArrays(1, &gl.vao);
    glGenBuffers(1, &gl.surface);
    glGenBuffers(1, &gl.details);
    glGenBuffers(1, &gl.indices);
  }
  glBindVertexArray(gl.vao);
  interleave(m.positions(), m.normals(), scratch_);
  fill(GL_ARRAY_BUFFER, gl.surface, scratch_, GL_STATIC_DRAW);
  // Vertices without their own values get UV (0, 0) and opaque white.
  std::vector<Detail> details(m.vertexCount(), Detail{glm::vec2(0.0f), Rgba8(255)});
  for (size_t i = 0; i < details.size(); ++i) {
    if (i < m.uvs().size()) details[i].uv = m.uvs()[i];
    if (i < m.colors().size()) details[i].color = toRgba8(m.colors()[i]);
  }
  fill(GL_ARRAY_BUFFER, gl.details, details, GL_STATIC_DRAW);
  bindLayout(gl.surface, gl.details);
  // The index buffer binding is part of the vertex array's state, so this has to run while
  // `gl.vao` is bound.
  fill(GL_ELEMENT_ARRAY_BUFFER, gl.indices, m.indices(), GL_STATIC_DRAW);
  glBindVertexArray(0);
}

const GlMesh* GlMeshCache::get(const std::shared_ptr<Mesh>& mesh) {
  if (!mesh) return nullptr;
  MeshEntry& e = meshes_[mesh.get()];
  // Entries are keyed by address, and a new mesh can land where a dead one was. The expired
  // pointer tells them apart, and resetting the revision keeps the old mesh's number from passing
  // for the new one's. A fresh entry takes the same path.
  if (e.alive.expired()) {
    e.alive = mesh;
    e.gl.revision = 0;
  }
  if (e.gl.revision != mesh->revision()) upload(*mesh, e.gl);
  return e.gl.drawable ? &e.gl : nullptr;
}

// Gives a renderer its own posed copy of a mesh: its own surface buffer, with details and indices
// borrowed from the base that get() uploads. `bake` runs only when the pose or the mesh has
// changed.
const GlMesh* GlMeshCache::deformed(const Renderer& owner, const std::shared_ptr<Mesh>& mesh, uint64_t pose,
                                    const std::function<void(DeformedVertices&)>& bake) {
  const GlMesh* base = get(mesh);
  if (!base) return nullptr;
  DeformedEntry& e = deformed_[&owner];
  bool relink = e.mesh.expired() || e.mesh.lock() != mesh || e.meshRevision != mesh->revision() || !e.gl.vao;
  if (relink) {
    if (!e.gl.vao) {
      glGenVertexArrays(1, &e.gl.vao);
      glGenBuffers(1, &e.gl.surface);
    }
    e.mesh = mesh;
    e.meshRevision = mesh->revision();
    e.gl.details = base->details;
    e.gl.indices = base->indices;
    e.gl.drawable = true;
    glBindVertexArray(e.gl.vao);
    bindLayout(e.gl.surface, e.gl.details);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, e.gl.indices);
    // The surface buffer still holds vertices of the earlier mesh or revision, so even an
    // unchanged pose must be baked again.
    e.filled = false;
  }
  glBindVertexArray(0);
  if (e.filled && e.pose == pose) return &e.gl;
  bake(baked_);
  // The shared indices and details fit only the mesh's own vertex count, so a bake of another size
  // is not drawn.
  if (baked_.positions.size() != mesh->vertexCount()) return nullptr;
  interleave(baked_.positions, baked_.normals.empty() ? mesh->normals() : baked_.normals, scratch_);
  fill(GL_ARRAY_BUFFER, e.gl.surface, scratch_, GL_STREAM_DRAW);
  e.pose = pose;
  e.filled = true;
  return &e.gl;
}

// Replaces the previous call's vertices, so those must be drawn before the next call. The stream
// vertex array is left bound on return.
void GlMeshCache::stream(const std::vector<StreamVertex>& vertices) {
  glBindVertexArray(streamVao_);
  glBindBuffer(GL_ARRAY_BUFFER, streamVbo_);
  size_t bytes = vertices.size() * sizeof(StreamVertex);
  if (bytes > streamCapacity_) {
    // At least doubles, so slowly growing batches do not reallocate each time: with 64,000 bytes
    // held, a need for 70,000 allocates 128,000.
    streamCapacity_ = std::max(bytes, streamCapacity_ * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(streamCapacity_), nullptr, GL_STREAM_DRAW);
  }
  glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
}

// Frees GL objects whose mesh is gone, and deformed copies whose renderer is not in `alive`.
// Renderers are compared by address only and never dereferenced, so keys of destroyed ones do no
// harm.
void GlMeshCache::collect(const std::vector<Renderer*>& alive) {
  std::erase_if(meshes_, [](auto& kv) {
    bool gone = kv.second.alive.expired();
    if (gone) release(kv.second.gl, false);
    return gone;
  });
  std::erase_if(deformed_, [&alive](auto& kv) {
    bool gone = kv.second.mesh.expired() || std::find(alive.begin(), alive.end(), kv.first) == alive.end();
    if (gone) release(kv.second.gl, true);
    return gone;
  });
}

}  // namespace qv
