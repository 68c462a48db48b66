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

// The buttons' canvas takes one of two layouts by its width. From this many units (16:10 and wider: at most 480
// high) the bath button stands low beside the right-hand column of buttons. Narrower canvases (4:3, 3:2: at least
// 500 high) show so little floor beside the heroine that the button stood over the companions there: it heads
// the right-hand column instead, and the panels that would meet it move with it.
inline constexpr float kRoomWideFrom = 768.0f;
// On narrow canvases, where the bath button's ring ends, from the top (the styling sheet starts under it).
inline constexpr float kNarrowBathBottom = 212.0f;

}  // namespace game
