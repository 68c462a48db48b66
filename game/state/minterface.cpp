// The match-three return: whichever way the player came in, the back key on the map leads to the room.
#include "game/state/minterface.h"

#include "engine/core/engine.h"
#include "game/scenes/scene_names.h"
#include "game/state/ad_messages.h"

namespace game {

const qv::MessageTable& minterface::messages() const {
  static const auto table = qv::MessageTable::make<minterface>({
      {Msg::Retorno, &minterface::Retorno},
      {Msg::MuestraPubli, &minterface::MuestraPubli},
  });
  return table;
}

bool minterface::showing(const qv::ObjectRef& o) {
  qv::GameObject* g = o.get();
  return g && g->activeInHierarchy();
}

void minterface::update() {
  if (engine().input().backPressed() && showing(Mapa) && !showing(Rule)) Retorno();
}

void minterface::Retorno() {
  MuestraPubli();
  if (qv::GameObject* o = PanelOscuro.get()) o->setActive(true);
  engine().loadScene(scenes::kActionCheck);
}

void minterface::MuestraPubli() { sendToAds(engine(), kMuestraCompleto); }

}  // namespace game
