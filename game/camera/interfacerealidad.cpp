// The camera view's way out.
#include "game/camera/interfacerealidad.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "game/camera/transparente.h"
#include "game/scenes/scene_names.h"

namespace game {

const qv::MessageTable& interfacerealidad::messages() const {
  static const auto table = qv::MessageTable::make<interfacerealidad>({
      {Msg::BotonSalir, &interfacerealidad::BotonSalir},
  });
  return table;
}

void interfacerealidad::update() {
  if (engine().input().backReleased()) BotonSalir();
}

void interfacerealidad::BotonSalir() {
  if (leaving_) return;  // the room is loading already
  leaving_ = true;
  // The plane is always in this scene; the camera goes off now, before the room's scene is built.
  if (qv::GameObject* plane = find(transparente::Obj::Plano)) plane->send(transparente::Msg::ApagaCamara);
  qv::AudioSource* own = gameObject().get<qv::AudioSource>();
  if (own && Beep && own->isActiveAndEnabled()) own->playOneShot(Beep);
  if (qv::GameObject* o = PanelOscuro.get()) o->setActive(true);
  engine().loadScene(scenes::kRoomIndex);
}

}  // namespace game
