// Reads glTF binaries through libtinygltf (Debian's shared library: only its header's declarations are used
// here) and turns them into the engine's meshes, materials, clips and objects.
#include "engine/model/gltf_model.h"

#include <tiny_gltf.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>
#include <functional>
#include <map>

#include <glm/gtc/type_ptr.hpp>

#include "engine/core/transform.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace qv {

namespace {

// The engine's axes from glTF's: x mirrored.
glm::vec3 mirror(glm::vec3 v) { return {-v.x, v.y, v.z}; }
// A mirror across x keeps turns about x and reverses those about y and z: 90 degrees about y
// becomes -90.
glm::quat mirror(glm::quat q) { return glm::quat(q.w, q.x, -q.y, -q.z); }
// The mirror is its own inverse, so applying it on both sides gives the same transform expressed
// in the engine's axes. A translation of (2, 3, 4) becomes (-2, 3, 4), and a plain scale stays as
// it is.
glm::mat4 mirror(const glm::mat4& m) {
  const glm::mat4 s = glm::scale(glm::mat4(1.0f), glm::vec3(-1.0f, 1.0f, 1.0f));
  return s * m * s;
}

// Gives 0 for a type the reader does not handle, which floats() turns into a failure.
int components(int type) {
  switch (type) {
    case TINYGLTF_TYPE_SCALAR: return 1;
    case TINYGLTF_TYPE_VEC2: return 2;
    case TINYGLTF_TYPE_VEC3: return 3;
    case TINYGLTF_TYPE_VEC4: return 4;
    case TINYGLTF_TYPE_MAT4: return 16;
    default: return 0;
  }
}

// Bytes per component; 0 marks an unsupported type and makes floats() fail.
size_t componentSize(int componentType) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_BYTE:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return 1;
    case TINYGLTF_COMPONENT_TYPE_SHORT:
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: return 2;
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT:
    case TINYGLTF_COMPONENT_TYPE_FLOAT: return 4;
    default: return 0;
  }
}

// Reads one component as a float. Wider values go through memcpy because the pointer into the
// file's bytes need not be aligned for them.
float component(const unsigned char* p, int componentType, bool normalized) {
  switch (componentType) {
    case TINYGLTF_COMPONENT_TYPE_FLOAT: {
      float f;
      std::memcpy(&f, p, 4);
      return f;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_BYTE: return normalized ? *p / 255.0f : *p;
    case TINYGLTF_COMPONENT_TYPE_BYTE: {
      auto v = static_cast<int8_t>(*p);
      // The signed range has one more negative value than positive ones: -128 / 127 is about
      // -1.008, so it is clamped to -1. The 16-bit case below does the same for -32768.
      return normalized ? std::max(v / 127.0f, -1.0f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_SHORT: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return normalized ? v / 65535.0f : v;
    }
    case TINYGLTF_COMPONENT_TYPE_SHORT: {
      int16_t v;
      std::memcpy(&v, p, 2);
      return normalized ? std::max(v / 32767.0f, -1.0f) : v;
    }
    case TINYGLTF_COMPONENT_TYPE_UNSIGNED_INT: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return static_cast<float>(v);
    }
    default: return 0.0f;
  }
}

// glTF colours are linear; the engine's are the display values its shaders show as they are.
float toDisplay(float c) {
  c = std::clamp(c, 0.0f, 1.0f);
  // The sRGB transfer curve, straight near black and a power above that: 0.002 becomes about 0.026
  // and 0.5 about 0.735.
  return c <= 0.0031308f ? c * 12.92f : 1.055f * std::pow(c, 1.0f / 2.4f) - 0.055f;
}

// Ends the reading of a model from any depth. convert() catches this type and hands its message to
// the caller, so a new check in the reader should throw it too.
struct Failure : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Images are the game's business: skip decoding them (and keep stb out of the picture).
bool skipImage(tinygltf::Image*, const int, std::string*, std::string*, int, int, const unsigned char*, int, void*) {
  return true;
}

}  // namespace

// Fills one GltfModel from one parsed file. Materials, nodes, meshes and skins are stored in file
// order, so an index in the file also works as an index into the model's lists. Any inconsistency
// throws Failure and leaves the output half filled, which is why convert() drops it then.
class GltfReader {
 public:
  GltfReader(const tinygltf::Model& m, GltfModel& out) : m_(m), out_(out) {}

  // The order matters: meshes check their material indices against the materials already read,
  // skins need nodes and meshes, and clips need the final mesh of each node, its blend shape names
  // and a node tree known to have no cycles.
  void read() {
    readMaterials();
    readNodes();
    readMeshes();
    readSkins();
    readClips();
  }

