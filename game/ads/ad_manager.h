// Building the ad manager into a scene, and the watch-a-video buttons other scenes bind to it.
#pragma once
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"

namespace game {

// The object "publicidadadmob" with the ad manager and its coin notice "PuntosGanados" (a "+150" badge at
// the top of the screen, hidden until a reward). The first one made stays for the life of the app; later
// copies take themselves out. When the scene has the title's options panel, it also gains the adverts toggle
// "tAnuncios" (off stores "SinAnuncios" = 1).
qv::GameObject& addAdManager(qv::Scene& scene);

// A watch-a-video button named `message` ("MuestraVideo" or "MuestraVideoMechero") under `parent`, a
// retained-UI element: its click sends that message to the ad manager, and it shows only while a video is
// loaded. `pos` is from the `anchor` point of the parent, in its units.
qv::GameObject& addVideoButton(qv::Scene& scene, qv::GameObject& parent, std::string_view message,
                               glm::vec2 anchor, glm::vec2 pos, glm::vec2 size, const std::string& caption);

}  // namespace game
