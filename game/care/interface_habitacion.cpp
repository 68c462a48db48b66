// The bedroom. The sleep gained is kept in `duerme` and stored, as a whole number, only on the way out.
#include "game/care/interface_habitacion.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/animation/animator.h"
#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/input.h"
#include "engine/store/store.h"
#include "engine/ui/ui_text.h"
#include "game/care/care_keys.h"
#include "game/scenes/scene_names.h"

namespace game {

// Runs the sleep value from scene start to exit: start() loads it from the store, update() raises
// and displays it each frame, and BotonSalir() writes it back before loading the room. In between,
// it lives only in `duerme`. The exit is reached by message or by the back key, and both go
// through the same guarded method.
const qv::MessageTable& InterfaceHabitacion::messages() const {
  static const auto table = qv::MessageTable::make<InterfaceHabitacion>({
      {Msg::BotonSalir, &InterfaceHabitacion::BotonSalir},
      {Msg::soloBeep, &InterfaceHabitacion::soloBeep},
  });
  return table;
}

void InterfaceHabitacion::start() {
  qv::Store& store = engine().store();
  if (qv::GameObject* her = Chica.get()) {
    her->setActive(true);
    if (!anim) anim = her->get<qv::Animator>();
  }
  if (anim) anim->crossFade(kDuerme, 0.0f);
  if (qv::GameObject* d = Dragon.get()) d->setActive(store.getInt(keys::kDragon) == kPlaced);
  // With nothing stored, `duerme` keeps its initial 50.
  if (store.has(keys::kSuenio)) duerme = static_cast<float>(store.getInt(keys::kSuenio));
  if (qv::GameObject* music = find(Obj::Music))
    if (auto* src = music->get<qv::AudioSource>(); src && store.has(keys::kMusica) && store.getInt(keys::kMusica) == 0)
      src->setMute(true);
}

void InterfaceHabitacion::update() {
  // Scaled by frame time, so the rate doesn't depend on the frame rate: from 50, at 0.8 a second,
  // the cap of 100 is reached after 62.5 seconds.
  duerme = std::min(100.0f, duerme + kPerSecond * time().deltaTime);
  if (qv::UiText* t = dormir.get()) t->text = std::to_string(static_cast<int>(std::floor(duerme)));
  if (engine().input().backReleased()) BotonSalir();
}

void InterfaceHabitacion::BotonSalir() {
  // A second press or back key while the scene is changing must not store and load again.
  if (leaving_) return;
  leaving_ = true;
  qv::Store& store = engine().store();
  // The cast drops the fraction, as the label's floor does: 73.9 is shown and stored as 73.
  store.setInt(keys::kSuenio, static_cast<int>(duerme));
  store.save();
  soloBeep();
  if (qv::GameObject* p = PanelOscuro.get()) p->setActive(true);
  engine().loadScene(scenes::kRoomIndex);
}

void InterfaceHabitacion::soloBeep() {
  auto* src = gameObject().get<qv::AudioSource>();
  if (src && Beep && src->isActiveAndEnabled()) src->playOneShot(Beep);
}

}  // namespace game
