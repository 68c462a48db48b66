// The bedroom "habitacion": a night room lit by a bedside lamp, the heroine asleep in bed with Z's rising over
// her, the dragon (shown when placed), the sleep label, the way back, and the controller "InterfaceHabitacion".
// The creature's spot ("criaturahabita") is left free for the creature.
#pragma once

namespace qv {
class Scene;
}

namespace game {

void buildHabitacion(qv::Scene& scene);

}  // namespace game
