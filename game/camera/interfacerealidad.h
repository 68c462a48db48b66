// The camera view's controller: the way back to the room, by the exit button or the back key, with the camera
// stopped before the room loads.
#pragma once
#include <memory>
#include <string_view>

#include "engine/core/behaviour.h"

namespace qv {
class AudioClip;
}

namespace game {

class interfacerealidad : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view BotonSalir = "BotonSalir";
  };
  struct Obj {
    static constexpr std::string_view Controller = "interfacerealidad";
  };

  std::shared_ptr<qv::AudioClip> Beep;  // click
  qv::ObjectRef PanelOscuro;            // dark overlay shown while the room loads

  const qv::MessageTable& messages() const override;
  void update() override;
  void BotonSalir();

 private:
  bool leaving_ = false;
};

}  // namespace game
