// Values the game's classes share between all their instances ("class-wide"), one set per engine.
//
// The game's documents give a few fields that every instance of a class sees, and that outlive the scene
// they were set in while the app runs. They live here rather than in static members, so that two engines
// in one process (tests) never see each other's values.
#pragma once
#include "engine/core/system.h"

namespace qv {
class Engine;
}

namespace game {

class ClassWide : public qv::System {
 public:
  // The engine's set, added on first use. First use must not be inside a system's hook (a UI click handler);
  // scene builders and behaviours' awake steps are safe places.
  static ClassWide& of(qv::Engine& engine);

  struct InterfaceFields {
    bool TiendaVisible = false;  // the room's shop panel is open
    int Suenio = 0;              // the heroine's sleep, whole part
  } Interface;

  struct FaceUpdateFields {
    int cual = 0;  // the next face clip of the expression button, shared by every face controller
  } FaceUpdate;

  struct MicroControlFields {
    float Tiempo = 0.0f;  // when the current talk-back began (seconds since app start); 0 when none
  } MicroControl;

  struct ScreenCaptureFields {
    bool takeHiResShot = false;  // a screenshot is being taken: the room hides its buttons
  } ScreenCapture;
};

}  // namespace game
