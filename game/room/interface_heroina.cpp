// The heroine's buttons of the room. Poses and motions are struck with the sword in hand; faces and the talk
// close-up put it back at rest, so it does not cover her face.
#include "game/room/interface_heroina.h"

#include "engine/core/engine.h"
#include "engine/render/camera.h"
#include "game/room/face_update.h"
#include "game/room/idle_changer.h"
#include "game/room/interface.h"

namespace game {

const qv::MessageTable& InterfaceHeroina::messages() const {
  static const auto table = qv::MessageTable::make<InterfaceHeroina>({
      {Msg::PulsaBotonPoses, &InterfaceHeroina::PulsaBotonPoses},
      {Msg::PulsaBotonAnima, &InterfaceHeroina::PulsaBotonAnima},
      {Msg::PulsaBotonGestos, &InterfaceHeroina::PulsaBotonGestos},
      {Msg::PulsaBotonHabla, &InterfaceHeroina::PulsaBotonHabla},
  });
  return table;
}

void InterfaceHeroina::start() { room_ = qv::Ref<Interface>(gameObject().get<Interface>()); }

void InterfaceHeroina::PulsaBotonPoses() { press(true, IdleChanger::Msg::SiguientePose); }

void InterfaceHeroina::PulsaBotonAnima() { press(true, IdleChanger::Msg::SiguienteAnimacion); }

void InterfaceHeroina::PulsaBotonGestos() { press(false, FaceUpdate::Msg::Siguiente); }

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
  if (qv::GameObject* her = find(Obj::Heroine)) her->send(message);
}

}  // namespace game
