// The heroine's styling in the room "ActionCheck": the ordinary room set with its painted background and
// floor, the two special settings of backgrounds 11 and 12, the room's five objects, the companions "dragon"
// and "gatito" beside "totoro", the styling controller on "Interface" with every list and object it switches,
// and the style buttons and panels.
#pragma once

namespace qv {
class Scene;
}

namespace game {

// Adds them to a built room: the heroine "nirelle", "Interface", "CanvasBotones", the room's "Pared" and
// "Suelo" must exist (what is missing is skipped, and nothing is styled without "Interface").
void addStylingControls(qv::Scene& scene);

}  // namespace game