 private:
  // Every element of an accessor as floats, `want` per element (missing components are 0). Sparse accessors
  // are applied over their base values. Throws on anything out of range.
  std::vector<float> floats(int index, int want) const {
    if (index < 0 || index >= static_cast<int>(m_.accessors.size())) throw Failure("an accessor index out of range");
    const tinygltf::Accessor& a = m_.accessors[static_cast<size_t>(index)];
    // `have` is what the file stores per element and `want` what the caller asks for. Extra
    // components are ignored and missing ones stay 0, so a VEC3 colour read with want = 4 has
    // alpha 0 until the caller sets it.
    int have = components(a.type);
    size_t size = componentSize(a.componentType);
    if (have == 0 || size == 0) throw Failure("an accessor of an unknown type");
    std::vector<float> out(a.count * static_cast<size_t>(want), 0.0f);
    // Shared by the base values, the sparse indices and the sparse values. It checks the range of
    // the whole run first, then calls `put` with the element number, its first byte and the size
    // of one component.
    auto readFrom = [&](int viewIndex, size_t offset, size_t count, int componentType, int comps,
                        const std::function<void(size_t, const unsigned char*, size_t)>& put) {
      if (viewIndex < 0 || viewIndex >= static_cast<int>(m_.bufferViews.size())) throw Failure("a buffer view out of range");
      const tinygltf::BufferView& v = m_.bufferViews[static_cast<size_t>(viewIndex)];
      if (v.buffer < 0 || v.buffer >= static_cast<int>(m_.buffers.size())) throw Failure("a buffer out of range");
      const auto& data = m_.buffers[static_cast<size_t>(v.buffer)].data;
      size_t elem = componentSize(componentType) * static_cast<size_t>(comps);
      // A stride of 0 means the elements are packed tightly.
      size_t stride = v.byteStride ? v.byteStride : elem;
      size_t start = v.byteOffset + offset;
      // The last element needs only its own size, not a full stride: 10 positions of 12 bytes with
      // a stride of 24 need 24 * 9 + 12 = 228 bytes. The end must lie inside both the buffer and
      // the view.
      if (count > 0 && (start + stride * (count - 1) + elem > data.size() || start + stride * (count - 1) + elem > v.byteOffset + v.byteLength))
        throw Failure("an accessor reaches past its buffer");
      for (size_t i = 0; i < count; ++i) put(i, data.data() + start + stride * i, componentSize(componentType));
    };
    auto putValue = [&](size_t i, const unsigned char* p, size_t cs) {
      for (int c = 0; c < std::min(have, want); ++c)
        out[i * static_cast<size_t>(want) + static_cast<size_t>(c)] = component(p + cs * static_cast<size_t>(c), a.componentType, a.normalized);
    };
    // An accessor without a buffer view has all zeros as its base, and sparse values can still
    // replace some of them.
    if (a.bufferView >= 0) readFrom(a.bufferView, a.byteOffset, a.count, a.componentType, have, putValue);
    if (a.sparse.isSparse && a.sparse.count > 0) {
      size_t n = static_cast<size_t>(a.sparse.count);
      std::vector<size_t> at(n);
      // The indices are read in full before the values, because value i is written to element
      // at[i].
      readFrom(a.sparse.indices.bufferView, static_cast<size_t>(a.sparse.indices.byteOffset), n, a.sparse.indices.componentType, 1,
               [&](size_t i, const unsigned char* p, size_t) {
                 at[i] = static_cast<size_t>(component(p, a.sparse.indices.componentType, false));
                 if (at[i] >= a.count) throw Failure("a sparse index out of range");
               });
      readFrom(a.sparse.values.bufferView, static_cast<size_t>(a.sparse.values.byteOffset), n, a.componentType, have,
               [&](size_t i, const unsigned char* p, size_t cs) { putValue(at[i], p, cs); });
    }
    // Checked once here so that no NaN or infinity reaches positions, weights or key times.
    for (float f : out)
      if (!std::isfinite(f)) throw Failure("an accessor holds a number that is not finite");
    return out;
  }
  // The number of elements, used to check that the streams of a primitive have equal length before
  // they are indexed together.
  size_t count(int index) const {
    if (index < 0 || index >= static_cast<int>(m_.accessors.size())) throw Failure("an accessor index out of range");
    return m_.accessors[static_cast<size_t>(index)].count;
  }

  void readMaterials() {
    for (const tinygltf::Material& g : m_.materials) {
      // The later test wins: an unlit material that also blends becomes Transparent. Alpha modes
      // other than BLEND do not affect the choice.
      ShaderKind kind = ShaderKind::Toon;
      if (g.extensions.count("KHR_materials_unlit")) kind = ShaderKind::Unlit;
      if (g.alphaMode == "BLEND") kind = ShaderKind::Transparent;
      auto mat = Material::create(g.name.empty() ? "material" : g.name, kind);
      const auto& f = g.pbrMetallicRoughness.baseColorFactor;
      // Alpha is coverage rather than a colour, so it skips the display curve that the other three
      // go through.
      if (f.size() == 4)
        mat->setColor(Color(toDisplay(static_cast<float>(f[0])), toDisplay(static_cast<float>(f[1])),
                            toDisplay(static_cast<float>(f[2])), static_cast<float>(f[3])));
      if (g.doubleSided) mat->setCull(CullMode::Off);
      out_.materials_.push_back(std::move(mat));
    }
  }

