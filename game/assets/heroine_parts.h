// Internal to the heroine's builders: the shape of her head (as art/lib/heroine_parts/body.py models it), the
// part helpers the worn items and companions use, her materials and her state machine.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "game/assets/heroine_model.h"

namespace qv {
class AnimatorController;
}

namespace game {

class Textures;

// The head, in the Head bone's space: the skull's centre and its surface for a direction from there (the same
// numbers as the model script's HEAD_CENTRE, HEAD_RADII and head_surface).
struct HeadShape {
  static constexpr glm::vec3 kCentre{0.0f, 0.36f, 0.0f};
  static constexpr glm::vec3 kRadii{0.305f, 0.29f, 0.29f};
  // The skin's surface: a sphere with the jaw narrowed towards a soft chin.
  static glm::vec3 surface(glm::vec3 direction);
  // The point on the skin in front of a point (x, y) of the face's plane (relative to the centre), lifted by
  // `lift` along the surface's outward direction.
  static glm::vec3 onFace(glm::vec2 facePoint, float lift);
};

// A named child with a mesh drawn in one or more materials, plus its toon outline shell when asked.
qv::GameObject& addPart(qv::Scene& scene, const std::string& name, qv::GameObject& parent, glm::vec3 localPosition,
                        std::shared_ptr<qv::Mesh> mesh, std::vector<std::shared_ptr<qv::Material>> materials,
                        const std::shared_ptr<qv::Material>& outline, float outlineWidth = 0.006f);
// An empty child: a bone, a socket for worn items, a node moved by animation.
qv::GameObject& addNode(qv::Scene& scene, const std::string& name, qv::GameObject& parent, glm::vec3 localPosition);

HeroineMaterials makeHeroineMaterials(Textures& textures, const HeroineLook& look);
std::shared_ptr<qv::AnimatorController> buildHeroineController();

}  // namespace game
