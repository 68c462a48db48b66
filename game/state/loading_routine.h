// The room's way out of itself: the farewell at a raised pitch, one second in which the heroine runs off,
// then the loading indicator and the load. The room controller runs it for every scene it leaves for.
#pragma once
#include <memory>
#include <string>

#include "engine/core/game_object.h"
#include "engine/core/routine.h"

namespace qv {
class AudioClip;
class AudioSource;
class Engine;
}  // namespace qv

namespace game {

class LoadingRoutine {
 public:
  static constexpr float kFarewellPitch = 1.2f;
  static constexpr double kRunOffSeconds = 1.0;

  // The indicator shows: a load is under way and further requests are ignored.
  static bool busy(const qv::ObjectRef& loading);
  // Unless busy: silences the source, raises its pitch and plays the farewell once. False when busy.
  static bool farewell(const qv::ObjectRef& loading, qv::AudioSource* source,
                       const std::shared_ptr<qv::AudioClip>& adios);
  // The routine: `corriendo` becomes 1 (the heroine turns and runs from the next frame), one second passes,
  // the indicator shows and `nivel` loads. `corriendo` must outlive the routine (a field of its owner).
  static qv::Routine CargaYa(qv::Engine& engine, qv::ObjectRef loading, std::string nivel, int& corriendo);
};

}  // namespace game
