// Values the game's classes share between all their instances ("class-wide"), one set per engine.
//
// A few fields are seen by every instance of a class and outlive the scene they were set in while the app runs.
// They live in this engine service (`engine.service<ClassWide>()`) rather than in static members, so that two
// engines in one process (tests) never see each other's values.
#pragma once

namespace game {

class ClassWide {
 public:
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

  struct BixoFields {
    int Suenio = 0;    // the creature's sleep, whole part
    int Enfermo = 0;   // its sickness, 0..100
    int DiasVida = 0;  // its age in whole days
  } bixoprincipal;

  struct InterfacecocinaFields {
    int Comida = 0;  // the heroine's food value while the kitchen is open, 0..100
  } interfacecocina;

  struct EnemigosManagerFields {
    int Numero = 0;  // zombies alive in the sword game
  } EnemigosManager;

  struct ScreenCaptureFields {
    bool takeHiResShot = false;  // a screenshot is being taken: the room hides its buttons
  } ScreenCapture;
};

}  // namespace game
