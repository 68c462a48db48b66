/*
 * Starts the dance state on the object's animator, if it has one, and relays the routine's end to
 * the floor's controller.
 */
#include "game/musical/bailarina.h"

#include "engine/animation/animator.h"
#include "engine/core/engine.h"
#include "game/assets/heroine_clips_dance.h"
#include "game/musical/salabaile.h"

namespace game {

const qv::MessageTable& bailarina::messages() const {
  static const auto table = qv::MessageTable::make<bailarina>({
      {Msg::Final, &bailarina::Final},
  });
  return table;
}

void bailarina::start() {
  if (auto* a = gameObject().get<qv::Animator>()) a->play(heroine_dance::kState, 0, 0.0f);
}

// Can arrive once per pass of the dance; the controller pays only the first, so no guard is kept
// here.
void bailarina::Final() {
  if (qv::GameObject* floor = find(salabaile::Obj::Controller)) floor->send(salabaile::Msg::Final);
}

}  // namespace game
