// Internal to the heroine's builders: the shared shape of her head, the part helper and the builders of each
// part family (body, face, hair, animation).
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

// The head, in the Head bone's space: the skull's centre and its surface for a direction from there.
struct HeadShape {
  static constexpr glm::vec3 kCentre{0.0f, 0.36f, 0.0f};
  static constexpr glm::vec3 kRadii{0.305f, 0.29f, 0.29f};
  // The skin's surface: a sphere with the jaw narrowed towards a soft chin.
  static glm::vec3 surface(glm::vec3 direction);
  // The point on the skin in front of a point (x, y) of the face's plane (relative to the centre), lifted by
  // `lift` along the surface's outward direction.
  static glm::vec3 onFace(glm::vec2 facePoint, float lift);
};

struct HeroineRig {
  qv::GameObject* root = nullptr;
  qv::GameObject* hips = nullptr;
  qv::GameObject* spine = nullptr;
  qv::GameObject* head = nullptr;
  qv::GameObject* handL = nullptr;
  qv::GameObject* handR = nullptr;
};

// A named child with a mesh drawn in one or more materials, plus its toon outline shell when asked.
qv::GameObject& addPart(qv::Scene& scene, const std::string& name, qv::GameObject& parent, glm::vec3 localPosition,
                        std::shared_ptr<qv::Mesh> mesh, std::vector<std::shared_ptr<qv::Material>> materials,
                        const std::shared_ptr<qv::Material>& outline, float outlineWidth = 0.006f);
// An empty child: a bone, a socket for worn items, a node moved by animation.
qv::GameObject& addNode(qv::Scene& scene, const std::string& name, qv::GameObject& parent, glm::vec3 localPosition);

HeroineMaterials makeHeroineMaterials(Textures& textures, const HeroineLook& look);
HeroineRig buildHeroineBody(qv::Scene& scene, qv::GameObject& root, const HeroineMaterials& m);
void buildHeroineFace(qv::Scene& scene, qv::GameObject& head, const HeroineMaterials& m);
void buildHeroineHair(qv::Scene& scene, qv::GameObject& head, const HeroineMaterials& m);
std::shared_ptr<qv::AnimatorController> buildHeroineController();

}  // namespace game
