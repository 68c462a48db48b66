// Pieces the care scenes share: toon-shaded solids, the camera and light, music, the dark overlay and the
// loading card, and the heroine with her face controller.
#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/mesh.h"
#include "game/assets/heroine_model.h"

namespace qv {
class AudioClip;
}

namespace game::care {

// A child (or root) showing `mesh` in one toon colour.
qv::GameObject& solid(qv::Scene& s, const std::string& name, qv::GameObject* parent, std::shared_ptr<qv::Mesh> mesh,
                      glm::vec4 colour, glm::vec3 pos, glm::vec3 euler = glm::vec3(0.0f),
                      glm::vec3 scale = glm::vec3(1.0f));
// The same in a colour that ignores the lights (glows in the dark).
qv::GameObject& glow(qv::Scene& s, const std::string& name, qv::GameObject* parent, std::shared_ptr<qv::Mesh> mesh,
                     glm::vec4 colour, glm::vec3 pos, glm::vec3 scale = glm::vec3(1.0f));

void camera(qv::Scene& s, glm::vec3 pos, glm::vec3 euler, glm::vec4 clear);
void sun(qv::Scene& s, glm::vec3 euler, glm::vec4 colour, float intensity);
// "Musica": loops from the start; the controller mutes it when the stored setting is off.
void music(qv::Scene& s, std::shared_ptr<qv::AudioClip> clip);
// The UI canvas every care scene draws on (800 x 480, matched half way).
qv::GameObject& canvas(qv::Scene& s, const std::string& name, int sortOrder = 0);
// A full-screen veil, hidden.
qv::GameObject& veil(qv::Scene& s, const std::string& name, qv::GameObject& parent, glm::vec4 colour);
// The heroine renamed `name`, with her sound source and face controller (eating, chewing, jumping).
qv::GameObject& heroine(qv::Scene& s, const std::string& name, const HeroineLook& look = {});

}  // namespace game::care