  void readNodes() {
    // All nodes exist before the loop starts, because a child may come later in the file than its
    // parent and has its `parent` set before its own turn. The loop must therefore fill fields one
    // by one and not replace a whole node.
    out_.nodes_.resize(m_.nodes.size());
    for (size_t i = 0; i < m_.nodes.size(); ++i) {
      const tinygltf::Node& g = m_.nodes[i];
      GltfModel::Node& n = out_.nodes_[i];
      n.name = g.name.empty() ? "node" + std::to_string(i) : g.name;
      n.mesh = g.mesh;
      n.skin = g.skin;
      // Only the upper bound is tested, as a negative index means the node has no mesh or no skin.
      if (g.mesh >= static_cast<int>(m_.meshes.size()) || g.skin >= static_cast<int>(m_.skins.size()))
        throw Failure("node " + n.name + " names a mesh or skin that does not exist");
      // A full matrix takes the place of the separate translation, rotation and scale. make_mat4
      // reads it column by column, as glTF stores it.
      if (g.matrix.size() == 16) {
        glm::mat4 mat = mirror(glm::make_mat4(std::vector<float>(g.matrix.begin(), g.matrix.end()).data()));
        n.position = glm::vec3(mat[3]);
        n.scale = {glm::length(glm::vec3(mat[0])), glm::length(glm::vec3(mat[1])), glm::length(glm::vec3(mat[2]))};
        glm::mat3 r(glm::vec3(mat[0]) / n.scale.x, glm::vec3(mat[1]) / n.scale.y, glm::vec3(mat[2]) / n.scale.z);
        n.rotation = glm::quat_cast(r);
      } else {
        // Each part is optional, and one that is absent leaves the node's starting value. Scale
        // needs no mirroring, since flipping an axis does not change the size along it.
        if (g.translation.size() == 3)
          n.position = mirror(glm::vec3(static_cast<float>(g.translation[0]), static_cast<float>(g.translation[1]),
                                        static_cast<float>(g.translation[2])));
        // glTF stores x, y, z, w while the glm constructor takes w first, hence index 3 in front.
        if (g.rotation.size() == 4)
          n.rotation = glm::normalize(mirror(glm::quat(static_cast<float>(g.rotation[3]), static_cast<float>(g.rotation[0]),
                                                       static_cast<float>(g.rotation[1]), static_cast<float>(g.rotation[2]))));
        if (g.scale.size() == 3)
          n.scale = glm::vec3(static_cast<float>(g.scale[0]), static_cast<float>(g.scale[1]), static_cast<float>(g.scale[2]));
      }
      // A node may have one parent at most and may not be its own child. Longer loops pass this
      // test and are caught below.
      for (int c : g.children) {
        if (c < 0 || c >= static_cast<int>(m_.nodes.size()) || out_.nodes_[static_cast<size_t>(c)].parent >= 0 ||
            c == static_cast<int>(i))
          throw Failure("node " + n.name + " has a child that is missing or already has a parent");
        n.children.push_back(c);
        out_.nodes_[static_cast<size_t>(c)].parent = static_cast<int>(i);
      }
    }
    // A child list that loops back on itself leaves nodes with no top: refuse it.
    for (size_t i = 0; i < out_.nodes_.size(); ++i) {
      int at = static_cast<int>(i);
      for (size_t steps = 0; out_.nodes_[static_cast<size_t>(at)].parent >= 0; ++steps) {
        // In a tree of 4 nodes the way up takes at most 3 steps, so counting past the number of
        // nodes proves a loop. nodePath() also climbs by parent and relies on this check to end.
        if (steps > out_.nodes_.size()) throw Failure("the node tree has a cycle");
        at = out_.nodes_[static_cast<size_t>(at)].parent;
      }
    }
    for (size_t i = 0; i < out_.nodes_.size(); ++i)
      if (out_.nodes_[i].parent < 0) out_.roots_.push_back(static_cast<int>(i));
  }

  // An entry that is not a string is kept as an empty name, so that name t still belongs to morph
  // target t. readMeshes() then falls back to a name such as "target2".
  static std::vector<std::string> targetNames(const tinygltf::Mesh& g) {
    std::vector<std::string> names;
    if (g.extras.IsObject() && g.extras.Has("targetNames")) {
      const tinygltf::Value& list = g.extras.Get("targetNames");
      for (size_t i = 0; i < list.ArrayLen(); ++i)
        names.push_back(list.Get(static_cast<int>(i)).IsString() ? list.Get(static_cast<int>(i)).Get<std::string>() : "");
    }
    return names;
  }

