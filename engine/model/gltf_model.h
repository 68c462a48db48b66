// A model read from a glTF binary (.glb) through libtinygltf: its node tree, its meshes (one per glTF mesh, one
// sub-mesh per primitive) with skins and morph targets, its materials and its animation clips. A model is
// shared: every object built from it draws the same meshes and materials until someone changes them.
//
// Axes: glTF is right-handed, the engine left-handed (see mesh.h), both with +y up and a model's front at +z.
// The loader mirrors x (glTF +x, a figure's left, becomes the engine's -x) and turns each triangle round so
// that front faces stay front faces. A mesh node with a skin or morph targets gets a SkinnedMeshRenderer,
// any other mesh node a MeshRenderer.
//
// Colours (vertex colours, base colour factors) are linear in glTF and come out as the display values the
// engine's shaders use.
//
// Materials: the base colour factor becomes "_Color"; KHR_materials_unlit makes an Unlit material, alpha mode
// BLEND a Transparent one, anything else Toon; double-sided ones draw both faces. Images are not read: the
// game paints and assigns its own textures by material name.
//
// Clips: one per glTF animation, bound by node path from the top node of the tree the channel's node sits in
// (the object an Animator would go on): translation, rotation (as Euler angles, unwrapped between keys) and
// scale become "localPosition.*", "localEulerAngles.*" and "localScale.*"; morph weights become
// "blendShape.<target name>" from 0 to 100. Target names come from the mesh's extras.targetNames.
#pragma once
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/animation/animation_clip.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

namespace qv {

class GltfModel {
 public:
  struct Node {
    std::string name;
    int parent = -1;
    std::vector<int> children;
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    int mesh = -1;  // into meshes()
    int skin = -1;  // into skins()
  };
  struct MeshEntry {
    std::shared_ptr<Mesh> mesh;
    std::vector<int> materials;  // one per sub-mesh, into materials(); -1 for none
  };
  struct Skin {
    std::vector<int> joints;  // node indices, in the order of the mesh's bone indices
  };

  // Null, with the reason in `error`, for a file that cannot be read or is not a model we can draw.
  static std::shared_ptr<GltfModel> load(const std::filesystem::path& path, std::string* error);
  static std::shared_ptr<GltfModel> fromMemory(const uint8_t* data, size_t size, std::string* error);

  const std::vector<Node>& nodes() const { return nodes_; }
  const std::vector<int>& roots() const { return roots_; }
  const std::vector<MeshEntry>& meshes() const { return meshes_; }
  const std::vector<std::shared_ptr<Material>>& materials() const { return materials_; }
  const std::vector<Skin>& skins() const { return skins_; }
  const std::vector<std::shared_ptr<AnimationClip>>& clips() const { return clips_; }
  // The first node, material or clip of that name; -1 or null when there is none.
  int nodeIndex(std::string_view name) const;
  std::shared_ptr<Material> material(std::string_view name) const;
  std::shared_ptr<AnimationClip> clip(std::string_view name) const;
  // The node's path of names below its top node ("Hips/Spine/Head"); empty for a top node.
  std::string nodePath(int node) const;

  // Builds one object per node below `parent` (or at the scene's top), named as the nodes, with renderers
  // sharing this model's meshes and materials and skinned meshes bound to the objects of their joints.
  // Returns the objects of the top nodes, in order.
  std::vector<GameObject*> instantiate(Scene& scene, GameObject* parent = nullptr) const;

 private:
  std::vector<Node> nodes_;
  std::vector<int> roots_;
  std::vector<MeshEntry> meshes_;
  std::vector<std::shared_ptr<Material>> materials_;
  std::vector<Skin> skins_;
  std::vector<std::shared_ptr<AnimationClip>> clips_;

  friend class GltfReader;
};

}  // namespace qv
