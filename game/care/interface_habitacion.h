// The bedroom's controller: the heroine asleep, her sleep rising on screen while the player stays, the dragon
// when it is placed, and the way back to the room, which stores the sleep gained.
#pragma once
#include <memory>
#include <string_view>

#include "engine/core/behaviour.h"

namespace qv {
class Animator;
class AudioClip;
class UiText;
}  // namespace qv

namespace game {

class InterfaceHabitacion : public qv::Behaviour {
 public:
  struct Msg {
    static constexpr std::string_view BotonSalir = "BotonSalir";
    static constexpr std::string_view soloBeep = "soloBeep";
  };
  struct Obj {
    static constexpr std::string_view Controller = "InterfaceHabitacion";
    static constexpr std::string_view Music = "Musica";
  };
  static constexpr std::string_view kDuerme = "Duerme";  // her sleeping state
  static constexpr float kSuenioInicial = 50.0f;
  static constexpr float kPerSecond = 0.8f;
  static constexpr int kPlaced = 3;

  // --- set in the scene ---
  qv::Ref<qv::UiText> dormir;  // the sleep value
  qv::ObjectRef Chica;         // the heroine
  qv::Animator* anim = nullptr;  // her animator; taken from Chica when not set
  qv::ObjectRef Dragon;
  qv::ObjectRef PanelOscuro;
  std::shared_ptr<qv::AudioClip> Beep;

  // --- state ---
  float duerme = kSuenioInicial;

  const qv::MessageTable& messages() const override;
  void start() override;
  void update() override;

  void BotonSalir();
  void soloBeep();

 private:
  bool leaving_ = false;
};

}  // namespace game
