// A status button: a round button that shows one of the heroine's needs as a number beside it, with a warning
// ring under it (`controlboton`) and a pulse when the value climbs back (`botonvibra`).
#pragma once
#include <memory>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace qv {
class AudioClip;
}

namespace game::ui {

// Under `canvas`, pinned to its top-left corner at height `y`: the ring "Aro<name without its Btn>", the button
// `name` with its value label "Info" and its caption "<name>Texto". `chime` sounds with the pulse.
qv::GameObject& statusButton(qv::Scene& s, qv::GameObject& canvas, const std::string& name,
                             const std::string& caption, float y, glm::vec4 colour,
                             const std::shared_ptr<qv::AudioClip>& chime);

}  // namespace game::ui
