// The heroine's buttons of the room. Poses and motions are struck with the sword in hand; faces and the talk
// close-up put it back at rest, so it does not cover her face.
#include "game/room/interface_heroina.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/room/interface.h"

namespace game {

const qv::MessageTable& InterfaceHeroina::messages() const {
  static const auto table = qv::MessageTable::make<InterfaceHeroina>({
      {"PulsaBotonPoses", &InterfaceHeroina::PulsaBotonPoses},
      {"PulsaBotonAnima", &InterfaceHeroina::PulsaBotonAnima},
      {"PulsaBotonGestos", &InterfaceHeroina::PulsaBotonGestos},
      {"PulsaBotonHabla", &InterfaceHeroina::PulsaBotonHabla},
  });
  return table;
}

void InterfaceHeroina::start() { room_ = qv::Ref<Interface>(gameObject().get<Interface>()); }

void InterfaceHeroina::PulsaBotonPoses() { press(true, "SiguientePose"); }

void InterfaceHeroina::PulsaBotonAnima() { press(true, "SiguienteAnimacion"); }

void InterfaceHeroina::PulsaBotonGestos() { press(false, "Siguiente"); }

void InterfaceHeroina::PulsaBotonHabla() {
  Interface* room = room_.get();
  if (room) room->CambiaEspada(false);
  if (qv::Camera* cam = qv::Camera::main(engine())) cam->setFieldOfView(kCloseUpFieldOfView);
  if (!room) return;
  room->BotonOjosPulsado = true;
  room->SuenaBeep();
}

void InterfaceHeroina::press(bool swordInHand, std::string_view message) {
  if (Interface* room = room_.get()) {
    room->CambiaEspada(swordInHand);
    room->SuenaBeep();
  }
  if (qv::GameObject* her = find("nirelle")) her->send(message);
}

}  // namespace game
