// The kitchen "cocina": a sunny kitchen, the heroine "chicacocina" behind the counter, the tray "Bandeja" with
// the seven foods (each named after its stock key), the chewing noise "RUIDOCOME", the music "Musica", the food
// and coin labels, the buy buttons with their prices, the way back, and the controller on "Interface".
// The creature's spot ("criaturacocina") is left free for the creature.
#pragma once

namespace qv {
class Scene;
}

namespace game {

void buildCocina(qv::Scene& scene);

}  // namespace game