  // Joins the triangle primitives of a glTF mesh into one engine mesh with shared vertex arrays.
  // Each primitive becomes a submesh with its own material index.
  void readMeshes() {
    for (const tinygltf::Mesh& g : m_.meshes) {
      auto mesh = Mesh::create(g.name.empty() ? "mesh" : g.name);
      std::vector<glm::vec3> pos, nor;
      std::vector<glm::vec2> uv;
      std::vector<Color> col;
      std::vector<BoneWeight> bones;
      std::vector<std::vector<uint32_t>> subs;
      std::vector<int> mats;
      size_t targets = 0;
      bool first = true;
      // Position and normal offsets, first by morph target and then by vertex over all primitives.
      std::vector<std::vector<glm::vec3>> dPos, dNor;
      bool anyUv = false, anyColour = false, anySkin = false, anyNormal = false;
      // A first pass finds the streams that at least one primitive has. An array must cover every
      // vertex of the joined mesh, so primitives without such a stream add filler values below. A
      // mode of -1 means unset and counts as triangles.
      for (const tinygltf::Primitive& p : g.primitives)
        if (p.mode == TINYGLTF_MODE_TRIANGLES || p.mode == -1) {
          anyUv |= p.attributes.count("TEXCOORD_0") > 0;
          anyColour |= p.attributes.count("COLOR_0") > 0;
          anySkin |= p.attributes.count("JOINTS_0") > 0 && p.attributes.count("WEIGHTS_0") > 0;
          anyNormal |= p.attributes.count("NORMAL") > 0;
        }
      for (const tinygltf::Primitive& p : g.primitives) {
        if (p.mode != TINYGLTF_MODE_TRIANGLES && p.mode != -1) continue;  // points and lines are not drawn
        auto posIt = p.attributes.find("POSITION");
        if (posIt == p.attributes.end()) throw Failure("mesh " + g.name + " has a primitive without positions");
        if (first) {
          // The first triangle primitive sets the number of morph targets, and the others must
          // match it because a target spans the whole mesh.
          targets = p.targets.size();
          dPos.resize(targets);
          dNor.resize(targets);
          first = false;
        } else if (p.targets.size() != targets) {
          throw Failure("mesh " + g.name + " has primitives with different numbers of morph targets");
        }
        // Indices in the file count from the primitive's own first vertex. If 24 vertices are
        // already stored, `base` is 24 and index 0 of this primitive becomes 24.
        size_t base = pos.size(), n = count(posIt->second);
        std::vector<float> v = floats(posIt->second, 3);
        for (size_t i = 0; i < n; ++i) pos.push_back(mirror(glm::vec3(v[i * 3], v[i * 3 + 1], v[i * 3 + 2])));
        // Returns an empty list for an attribute the primitive lacks. One that is present must
        // have an element for each position, since the loops below index them all with the same i.
        auto stream = [&](const char* name, int want) -> std::vector<float> {
          auto it = p.attributes.find(name);
          if (it == p.attributes.end()) return {};
          if (count(it->second) != n) throw Failure(std::string("mesh ") + g.name + ": " + name + " differs in length");
          return floats(it->second, want);
        };
        std::vector<float> fn = stream("NORMAL", 3), ft = stream("TEXCOORD_0", 2), fc = stream("COLOR_0", 4);
        std::vector<float> fj = stream("JOINTS_0", 4), fw = stream("WEIGHTS_0", 4);
        // A colour stored without alpha had it filled with 0 by floats(), which would make the
        // vertex fully transparent.
        if (!fc.empty() && m_.accessors[static_cast<size_t>(p.attributes.at("COLOR_0"))].type == TINYGLTF_TYPE_VEC3)
          for (size_t i = 0; i < n; ++i) fc[i * 4 + 3] = 1.0f;
        for (size_t i = 0; i < n; ++i) {
          // Straight up is the filler for a primitive without normals, when another primitive in
          // the mesh has them.
          if (anyNormal) nor.push_back(fn.empty() ? glm::vec3(0, 1, 0) : mirror(glm::vec3(fn[i * 3], fn[i * 3 + 1], fn[i * 3 + 2])));
          // glTF's texture origin is the top-left, the engine's the bottom-left.
          if (anyUv) uv.push_back(ft.empty() ? glm::vec2(0.0f) : glm::vec2(ft[i * 2], 1.0f - ft[i * 2 + 1]));
          if (anyColour)
            col.push_back(fc.empty() ? colors::white
                                     : Color(toDisplay(fc[i * 4]), toDisplay(fc[i * 4 + 1]), toDisplay(fc[i * 4 + 2]), fc[i * 4 + 3]));
          if (anySkin) {
            BoneWeight b;
            // Without joints or weights the vertex is put wholly on its first bone slot, so that
            // it still has a weight to follow.
            if (fj.empty() || fw.empty()) {
              b.weight = {1, 0, 0, 0};
            } else {
              float sum = 0.0f;
              for (int k = 0; k < 4; ++k) {
                b.bone[k] = static_cast<int>(fj[i * 4 + static_cast<size_t>(k)]);
                // Negative weights count as 0. If nothing is left of the four, the full weight
                // goes to the first slot.
                b.weight[k] = std::max(fw[i * 4 + static_cast<size_t>(k)], 0.0f);
                sum += b.weight[k];
              }
              if (sum <= 0.0f) b.weight = {1, 0, 0, 0};
            }
            bones.push_back(b);
          }
        }
        // A primitive that lacks positions or normals for a target adds zero offsets, which keeps
        // each list as long as the vertex arrays. Offsets are mirrored like positions, since they
        // are differences between them.
        for (size_t t = 0; t < targets; ++t) {
          auto get = [&](const char* name) -> std::vector<float> {
            auto it = p.targets[t].find(name);
            if (it == p.targets[t].end()) return {};
            if (count(it->second) != n) throw Failure("mesh " + g.name + ": a morph target differs in length");
            return floats(it->second, 3);
          };
          std::vector<float> dp = get("POSITION"), dn = get("NORMAL");
          for (size_t i = 0; i < n; ++i) {
            dPos[t].push_back(dp.empty() ? glm::vec3(0.0f) : mirror(glm::vec3(dp[i * 3], dp[i * 3 + 1], dp[i * 3 + 2])));
            dNor[t].push_back(dn.empty() ? glm::vec3(0.0f) : mirror(glm::vec3(dn[i * 3], dn[i * 3 + 1], dn[i * 3 + 2])));
          }
        }
        std::vector<uint32_t> idx;
        if (p.indices >= 0) {
          std::vector<float> fi = floats(p.indices, 1);
          for (float f : fi) {
            // Tested against this primitive's own count before `base` is added; otherwise an index
            // could reach the vertices of a neighbouring primitive.
            if (f < 0.0f || static_cast<size_t>(f) >= n) throw Failure("mesh " + g.name + " has an index out of range");
            idx.push_back(static_cast<uint32_t>(base + static_cast<size_t>(f)));
          }
        } else {
          // Without an index list the vertices form triangles in the order they are stored.
          for (size_t i = 0; i < n; ++i) idx.push_back(static_cast<uint32_t>(base + i));
        }
        // Drops an incomplete last triangle, so 8 indices become 6. The swap below reads three at
        // a time and needs this.
        idx.resize(idx.size() / 3 * 3);
        // Mirroring turned the triangles round: swap two corners to keep their front.
        for (size_t i = 0; i < idx.size(); i += 3) std::swap(idx[i + 1], idx[i + 2]);
        // `subs` and `mats` grow together, so submesh k is drawn with material k. A negative
        // material index is kept and becomes a null material in instantiate().
        subs.push_back(std::move(idx));
        if (p.material >= static_cast<int>(out_.materials_.size())) throw Failure("mesh " + g.name + " names a missing material");
        mats.push_back(p.material);
      }
      if (subs.empty()) throw Failure("mesh " + g.name + " has no triangles");
      mesh->setPositions(std::move(pos));
      if (!nor.empty()) mesh->setNormals(std::move(nor));
      else mesh->recalculateNormals();
      if (!uv.empty()) mesh->setUvs(std::move(uv));
      if (!col.empty()) mesh->setColors(std::move(col));
      if (!bones.empty() && !mesh->setBoneWeights(std::move(bones))) throw Failure("mesh " + g.name + " has unusable bone weights");
      std::vector<uint32_t> all;
      std::vector<SubMesh> ranges;
      for (const auto& s : subs) {
        // The start is taken before the indices are appended: submeshes of 36 and 12 indices give
        // the ranges (0, 36) and (36, 12).
        ranges.push_back({static_cast<uint32_t>(all.size()), static_cast<uint32_t>(s.size())});
        all.insert(all.end(), s.begin(), s.end());
      }
      if (!mesh->setIndices(std::move(all)) || !mesh->setSubMeshes(std::move(ranges)))
        throw Failure("mesh " + g.name + " has triangles that do not fit its vertices");
      std::vector<std::string> names = targetNames(g);
      for (size_t t = 0; t < targets; ++t) {
        std::string name = t < names.size() && !names[t].empty() ? names[t] : "target" + std::to_string(t);
        bool moved = false;
        // Normal offsets that are all zero are passed as an empty list rather than as an array of
        // zeros.
        for (const glm::vec3& d : dNor[t]) moved |= d != glm::vec3(0.0f);
        if (!mesh->addBlendShape(name, std::move(dPos[t]), moved ? std::move(dNor[t]) : std::vector<glm::vec3>{}))
          throw Failure("mesh " + g.name + " has a morph target named twice: " + name);
      }
      // One entry for each glTF mesh, in file order, so the mesh index of a node fits. Copies that
      // readSkins() makes are added after these.
      out_.meshes_.push_back({mesh, std::move(mats)});
    }
  }

