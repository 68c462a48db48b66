// The builder of the room "ActionCheck": the heroine, her needs on the status buttons, the games and shop
// panels, and the controller "Interface".
#pragma once
#include <string_view>

namespace qv {
class Scene;
}

namespace game {

void buildActionCheck(qv::Scene& scene);

// Objects of the room that the heroine's and the styling controls look up when they join it.
inline constexpr std::string_view kCanvasBotones = "CanvasBotones";  // the room's buttons
inline constexpr std::string_view kJuegosVis = "JuegosVis";          // the games panel
inline constexpr std::string_view kTiendaVis = "TiendaVis";          // the shop panel

}  // namespace game
