// The zombies' spawner in the sword game: four zombies at the four spawn points when the game starts, then one
// more every `spawnTime` seconds at the next point in turn, while fewer than four are alive and the time is not
// up. The count of zombies alive is class-wide (`ClassWide::EnemigosManager.Numero`): zombies take themselves
// off it when they die.
#pragma once
#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/behaviour.h"

namespace game {

class EnemigosManager : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view Spawn = "Spawn";
  };
  struct Obj {
    static constexpr std::string_view Heroine = "nirelle";
  };
  static constexpr int kMaximo = 4;

  // The zombie template: makes one zombie (at the origin) in the scene. Behaviours are not copied by a clone,
  // so the template is the scene's own function rather than an inactive object.
  std::function<qv::GameObject*(qv::Scene&)> enemy;
  float spawnTime = 10.0f;
  std::vector<qv::ObjectRef> spawnPoints;  // four
  int cual = 0;                            // the next spawn point

  const qv::MessageTable& messages() const override;

  // The start of the game: a zombie at each point, in order, then the spawns every spawnTime seconds.
  void Empieza();
  void Spawn();
  // Zombies alive, shared by every spawner and zombie of the engine.
  int& Numero() const;

 private:
  qv::GameObject* crea(qv::GameObject& point);
};

}  // namespace game