  void readSkins() {
    for (const tinygltf::Skin& g : m_.skins) {
      GltfModel::Skin s;
      std::vector<glm::mat4> bind;
      std::vector<float> ibm = g.inverseBindMatrices >= 0 ? floats(g.inverseBindMatrices, 16) : std::vector<float>{};
      // Spare matrices are ignored, but each joint needs one of its own.
      if (!ibm.empty() && ibm.size() / 16 < g.joints.size()) throw Failure("skin " + g.name + " has too few bind matrices");
      for (size_t j = 0; j < g.joints.size(); ++j) {
        if (g.joints[j] < 0 || g.joints[j] >= static_cast<int>(out_.nodes_.size())) throw Failure("skin " + g.name + " names a missing joint");
        s.joints.push_back(g.joints[j]);
        // Without matrices in the file each joint gets the identity, as glTF defines. The matrices
        // are mirrored like the nodes and vertices they work with.
        bind.push_back(ibm.empty() ? glm::mat4(1.0f) : mirror(glm::make_mat4(&ibm[j * 16])));
      }
      skinBinds_.push_back(std::move(bind));
      out_.skins_.push_back(std::move(s));
    }
    // A skinned mesh carries its skin's bind poses; a mesh drawn with two skins is copied for the second.
    std::map<std::pair<int, int>, int> made;
    // Nodes with the same pair of mesh and skin share one mesh. The check of the weights runs once
    // for each new pair.
    for (GltfModel::Node& n : out_.nodes_) {
      if (n.mesh < 0 || n.skin < 0) continue;
      auto key = std::make_pair(n.mesh, n.skin);
      if (auto it = made.find(key); it != made.end()) {
        n.mesh = it->second;
        continue;
      }
      const auto& binds = skinBinds_[static_cast<size_t>(n.skin)];
      // instantiate() takes the first joint as the root bone and relies on this check.
      if (binds.empty()) throw Failure("skin " + std::to_string(n.skin) + " has no joints");
      GltfModel::MeshEntry* entry = &out_.meshes_[static_cast<size_t>(n.mesh)];
      // Only slots with weight count, as an unused slot may hold any joint number.
      for (const BoneWeight& b : entry->mesh->boneWeights())
        for (int k = 0; k < 4; ++k)
          if (b.weight[k] > 0.0f && b.bone[k] >= static_cast<int>(binds.size()))
            throw Failure("mesh " + entry->mesh->name() + " weights a joint its skin does not have");
      // Bind poses already present mean that another skin has claimed this mesh. The copy gets the
      // new poses, and the nodes of the first skin keep theirs.
      if (!entry->mesh->bindPoses().empty()) {
        out_.meshes_.push_back({entry->mesh->copy(), entry->materials});
        n.mesh = static_cast<int>(out_.meshes_.size()) - 1;
        // Adding to the list may move its entries in memory, so the pointer is taken again.
        entry = &out_.meshes_.back();
      }
      entry->mesh->setBindPoses(binds);
      made[key] = n.mesh;
    }
  }

