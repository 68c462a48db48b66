// Internal to the heroine's builders: the part helpers the companions use, her materials and her state machine.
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

// A named child with a mesh drawn in one or more materials, plus its toon outline shell when asked.
qv::GameObject& addPart(qv::Scene& scene, const std::string& name, qv::GameObject& parent, glm::vec3 localPosition,
                        std::shared_ptr<qv::Mesh> mesh, std::vector<std::shared_ptr<qv::Material>> materials,
                        const std::shared_ptr<qv::Material>& outline, float outlineWidth = 0.006f);
// An empty child: a bone, a socket for worn items, a node moved by animation.
qv::GameObject& addNode(qv::Scene& scene, const std::string& name, qv::GameObject& parent, glm::vec3 localPosition);

HeroineMaterials makeHeroineMaterials(Textures& textures, const HeroineLook& look);
std::shared_ptr<qv::AnimatorController> buildHeroineController();

}  // namespace game
