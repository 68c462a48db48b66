// The zombies' spawner.
#include "game/sword/enemigos_manager.h"

#include "engine/core/engine.h"
#include "engine/core/scene.h"
#include "game/state/class_wide.h"
#include "game/sword/chanentrena.h"

namespace game {

// Empieza fills the points and schedules Spawn by its message name, so the table must keep that
// entry. Each later Spawn adds one zombie when the shared count has room.
const qv::MessageTable& EnemigosManager::messages() const {
  static const auto table = qv::MessageTable::make<EnemigosManager>({
      {Msg::Spawn, &EnemigosManager::Spawn},
  });
  return table;
}

int& EnemigosManager::Numero() const { return engine().service<ClassWide>().EnemigosManager.Numero; }

qv::GameObject* EnemigosManager::crea(qv::GameObject& point) {
  if (!enemy) return nullptr;
  qv::GameObject* z = enemy(gameObject().scene());
  if (!z) return nullptr;
  z->transform().setPosition(point.transform().position());
  z->transform().setRotation(point.transform().rotation());
  return z;
}

void EnemigosManager::Empieza() {
  for (const qv::ObjectRef& p : spawnPoints)
    if (qv::GameObject* point = p.get()) crea(*point);
  invokeRepeating(Msg::Spawn, spawnTime, spawnTime);
  // Assigned rather than added, so a class-wide count left from an earlier game is discarded.
  Numero() = kMaximo;
  cual = 0;
}

void EnemigosManager::Spawn() {
  qv::GameObject* her = find(Obj::Heroine);
  auto* ctl = her ? her->get<chanentrena>() : nullptr;
  // A skipped turn leaves cual alone, so the next spawn still uses the point that was due.
  if ((ctl && ctl->EsFinal()) || Numero() > kMaximo - 1) return;
  if (cual >= 0 && cual < static_cast<int>(spawnPoints.size()))
    if (qv::GameObject* point = spawnPoints[static_cast<size_t>(cual)].get()) crea(*point);
  // The turn runs 0, 1, 2, 3 and back to 0.
  cual = cual + 1 > 3 ? 0 : cual + 1;
  Numero() += 1;
}

}  // namespace game