  void readClips() {
    for (const tinygltf::Animation& a : m_.animations) {
      auto clip = std::make_shared<AnimationClip>(a.name.empty() ? "clip" : a.name);
      float length = 0.0f;
      for (const tinygltf::AnimationChannel& ch : a.channels) {
        if (ch.sampler < 0 || ch.sampler >= static_cast<int>(a.samplers.size()) || ch.target_node < 0 ||
            ch.target_node >= static_cast<int>(out_.nodes_.size()))
          throw Failure("animation " + a.name + " has a channel that points nowhere");
        const tinygltf::AnimationSampler& s = a.samplers[static_cast<size_t>(ch.sampler)];
        std::vector<float> times = floats(s.input, 1);
        // Any other interpolation is treated as linear.
        bool cubic = s.interpolation == "CUBICSPLINE", step = s.interpolation == "STEP";
        // The 0 for weights is a placeholder: their width is the number of blend shapes of the
        // node's mesh, looked up below. A channel with no such shapes to drive is skipped.
        int width = ch.target_path == "rotation" ? 4 : ch.target_path == "weights" ? 0 : 3;
        const GltfModel::Node& node = out_.nodes_[static_cast<size_t>(ch.target_node)];
        if (width == 0) {
          if (node.mesh < 0) continue;
          width = static_cast<int>(out_.meshes_[static_cast<size_t>(node.mesh)].mesh->blendShapeCount());
          if (width == 0) continue;
        }
        size_t acc = static_cast<size_t>(s.output);
        if (s.output < 0 || acc >= m_.accessors.size()) throw Failure("animation " + a.name + " has a sampler without values");
        int have = components(m_.accessors[acc].type);
        std::vector<float> raw = floats(s.output, have);
        // A cubic key holds an incoming tangent, the value and an outgoing tangent, so a cubic
        // rotation takes 4 * 3 = 12 floats per key. The size is checked in floats because morph
        // weights come as single numbers, several to a key.
        size_t perKey = static_cast<size_t>(width) * (cubic ? 3 : 1);
        if (have == 0 || raw.size() < times.size() * perKey) throw Failure("animation " + a.name + " has too few values");
        // Skips the incoming tangent of a cubic key: for a rotation, component 1 of key 2 is at 2
        // * 12 + 4 + 1 = 29. The file's tangents are not used; the curve makes its own.
        auto value = [&](size_t key, int c) { return raw[key * perKey + (cubic ? static_cast<size_t>(width) : 0) + static_cast<size_t>(c)]; };
        std::string path = out_.nodePath(ch.target_node);
        // Builds one curve from a value per key and stores it in the clip under the node's path.
        // `at` is called before bind returns, so the lambdas may refer to locals of this channel.
        auto bind = [&](const std::string& property, const std::function<float(size_t)>& at) {
          Curve curve;
          for (size_t k = 0; k < times.size(); ++k) curve.addKey(times[k], at(k));
          if (step) curve.setStepped();
          else if (cubic) curve.setSmoothTangents();
          else curve.setLinearTangents();
          clip->setCurve(path, property, std::move(curve));
        };
        // The clip lasts until the latest key of the channels it uses.
        if (!times.empty()) length = std::max(length, times.back());
        if (ch.target_path == "translation" || ch.target_path == "scale") {
          // Only x of a translation changes sign, in step with mirror(); scale is copied as it is.
          bool move = ch.target_path == "translation";
          const char* axes[] = {"x", "y", "z"};
          for (int c = 0; c < 3; ++c)
            bind((move ? "localPosition." : "localScale.") + std::string(axes[c]),
                 [&, c](size_t k) { return move && c == 0 ? -value(k, c) : value(k, c); });
        } else if (ch.target_path == "rotation") {
          // Kept for all keys because each key is adjusted to the one before it: after 170
          // degrees, -170 becomes 190, a turn of 20 instead of 340.
          std::vector<glm::vec3> euler;
          for (size_t k = 0; k < times.size(); ++k) {
            glm::vec3 e = eulerDegreesFromQuat(mirror(glm::quat(value(k, 3), value(k, 0), value(k, 1), value(k, 2))));
            // Unwrapped: each angle takes the turn nearest the previous key's, so a curve never spins back.
            if (!euler.empty())
              for (int c = 0; c < 3; ++c) e[c] += 360.0f * std::round((euler.back()[c] - e[c]) / 360.0f);
            euler.push_back(e);
          }
          const char* axes[] = {"localEulerAngles.x", "localEulerAngles.y", "localEulerAngles.z"};
          for (int c = 0; c < 3; ++c) bind(axes[c], [&, c](size_t k) { return euler[k][c]; });
        } else if (ch.target_path == "weights") {
          const Mesh& mesh = *out_.meshes_[static_cast<size_t>(node.mesh)].mesh;
          // Weight keys hold one value per morph target, in target order. They are turned into
          // percent, so 0.25 becomes 25.
          for (int t = 0; t < width; ++t)
            bind("blendShape." + mesh.blendShapeName(static_cast<size_t>(t)), [&, t](size_t k) { return value(k, t) * 100.0f; });
        }
      }
      clip->setLength(length);
      out_.clips_.push_back(std::move(clip));
    }
  }

