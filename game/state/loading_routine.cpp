// The loading routine shared by every way out of the room.
#include "game/state/loading_routine.h"

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"

namespace game {

// The loading indicator's active state doubles as the busy flag: farewell checks it before
// touching the sound, and CargaYa turns it on after its wait, just before the load. An empty
// reference counts as not busy.
bool LoadingRoutine::busy(const qv::ObjectRef& loading) {
  qv::GameObject* l = loading.get();
  return l && l->activeInHierarchy();
}

bool LoadingRoutine::farewell(const qv::ObjectRef& loading, qv::AudioSource* source,
                              const std::shared_ptr<qv::AudioClip>& adios) {
  if (busy(loading)) return false;
  if (source) {
    source->stop();
    source->setPitch(kFarewellPitch);
    if (adios && source->isActiveAndEnabled()) source->playOneShot(adios);
  }
  return true;
}

// `loading` and `nivel` are taken by value because both are read after the wait.
qv::Routine LoadingRoutine::CargaYa(qv::Engine& engine, qv::ObjectRef loading, std::string nivel, int& corriendo) {
  corriendo = 1;
  co_await qv::WaitSeconds{kRunOffSeconds};
  if (qv::GameObject* l = loading.get()) l->setActive(true);
  engine.loadScene(nivel);
}

}  // namespace game
