// The sword game "Locomotion": a night graveyard inside a little fence, coffins "Ataud" (four standing open at
// the spawn points), the heroine "nirelle" with her character controller, her trigger and the sword in her hand
// "EspadaPlayer" (hidden until she picks up the spinning sword "Espada"), the zombie template and the spawner,
// the music "MusicaFondo", the on-screen controls "Mandos" (the stick "Palanca", "Ataca1", "Salta", "Salir"),
// the start card "Inicio" with its button "Jugar", and the loading card.
#pragma once
#include <string_view>

namespace qv {
class GameObject;
class Scene;
}  // namespace qv

namespace game {

void buildLocomotion(qv::Scene& scene);

// One zombie, tagged "Enemy", at the origin: its body, collider, clips, sounds, weapon "ArmaEnemiga" and
// behaviours. The spawner makes them with it.
qv::GameObject* makeZombie(qv::Scene& scene);

}  // namespace game