  const tinygltf::Model& m_;
  GltfModel& out_;
  // Bind matrices by skin, then by joint, in the order of out_.skins_. They are kept here until a
  // mesh that uses the skin takes them.
  std::vector<std::vector<glm::mat4>> skinBinds_;
};

namespace {

// Turns a Failure into a null result with its message, so the caller never sees a half-read model.
std::shared_ptr<GltfModel> convert(const tinygltf::Model& model, std::string* error) {
  auto out = std::make_shared<GltfModel>();
  try {
    GltfReader(model, *out).read();
  } catch (const Failure& f) {
    if (error) *error = f.what();
    return nullptr;
  }
  return out;
}

}  // namespace

std::shared_ptr<GltfModel> GltfModel::fromMemory(const uint8_t* data, size_t size, std::string* error) {
  tinygltf::TinyGLTF loader;
  loader.SetImageLoader(skipImage, nullptr);
  tinygltf::Model model;
  std::string err, warn;
  // Tested before the loader runs, because its size parameter is an unsigned int and a larger size
  // would be cut short by the cast below.
  if (!data || size == 0 || size > 0xFFFFFFFFu) {
    if (error) *error = "empty or oversized model data";
    return nullptr;
  }
  if (!loader.LoadBinaryFromMemory(&model, &err, &warn, data, static_cast<unsigned int>(size))) {
    // The loader's warning stands in when it gives no error text.
    if (error) *error = "not a readable glTF binary: " + (err.empty() ? warn : err);
    return nullptr;
  }
  return convert(model, error);
}

