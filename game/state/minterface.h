// The match-three scene's way back to the room: the back key on the level map with the rules panel closed.
#pragma once
#include <string_view>
#include "engine/core/behaviour.h"

namespace game {

class minterface : public qv::Behaviour {
 public:
  // The messages it answers.
  struct Msg {
    static constexpr std::string_view Retorno = "Retorno";
    static constexpr std::string_view MuestraPubli = "MuestraPubli";
  };

  // --- set in the scene ---
  qv::ObjectRef Mapa;         // the level-map screen
  qv::ObjectRef Rule;         // the rules panel
  qv::ObjectRef PanelOscuro;  // dark overlay shown while leaving

  const qv::MessageTable& messages() const override;
  void update() override;

  void Retorno();      // full-screen advert, overlay, load the room
  void MuestraPubli(); // the advert step alone

 private:
  static bool showing(const qv::ObjectRef& o);
};

}  // namespace game
