// The room controller's heroine buttons: next pose, next motion, next face and the room's part of the talk
// button (the close-up). It sits on "Interface" beside the controller, whose sword, click and camera it uses.
#pragma once
#include <string_view>

#include "engine/core/behaviour.h"

namespace game {

class Interface;

class InterfaceHeroina : public qv::Behaviour {
 public:
  // The messages it answers.
  struct Msg {
    static constexpr std::string_view PulsaBotonPoses = "PulsaBotonPoses";
    static constexpr std::string_view PulsaBotonAnima = "PulsaBotonAnima";
    static constexpr std::string_view PulsaBotonGestos = "PulsaBotonGestos";
    static constexpr std::string_view PulsaBotonHabla = "PulsaBotonHabla";
  };
  // The objects it looks up by name.
  struct Obj {
    static constexpr std::string_view Heroine = "nirelle";
  };

  static constexpr float kCloseUpFieldOfView = 13.8f;

  const qv::MessageTable& messages() const override;
  void start() override;

  void PulsaBotonPoses();
  void PulsaBotonAnima();
  void PulsaBotonGestos();
  void PulsaBotonHabla();

 private:
  // The sword in hand or at rest, the click, then the message to the heroine.
  void press(bool swordInHand, std::string_view message);

  qv::Ref<Interface> room_;
};

}  // namespace game