// Reads the whole file into memory and leaves the parsing to fromMemory(). An empty file opens
// normally and is refused there.
std::shared_ptr<GltfModel> GltfModel::load(const std::filesystem::path& path, std::string* error) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = "cannot open " + path.string();
    return nullptr;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // A local message lets the path be put in front of the reason.
  std::string why;
  auto model = fromMemory(bytes.data(), bytes.size(), &why);
  if (!model && error) *error = path.string() + ": " + why;
  return model;
}

// Names need not be unique: the first match in file order wins, and -1 means none.
int GltfModel::nodeIndex(std::string_view name) const {
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].name == name) return static_cast<int>(i);
  return -1;
}

// Unnamed materials all answer to "material", and the first of them is returned.
std::shared_ptr<Material> GltfModel::material(std::string_view name) const {
  for (const auto& m : materials_)
    if (m->name() == name) return m;
  return nullptr;
}

// Unnamed clips all answer to "clip"; the first match wins, and null means none.
std::shared_ptr<AnimationClip> GltfModel::clip(std::string_view name) const {
  for (const auto& c : clips_)
    if (c->name() == name) return c;
  return nullptr;
}

// Builds the path from the node upwards and leaves out the top node's name. For Hand under Arm
// under Body it gives "Arm/Hand", and for Body itself an empty string. Clip curves are stored
// under these paths, so a change here changes what they address.
std::string GltfModel::nodePath(int node) const {
  std::string path;
  for (int at = node; at >= 0 && nodes_[static_cast<size_t>(at)].parent >= 0; at = nodes_[static_cast<size_t>(at)].parent)
    path = path.empty() ? nodes_[static_cast<size_t>(at)].name : nodes_[static_cast<size_t>(at)].name + "/" + path;
  return path;
}

// Works in two passes: first all objects with their transforms, then the renderers, because a skin
// may name joints anywhere in the node list. Returns the top objects in the order of roots_.
std::vector<GameObject*> GltfModel::instantiate(Scene& scene, GameObject* parent) const {
  std::vector<GameObject*> made(nodes_.size(), nullptr);
  // A parent is created before its children, which are then attached to it. `made` keeps the
  // object of each node by index for the second pass.
  std::function<void(int, GameObject*)> build = [&](int i, GameObject* under) {
    const Node& n = nodes_[static_cast<size_t>(i)];
    GameObject& o = scene.create(n.name, under);
    o.transform().setLocalPosition(n.position);
    o.transform().setLocalRotation(n.rotation);
    o.transform().setLocalScale(n.scale);
    made[static_cast<size_t>(i)] = &o;
    for (int c : n.children) build(c, &o);
  };
  std::vector<GameObject*> tops;
  for (int r : roots_) {
    build(r, parent);
    tops.push_back(made[static_cast<size_t>(r)]);
  }
  for (size_t i = 0; i < nodes_.size(); ++i) {
    const Node& n = nodes_[i];
    if (n.mesh < 0) continue;
    const MeshEntry& e = meshes_[static_cast<size_t>(n.mesh)];
    std::vector<std::shared_ptr<Material>> mats;
    // The pointers come straight from the model, so all its instances share the same materials.
    for (int m : e.materials) mats.push_back(m >= 0 ? materials_[static_cast<size_t>(m)] : nullptr);
    GameObject& o = *made[i];
    // Blend shapes need the skinned renderer even when the node has no skin; it then gets no
    // bones.
    if (n.skin >= 0 || e.mesh->blendShapeCount() > 0) {
      auto& r = o.add<SkinnedMeshRenderer>(e.mesh);
      r.setSharedMaterials(std::move(mats));
      if (n.skin >= 0) {
        std::vector<ObjectRef> bones;
        // The bones keep the skin's joint order, because vertex weights and bind poses refer to
        // joints by that position.
        for (int j : skins_[static_cast<size_t>(n.skin)].joints) bones.emplace_back(made[static_cast<size_t>(j)]);
        r.setBones(std::move(bones));
        r.setRootBone(made[static_cast<size_t>(skins_[static_cast<size_t>(n.skin)].joints.front())]);
      }
    } else {
      o.add<MeshRenderer>(e.mesh).setSharedMaterials(std::move(mats));
    }
  }
  return tops;
}

}  // namespace qv
